// The tuning-module pattern, once: life cycle, configuration and table storage, mode switch,
// status frame and the per-frame step with its skip test. A module supplies its facts (one Row)
// and its own steps (a traits type M); its C names are one-line calls into Module<M>.
//
// M provides:
//   using Config, AutoTable, Own, Work;       manual record, auto table, own context part,
//                                              the per-frame result
//   static const Row &row();
//   static uint8_t level(const AutoTable &);   static const float *gains(const AutoTable &);
//   static RESULT initOwn(Context<M> &, const AModuleInstConfig_t &);   defaults, may fail
//   static RESULT applyManual(Context<M> &);   set-current steps of SetMode(MANUAL_MODE)
//   static RESULT calculate(Context<M> &, float gain, Work &);
//   static RESULT applyWork(Context<M> &, Work &);
// and where it uses them: driverEnable, driverDisable, readBack; enterAuto(Context<M> &, fn)
// replaces SetMode(AUTO_MODE)'s level and gain checks.
#pragma once

#include <atomic>
#include <cmath>
#include <initializer_list>
#include <cstring>

#include "isp_block_list.h"
#include "oslayer.h"
#include "trace.h"
#include "tuning_module.h"
#include "tuning_param.h"
#include "tuning_param_rows.h"

namespace tuning {

constexpr double kEps = 1e-6;

// The per-frame skip test: gains closer than 1e-6 (their float difference in double) are one.
inline bool sameGain(float a, float b) { return std::fabs(static_cast<double>(a - b)) < kEps; }

// Limits of a module's own checks, with the 1e-6 allowance; NaN and infinities fail.
inline bool inRange(float v, float lo, float hi) { return isFloatWithinRange(v, lo, hi) != 0; }
// A value that passed inRange, pulled into [lo, hi] so that a converter's domain holds.
inline float clampTo(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
// An interpolated table value as an unsigned integer, truncated toward zero; NaN and
// negatives give 0, values past the type's top saturate (interpolation of integer tables
// stays inside them, so this only guards the conversion).
template <class T>
T toUnsigned(float v) {
  if (!(v >= 0.0f)) return 0;
  if (v >= 4294967296.0f) return static_cast<T>(0xffffffffu);
  return static_cast<T>(static_cast<uint32_t>(v));
}

// paramInterpolate over a table column of any element type, widened to float first.
template <class T>
RESULT interpolateColumn(const float *gains, const T (&column)[AMODULE_AUTO_POINTS], uint8_t n, float gain,
                         float *out) {
  float v[AMODULE_AUTO_POINTS];
  const uint32_t used = n < AMODULE_AUTO_POINTS ? n : AMODULE_AUTO_POINTS;  // the rest is never read
  for (uint32_t i = 0; i < used; i++) v[i] = static_cast<float>(column[i]);
  return paramInterpolate(gains, v, n, out, gain);
}
// The same at a position found once for every column over the same gains and gain.
template <class T>
RESULT interpolateColumnAt(const tuning_param::AxisPosition &pos, const T (&column)[AMODULE_AUTO_POINTS], float *out) {
  return tuning_param::interpolateAt(pos, column, out);
}

// paramInterpolateMatrix over integer rows of N values per gain point, truncated back.
template <class T, size_t N>
RESULT interpolateRows(const float *gains, const T (&rows)[AMODULE_AUTO_POINTS][N], uint8_t n, float gain, T *out) {
  static_assert(N <= 255, "row width");
  static_assert(AMODULE_AUTO_POINTS == TUNING_MAX_POINTS, "one row per gain point");
  float r[N];
  if (const RESULT rc = tuning_param::interpolateMatrix(gains, &rows[0][0], static_cast<uint8_t>(N), n, gain, r)) return rc;
  for (size_t j = 0; j < N; j++) out[j] = toUnsigned<T>(r[j]);
  return RET_SUCCESS;
}

struct Tracers {
  Tracer *info, *warn, *error, *debug;
};

enum class HandleWord : uint8_t { Module, Index };
enum class AutoCheck : uint8_t { LevelAndIncreasing, LevelOnly };

// A module's row of the departures from the pattern, keyed by its block.
struct Row {
  IspBlockId_t block;
  Tracers tr;
  int traceModule;           // bound by Init, or -1: the tracers' module bits stay
  const char *contextWord;   // "%s: Can't allocate <word> context\n"
  const char *levelWord;     // "%s: <word> auto level = 0 \n"
  const char *frameWord;     // "=========<word> auto process frame: auto level=0x%x=====\n"
  HandleWord handleWord;     // where Init returns the handle
  AModuleState_t initialState;
  bool stateSetOnDriverFailure;  // Enable/Disable set the state whatever the driver answers
  bool disableAlwaysCalls;       // Disable reaches the driver also when already stopped
  bool deinitRefusedRunning;     // Deinit in state 3 answers 3
  RESULT getConfigureNull;       // GetConfigure with a null output
  RESULT autoTableNull;          // auto table operations with a null table
  RESULT statusNullOut;          // GetStatus with a null configuration output
  AutoCheck autoCheck;
  bool getAutoTableLocked;
  bool skipTraceAtDebug;         // the skip line at DEBUG (else INFO)
  bool frameTracesWhenIdle;      // enter and exit lines also when not in auto or not running
};

// A word the engine's API path and the per-frame step both touch without the mutex (the
// state and the mode): each access is one relaxed atomic load or store, as a word is on the
// core.
template <class T>
class SharedWord {
 public:
  operator T() const { return std::atomic_ref<T>(const_cast<T &>(v_)).load(std::memory_order_relaxed); }
  SharedWord &operator=(T v) {
    std::atomic_ref<T>(v_).store(v, std::memory_order_relaxed);
    return *this;
  }

 private:
  T v_;
};

template <class M>
struct Context {
  SharedWord<AModuleState_t> state;
  SharedWord<AModuleMode_t> mode;
  LumicDrvHandle_t hLumic;
  typename M::AutoTable autoParamTable;
  typename M::Config manualConfig;
  osMutex mutex;
  float lastGain;
  uint32_t autoParamChanged;
  typename M::Own own;
};

// A module whose context layout is fixed field by field names it as M::Layout; it holds the
// members the pattern touches under the same names (state, mode, hLumic, autoParamTable,
// manualConfig, mutex, lastGain, autoParamChanged).
template <class M>
struct ContextOf {
  using type = Context<M>;
};
template <class M>
  requires requires { typename M::Layout; }
struct ContextOf<M> {
  using type = typename M::Layout;
};

template <class M>
class Module {
 public:
  using Ctx = typename ContextOf<M>::type;

  static Ctx *of(void *h) { return static_cast<Ctx *>(h); }
  static const Tracers &tr() { return M::row().tr; }

  static RESULT init(AModuleInstConfig_t *cfg, const char *fn) {
    const Row &r = M::row();
    if (r.traceModule >= 0) {
      for (Tracer *t : {r.tr.info, r.tr.warn, r.tr.error, r.tr.debug})
        if (t) setTraceModule(t, static_cast<uint32_t>(r.traceModule));
    }
    trace(0, r.tr.info, "%s: (enter)\n", fn);
    if (!cfg || !cfg->hLumic) return RET_INVALID_PARM;
    void *p = osMalloc(sizeof(Ctx));
    if (!p) {
      trace(0, r.tr.error, "%s: Can't allocate %s context\n", fn, r.contextWord);
      return RET_OUT_OF_MEMORY;
    }
    std::memset(p, 0, sizeof(Ctx));
    Ctx &c = *static_cast<Ctx *>(p);
    c.hLumic = cfg->hLumic;
    c.state = r.initialState;
    c.mode = MANUAL_MODE;
    c.autoParamChanged = 0;
    if (const RESULT rc = M::initOwn(c, *cfg)) {
      release(p, fn);
      return rc;
    }
    if (osMutexInit(&c.mutex) != OSLAYER_OK) {
      trace(0, r.tr.error, "%s: mutex init failed \n", fn);
      release(p, fn);
      return RET_FAILURE;
    }
    if (r.handleWord == HandleWord::Module)
      cfg->hModule = p;
    else
      cfg->instanceIndex = reinterpret_cast<uintptr_t>(p);
    trace(0, r.tr.info, "%s: (exit)\n", fn);
    return RET_SUCCESS;
  }

  static RESULT deinit(void *h, const char *fn) {
    if (!h) return RET_WRONG_HANDLE;
    Ctx &c = *of(h);
    if (M::row().deinitRefusedRunning && c.state == AMODULE_STATE_RUNNING) return RET_BUSY;
    if (osMutexDestroy(&c.mutex) != OSLAYER_OK) {
      trace(0, tr().error, "%s: osMutexDestroy failed \n", fn);
      return RET_FAILURE;
    }
    return release(h, fn);
  }

  static RESULT enable(void *h) {
    if (!h) return RET_WRONG_HANDLE;
    Ctx &c = *of(h);
    if (c.state == AMODULE_STATE_RUNNING) return RET_SUCCESS;
    const RESULT rc = M::driverEnable(c);
    if (rc == RET_SUCCESS || M::row().stateSetOnDriverFailure) c.state = AMODULE_STATE_RUNNING;
    return rc;
  }

  static RESULT disable(void *h) {
    if (!h) return RET_WRONG_HANDLE;
    Ctx &c = *of(h);
    if (c.state == AMODULE_STATE_STOPPED && !M::row().disableAlwaysCalls) return RET_SUCCESS;
    const RESULT rc = M::driverDisable(c);
    if (rc == RET_SUCCESS || M::row().stateSetOnDriverFailure) c.state = AMODULE_STATE_STOPPED;
    return rc;
  }

  static RESULT setConfigure(void *h, const typename M::Config *cfg) {
    if (!h) return RET_WRONG_HANDLE;
    if (!cfg) return RET_INVALID_PARM;
    of(h)->manualConfig = *cfg;
    return RET_SUCCESS;
  }

  static RESULT getConfigure(void *h, typename M::Config *out) {
    if (!h) return RET_WRONG_HANDLE;
    if (!out) return M::row().getConfigureNull;
    *out = of(h)->manualConfig;
    return RET_SUCCESS;
  }

  static RESULT setMode(void *h, uint32_t mode, const char *fn) {
    if (!h) return RET_WRONG_HANDLE;
    Ctx &c = *of(h);
    if (mode == MANUAL_MODE) {
      if (const RESULT rc = M::applyManual(c)) return rc;
    } else if (mode == AUTO_MODE) {
      if constexpr (requires { M::enterAuto(c, fn); }) {
        if (const RESULT rc = M::enterAuto(c, fn)) return rc;  // the module's own checks
      } else {
        if (const RESULT rc = checkAuto(c, fn)) return rc;
        if (const RESULT rc = markChanged(c, fn)) return rc;
      }
    } else {
      return RET_INVALID_PARM;
    }
    c.mode = static_cast<AModuleMode_t>(mode);
    trace(0, tr().info, "%s: (exit)\n", fn);
    return RET_SUCCESS;
  }

  static RESULT getMode(void *h, uint32_t *mode) {
    if (!h) return RET_WRONG_HANDLE;
    if (!mode) return RET_INVALID_PARM;
    *mode = static_cast<AModuleMode_t>(of(h)->mode);
    return RET_SUCCESS;
  }

  static RESULT setAutoTable(void *h, const typename M::AutoTable *t, const char *fn) {
    if (!h) return RET_WRONG_HANDLE;
    if (!t) return M::row().autoTableNull;
    Ctx &c = *of(h);
    osMutexGuard g(&c.mutex);
    if (!g.ok()) return lockFailed(fn);
    c.autoParamTable = *t;
    return unlocked(g, fn, RET_SUCCESS);
  }

  static RESULT getAutoTable(void *h, typename M::AutoTable *t, const char *fn) {
    if (!h) return RET_WRONG_HANDLE;
    if (!t) return M::row().autoTableNull;
    Ctx &c = *of(h);
    if (!M::row().getAutoTableLocked) {
      *t = c.autoParamTable;
      return RET_SUCCESS;
    }
    osMutexGuard g(&c.mutex);
    if (!g.ok()) return lockFailed(fn);
    *t = c.autoParamTable;
    return unlocked(g, fn, RET_SUCCESS);
  }

  // The common frame of GetStatus: mode and running written; the configuration read back only
  // while running.
  template <class Out>
  static RESULT status(void *h, uint32_t *running, uint32_t *mode, Out *out) {
    if (!h) return RET_WRONG_HANDLE;
    if (!running || !mode) return RET_INVALID_PARM;
    if (!out) return M::row().statusNullOut;
    Ctx &c = *of(h);
    *mode = static_cast<AModuleMode_t>(c.mode);
    *running = c.state == AMODULE_STATE_RUNNING ? 1u : 0u;
    if (!*running) return RET_SUCCESS;
    return M::readBack(c, out);
  }

  // The per-frame step.
  static RESULT processFrame(void *h, float gain, const char *fn) {
    if (!h) return RET_WRONG_HANDLE;
    Ctx &c = *of(h);
    const Row &r = M::row();
    if (c.mode != AUTO_MODE || c.state != AMODULE_STATE_RUNNING) {
      if (r.frameTracesWhenIdle) {
        trace(0, r.tr.info, "%s: (enter)\n", fn);
        trace(0, r.tr.info, "%s: (exit)\n", fn);
      }
      return RET_CANCELED;
    }
    osMutexGuard g(&c.mutex);
    if (!g.ok()) return lockFailed(fn);
    const bool unchanged = sameGain(c.lastGain, gain);
    if (unchanged && c.autoParamChanged == 0) {
      if (g.unlock() != OSLAYER_OK) return unlockFailed(fn);
      trace(0, r.skipTraceAtDebug ? r.tr.debug : r.tr.info, "%s: total gain and auto param are same\n", fn);
      return RET_CANCELED;
    }
    if (!unchanged) c.lastGain = gain;
    c.autoParamChanged = 0;
    trace(0, r.tr.debug, "=========%s auto process frame: auto level=0x%x=====\n", r.frameWord,
          static_cast<unsigned>(M::level(c.autoParamTable)));
    typename M::Work w{};
    RESULT rc = M::calculate(c, gain, w);
    if (rc == RET_SUCCESS) rc = M::applyWork(c, w);
    if (g.unlock() != OSLAYER_OK) return unlockFailed(fn);
    if (rc == RET_SUCCESS) trace(0, r.tr.info, "%s: (exit)\n", fn);
    return rc;
  }

  // SetMode(AUTO_MODE)'s checks of the stored table.
  static RESULT checkAuto(Ctx &c, const char *fn) {
    const uint8_t n = M::level(c.autoParamTable);
    if (n == 0) {
      trace(0, tr().error, "%s: %s auto level = 0 \n", fn, M::row().levelWord);
      return RET_INVALID_PARM;
    }
    if (M::row().autoCheck == AutoCheck::LevelAndIncreasing && !isIncrease(M::gains(c.autoParamTable), n)) {
      trace(0, tr().error, "%s:------ AUTO gains must be monotonically increasing !!! ------\n", fn);
      return RET_WRONG_CONFIG;
    }
    return RET_SUCCESS;
  }

  static RESULT markChanged(Ctx &c, const char *fn) {
    osMutexGuard g(&c.mutex);
    if (!g.ok()) return lockFailed(fn);
    c.autoParamChanged = 1;
    return unlocked(g, fn, RET_SUCCESS);
  }

  static RESULT lockFailed(const char *fn) {
    trace(0, tr().error, "%s: osMutexLock failed \n", fn);
    return RET_FAILURE;
  }
  static RESULT unlockFailed(const char *fn) {
    trace(0, tr().error, "%s: osMutexUnlock failed \n", fn);
    return RET_FAILURE;
  }
  static RESULT unlocked(osMutexGuard &g, const char *fn, RESULT rc) {
    return g.unlock() == OSLAYER_OK ? rc : unlockFailed(fn);
  }

 private:
  static RESULT release(void *p, const char *fn) {
    if (osFree(p) != OSLAYER_OK) {
      trace(0, tr().error, "%s: osFree failed \n", fn);
      return RET_FAILURE;
    }
    return RET_SUCCESS;
  }
};

// A module's driver switch: the driver's result, traced with `failMsg` (after the C name) when
// it is not success.
inline RESULT switched(Tracer *error, RESULT rc, const char *failMsg, const char *name) {
  if (rc != RET_SUCCESS) trace(0, error, failMsg, name, rc);
  return rc;
}

}  // namespace tuning

// A module's C names that are Module<M>'s calls as they stand, by pairs, in the names its prefix
// X gives its handle (X##Handle_t); the module writes its other names itself.
#define TUNING_INIT_CALLS(X)                                                                     \
  RESULT X##Init(AModuleInstConfig_t *pInstConfig) { return M::init(pInstConfig, __func__); }   \
  RESULT X##Deinit(X##Handle_t handle) { return M::deinit(handle, __func__); }
#define TUNING_SWITCH_CALLS(X)                                       \
  RESULT X##Enable(X##Handle_t handle) { return M::enable(handle); } \
  RESULT X##Disable(X##Handle_t handle) { return M::disable(handle); }
#define TUNING_MODE_CALLS(X)                                                                            \
  RESULT X##SetMode(X##Handle_t handle, uint32_t mode) { return M::setMode(handle, mode, __func__); } \
  RESULT X##GetMode(X##Handle_t handle, uint32_t *pMode) { return M::getMode(handle, pMode); }
#define TUNING_TABLE_CALLS(X, Table)                                                                     \
  RESULT X##SetAutoParamTable(X##Handle_t handle, const Table *pTable) {                               \
    return M::setAutoTable(handle, pTable, __func__);                                                   \
  }                                                                                                     \
  RESULT X##GetAutoParamTable(X##Handle_t handle, Table *pTable) { return M::getAutoTable(handle, pTable, __func__); }
#define TUNING_CONFIG_CALLS(X, Config)                                                                         \
  RESULT X##SetConfigure(X##Handle_t handle, const Config *pConfig) { return M::setConfigure(handle, pConfig); } \
  RESULT X##GetConfigure(X##Handle_t handle, Config *pConfig) { return M::getConfigure(handle, pConfig); }
#define TUNING_STATUS_CALL(X, Status)                                                            \
  RESULT X##GetStatus(X##Handle_t handle, uint32_t *pRunning, uint32_t *pMode, Status *pStatus) { \
    return M::status(handle, pRunning, pMode, pStatus);                                          \
  }
#define TUNING_FRAME_CALL(X) \
  RESULT X##ProcessFrame(X##Handle_t handle, float gain) { return M::processFrame(handle, gain, __func__); }
// All of them: the whole C interface of a plain module.
#define TUNING_MODULE_CALLS(X, Config, Table, Status) \
  TUNING_INIT_CALLS(X)                                \
  TUNING_SWITCH_CALLS(X)                              \
  TUNING_CONFIG_CALLS(X, Config)                      \
  TUNING_MODE_CALLS(X)                                \
  TUNING_TABLE_CALLS(X, Table)                        \
  TUNING_STATUS_CALL(X, Status)                       \
  TUNING_FRAME_CALL(X)

// A module's four tracers NAME_INFO, NAME_WARN, NAME_ERROR and NAME_DEBUG under one prefix; the
// debug lines print with the info level and are off.
#define TUNING_TRACERS(NAME, PREFIX)                            \
  CREATE_TRACER(NAME##_INFO, PREFIX, TRACE_LEVEL_INFO, 1);     \
  CREATE_TRACER(NAME##_WARN, PREFIX, TRACE_LEVEL_WARN, 1);     \
  CREATE_TRACER(NAME##_ERROR, PREFIX, TRACE_LEVEL_ERROR, 1);   \
  CREATE_TRACER(NAME##_DEBUG, PREFIX, TRACE_LEVEL_INFO, 0)
