// The module family written once: a descriptor per block says which engine records a
// configuration goes through, how the public fields map onto them, the mode member, the
// refused enumerations, the status map and the sub-block switches; the generic steps below
// carry out every SetConfig, GetConfig, GetStatus, switch, version and Reset from it.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "cam_device_internal.h"
#include "cam_engine_module_api.h"
#include "isp_block_list.h"
#include "trace.h"

USE_TRACER(CAM_DEV_MODULE_INFO);
USE_TRACER(CAM_DEV_MODULE_ERR);

namespace camdev::module {

// How a field crosses: copied, or 32-bit public words cut to their low 8 bits for the engine
// (and widened back on the way out), or groups of four 32-bit words in the order of the
// input's 2 x 2 colour filter pattern rearranged into RGGB order (each rearrangement is its
// own inverse, so the way back uses the same table).
enum class Conv : uint8_t { Copy, Low8, Pattern };

// One public field and where it sits in the engine record (offsets in bytes; bytes is the
// public size).
struct Field {
  uint16_t pub;
  uint16_t eng;
  uint16_t bytes;
  Conv conv = Conv::Copy;
};

using SetCall = RESULT (*)(CamEngineHandle_t, const void *);
using GetCall = RESULT (*)(CamEngineHandle_t, void *);
using SwitchCall = RESULT (*)(CamEngineHandle_t);
using ModeSetCall = RESULT (*)(CamEngineHandle_t, uint32_t);
using ModeGetCall = RESULT (*)(CamEngineHandle_t, uint32_t *);
using StatusCall = RESULT (*)(CamEngineHandle_t, uint32_t *, uint32_t *, void *);

// An engine call on a typed record, taken as a call on bytes.
template <auto Fn>
RESULT setOf(CamEngineHandle_t h, const void *p) {
  return []<class T>(RESULT (*f)(CamEngineHandle_t, const T *), CamEngineHandle_t e, const void *q) {
    return f(e, static_cast<const T *>(q));
  }(Fn, h, p);
}
template <auto Fn>
RESULT getOf(CamEngineHandle_t h, void *p) {
  return []<class T>(RESULT (*f)(CamEngineHandle_t, T *), CamEngineHandle_t e, void *q) {
    return f(e, static_cast<T *>(q));
  }(Fn, h, p);
}
template <auto Fn>
RESULT statusOf(CamEngineHandle_t h, uint32_t *pEnable, uint32_t *pMode, void *p) {
  return []<class E, class M, class T>(RESULT (*f)(CamEngineHandle_t, E *, M *, T *), CamEngineHandle_t e,
                                       uint32_t *en, uint32_t *mo, void *q) {
    static_assert(sizeof(E) == 4 && sizeof(M) == 4);
    E enable{};
    M mode{};
    const RESULT rc = f(e, &enable, &mode, static_cast<T *>(q));
    memcpy(en, &enable, 4), memcpy(mo, &mode, 4);
    return rc;
  }(Fn, h, pEnable, pMode, p);
}
// A status call without a mode (manual-only blocks): the mode is manual.
template <auto Fn>
RESULT statusNoModeOf(CamEngineHandle_t h, uint32_t *pEnable, uint32_t *pMode, void *p) {
  return []<class T>(RESULT (*f)(CamEngineHandle_t, uint32_t *, T *), CamEngineHandle_t e, uint32_t *en,
                     uint32_t *mo, void *q) {
    *mo = 1;
    return f(e, en, static_cast<T *>(q));
  }(Fn, h, pEnable, pMode, p);
}

// A refused enumeration: the 4-byte word at off must be below limit (or, with a mask of
// accepted values, one of them), else msg (with the
// function's name and the value; null: a generic message) and rc.
struct EnumCheck {
  uint16_t off;
  uint32_t limit;
  const char *msg = nullptr;
  RESULT rc = RET_WRONG_CONFIG;
  uint32_t accepted = 0;  // bit v set: value v accepted (values below 32); 0: the limit holds
};
constexpr bool enumAccepted(const EnumCheck &c, uint32_t v) {
  return c.accepted ? (v < 32 && ((c.accepted >> v) & 1u)) : v < c.limit;
}

// One engine record of a configuration part: its calls, size, field map and whether it is
// converted through a heap record (a kilobyte or more) or the stack. A record with no set
// (or get) call is only read (or only written). The read checks test the engine record's
// enumerations before anything of it is copied out.
struct EngineRecord {
  const char *setName, *getName;  // the engine calls' names for the failure traces
  SetCall set;
  GetCall get;
  uint32_t size;
  bool heap;
  const Field *fields;
  uint8_t fieldCount;
  const EnumCheck *readChecks = nullptr;
  uint8_t readCheckCount = 0;
};

// A part (manual or auto) of a configuration: its engine records in order and the internal
// step names of the traces.
struct Part {
  const char *setStep, *getStep;
  const EngineRecord *records;
  uint8_t recordCount;
};

struct SubSwitch {
  const char *enableName, *disableName;
  SwitchCall enable, disable;
};

constexpr int32_t kNoMode = -1;

struct Descriptor {
  IspBlockId_t block;
  const char *modeMsg;  // "%s: unsupport <word> mode (%d)\n"
  const char *setConfigName;
  int32_t modeOff;  // the configuration's mode member, or kNoMode
  const char *setModeName, *getModeName;
  ModeSetCall setMode;
  ModeGetCall getMode;
  Part manual, autoPart;
  const EnumCheck *checks;
  uint8_t checkCount;
  // Status: one call, its record's size and map; flags are written before the mode is mapped.
  const char *statusName;
  StatusCall status;
  uint16_t statusModeOff;  // currentMode in the public status
  uint32_t statusSize;
  bool statusHeap;
  const Field *statusFlags;
  uint8_t statusFlagCount;
  const Field *statusValues;
  uint8_t statusValueCount;
  const char *enableName, *disableName;
  SwitchCall enable, disable;
  const SubSwitch *subs;
  uint8_t subCount;
  bool modeLast = false;  // GetConfig reads the mode after both parts
  osMutex CamDeviceCtx_t::*lock = nullptr;  // held across one operation's engine calls (GC)
  // The status record's enumerations, tested before the applied values are copied out.
  const EnumCheck *statusChecks = nullptr;
  uint8_t statusCheckCount = 0;
  const char *getModeMsg = nullptr;     // GetConfig's mode message where it differs
  const char *switchFailFmt = nullptr;  // a switch's failure trace ("%s", callee, result) where it differs
  // A device-state rule checked after the handle and record, before any engine call of
  // SetConfig and GetConfig (BLS: the input must be open).
  RESULT (*guard)(const char *fn, CamDeviceHandle_t h) = nullptr;
};

// The interface version of a block from the block list.
constexpr uint32_t versionOf(IspBlockId_t b) {
  constexpr uint32_t kVersions[] = {
#define CAMDEV_MODULE_VERSION_(block, Name, word, config, status, enableBit, ctrlBlock, version) version,
      ISP_BLOCK_LIST(CAMDEV_MODULE_VERSION_)
#undef CAMDEV_MODULE_VERSION_
  };
  return kVersions[b];
}

RESULT setConfig(const Descriptor &d, const char *fn, CamDeviceHandle_t h, const void *pConfig);
RESULT getConfig(const Descriptor &d, const char *fn, CamDeviceHandle_t h, void *pConfig);
RESULT getStatus(const Descriptor &d, const char *fn, CamDeviceHandle_t h, void *pStatus);
RESULT enable(const Descriptor &d, const char *fn, CamDeviceHandle_t h);
RESULT disable(const Descriptor &d, const char *fn, CamDeviceHandle_t h);
RESULT subSwitch(const Descriptor &d, uint8_t sub, bool on, const char *fn, CamDeviceHandle_t h);
RESULT getVersion(const Descriptor &d, const char *fn, CamDeviceHandle_t h, uint32_t *pVersion);
// Applies the Reset record through the module's own SetConfig entry point.
RESULT reset(const char *fn, const char *setConfigName, CamDeviceHandle_t h,
             RESULT (*apply)(CamDeviceHandle_t, const void *), const void *pDefaults);

// The handle (8), then the record or output pointer (9).
RESULT checkArgs(const char *fn, CamDeviceHandle_t h, const void *p);
// Traces a callee's failure and passes its result on.
RESULT failed(const char *fn, const char *callee, RESULT rc);
CamEngineHandle_t engineOf(CamDeviceHandle_t h);
// The public bytes a descriptor's maps and checks reach in the configuration and status
// records (a buffer of this size carries every mapped field).
constexpr uint32_t configExtent(const Descriptor &d) {
  uint32_t n = d.modeOff == kNoMode ? 0 : static_cast<uint32_t>(d.modeOff) + 4;
  const Part *parts[] = {&d.manual, &d.autoPart};
  for (const Part *p : parts)
    for (uint8_t i = 0; i < p->recordCount; i++)
      for (uint8_t k = 0; k < p->records[i].fieldCount; k++) {
        const Field &f = p->records[i].fields[k];
        n = n > uint32_t{f.pub} + f.bytes ? n : uint32_t{f.pub} + f.bytes;
      }
  for (uint8_t i = 0; i < d.checkCount; i++) n = n > d.checks[i].off + 4u ? n : d.checks[i].off + 4u;
  return n;
}

// The descriptors by block (null: the block has none), as bound at the end of
// cam_device_modules.cpp; the heap-failure walk and the record fuzzing go over it.
extern const Descriptor *const gDescriptors[ISP_BLOCK_COUNT];

// Descriptors defined beside their group's calls, named here for that table.
/* ---- measurement and small blocks ---- */
namespace meas {
extern const Descriptor kHist256, kHist64, kCproc, kBls;
}
/* ---- pipe group ---- */
namespace pipe {
extern const Descriptor kWdr, kEe, kRgbir, kGtm, kDmsc;
}


// The internal steps of one part.
RESULT partSet(const Descriptor &d, const Part &p, const char *fn, CamDeviceHandle_t h, const void *pConfig);
RESULT partGet(const Descriptor &d, const Part &p, const char *fn, CamDeviceHandle_t h, void *pConfig);

}  // namespace camdev::module

namespace camdev::module {
void fieldSizesDiffer();  // not constexpr: a map row whose two sides differ does not compile
consteval Field field(size_t pub, size_t eng, size_t pubBytes, size_t engBytes) {
  if (pubBytes != engBytes || pub > 0xffff || eng > 0xffff) fieldSizesDiffer();
  return Field{static_cast<uint16_t>(pub), static_cast<uint16_t>(eng), static_cast<uint16_t>(pubBytes)};
}
consteval Field low8(size_t pub, size_t eng, size_t pubBytes, size_t engBytes) {
  if (pubBytes != 4 * engBytes || pub > 0xffff || eng > 0xffff) fieldSizesDiffer();
  return Field{static_cast<uint16_t>(pub), static_cast<uint16_t>(eng), static_cast<uint16_t>(pubBytes), Conv::Low8};
}
consteval Field byPattern(size_t pub, size_t eng, size_t pubBytes, size_t engBytes) {
  if (pubBytes != engBytes || pubBytes % 16 != 0 || pub > 0xffff || eng > 0xffff) fieldSizesDiffer();
  return Field{static_cast<uint16_t>(pub), static_cast<uint16_t>(eng), static_cast<uint16_t>(pubBytes), Conv::Pattern};
}
}  // namespace camdev::module

// A field map row: public member path of P, engine member path of E, of one size.
#define CAMDEV_FIELD(P, pm, E, em)                                                         \
  camdev::module::field(offsetof(P, pm), offsetof(E, em), sizeof(static_cast<P *>(nullptr)->pm), \
                        sizeof(static_cast<E *>(nullptr)->em))
// A row cutting a public uint32_t array to the engine's uint8_t array of the same count.
#define CAMDEV_LOW8(P, pm, E, em)                                                                 \
  camdev::module::low8(offsetof(P, pm), offsetof(E, em), sizeof(static_cast<P *>(nullptr)->pm), \
                       sizeof(static_cast<E *>(nullptr)->em))

// A row of black levels in the input's pattern order, rearranged into RGGB for the engine.
#define CAMDEV_PATTERN(P, pm, E, em)                                                                   \
  camdev::module::byPattern(offsetof(P, pm), offsetof(E, em), sizeof(static_cast<P *>(nullptr)->pm), \
                            sizeof(static_cast<E *>(nullptr)->em))

// A row carrying a public member whole as the engine record E (same layout).
#define CAMDEV_WHOLE(P, pm, E) \
  camdev::module::field(offsetof(P, pm), 0, sizeof(static_cast<P *>(nullptr)->pm), sizeof(E))

namespace camdev::module {
template <class T, size_t N>
constexpr uint8_t countOf(const T (&)[N]) {
  static_assert(N < 256);
  return N;
}
// The size of the record an engine set call takes.
template <class T>
constexpr uint32_t recordSize(RESULT (*)(CamEngineHandle_t, const T *)) {
  return sizeof(T);
}
// Every stack record fits the call's stack buffer.
constexpr bool stackRecordsFit(const Descriptor &d) {
  const Part *parts[] = {&d.manual, &d.autoPart};
  for (const Part *p : parts)
    for (uint8_t i = 0; i < p->recordCount; i++)
      if (!p->records[i].heap && p->records[i].size > 1024) return false;
  return d.statusHeap || d.statusSize <= 1024;
}
template <auto SetConfig>
RESULT applyOf(CamDeviceHandle_t h, const void *p) {
  return []<class T>(RESULT (*f)(CamDeviceHandle_t, const T *), CamDeviceHandle_t d, const void *q) {
    return f(d, static_cast<const T *>(q));
  }(SetConfig, h, p);
}
}  // namespace camdev::module

// An engine record with its set and get calls, converted through the heap or the stack; the
// sized form takes the rest of the record as it stands (size, heap, rows, their count, read checks)
// for a record the calls move only part of, or whose rows are not all converted.
#define CAMDEV_RECORD_SIZED(Set, Get, ...) \
  camdev::module::EngineRecord { #Set, #Get, camdev::module::setOf<Set>, camdev::module::getOf<Get>, __VA_ARGS__ }
#define CAMDEV_RECORD(Set, Get, heap, fields) \
  CAMDEV_RECORD_SIZED(Set, Get, camdev::module::recordSize(Set), heap, fields, camdev::module::countOf(fields))

// The family's entry points without Reset.
#define CAMDEV_MODULE_CALLS_(Name, D)                                                                         \
  RESULT KvoCamDevice##Name##SetConfig(CamDeviceHandle_t h, const CamDevice##Name##Config_t *p) {               \
    return setConfig(D, __func__, h, p);                                                                        \
  }                                                                                                             \
  RESULT KvoCamDevice##Name##GetConfig(CamDeviceHandle_t h, CamDevice##Name##Config_t *p) {                     \
    return getConfig(D, __func__, h, p);                                                                        \
  }                                                                                                             \
  RESULT KvoCamDevice##Name##Enable(CamDeviceHandle_t h) { return enable(D, __func__, h); }                     \
  RESULT KvoCamDevice##Name##Disable(CamDeviceHandle_t h) { return disable(D, __func__, h); }                   \
  RESULT KvoCamDevice##Name##GetStatus(CamDeviceHandle_t h, CamDevice##Name##Status_t *p) {                     \
    return getStatus(D, __func__, h, p);                                                                        \
  }                                                                                                             \
  RESULT KvoCamDevice##Name##GetVersion(CamDeviceHandle_t h, uint32_t *p) { return getVersion(D, __func__, h, p); }

// The family's entry points of a block with SetConfig, GetConfig, Enable, Disable, GetStatus,
// GetVersion and Reset.
#define CAMDEV_MODULE_ENTRIES_(Name, D, Defaults)                                                               \
  CAMDEV_MODULE_CALLS_(Name, D)                                                                                 \
  RESULT KvoCamDevice##Name##Reset(CamDeviceHandle_t h) {                                                       \
    return reset(__func__, "KvoCamDevice" #Name "SetConfig", h, applyOf<KvoCamDevice##Name##SetConfig>, &Defaults); \
  }
