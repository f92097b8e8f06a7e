// The control pattern written once: a block is a table of rows, one per control id it serves,
// and its camera-device calls; the generic set and get walk the row.
#ifndef MEDIA_ISP_CTRL_MAP_H
#define MEDIA_ISP_CTRL_MAP_H

#include <cstddef>
#include <cstdint>
#include <span>

#include "media_isp.h"

namespace media_isp {

enum class Kind : uint8_t {
    Switch,     // enable / disable, read back from the status record
    SubSwitch,  // the sub-block's enable / disable pair
    Reset,
    CfgField,
    StatusField,
    AllConfig,
    AllStatus,
    Value,      // a value of its own with its own calls, exactly its size both ways
    Statistic,  // read from the device first, then at least its size; get only
    // The block's second record (CPROC's YUV range) and its applied view, as the first.
    SecondField,
    SecondStatusField,
    AllSecond,
    AllSecondStatus,
};

enum Dir : uint8_t { kSet = 1, kGet = 2, kBoth = 3 };

enum class Enc : uint8_t {
    Raw,      // the field's bytes as laid in the record
    Widened,  // an integer narrower than 32 bits carried as a 32-bit integer
    Fixed,    // a float (float32, or float64 through single precision) carried as the field times the step
    Narrowed, // a float64 table carried as float32 elements
};

using HandleCall = int (*)(CamDeviceHandle_t);
using RecordCall = int (*)(CamDeviceHandle_t, void *);

// A sub-block's switch pair and its name in failure lines ("dmsc cac").
struct SubBlock {
    HandleCall enable, disable;
    const char *word;
};

struct Row {
    uint16_t index;     // control id - block base
    const char *name;   // the driver's control name
    Kind kind;
    uint8_t dirs;
    uint32_t offset;    // field in its record (status word for switches)
    uint16_t elemSize;  // bytes of one element
    uint16_t count;     // elements
    Enc enc;
    int32_t step;       // fixed point
    bool isSigned;
    bool getUnchecked;  // a switch get writes its 4 bytes whatever DataSize says
    RecordCall setValue = nullptr, getValue = nullptr;  // Value rows
    const char *valueWord = nullptr;                      // in their failure lines
    bool exact = false;              // exactly its size: a set of a whole table, a get of a current value
    const SubBlock *sub = nullptr;   // a SubSwitch row's own pair; else the block's
    uint32_t maxValue = 0;           // a set above it answers 4 and writes nothing (0: no limit)

    // Bytes the control carries (an encoded value travels as one 32-bit word).
    constexpr uint32_t Size() const
    {
        if (enc == Enc::Narrowed) {
            return 4u * count;
        }
        return enc == Enc::Raw && kind != Kind::Switch && kind != Kind::SubSwitch
                   ? static_cast<uint32_t>(elemSize) * count
                   : 4u;
    }
};

template <class R, int (*F)(CamDeviceHandle_t, R *)>
int RecordAdapter(CamDeviceHandle_t h, void *record)
{
    return F(h, static_cast<R *>(record));
}

// A block's second record: its read-modify-write pair, the applied view and their failure words.
struct SecondRecord {
    RecordCall get, set, getStatus;
    uint32_t size;
    const char *word;        // " yuvrange"
    const char *statusWord;  // " range status"
};

struct Block {
    const char *tag;       // log tag
    const char *word;      // lower-case name in failure lines
    const char *baseName;  // "ISP_CID_2DNR_BASE"
    uint32_t base;
    uint32_t cfgSize, statusSize;
    HandleCall enable, disable, subEnable, subDisable, reset;
    RecordCall getConfig, setConfig, getStatus;
    const char *subWord;  // the sub-block's name in its failure lines ("2dnr luma")
    std::span<const Row> rows;
    RecordCall getStatistic = nullptr;  // Statistic rows
    // Runs on the record between a field's copy and its write back (a block's mode rule).
    void (*afterFieldSet)(const Row &row, uint8_t *record) = nullptr;
    const SecondRecord *second = nullptr;
};

int SetCtrl(const Block &block, MediaIspPort_s *port, MediaCtrlAttr_s *attr, const char *func);
int GetCtrl(const Block &block, MediaIspPort_s *port, MediaCtrlAttr_s *attr, const char *func);

// A block's reset, configuration and status calls where they follow the usual names.
#define MEDIA_ISP_RECORD_CALLS(Name, Cfg, St)                                                         \
    KvoCamDevice##Name##Reset, ::media_isp::RecordAdapter<Cfg, KvoCamDevice##Name##GetConfig>,        \
        ::media_isp::RecordAdapter<Cfg, KvoCamDevice##Name##SetConfig>,                               \
        ::media_isp::RecordAdapter<St, KvoCamDevice##Name##GetStatus>

// The block's two handlers, one-line entry points of the pattern.
#define MEDIA_ISP_CTRL_ENTRIES(Name, block)                                                               \
    extern "C" MEDIA_ISP_API int MediaIsp##Name##SetCtrl(MediaIspPort_s *IspPort, MediaCtrlAttr_s *IspCtrlAttr) \
    {                                                                                                     \
        return ::media_isp::SetCtrl(block, IspPort, IspCtrlAttr, __func__);                               \
    }                                                                                                     \
    extern "C" MEDIA_ISP_API int MediaIsp##Name##GetCtrl(MediaIspPort_s *IspPort, MediaCtrlAttr_s *IspCtrlAttr) \
    {                                                                                                     \
        return ::media_isp::GetCtrl(block, IspPort, IspCtrlAttr, __func__);                               \
    }

// Field rows from a record member.
#define MEDIA_ISP_FIELD(Rec, member, Elem, cnt) offsetof(Rec, member), sizeof(Elem), cnt

}  // namespace media_isp

#endif
