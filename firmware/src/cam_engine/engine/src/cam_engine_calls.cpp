// The runners of the module-call operations: the steps every row shares, in order (entry
// trace, engine handle, record pointer, state rule, own checks, conversion, lower call, exit).
#include "cam_engine_calls.h"
#include "tuning_module.h"

// Carries out module calls that are described as table rows, so what differs between two calls
// comes from row fields such as the state rule, null code, field map and hooks. Records usually
// cross between the engine layout and the lower layout in a stack buffer of kLocal bytes, through
// walk when the row has a map and memcpy when it has none. A row without a map whose lower record
// is larger hands the caller's pointer straight down. Results of lower calls leave through failed,
// which writes the exit or failure trace.
CREATE_TRACER(CAM_ENGINE_CALL_INFO, "CAM_ENGINE_API_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(CAM_ENGINE_CALL_ERROR, "CAM_ENGINE_API_ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace cam_engine::calls {

namespace {

// Returns rc unchanged, so a runner can trace and return in one expression. Refusals for a bad
// handle, pointer or state bypass it and leave an enter trace with no exit trace.
RESULT failed(const Row &r, RESULT rc) {
  if (rc != RET_SUCCESS && r.failure) trace(0, CAM_ENGINE_CALL_ERROR, r.failure, r.name, rc);
  if (rc == RET_SUCCESS) trace(0, CAM_ENGINE_CALL_INFO, "%s (exit)\n", r.name);
  return rc;
}

bool validMode(uint32_t m) { return m == MANUAL_MODE || m == AUTO_MODE; }

// Applies a bad lower mode to the caller's word; the call's result.
RESULT badMode(BadMode b, uint32_t *pMode) {
  // For a lower mode of 7, kZero15 gives the caller 0 and RET_WRONG_CONFIG, kKeep15 the same
  // result with the word untouched, and kZeroOne 0 with RET_FAILURE.
  if (b != BadMode::kKeep15) *pMode = 0;
  return b == BadMode::kZeroOne ? RET_FAILURE : RET_WRONG_CONFIG;
}

}  // namespace

RESULT runSimple(const SimpleRow &row, CamEngineContext_t *c) {
  trace(0, CAM_ENGINE_CALL_INFO, "%s (enter)\n", row.r.name);
  if (!c) return RET_WRONG_HANDLE;
  if (!admitted(c, row.r.rule)) return RET_WRONG_STATE;
  return failed(row.r, row.lower(row.r.handle(c)));
}

RESULT runSetMode(const ModeRow &row, CamEngineContext_t *c, uint32_t mode) {
  trace(0, CAM_ENGINE_CALL_INFO, "%s (enter)\n", row.r.name);
  if (!c) return RET_WRONG_HANDLE;
  if (!admitted(c, row.r.rule)) return RET_WRONG_STATE;
  if (!validMode(mode)) {
    // Either format receives the name and then the value, so a row's wrongSet text must take a
    // string and an integer in that order.
    trace(0, CAM_ENGINE_CALL_ERROR, row.wrongSet ? row.wrongSet : "%s wrong mode:%d\n", row.r.name, mode);
    return RET_WRONG_CONFIG;
  }
  return failed(row.r, row.set(row.r.handle(c), mode));
}

RESULT runGetMode(const ModeRow &row, CamEngineContext_t *c, uint32_t *pMode) {
  trace(0, CAM_ENGINE_CALL_INFO, "%s (enter)\n", row.r.name);
  if (!c) return RET_WRONG_HANDLE;
  if (!pMode) return RET_NULL_POINTER;
  if (!admitted(c, row.r.rule)) return RET_WRONG_STATE;
  uint32_t mode = 0;
  // The mode is read into a local, so a failing lower call leaves *pMode as it was.
  if (const RESULT rc = row.get(row.r.handle(c), &mode); rc != RET_SUCCESS) return failed(row.r, rc);
  if (!validMode(mode)) {
    trace(0, CAM_ENGINE_CALL_ERROR, row.wrongMode, row.r.name, mode);
    return badMode(row.bad, pMode);
  }
  *pMode = mode;
  return failed(row.r, RET_SUCCESS);
}

RESULT runSet(const ConfigRow &row, CamEngineContext_t *c, const void *p) {
  trace(0, CAM_ENGINE_CALL_INFO, "%s (enter)\n", row.r.name);
  if (!c) return RET_WRONG_HANDLE;
  // When the pointer is null and the state is wrong too, nullAt picks the answer: kBefore gives
  // nullCode, kAfter gives RET_WRONG_STATE.
  if (!p && row.nullAt == NullAt::kBefore) return row.nullCode;
  if (!admitted(c, row.r.rule)) return RET_WRONG_STATE;
  if (!p) return row.nullCode;
  alignas(8) uint8_t local[kLocal];
  const void *below = p;
  if (!row.map.n && row.mSize > kLocal) {
    // Too large for a local: checked in place and passed unchanged.
    if (row.setHook) {
      // The hook gets null for the lower record here, so a hook on a large row must work from p
      // alone. An answer of kSkip becomes RET_SUCCESS and the lower call is not made.
      if (const RESULT rc = row.setHook(c, row.r.name, p, nullptr); rc != RET_SUCCESS)
        return rc == kSkip ? RET_SUCCESS : rc;
    }
  } else if (row.map.n || row.setHook) {
    // walk writes mapped fields only; the clear gives the other bytes of the lower record a
    // defined zero. A mapped row relies on mSize being at most kLocal.
    memset(local, 0, row.mSize);
    if (row.map.n)
      walk(row.map, p, local, true);
    else
      memcpy(local, p, row.mSize);
    if (row.setHook) {
      if (const RESULT rc = row.setHook(c, row.r.name, p, local); rc != RET_SUCCESS)
        return rc == kSkip ? RET_SUCCESS : rc;
    }
    below = local;
  }
  return failed(row.r, row.set(row.r.handle(c), below));
}

RESULT runGet(const ConfigRow &row, CamEngineContext_t *c, void *p) {
  trace(0, CAM_ENGINE_CALL_INFO, "%s (enter)\n", row.r.name);
  if (!c) return RET_WRONG_HANDLE;
  if (!p && row.nullAt == NullAt::kBefore) return row.nullCode;
  if (!admitted(c, row.r.rule)) return RET_WRONG_STATE;
  if (!p) return row.nullCode;
  if (!row.map.n && row.mSize > kLocal) {
    // Too large for a local: read in place, then checked.
    if (const RESULT rc = row.get(row.r.handle(c), p); rc != RET_SUCCESS) return failed(row.r, rc);
    if (row.getHook) {
      if (const RESULT rc = row.getHook(c, row.r.name, p, p); rc != RET_SUCCESS) return rc == kSkip ? RET_SUCCESS : rc;
    }
    return failed(row.r, RET_SUCCESS);
  }
  // Read below into a local and build the caller's record in a copy of it, so a failure at
  // any step leaves the caller's record as it was.
  alignas(8) uint8_t local[kLocal], out[kLocal];
  memset(local, 0, row.mSize);
  if (const RESULT rc = row.get(row.r.handle(c), local); rc != RET_SUCCESS) return failed(row.r, rc);
  // Starting from the caller's bytes lets engine fields outside the map survive the copy back of
  // the whole record.
  memcpy(out, p, row.eSize);
  if (row.map.n)
    walk(row.map, local, out, false);
  else
    memcpy(out, local, row.eSize);
  if (row.getHook) {
    // With kSkip the caller sees success although p is not written, because the return comes
    // before the copy back.
    if (const RESULT rc = row.getHook(c, row.r.name, local, out); rc != RET_SUCCESS)
      return rc == kSkip ? RET_SUCCESS : rc;
  }
  memcpy(p, out, row.eSize);
  return failed(row.r, RET_SUCCESS);
}

RESULT runStatus(const StatusRow &row, CamEngineContext_t *c, uint32_t *pEnable, uint32_t *pMode, void *p) {
  trace(0, CAM_ENGINE_CALL_INFO, "%s (enter)\n", row.r.name);
  if (!c) return RET_WRONG_HANDLE;
  if (!pEnable || !p || (!pMode && row.testMode)) return row.nullCode;
  if (!admitted(c, row.r.rule)) return RET_WRONG_STATE;
  // A row with testMode off accepts a null pMode; modeLocal then takes the writes, so the code
  // below needs no further null test.
  uint32_t modeLocal = 0, *mode = pMode ? pMode : &modeLocal;
  uint32_t lowerMode = 0;
  const bool big = !row.map.n && row.mSize > kLocal;
  alignas(8) uint8_t local[kLocal];
  if (!big) memset(local, 0, row.mSize);
  // pEnable goes straight to the lower call, so the caller's word can change even when the mode is
  // refused afterwards.
  if (const RESULT rc = row.lower(row.r.handle(c), pEnable, &lowerMode, big ? p : local); rc != RET_SUCCESS)
    return failed(row.r, rc);
  if (!validMode(lowerMode)) {
    trace(0, CAM_ENGINE_CALL_ERROR, row.wrongMode, row.r.name, lowerMode);
    return badMode(row.bad, mode);
  }
  *mode = lowerMode;
  // When the enable word is 0 a buffered record is not copied out, and p keeps its old contents. A
  // big record was handed to the lower call directly and needs no copy.
  if (*pEnable == 0 || big) return failed(row.r, RET_SUCCESS);
  if (row.map.n)
    walk(row.map, local, p, false);
  else
    memcpy(p, local, row.eSize);
  return failed(row.r, RET_SUCCESS);
}

}  // namespace cam_engine::calls
