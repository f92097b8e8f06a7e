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
    Value,  // a value of its own with its own calls, exactly its size both ways
};

enum Dir : uint8_t { kSet = 1, kGet = 2, kBoth = 3 };

enum class Enc : uint8_t {
    Raw,      // the field's bytes as laid in the record
    Widened,  // an integer narrower than 32 bits carried as a 32-bit integer
    Fixed,    // a float (float32, or float64 through single precision) carried as the field times the step
    Whole,    // a float carried as its whole part
    Flag,     // stored as 1 for any non-zero value, read back as a 32-bit integer
    State,    // a module state read back as 1 while running or locked
    Zero,     // a read that must succeed and answers 0
    Narrowed, // a float64 element carried as a float32
};

// Bytes a control's DataSize may have: the plain rule (at most on a set, at least on a get),
// the whole record's exact size, or none looked at.
enum class Rule : uint8_t { Auto, Plain, Exact, None };

using HandleCall = int (*)(CamDeviceHandle_t);
using RecordCall = int (*)(CamDeviceHandle_t, void *);

// A device record with calls of its own (mode, region, sensor gain ...), used by a row in
// place of the block's configuration or status.
struct Record {
    uint32_t size;
    RecordCall get, set;
    const char *getWord, *setWord;  // in the failure lines: "CamDevice get <getWord> failed"
};

// A sub-block's switch pair and its name in failure lines ("dmsc cac").
struct SubBlock {
    HandleCall enable, disable;
    const char *word;
};

// How a field's information message shows the field, after "<routine>: ".
enum class Say : uint8_t {
    Value,      // the field: an integer, or a float where the record holds one
    FirstLast,  // an array's first and last element
    FirstTen,   // the first ten float elements (as many as the text prints)
    RowEnds,    // one line per row of the first `rows`: row, first element, row, last element
    Plain,      // the text alone
    Each,       // one line per element: its index and value
    Four,       // the first four elements (a window; fewer where the field has fewer)
    Matrix,     // the first element, then the last one's indices (two, or three) and value
    Ends,       // the first element, then the last one's index and value
};

struct Message {
    const char *set, *get;  // null: no message in that direction
    Say say = Say::Value;
    uint16_t rows = 0, rowLength = 0;  // RowEnds
    const char *getRoutine = nullptr;  // the get routine's own name after the block's ("GetStatistic")
    bool floats = false;               // Each, Four, Matrix: the elements print as floats
    uint16_t last[3] = {};             // Matrix: the last element's indices (a third of 0: two)
    const char *setRoutine = nullptr;  // the set routine's own name after the block's
};

struct Block;
struct Row;
// A departure of a row from the pattern, with the port for what it keeps there.
using Hook = int (*)(const Block &, const Row &, MediaIspPort_s *, MediaCtrlAttr_s *, bool set);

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
    const Record *record = nullptr;  // instead of the block's configuration or status
    uint16_t stride = 0;             // bytes between elements in the record (0: packed)
    Rule rule = Rule::Auto;
    bool writeOnly = false;   // a set fills a zeroed record and writes it without a read
    bool passResult = false;  // a failed read answers the call's own result
    bool takeWhole = false;   // a set takes the whole table from the control data
    int16_t countAt = -1;     // a uint8 element count in the record that limits the elements
    Hook setHook = nullptr, getHook = nullptr;
    const SubBlock *sub = nullptr;  // a SubSwitch row's own pair, else the block's
    uint32_t maxValue = 0;          // a set above it answers 4 and writes nothing (0: no limit)
    const Message *message = nullptr;  // the field's information lines; none: "set/get <name>"

    // Bytes the control carries.
    constexpr uint32_t Size() const
    {
        if (kind == Kind::Switch || kind == Kind::SubSwitch) {
            return 4u;
        }
        return static_cast<uint32_t>(enc == Enc::Raw ? elemSize : 4u) * count;
    }
    // Builders for the rows' departures.
    constexpr Row On(const Record &r) const { Row x = *this; x.record = &r; return x; }
    constexpr Row Stride(uint16_t bytes) const { Row x = *this; x.stride = bytes; return x; }
    constexpr Row Sized(Rule r) const { Row x = *this; x.rule = r; return x; }
    constexpr Row WriteOnly() const { Row x = *this; x.writeOnly = true; return x; }
    constexpr Row PassResult() const { Row x = *this; x.passResult = true; return x; }
    constexpr Row TakeWhole() const { Row x = *this; x.takeWhole = true; return x; }
    constexpr Row CountAt(int16_t offset) const { Row x = *this; x.countAt = offset; return x; }
    constexpr Row With(Hook h) const { Row x = *this; x.setHook = x.getHook = h; return x; }
    constexpr Row WithSet(Hook h) const { Row x = *this; x.setHook = h; return x; }
    constexpr Row Sub(const SubBlock &b) const { Row x = *this; x.sub = &b; return x; }
    constexpr Row Max(uint32_t v) const { Row x = *this; x.maxValue = v; return x; }
    constexpr Row Says(const Message &m) const { Row x = *this; x.message = &m; return x; }

    constexpr Rule SizeRule() const
    {
        if (rule != Rule::Auto) {
            return rule;
        }
        return kind == Kind::AllConfig || kind == Kind::AllStatus ? Rule::Exact : Rule::Plain;
    }
};

template <class R, int (*F)(CamDeviceHandle_t, R *)>
int RecordAdapter(CamDeviceHandle_t h, void *record)
{
    return F(h, static_cast<R *>(record));
}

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
    // Runs on the record between a field's copy and its write back (a block's mode rule).
    void (*afterFieldSet)(const Row &row, uint8_t *record) = nullptr;
    bool saysMode = false;              // every configuration field get logs the mode (the record's first word) first
    const char *setRoutine = nullptr;  // the set routine's name where the block spells it otherwise
};

// The failure line of a device call, answering 15.
int Failed(const Block &block, const char *op, const char *word, const char *what, int ret);

// The region of interest of AE and AWB (the row's record): its window count, the 25 weights
// and the 25 windows. A set always sends 25 windows; one without area gets weight 0.
int RoiCount(const Block &, const Row &, MediaIspPort_s *, MediaCtrlAttr_s *, bool set);
int RoiWeights(const Block &, const Row &, MediaIspPort_s *, MediaCtrlAttr_s *, bool set);
int RoiWindows(const Block &, const Row &, MediaIspPort_s *, MediaCtrlAttr_s *, bool set);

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
