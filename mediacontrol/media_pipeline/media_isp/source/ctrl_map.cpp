// The generic set and get of every block's control-map table.
#include "ctrl_map.h"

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

// "CamDevice <op> <word>[ config|status] failed"
int Failed(const Block &block, const char *op, const char *word, const char *what, int ret)
{
    MEDIA_LOGE(block.tag, "CamDevice %s %s%s failed, ret is %d\n", op, word, what, ret);
    return KVO_ERR_NOTREADY;
}

// The 32-bit integer form of a widened or fixed-point field.
int32_t ToWord(const Row &row, const uint8_t *field)
{
    if (row.enc == Enc::Fixed) {
        float f;
        if (row.elemSize == sizeof(double)) {
            double d;
            std::memcpy(&d, field, sizeof d);
            f = static_cast<float>(d);
        } else {
            std::memcpy(&f, field, sizeof f);
        }
        return row.isSigned ? MediaIspFloatToInt(f, row.step)
                            : static_cast<int32_t>(MediaIspFloatToUInt32(f, static_cast<uint32_t>(row.step)));
    }
    switch (row.elemSize) {
    case 1: {
        uint8_t v = field[0];
        return row.isSigned ? static_cast<int8_t>(v) : v;
    }
    case 2: {
        uint16_t v;
        std::memcpy(&v, field, 2);
        return row.isSigned ? static_cast<int16_t>(v) : v;
    }
    default: {
        int32_t v;
        std::memcpy(&v, field, 4);
        return v;
    }
    }
}

void FromWord(const Row &row, int32_t word, uint8_t *field)
{
    if (row.enc == Enc::Fixed) {
        const float f = row.isSigned ? MediaIspIntToFloat(word, row.step)
                                     : MediaIspUInt32ToFloat(static_cast<uint32_t>(word),
                                                             static_cast<uint32_t>(row.step));
        if (row.elemSize == sizeof(double)) {
            const double d = f;
            std::memcpy(field, &d, sizeof d);
        } else {
            std::memcpy(field, &f, sizeof f);
        }
        return;
    }
    // Low bits of the value, little-endian as the record.
    std::memcpy(field, &word, row.elemSize < 4 ? row.elemSize : 4);
}

int Unsupported(const Block &block, const char *func, uint32_t cid)
{
    MEDIA_LOGE(block.tag, "%s: unsupported cid 0x%08x\n", func, cid);
    return KVO_ERR_NOT_SUPPORT;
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
    MEDIA_LOGE(block.tag, "%s %s %u is out of range(%d, %u).\n", func, row.name, value, 0, row.maxValue);
    return KVO_ERR_ILLEGAL_PARAM;
}

// The record a row lives in: its calls, size and the words of its failure lines.
struct Source {
    RecordCall get, set;
    uint32_t size;
    const char *what;
};

Source SourceOf(const Block &block, Kind kind)
{
    switch (kind) {
    case Kind::CfgField:
    case Kind::AllConfig:
        return {block.getConfig, block.setConfig, block.cfgSize, " config"};
    case Kind::SecondField:
    case Kind::AllSecond:
        return {block.second->get, block.second->set, block.second->size, block.second->word};
    case Kind::SecondStatusField:
    case Kind::AllSecondStatus:
        return {block.second->getStatus, nullptr, block.second->size, block.second->statusWord};
    default:
        return {block.getStatus, nullptr, block.statusSize, " status"};
    }
}

bool IsWhole(Kind kind)
{
    return kind == Kind::AllConfig || kind == Kind::AllStatus || kind == Kind::AllSecond ||
           kind == Kind::AllSecondStatus;
}

int Set(const Block &block, CamDeviceHandle_t h, const MediaCtrlAttr_s *attr, const char *func)
{
    const Row *row = FindRow(block, attr->Cid, kSet);
    if (row == nullptr) {
        return Unsupported(block, func, attr->Cid);
    }
    switch (row->kind) {
    case Kind::Switch:
    case Kind::SubSwitch: {
        if (row->exact ? attr->DataSize != 4 : attr->DataSize > 4) {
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
    case Kind::AllSecond: {
        const Source src = SourceOf(block, row->kind);
        if (attr->DataSize != src.size) {
            return KVO_ERR_NOMEM;
        }
        // The device call takes the record whole; a copy keeps the caller's buffer const.
        alignas(8) uint8_t record[kRecordRoom];
        std::memcpy(record, attr->CtrlData, src.size);
        const int ret = src.set(h, record);
        return ret != 0 ? Failed(block, "set", block.word, src.what, ret) : 0;
    }
    case Kind::Value: {
        if (attr->DataSize != row->Size()) {
            return KVO_ERR_NOMEM;
        }
        alignas(8) uint8_t value[8] = {};
        std::memcpy(value, attr->CtrlData, row->Size());
        if (const int refused = OutOfRange(block, *row, func, attr)) {
            return refused;
        }
        const int ret = row->setValue(h, value);
        return ret != 0 ? Failed(block, "set", block.word, row->valueWord, ret) : 0;
    }
    case Kind::CfgField:
    case Kind::SecondField: {
        const Source src = SourceOf(block, row->kind);
        alignas(8) uint8_t record[kRecordRoom] = {};
        int ret = src.get(h, record);
        if (ret != 0) {
            return Failed(block, "get", block.word, src.what, ret);
        }
        if (row->exact ? attr->DataSize != row->Size() : attr->DataSize > row->Size()) {
            return KVO_ERR_NOMEM;
        }
        uint8_t *field = record + row->offset;
        if (const int refused = OutOfRange(block, *row, func, attr)) {
            return refused;
        }
        if (row->enc == Enc::Raw) {
            std::memcpy(field, attr->CtrlData, attr->DataSize);
        } else if (row->enc == Enc::Narrowed) {
            for (uint32_t i = 0; i < attr->DataSize / 4; ++i) {
                float f;
                std::memcpy(&f, attr->CtrlData + 4 * i, sizeof f);
                const double d = f;
                std::memcpy(field + sizeof d * i, &d, sizeof d);
            }
        } else {
            int32_t word = 0;
            std::memcpy(&word, attr->CtrlData, attr->DataSize);
            FromWord(*row, word, field);
        }
        if (block.afterFieldSet != nullptr) {
            block.afterFieldSet(*row, record);
        }
        MEDIA_LOGI(block.tag, "%s: set %s\n", func, row->name);
        ret = src.set(h, record);
        return ret != 0 ? Failed(block, "set", block.word, src.what, ret) : 0;
    }
    default:
        return Unsupported(block, func, attr->Cid);
    }
}

int Get(const Block &block, CamDeviceHandle_t h, MediaCtrlAttr_s *attr, const char *func)
{
    const Row *row = FindRow(block, attr->Cid, kGet);
    if (row == nullptr) {
        return Unsupported(block, func, attr->Cid);
    }
    if (row->kind == Kind::Value) {
        if (attr->DataSize != row->Size()) {
            return KVO_ERR_NOMEM;
        }
        alignas(8) uint8_t value[8] = {};
        const int ret = row->getValue(h, value);
        if (ret != 0) {
            return Failed(block, "get", block.word, row->valueWord, ret);
        }
        std::memcpy(attr->CtrlData, value, row->Size());
        return 0;
    }
    if (row->kind == Kind::Statistic) {
        // The bins are read before the room is looked at: a short get still costs the read.
        alignas(8) uint8_t bins[kRecordRoom] = {};
        const int ret = block.getStatistic(h, bins);
        if (ret != 0) {
            return Failed(block, "get", block.word, " statistic", ret);
        }
        if (attr->DataSize < row->Size()) {
            return KVO_ERR_NOMEM;
        }
        std::memcpy(attr->CtrlData, bins, row->Size());
        MEDIA_LOGI(block.tag, "%s: get %s\n", func, row->name);
        return 0;
    }
    const bool whole = IsWhole(row->kind);
    const Source src = SourceOf(block, row->kind);
    const uint32_t size = whole ? src.size : row->Size();
    // A field's record is read before its size is looked at; a whole record is checked first.
    const bool sizeRefused =
        row->exact || whole ? attr->DataSize != size : (attr->DataSize < size && !row->getUnchecked);
    if (whole && sizeRefused) {
        return KVO_ERR_NOMEM;
    }
    alignas(8) uint8_t record[kRecordRoom] = {};
    const int ret = src.get(h, record);
    if (ret != 0) {
        return Failed(block, "get", block.word, src.what, ret);
    }
    if (sizeRefused) {
        return KVO_ERR_NOMEM;
    }
    if (whole) {
        std::memcpy(attr->CtrlData, record, size);
    } else if (row->enc == Enc::Raw && row->kind != Kind::Switch && row->kind != Kind::SubSwitch) {
        std::memcpy(attr->CtrlData, record + row->offset, size);
    } else if (row->enc == Enc::Narrowed) {
        for (uint32_t i = 0; i < row->count; ++i) {
            double d;
            std::memcpy(&d, record + row->offset + sizeof d * i, sizeof d);
            const float f = static_cast<float>(d);
            std::memcpy(attr->CtrlData + 4 * i, &f, sizeof f);
        }
    } else {
        const int32_t word = ToWord(*row, record + row->offset);
        std::memcpy(attr->CtrlData, &word, sizeof word);
    }
    MEDIA_LOGI(block.tag, "%s: get %s\n", func, row->name);
    return 0;
}

// Entry lines, the null checks and the failure line both directions share.
template <class F>
int Serve(const Block &block, MediaIspPort_s *port, MediaCtrlAttr_s *attr, const char *func, F serve)
{
    if (port == nullptr || attr == nullptr) {
        return KVO_ERR_NULL_PTR;
    }
    MEDIA_LOGI(block.tag, "%s: %s 0x%08x\n", func, block.baseName, block.base);
    MEDIA_LOGI(block.tag, "%s: receive cid 0x%08x\n", func, attr->Cid);
    MEDIA_LOGI(block.tag, "%s: ctrl data size is %d\n", func, static_cast<int>(attr->DataSize));
    const int ret = serve(block, port->CamDeviceHandle, attr, func);
    if (ret != 0) {
        MEDIA_LOGE(block.tag, "%s process command id 0x%08x failed, ret is %d\n", func, attr->Cid, ret);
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
