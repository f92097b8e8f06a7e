// The engine module calls, written once: every call is a row {C name, block, operation, lower
// call, handle, state rule, null-pointer code and place, field map, mode map, messages} and
// its C name a one-line entry point into the operation's runner. Field maps are data walked
// both ways, so a Get undoes its Set by construction. Calls that differ are hand-written
// beside the table of their group.
#pragma once

#include <stddef.h>
#include <string.h>

#include "cam_device_word.h"
#include "cam_engine_ctx.h"
#include "cam_engine_module_api.h"
#include "isp_block_list.h"

namespace cam_engine::calls {

// Which engine states admit a call.
enum class Rule : uint8_t {
  kNone,        // any state the engine exists in
  kRun,         // running or streaming, else 12
  kInitRun,     // initialised, running or streaming
  kInitOrRunning,  // initialised or running; streaming is refused
};

inline bool admitted(const CamEngineContext_t *c, Rule r) {
  const CamEngineState_t s = stateOf(c);
  switch (r) {
    case Rule::kNone: return true;
    case Rule::kRun: return s == CAM_ENGINE_STATE_RUNNING || s == CAM_ENGINE_STATE_STREAMING;
    case Rule::kInitRun: return s >= CAM_ENGINE_STATE_INITIALIZED;
    case Rule::kInitOrRunning: return s == CAM_ENGINE_STATE_INITIALIZED || s == CAM_ENGINE_STATE_RUNNING;
  }
  return false;
}

// Where a call tests its record pointer: before or after the state rule.
enum class NullAt : uint8_t { kBefore, kAfter };

// ---- field maps ----
enum class Kind : uint8_t {
  kBytes,  // the same bytes on both sides
  kUint,   // unsigned integers of either width: zero-extended one way, low bits the other
  kF64,    // an engine f32 held as an f64 below
  kFlag,   // an enable flag: any non-zero value is 1 on either side (the controllers take only 1 as on)
};

struct Field {
  uint16_t eOff, mOff;    // offsets in the engine and the lower record
  uint16_t eSize, mSize;  // element sizes
  uint16_t count;         // elements
  Kind kind;
  uint16_t eStep = 0, mStep = 0;  // distance of elements; 0: their size
};

struct FieldMap {
  const Field *f;
  size_t n;
};

template <size_t N>
constexpr FieldMap mapOf(const Field (&f)[N]) {
  return {f, N};
}

#define CE_MEMBER_(T, f) (((T *)nullptr)->f)
#define CE_BYTES(E, ef, M, mf)                                                                                \
  cam_engine::calls::Field {                                                                                  \
    static_cast<uint16_t>(offsetof(E, ef)), static_cast<uint16_t>(offsetof(M, mf)),                           \
        static_cast<uint16_t>(sizeof(CE_MEMBER_(E, ef))), static_cast<uint16_t>(sizeof(CE_MEMBER_(M, mf))), 1, \
        cam_engine::calls::Kind::kBytes                                                                       \
  }
#define CE_UINT(E, ef, M, mf)                                                                                 \
  cam_engine::calls::Field {                                                                                  \
    static_cast<uint16_t>(offsetof(E, ef)), static_cast<uint16_t>(offsetof(M, mf)),                           \
        static_cast<uint16_t>(sizeof(CE_MEMBER_(E, ef))), static_cast<uint16_t>(sizeof(CE_MEMBER_(M, mf))), 1, \
        cam_engine::calls::Kind::kUint                                                                        \
  }
#define CE_UINTS(E, ef, M, mf)                                                                               \
  cam_engine::calls::Field {                                                                                 \
    static_cast<uint16_t>(offsetof(E, ef)), static_cast<uint16_t>(offsetof(M, mf)),                          \
        static_cast<uint16_t>(sizeof(CE_MEMBER_(E, ef[0]))), static_cast<uint16_t>(sizeof(CE_MEMBER_(M, mf[0]))), \
        static_cast<uint16_t>(sizeof(CE_MEMBER_(E, ef)) / sizeof(CE_MEMBER_(E, ef[0]))),                     \
        cam_engine::calls::Kind::kUint                                                                       \
  }
#define CE_F64(E, ef, M, mf)                                                                                \
  cam_engine::calls::Field {                                                                                \
    static_cast<uint16_t>(offsetof(E, ef)), static_cast<uint16_t>(offsetof(M, mf)), 4, 8, 1,                \
        cam_engine::calls::Kind::kF64                                                                       \
  }
// A member of every element of an array of records on both sides.
#define CE_EACH_(kind, E, arr, M, marr, f)                                                                    \
  cam_engine::calls::Field {                                                                                  \
    static_cast<uint16_t>(offsetof(E, arr[0].f)), static_cast<uint16_t>(offsetof(M, marr[0].f)),              \
        static_cast<uint16_t>(sizeof(CE_MEMBER_(E, arr[0].f))), static_cast<uint16_t>(sizeof(CE_MEMBER_(M, marr[0].f))), \
        static_cast<uint16_t>(sizeof(CE_MEMBER_(E, arr)) / sizeof(CE_MEMBER_(E, arr[0]))), kind,               \
        static_cast<uint16_t>(sizeof(CE_MEMBER_(E, arr[0]))), static_cast<uint16_t>(sizeof(CE_MEMBER_(M, marr[0]))) \
  }
#define CE_EACH_BYTES(E, M, arr, f) CE_EACH_(cam_engine::calls::Kind::kBytes, E, arr, M, arr, f)
#define CE_EACH_FLAG(E, M, arr, f) CE_EACH_(cam_engine::calls::Kind::kFlag, E, arr, M, arr, f)
#define CE_FLAG(E, ef, M, mf)                                                                                 \
  cam_engine::calls::Field {                                                                                  \
    static_cast<uint16_t>(offsetof(E, ef)), static_cast<uint16_t>(offsetof(M, mf)),                           \
        static_cast<uint16_t>(sizeof(CE_MEMBER_(E, ef))), static_cast<uint16_t>(sizeof(CE_MEMBER_(M, mf))), 1, \
        cam_engine::calls::Kind::kFlag                                                                        \
  }
// One name on both sides.
#define CE_SAME(E, M, f) CE_BYTES(E, f, M, f)
#define CE_WIDEN(E, M, f) CE_UINT(E, f, M, f)

// One such word into another field of its width.
template <class D, class S>
inline void copyWord(D &d, const S &s) {
  static_assert(sizeof(D) == 4 && sizeof(S) == 4);
  memcpy(&d, &s, 4);
}

inline uint64_t readUint(const uint8_t *p, size_t n) {
  switch (n) {
    case 1: return *p;
    case 2: { uint16_t v; memcpy(&v, p, 2); return v; }
    case 4: { uint32_t v; memcpy(&v, p, 4); return v; }
    default: { uint64_t v; memcpy(&v, p, 8); return v; }
  }
}
inline void writeUint(uint8_t *p, size_t n, uint64_t v) {
  switch (n) {
    case 1: *p = static_cast<uint8_t>(v); break;
    case 2: { const uint16_t w = static_cast<uint16_t>(v); memcpy(p, &w, 2); break; }
    case 4: { const uint32_t w = static_cast<uint32_t>(v); memcpy(p, &w, 4); break; }
    default: memcpy(p, &v, 8); break;
  }
}

// Engine record to lower record (toLower) or back.
inline void walk(const FieldMap &m, const void *from, void *to, bool toLower) {
  const auto *src = static_cast<const uint8_t *>(from);
  auto *dst = static_cast<uint8_t *>(to);
  for (size_t i = 0; i < m.n; i++) {
    const Field &f = m.f[i];
    const size_t so = toLower ? f.eOff : f.mOff, doff = toLower ? f.mOff : f.eOff;
    const size_t ss = toLower ? f.eSize : f.mSize, ds = toLower ? f.mSize : f.eSize;
    const size_t es = f.eStep ? f.eStep : f.eSize, ms = f.mStep ? f.mStep : f.mSize;
    const size_t sstep = toLower ? es : ms, dstep = toLower ? ms : es;
    switch (f.kind) {
      case Kind::kBytes:
        for (size_t k = 0; k < f.count; k++) memcpy(dst + doff + k * dstep, src + so + k * sstep, ss < ds ? ss : ds);
        break;
      case Kind::kUint:
        for (size_t k = 0; k < f.count; k++)
          writeUint(dst + doff + k * dstep, ds, readUint(src + so + k * sstep, ss));
        break;
      case Kind::kFlag:
        for (size_t k = 0; k < f.count; k++) {
          const uint64_t v = readUint(src + so + k * sstep, ss);
          writeUint(dst + doff + k * dstep, ds, v != 0);
        }
        break;
      case Kind::kF64:
        if (toLower) {
          float v;
          memcpy(&v, src + so, 4);
          const double d = v;
          memcpy(dst + doff, &d, 8);
        } else {
          double d;
          memcpy(&d, src + so, 8);
          const float v = static_cast<float>(d);
          memcpy(dst + doff, &v, 4);
        }
        break;
    }
  }
}

// The largest lower record a call converts through a local; larger records pass unchanged.
constexpr size_t kLocal = 1024;

// ---- handles ----
using HandleOf = void *(*)(CamEngineContext_t *);
inline void *lumic(CamEngineContext_t *c) { return c->hLumic; }
template <void *CamEngineModules_t::*M>
void *module(CamEngineContext_t *c) {
  return c->modules.*M;
}
#define CE_MOD(member) cam_engine::calls::module<&CamEngineModules_t::member>
#define CE_LUMIC cam_engine::calls::lumic

// ---- lower calls, type-erased once per signature ----
template <class R, class H, class... A>
H firstArgOf(R (*)(H, A...));
template <auto F>
using HandleT = decltype(firstArgOf(F));

using Lower0 = RESULT (*)(void *);
using LowerIn = RESULT (*)(void *, const void *);
using LowerOut = RESULT (*)(void *, void *);
using LowerU32 = RESULT (*)(void *, uint32_t);
using LowerStatus = RESULT (*)(void *, uint32_t *, uint32_t *, void *);

template <auto F>
RESULT lower0(void *h) {
  return F(static_cast<HandleT<F>>(h));
}
template <auto F>
RESULT lowerU32(void *h, uint32_t v) {
  return F(static_cast<HandleT<F>>(h), v);
}
template <class R, class H, class T>
T recordOf(R (*)(H, T));
template <auto F>
RESULT lowerIn(void *h, const void *p) {
  using P = decltype(recordOf(F));
  return F(static_cast<HandleT<F>>(h), static_cast<P>(p));
}
template <auto F>
RESULT lowerOut(void *h, void *p) {
  using P = decltype(recordOf(F));
  return F(static_cast<HandleT<F>>(h), static_cast<P>(p));
}
template <class R, class H, class T>
T statusOf(R (*)(H, uint32_t *, uint32_t *, T));
template <auto F>
RESULT lowerStatus(void *h, uint32_t *run, uint32_t *mode, void *p) {
  using P = decltype(statusOf(F));
  return F(static_cast<HandleT<F>>(h), run, mode, static_cast<P>(p));
}

// A hook's answer that ends the call with 0 without the lower call.
constexpr RESULT kSkip = 0x7fffffffu;

// ---- rows ----
enum class Op : uint8_t { kSimple, kSetMode, kGetMode, kSet, kGet, kStatus, kOther };

// How a GetMode or GetStatus answers a lower mode other than 1 or 2.
enum class BadMode : uint8_t {
  kZeroOne,      // 0 written, result 1
  kKeep15,       // caller's word kept, result 15
  kZero15,       // 0 written, result 15
};

struct Row {
  const char *name;
  IspBlockId_t block;
  Op op;
  Rule rule;
  HandleOf handle;
  const char *lowerName;
  const char *failure;  // ERROR trace of a failing lower call (fn, result), or null: untraced
};

struct SimpleRow {
  Row r;
  Lower0 lower;
};

struct ModeRow {
  Row r;
  LowerU32 set;
  LowerOut get;
  const char *wrongMode;  // GetMode's trace of a bad lower mode (fn, value)
  BadMode bad;
  const char *wrongSet;   // SetMode's trace of a refused value, or null: "%s wrong mode:%d\n"
};

// Set and Get of one record. A hook may refuse (its result) or finish the copy.
using SetHook = RESULT (*)(CamEngineContext_t *, const char *fn, const void *e, void *m);
using GetHook = RESULT (*)(CamEngineContext_t *, const char *fn, const void *m, void *e);
struct ConfigRow {
  Row r;
  LowerIn set;   // Set rows
  LowerOut get;  // Get rows
  RESULT nullCode;
  NullAt nullAt;
  uint16_t eSize, mSize;
  FieldMap map;  // n == 0: the same layout, passed unchanged
  SetHook setHook;
  GetHook getHook;
};

struct StatusRow {
  Row r;
  LowerStatus lower;
  RESULT nullCode;
  bool testMode;  // the mode pointer is tested too
  uint16_t eSize, mSize;
  FieldMap map;  // n == 0: the same layout
  const char *wrongMode;
  BadMode bad;
};

RESULT runSimple(const SimpleRow &row, CamEngineContext_t *c);
RESULT runSetMode(const ModeRow &row, CamEngineContext_t *c, uint32_t mode);
RESULT runGetMode(const ModeRow &row, CamEngineContext_t *c, uint32_t *pMode);
RESULT runSet(const ConfigRow &row, CamEngineContext_t *c, const void *p);
RESULT runGet(const ConfigRow &row, CamEngineContext_t *c, void *p);
RESULT runStatus(const StatusRow &row, CamEngineContext_t *c, uint32_t *pEnable, uint32_t *pMode, void *p);

// ---- the registry every row is listed in, for the table-driven test and the fuzz target ----
// An entry point called with up to three pointer arguments; a value argument (a mode, a
// selection) is read from the first.
using Invoke = RESULT (*)(CamEngineHandle_t, void *, void *, void *);
struct Entry {
  const char *name;
  IspBlockId_t block;
  Op op;
  Rule rule;
  RESULT nullCode;  // 0: no pointer tested
  NullAt nullAt;
  uint16_t recordSize;  // of the record the first pointer (Set, Get) or third (Status) takes
  Invoke invoke;
};

struct Entries {
  const Entry *e;
  size_t n;
};
// One group's entries (a source file each).
Entries tuningEntries();
Entries driverEntries();
Entries aaaEntries();
Entries ispEntries();
Entries ownEntries();  // the calls written by hand

}  // namespace cam_engine::calls
