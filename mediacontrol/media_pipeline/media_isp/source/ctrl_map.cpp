// The generic set and get of every block's control-map table.
#include "ctrl_map.h"

#include <climits>
#include <cstdio>
#include <cstdint>
#include <algorithm>
#include <cstring>

#include "media_hal_log.h"

namespace media_isp {
namespace {

// Room for any block's record; the tables check theirs fits.
constexpr size_t kRecordRoom = MEDIA_CTRL_DATA_MAX;

const Row *FindRow(const Block &block, uint32_t cid, uint8_t dir)
{
    if (cid < block.base || cid - block.base > 0xffu) {
        return nullptr;
    }
    for (const Row &row : block.rows) {
        if (row.index == cid - block.base) {
            return (row.dirs & dir) != 0 ? &row : nullptr;
        }
    }
    return nullptr;
}

}  // namespace

// "CamDevice <op> <word>[ config|status] failed"
int Failed(const Block &block, const char *op, const char *word, const char *what, int ret)
{
    MEDIA_LOGE(block.tag, "CamDevice %s %s%s failed, ret is %d", op, word, what, ret);
    return KVO_ERR_NOTREADY;
}

namespace {

int32_t ReadInt(const uint8_t *field, uint16_t size, bool isSigned)
{
    switch (size) {
    case 1:
        return isSigned ? static_cast<int8_t>(field[0]) : field[0];
    case 2: {
        uint16_t v;
        std::memcpy(&v, field, 2);
        return isSigned ? static_cast<int16_t>(v) : v;
    }
    default: {
        int32_t v;
        std::memcpy(&v, field, 4);
        return v;
    }
    }
}

// Truncation toward zero, saturated.
int32_t WholePart(float f)
{
    if (!(f >= -2147483648.0f)) {
        return f != f ? 0 : INT32_MIN;
    }
    if (f >= 2147483648.0f) {
        return INT32_MAX;
    }
    return static_cast<int32_t>(f);
}

float ReadFloat(const Row &row, const uint8_t *field)
{
    if (row.elemSize == sizeof(double)) {
        double d;
        std::memcpy(&d, field, sizeof d);
        return static_cast<float>(d);
    }
    float f;
    std::memcpy(&f, field, sizeof f);
    return f;
}

void WriteFloat(const Row &row, float f, uint8_t *field)
{
    if (row.elemSize == sizeof(double)) {
        const double d = f;
        std::memcpy(field, &d, sizeof d);
    } else {
        std::memcpy(field, &f, sizeof f);
    }
}

// The 32-bit integer form of a converted field.
int32_t ToWord(const Row &row, const uint8_t *field)
{
    float f;
    switch (row.enc) {
    case Enc::Fixed:
        f = ReadFloat(row, field);
        return row.isSigned ? MediaIspFloatToInt(f, row.step)
                            : static_cast<int32_t>(MediaIspFloatToUInt32(f, static_cast<uint32_t>(row.step)));
    case Enc::Whole:
        std::memcpy(&f, field, sizeof f);
        return WholePart(f);
    case Enc::State: {
        const int32_t state = ReadInt(field, 4, false);
        return state == CAMDEV_AE_STATE_RUNNING || state == CAMDEV_AE_STATE_LOCKED ? 1 : 0;
    }
    case Enc::Zero:
        return 0;
    case Enc::Narrowed: {
        f = ReadFloat(row, field);
        int32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        return bits;
    }
    default:
        return ReadInt(field, row.elemSize, row.isSigned);
    }
}

void FromWord(const Row &row, int32_t word, uint8_t *field)
{
    float f;
    switch (row.enc) {
    case Enc::Fixed:
        f = row.isSigned ? MediaIspIntToFloat(word, row.step)
                         : MediaIspUInt32ToFloat(static_cast<uint32_t>(word), static_cast<uint32_t>(row.step));
        WriteFloat(row, f, field);
        return;
    case Enc::Narrowed:
        std::memcpy(&f, &word, sizeof f);
        WriteFloat(row, f, field);
        return;
    case Enc::Whole:
        f = static_cast<float>(word);
        std::memcpy(field, &f, sizeof f);
        return;
    case Enc::Flag:
        word = word != 0 ? 1 : 0;
        break;
    default:
        break;
    }
    // Low bits of the value, little-endian as the record.
    std::memcpy(field, &word, row.elemSize < 4 ? row.elemSize : 4);
}

uint32_t Elements(const Row &row, const uint8_t *record)
{
    if (row.countAt < 0) {
        return row.count;
    }
    const uint32_t n = record[row.countAt];
    return n < row.count ? n : row.count;
}

const uint8_t *ElementIn(const Row &row, const uint8_t *record, uint32_t i)
{
    return record + row.offset + i * (row.stride != 0 ? row.stride : row.elemSize);
}

// The carried value of a field: elements one after the other, converted ones as 32-bit words.
void Gather(const Row &row, const uint8_t *record, uint32_t n, uint8_t *value)
{
    for (uint32_t i = 0; i < n; ++i) {
        const uint8_t *field = ElementIn(row, record, i);
        if (row.enc == Enc::Raw) {
            std::memcpy(value + i * row.elemSize, field, row.elemSize);
        } else {
            const int32_t word = ToWord(row, field);
            std::memcpy(value + i * 4, &word, 4);
        }
    }
}

void Scatter(const Row &row, const uint8_t *value, uint32_t n, uint8_t *record)
{
    for (uint32_t i = 0; i < n; ++i) {
        auto *field = const_cast<uint8_t *>(ElementIn(row, record, i));
        if (row.enc == Enc::Raw) {
            std::memcpy(field, value + i * row.elemSize, row.elemSize);
        } else {
            int32_t word;
            std::memcpy(&word, value + i * 4, 4);
            FromWord(row, word, field);
        }
    }
}

bool FromConfig(const Row &row)
{
    return row.kind == Kind::AllConfig || row.kind == Kind::CfgField;
}

RecordCall ReadCall(const Block &block, const Row &row)
{
    return row.record != nullptr ? row.record->get : FromConfig(row) ? block.getConfig : block.getStatus;
}

uint32_t RecordSize(const Block &block, const Row &row)
{
    return row.record != nullptr ? row.record->size : FromConfig(row) ? block.cfgSize : block.statusSize;
}

int ReadFailed(const Block &block, const Row &row, int ret)
{
    const int answer = row.record != nullptr ? Failed(block, "get", row.record->getWord, "", ret)
                                             : Failed(block, "get", block.word, FromConfig(row) ? " config" : " status", ret);
    return row.passResult ? ret : answer;
}

int WriteFailed(const Block &block, const Row &row, int ret)
{
    return row.record != nullptr ? Failed(block, "set", row.record->setWord, "", ret)
                                 : Failed(block, "set", block.word, " config", ret);
}

RecordCall WriteCall(const Block &block, const Row &row)
{
    return row.record != nullptr ? row.record->set : block.setConfig;
}

int Unsupported(const Block &block, const char *func, uint32_t cid)
{
    MEDIA_LOGE(block.tag, "%s: unsupported cid 0x%08x", func, cid);
    return KVO_ERR_NOT_SUPPORT;
}

// A field's DataSize against its rule: at most its size on a set, at least on a get, or exactly.
bool SizeRefused(const Row &row, uint32_t dataSize, uint32_t n, bool set)
{
    switch (row.SizeRule()) {
    case Rule::Plain:
        return set ? dataSize > n : dataSize < n;
    case Rule::Exact:
        return dataSize != n;
    default:
        return false;
    }
}

// A selector the device would index with, checked as an unsigned word before anything is written.
int OutOfRange(const Block &block, const Row &row, const char *func, const MediaCtrlAttr_s *attr)
{
    if (row.maxValue == 0) {
        return 0;
    }
    uint32_t value = 0;
    std::memcpy(&value, attr->CtrlData, attr->DataSize < 4 ? attr->DataSize : 4);
    if (value <= row.maxValue) {
        return 0;
    }
    MEDIA_LOGE(block.tag, "%s %s %u is out of range(%d, %u).", func, row.name, value, 0, row.maxValue);
    return KVO_ERR_ILLEGAL_PARAM;
}

// The name of the routine that serves a field ("MediaIspGcSetConfig" for "MediaIspGcSetCtrl").
struct Routine {
    char name[64];
    Routine(const Block &block, const char *entry, const Row &row, bool set)
    {
        if (set && block.setRoutine != nullptr) {
            std::snprintf(name, sizeof name, "%s", block.setRoutine);
            return;
        }
        const size_t n = std::strlen(entry);
        const char *what = set ? "SetConfig" : FromConfig(row) ? "GetConfig" : "GetStatus";
        if (row.message != nullptr && (set ? row.message->setRoutine : row.message->getRoutine) != nullptr) {
            what = set ? row.message->setRoutine : row.message->getRoutine;
        }
        std::snprintf(name, sizeof name, "%.*s%s", static_cast<int>(n > 7 ? n - 7 : 0), entry, what);
    }
};

bool FloatField(const Row &row)
{
    return row.enc == Enc::Fixed || row.enc == Enc::Whole || row.enc == Enc::Narrowed;
}

int32_t IntAt(const Row &row, const uint8_t *record, uint32_t i)
{
    return ReadInt(ElementIn(row, record, i), row.elemSize, row.isSigned);
}

double FloatAt(const Row &row, const uint8_t *record, uint32_t i)
{
    return ReadFloat(row, ElementIn(row, record, i));
}

// The field's information lines as its message gives them; a row without one logs its name.
void Say(const Block &block, const Row &row, const uint8_t *record, const char *entry, bool set)
{
    const char *format = row.message == nullptr ? nullptr : set ? row.message->set : row.message->get;
    const Routine routine(block, entry, row, set);
    if (row.message == nullptr) {
        if (row.kind != Kind::Value) {
            MEDIA_LOGI(block.tag, "%s: %s %s", entry, set ? "set" : "get", row.name);
        }
        return;
    }
    if (format == nullptr) {
        return;
    }
    char text[512];
    const uint32_t last = row.count != 0 ? row.count - 1u : 0u;
    switch (row.message->say) {
    case Say::Value:
        if (row.kind == Kind::Switch || row.kind == Kind::SubSwitch) {
            std::snprintf(text, sizeof text, format, static_cast<int>(ToWord(row, record + row.offset)));
        } else if (FloatField(row)) {
            std::snprintf(text, sizeof text, format, FloatAt(row, record, 0));
        } else {
            std::snprintf(text, sizeof text, format, static_cast<int>(IntAt(row, record, 0)));
        }
        break;
    case Say::FirstLast:
        std::snprintf(text, sizeof text, format, static_cast<int>(IntAt(row, record, 0)),
                      static_cast<int>(IntAt(row, record, last)));
        break;
    case Say::FirstTen: {
        double f[10] = {};
        for (uint32_t i = 0; i < 10 && i < row.count; ++i) {
            f[i] = FloatAt(row, record, i);
        }
        std::snprintf(text, sizeof text, format, f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9]);
        break;
    }
    case Say::Plain:
        std::snprintf(text, sizeof text, "%s", format);
        break;
    case Say::Four: {
        int v[4] = {};
        double f[4] = {};
        for (uint32_t i = 0; i < 4 && i < row.count; ++i) {
            v[i] = static_cast<int>(IntAt(row, record, i));
            f[i] = FloatAt(row, record, i);
        }
        if (row.message->floats) {
            std::snprintf(text, sizeof text, format, f[0], f[1], f[2], f[3]);
        } else {
            std::snprintf(text, sizeof text, format, v[0], v[1], v[2], v[3]);
        }
        break;
    }
    case Say::Ends:
        std::snprintf(text, sizeof text, format, static_cast<int>(IntAt(row, record, 0)), static_cast<int>(last),
                      static_cast<int>(IntAt(row, record, last)));
        break;
    case Say::Matrix: {
        const uint16_t *at = row.message->last;
        const int i = at[0], j = at[1], k = at[2];
        const bool three = k != 0;
        if (row.message->floats && three) {
            std::snprintf(text, sizeof text, format, FloatAt(row, record, 0), i, j, k, FloatAt(row, record, last));
        } else if (row.message->floats) {
            std::snprintf(text, sizeof text, format, FloatAt(row, record, 0), i, j, FloatAt(row, record, last));
        } else if (three) {
            std::snprintf(text, sizeof text, format, static_cast<int>(IntAt(row, record, 0)), i, j, k,
                          static_cast<int>(IntAt(row, record, last)));
        } else {
            std::snprintf(text, sizeof text, format, static_cast<int>(IntAt(row, record, 0)), i, j,
                          static_cast<int>(IntAt(row, record, last)));
        }
        break;
    }
    case Say::Each:
        for (uint32_t i = 0; i < row.count; ++i) {
            if (row.message->floats) {
                std::snprintf(text, sizeof text, format, static_cast<int>(i), FloatAt(row, record, i));
            } else {
                std::snprintf(text, sizeof text, format, static_cast<int>(i), static_cast<int>(IntAt(row, record, i)));
            }
            MEDIA_LOGI(block.tag, "%s: %s", routine.name, text);
        }
        return;
    case Say::RowEnds:
        for (uint32_t r = 0; r < row.message->rows; ++r) {
            const uint32_t first = r * row.message->rowLength;
            std::snprintf(text, sizeof text, format, static_cast<int>(r), static_cast<int>(IntAt(row, record, first)),
                          static_cast<int>(r), static_cast<int>(IntAt(row, record, first + row.message->rowLength - 1)));
            MEDIA_LOGI(block.tag, "%s: %s", routine.name, text);
        }
        return;
    }
    MEDIA_LOGI(block.tag, "%s: %s", routine.name, text);
}

// Room for a record and the value carried beside it.
struct Scratch {
    alignas(8) uint8_t record[kRecordRoom];
    alignas(8) uint8_t value[kRecordRoom];
};

int SetField(const Block &block, const Row &row, CamDeviceHandle_t h, const MediaCtrlAttr_s *attr, const char *func)
{
    Scratch s;
    std::memset(s.record, 0, RecordSize(block, row));
    const uint32_t n = row.Size();
    const bool plain = row.SizeRule() == Rule::Plain;
    if (!row.writeOnly) {
        const int ret = ReadCall(block, row)(h, s.record);
        if (ret != 0) {
            return ReadFailed(block, row, ret);
        }
    }
    // A row that takes its whole value from the control needs all of it in the event: the
    // bytes past DataSize are not the caller's and may lie outside the mapping.
    const uint32_t takes = row.takeWhole || !plain ? n : attr->DataSize;
    if (SizeRefused(row, attr->DataSize, n, true) || attr->DataSize < takes) {
        return KVO_ERR_NOMEM;
    }
    if (const int refused = OutOfRange(block, row, func, attr)) {
        return refused;
    }
    const uint32_t elements = Elements(row, s.record);
    // Raw bytes not given keep what the device reported; converted values start from 0.
    std::memset(s.value, 0, n);
    if (row.enc == Enc::Raw && row.countAt < 0) {
        Gather(row, s.record, elements, s.value);
    }
    std::memcpy(s.value, attr->CtrlData, takes);
    Scatter(row, s.value, elements, s.record);
    if (block.afterFieldSet != nullptr) {
        block.afterFieldSet(row, s.record);
    }
    Say(block, row, s.record, func, true);
    const int ret = WriteCall(block, row)(h, s.record);
    return ret != 0 ? WriteFailed(block, row, ret) : 0;
}

int GetField(const Block &block, const Row &row, CamDeviceHandle_t h, MediaCtrlAttr_s *attr, const char *func)
{
    const uint32_t n = row.Size();
    Scratch s;
    std::memset(s.record, 0, RecordSize(block, row));
    // The record is read before the room is looked at, as every handler of the pattern does.
    const int ret = ReadCall(block, row)(h, s.record);
    if (ret != 0) {
        return ReadFailed(block, row, ret);
    }
    if (block.saysMode && FromConfig(row) && row.record == nullptr) {
        int32_t mode;
        std::memcpy(&mode, s.record, sizeof mode);
        MEDIA_LOGI(block.tag, "%s: get %s mode is %d", Routine(block, func, row, false).name, block.word,
                   static_cast<int>(mode));
    }
    if (!row.getUnchecked && SizeRefused(row, attr->DataSize, n, false)) {
        return KVO_ERR_NOMEM;
    }
    std::memset(s.value, 0, n);
    if (row.kind == Kind::Switch || row.kind == Kind::SubSwitch) {
        const int32_t word = ToWord(row, s.record + row.offset);
        std::memcpy(s.value, &word, sizeof word);
    } else {
        Gather(row, s.record, Elements(row, s.record), s.value);
    }
    // A switch get answers without looking at DataSize, but writes no further than it: the
    // listener vouches for DataSize bytes of the mapping and no more.
    std::memcpy(attr->CtrlData, s.value, std::min<uint32_t>(n, attr->DataSize));
    Say(block, row, s.record, func, false);
    return 0;
}

int Whole(const Block &block, const Row &row, CamDeviceHandle_t h, MediaCtrlAttr_s *attr, bool set)
{
    const uint32_t size = RecordSize(block, row);
    // Whatever the rule, the record travels whole: the event must carry (or have room for) all of it.
    if ((row.SizeRule() == Rule::Exact && attr->DataSize != size) || attr->DataSize < size) {
        return KVO_ERR_NOMEM;
    }
    // The device call takes the record whole; a copy keeps the caller's buffer as it was on a failure.
    alignas(8) uint8_t record[kRecordRoom];
    if (set) {
        std::memcpy(record, attr->CtrlData, size);
        const int ret = WriteCall(block, row)(h, record);
        return ret != 0 ? WriteFailed(block, row, ret) : 0;
    }
    std::memset(record, 0, size);
    const int ret = ReadCall(block, row)(h, record);
    if (ret != 0) {
        return ReadFailed(block, row, ret);
    }
    std::memcpy(attr->CtrlData, record, size);
    return 0;
}

int Set(const Block &block, MediaIspPort_s *port, MediaCtrlAttr_s *attr, const char *func)
{
    const Row *row = FindRow(block, attr->Cid, kSet);
    if (row == nullptr) {
        return Unsupported(block, func, attr->Cid);
    }
    CamDeviceHandle_t h = port->CamDeviceHandle;
    if (row->setHook != nullptr) {
        return row->setHook(block, *row, port, attr, true);
    }
    switch (row->kind) {
    case Kind::Switch:
    case Kind::SubSwitch: {
        if (row->SizeRule() == Rule::Exact ? attr->DataSize != 4 : attr->DataSize > 4) {
            return KVO_ERR_NOMEM;
        }
        int32_t word = 0;
        std::memcpy(&word, attr->CtrlData, attr->DataSize);
        SubBlock pair{block.enable, block.disable, block.word};
        if (row->kind == Kind::SubSwitch) {
            pair = row->sub != nullptr ? *row->sub : SubBlock{block.subEnable, block.subDisable, block.subWord};
        }
        const int ret = (word != 0 ? pair.enable : pair.disable)(h);
        return ret != 0 ? Failed(block, word != 0 ? "enable" : "disable", pair.word, "", ret) : 0;
    }
    case Kind::Reset: {
        const int ret = block.reset(h);
        return ret != 0 ? Failed(block, "reset", block.word, "", ret) : 0;
    }
    case Kind::AllConfig:
        return Whole(block, *row, h, attr, true);
    case Kind::Value: {
        if (attr->DataSize != row->Size()) {
            return KVO_ERR_NOMEM;
        }
        if (const int refused = OutOfRange(block, *row, func, attr)) {
            return refused;
        }
        alignas(8) uint8_t value[8] = {};
        std::memcpy(value, attr->CtrlData, row->Size());
        const int ret = row->setValue(h, value);
        return ret != 0 ? Failed(block, "set", block.word, row->valueWord, ret) : 0;
    }
    case Kind::CfgField:
        return SetField(block, *row, h, attr, func);
    default:
        return Unsupported(block, func, attr->Cid);
    }
}

int Get(const Block &block, MediaIspPort_s *port, MediaCtrlAttr_s *attr, const char *func)
{
    const Row *row = FindRow(block, attr->Cid, kGet);
    if (row == nullptr) {
        return Unsupported(block, func, attr->Cid);
    }
    CamDeviceHandle_t h = port->CamDeviceHandle;
    if (row->getHook != nullptr) {
        return row->getHook(block, *row, port, attr, false);
    }
    switch (row->kind) {
    case Kind::Value: {
        if (attr->DataSize != row->Size()) {
            return KVO_ERR_NOMEM;
        }
        alignas(8) uint8_t value[8] = {};
        const int ret = row->getValue(h, value);
        if (ret != 0) {
            return Failed(block, "get", block.word, row->valueWord, ret);
        }
        std::memcpy(attr->CtrlData, value, row->Size());
        Say(block, *row, value, func, false);
        return 0;
    }
    case Kind::AllConfig:
    case Kind::AllStatus:
        return Whole(block, *row, h, attr, false);
    default:
        // Fields, switches and a reset that reads back the status.
        return GetField(block, *row, h, attr, func);
    }
}

// Entry lines, the null checks and the failure line both directions share.
template <class F>
int Serve(const Block &block, MediaIspPort_s *port, MediaCtrlAttr_s *attr, const char *func, F serve)
{
    if (port == nullptr || attr == nullptr) {
        return KVO_ERR_NULL_PTR;
    }
    if (block.baseName != nullptr) {
        MEDIA_LOGI(block.tag, "%s: %s 0x%08x", func, block.baseName, block.base);
    }
    MEDIA_LOGI(block.tag, "%s: receive cid 0x%08x", func, attr->Cid);
    MEDIA_LOGI(block.tag, "%s: ctrl data size is %d", func, static_cast<int>(attr->DataSize));
    const int ret = serve(block, port, attr, func);
    if (ret != 0) {
        MEDIA_LOGE(block.tag, "%s process command id 0x%08x failed, ret is %d", func, attr->Cid, ret);
    }
    return ret;
}

}  // namespace

int SetCtrl(const Block &block, MediaIspPort_s *port, MediaCtrlAttr_s *attr, const char *func)
{
    return Serve(block, port, attr, func, Set);
}

int GetCtrl(const Block &block, MediaIspPort_s *port, MediaCtrlAttr_s *attr, const char *func)
{
    return Serve(block, port, attr, func, Get);
}

}  // namespace media_isp
