// The generic steps of the module family, driven by a block's descriptor.
#include "cam_device_module.h"

#include <string.h>

#include "oslayer.h"

CREATE_TRACER(CAM_DEV_MODULE_INFO, "CAM_DEV_MODULE_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(CAM_DEV_MODULE_ERR, "CAM_DEV_MODULE_ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace camdev::module {
namespace {

// Engine records below a kilobyte live on the call's stack.
constexpr uint32_t kStackRecord = 1024;

// An engine record for one call: from the heap when the descriptor says so, else the stack;
// zeroed either way.
class Record {
 public:
  Record(uint32_t size, bool heap) : p_(heap ? osMalloc(size) : (size <= kStackRecord ? stack_ : nullptr)) {
    heap_ = heap;
    if (p_) memset(p_, 0, size);
  }
  ~Record() {
    if (heap_ && p_) (void)osFree(p_);
  }
  Record(const Record &) = delete;
  Record &operator=(const Record &) = delete;
  uint8_t *get() const { return static_cast<uint8_t *>(p_); }

 private:
  alignas(8) uint8_t stack_[kStackRecord];
  void *p_;
  bool heap_;
};

// Entry i of an RGGB group takes entry kPatternOrder[pattern][i] of the input's order; the
// RGB-IR patterns (above 3) pass unchanged.
constexpr uint8_t kPatternOrder[4][4] = {{0, 1, 2, 3}, {1, 0, 3, 2}, {2, 3, 0, 1}, {3, 2, 1, 0}};
void rearrange(uint8_t *to, const uint8_t *from, uint16_t bytes, uint32_t pattern) {
  const uint8_t *order = kPatternOrder[pattern < 4 ? pattern : 0];
  for (uint16_t g = 0; g < bytes; g += 16)
    for (uint8_t i = 0; i < 4; i++) memcpy(to + g + 4 * i, from + g + 4 * order[i], 4);
}

void toEngine(const Field *f, uint8_t n, const void *pub, uint8_t *eng, uint32_t pattern) {
  for (uint8_t i = 0; i < n; i++) {
    const uint8_t *from = static_cast<const uint8_t *>(pub) + f[i].pub;
    if (f[i].conv == Conv::Copy) {
      memcpy(eng + f[i].eng, from, f[i].bytes);
      continue;
    }
    if (f[i].conv == Conv::Pattern) {
      rearrange(eng + f[i].eng, from, f[i].bytes, pattern);
      continue;
    }
    for (uint16_t k = 0; k < f[i].bytes / 4; k++) {
      uint32_t w;
      memcpy(&w, from + 4 * k, 4);
      eng[f[i].eng + k] = static_cast<uint8_t>(w & 0xffu);
    }
  }
}
void toPublic(const Field *f, uint8_t n, const uint8_t *eng, void *pub, uint32_t pattern) {
  for (uint8_t i = 0; i < n; i++) {
    uint8_t *to = static_cast<uint8_t *>(pub) + f[i].pub;
    if (f[i].conv == Conv::Copy) {
      memcpy(to, eng + f[i].eng, f[i].bytes);
      continue;
    }
    if (f[i].conv == Conv::Pattern) {
      rearrange(to, eng + f[i].eng, f[i].bytes, pattern);
      continue;
    }
    for (uint16_t k = 0; k < f[i].bytes / 4; k++) {
      const uint32_t w = eng[f[i].eng + k];
      memcpy(to + 4 * k, &w, 4);
    }
  }
}

uint32_t wordAt(const void *p, uint32_t off) {
  uint32_t v;
  memcpy(&v, static_cast<const uint8_t *>(p) + off, 4);
  return v;
}

// The first refused enumeration of a record: its result, traced; 0 when all pass.
RESULT refused(const EnumCheck *c, uint8_t n, const void *rec, const char *fn) {
  for (uint8_t i = 0; i < n; i++) {
    const uint32_t v = wordAt(rec, c[i].off);
    if (enumAccepted(c[i], v)) continue;
    if (c[i].msg)
      trace(0, CAM_DEV_MODULE_ERR, c[i].msg, fn, v);
    else
      trace(0, CAM_DEV_MODULE_ERR, "%s: unsupported value (%d) at offset %d\n", fn, v, c[i].off);
    return c[i].rc;
  }
  return RET_SUCCESS;
}

}  // namespace

CamEngineHandle_t engineOf(CamDeviceHandle_t h) { return ctxOf(h)->hCamEngine; }
uint32_t patternOf(CamDeviceHandle_t h) { return static_cast<uint32_t>(ctxOf(h)->inputBayerPattern); }

// The heap records of one part, all taken before its first engine call so that a failed
// allocation applies nothing of the part.
class HeapRecords {
 public:
  static constexpr uint8_t kMax = 16;
  explicit HeapRecords(const Part &p) {
    for (uint8_t i = 0; i < p.recordCount; i++) {
      if (!p.records[i].heap) continue;
      if (i >= kMax || !(p_[i] = osMalloc(p.records[i].size))) {
        ok_ = false;
        return;
      }
      memset(p_[i], 0, p.records[i].size);
    }
  }
  ~HeapRecords() {
    for (void *q : p_)
      if (q) (void)osFree(q);
  }
  HeapRecords(const HeapRecords &) = delete;
  HeapRecords &operator=(const HeapRecords &) = delete;
  bool ok() const { return ok_; }
  uint8_t *at(uint8_t i) const { return i < kMax ? static_cast<uint8_t *>(p_[i]) : nullptr; }

 private:
  void *p_[kMax] = {};
  bool ok_ = true;
};

namespace {

// Engine mode 1 (manual) is configMode 0, 2 (auto) is 1.
bool publicMode(uint32_t engineMode, uint32_t &out) {
  if (engineMode != 1 && engineMode != 2) return false;
  out = engineMode - 1;
  return true;
}

// The operation's body under the descriptor's device mutex, if it has one: a failed take or
// give answers 1 in place of the body's result.
template <class F>
RESULT locked(const Descriptor &d, const char *fn, CamDeviceHandle_t h, F body) {
  if (!d.lock) return body();
  osMutexGuard g(&(ctxOf(h)->*d.lock));
  if (!g.ok()) {
    trace(0, CAM_DEV_MODULE_ERR, "%s: Gc device osMutexLock failed \n", fn);
    return RET_FAILURE;
  }
  const RESULT rc = body();
  if (g.unlock() != OSLAYER_OK) {
    trace(0, CAM_DEV_MODULE_ERR, "%s: Gc device osMutexUnlock failed \n", fn);
    return RET_FAILURE;
  }
  return rc;
}

}  // namespace

RESULT failed(const char *fn, const char *callee, RESULT rc) {
  trace(0, CAM_DEV_MODULE_ERR, "%s: %s failed(%d)\n", fn, callee, rc);
  return rc;
}

RESULT checkArgs(const char *fn, CamDeviceHandle_t h, const void *p) {
  if (!h) {
    trace(0, CAM_DEV_MODULE_ERR, " %s: NUll pointer of cam device handle error\n", fn);
    return RET_WRONG_HANDLE;
  }
  if (!p) {
    trace(0, CAM_DEV_MODULE_ERR, "%s: NULL pointer of config error\n", fn);
    return RET_NULL_POINTER;
  }
  return RET_SUCCESS;
}

namespace {

constexpr uint32_t align8(uint32_t n) { return (n + 7u) & ~7u; }

// The engine records a set writes, read through their get calls before the first write: a
// refusal part-way writes back every record written so far, last first, so the set applies
// all or nothing.
class Snapshot {
 public:
  Snapshot(const Part *const *parts, uint8_t n) : total_(collect(parts, n)), rec_(total_, total_ > kStackRecord) {}
  Snapshot(const Snapshot &) = delete;
  Snapshot &operator=(const Snapshot &) = delete;
  bool ok() const { return count_ <= kMax && rec_.get(); }

  RESULT take(const char *fn, CamEngineHandle_t e) {
    for (uint8_t i = 0; i < count_; i++)
      if (const EngineRecord &r = *entries_[i].r; r.get)
        if (RESULT rc = r.get(e, rec_.get() + entries_[i].off); rc != RET_SUCCESS) return failed(fn, r.getName, rc);
    return RET_SUCCESS;
  }
  // Writes back the first `written` records, last first.
  void restore(const char *fn, CamEngineHandle_t e, uint32_t written) const {
    for (uint32_t i = written < count_ ? written : count_; i-- > 0;) {
      const EngineRecord &r = *entries_[i].r;
      if (!r.get) continue;  // a record the engine does not give back stays as written
      if (RESULT rc = r.set(e, rec_.get() + entries_[i].off); rc != RET_SUCCESS)
        trace(0, CAM_DEV_MODULE_ERR, "%s: %s restore failed(%d)\n", fn, r.setName, rc);
    }
  }

 private:
  static constexpr uint8_t kMax = 32;
  struct Entry {
    const EngineRecord *r;
    uint32_t off;
  };
  // Every record with a set call, in the order of the writes; the bytes their copies take.
  uint32_t collect(const Part *const *parts, uint8_t n) {
    uint32_t total = 0;
    for (uint8_t k = 0; k < n; k++)
      for (uint8_t i = 0; i < parts[k]->recordCount; i++) {
        const EngineRecord &r = parts[k]->records[i];
        if (!r.set) continue;
        if (count_ < kMax) entries_[count_] = {&r, total};
        count_++;
        if (r.get) total += align8(r.size);
      }
    return total;
  }
  Entry entries_[kMax] = {};
  uint32_t count_ = 0;
  uint32_t total_;
  Record rec_;
};

// Writes one part's records; `written` counts the set calls made, the refused one included
// (the engine may have taken some of it).
RESULT writePart(const Part &p, const char *fn, CamDeviceHandle_t h, const void *pConfig, uint32_t &written) {
  HeapRecords heap(p);
  if (!heap.ok()) return failed(fn, p.setStep, RET_OUT_OF_MEMORY);
  for (uint8_t i = 0; i < p.recordCount; i++) {
    const EngineRecord &r = p.records[i];
    if (!r.set) continue;
    Record rec(r.heap ? 0 : r.size, false);
    uint8_t *e = r.heap ? heap.at(i) : rec.get();
    if (!e) return failed(fn, p.setStep, RET_OUT_OF_MEMORY);
    toEngine(r.fields, r.fieldCount, pConfig, e, patternOf(h));
    written++;
    if (RESULT rc = r.set(engineOf(h), e); rc != RET_SUCCESS) {
      (void)failed(fn, r.setName, rc);
      return failed(fn, p.setStep, rc);
    }
  }
  return RET_SUCCESS;
}

// The parts written in order, then `last` (the mode), all or nothing.
template <class F>
RESULT writeParts(const Part *const *parts, uint8_t n, const char *fn, CamDeviceHandle_t h, const void *pConfig,
                  F last) {
  Snapshot before(parts, n);
  if (!before.ok()) return failed(fn, parts[0]->setStep, RET_OUT_OF_MEMORY);
  if (RESULT rc = before.take(fn, engineOf(h)); rc != RET_SUCCESS) return rc;
  uint32_t written = 0;
  RESULT rc = RET_SUCCESS;
  for (uint8_t k = 0; k < n && rc == RET_SUCCESS; k++) rc = writePart(*parts[k], fn, h, pConfig, written);
  if (rc == RET_SUCCESS) rc = last();
  if (rc != RET_SUCCESS) before.restore(fn, engineOf(h), written);
  return rc;
}

}  // namespace

RESULT partSet(const Descriptor &d, const Part &p, const char *fn, CamDeviceHandle_t h, const void *pConfig) {
  (void)d;
  if (RESULT rc = checkArgs(fn, h, pConfig); rc != RET_SUCCESS) return rc;
  const Part *parts[] = {&p};
  return writeParts(parts, 1, fn, h, pConfig, [] { return RET_SUCCESS; });
}

RESULT partGet(const Descriptor &d, const Part &p, const char *fn, CamDeviceHandle_t h, void *pConfig) {
  (void)d;
  if (RESULT rc = checkArgs(fn, h, pConfig); rc != RET_SUCCESS) return rc;
  for (uint8_t i = 0; i < p.recordCount; i++) {
    const EngineRecord &r = p.records[i];
    if (!r.get) continue;
    Record rec(r.size, r.heap);
    if (!rec.get()) return failed(fn, p.getStep, RET_OUT_OF_MEMORY);
    if (RESULT rc = r.get(engineOf(h), rec.get()); rc != RET_SUCCESS) {
      (void)failed(fn, r.getName, rc);
      return failed(fn, p.getStep, rc);
    }
    if (RESULT rc = refused(r.readChecks, r.readCheckCount, rec.get(), fn); rc != RET_SUCCESS) return rc;
    toPublic(r.fields, r.fieldCount, rec.get(), pConfig, patternOf(h));
  }
  return RET_SUCCESS;
}

RESULT setConfig(const Descriptor &d, const char *fn, CamDeviceHandle_t h, const void *pConfig) {
  Scope s(CAM_DEV_MODULE_INFO, fn);
  if (RESULT rc = checkArgs(fn, h, pConfig); rc != RET_SUCCESS) return rc;
  if (d.guard)
    if (RESULT rc = d.guard(fn, h); rc != RET_SUCCESS) return rc;
  // The record's own values first, so a refused record applies nothing.
  uint32_t mode = 0;
  if (d.modeOff != kNoMode) {
    mode = wordAt(pConfig, static_cast<uint32_t>(d.modeOff));
    if (mode >= CAMDEV_CFG_MODE_MAX) {
      trace(0, CAM_DEV_MODULE_ERR, d.modeMsg, fn, mode);
      return RET_WRONG_CONFIG;
    }
  }
  if (RESULT rc = refused(d.checks, d.checkCount, pConfig, fn); rc != RET_SUCCESS) return rc;
  const Part *parts[] = {&d.manual, &d.autoPart};
  return locked(d, fn, h, [&]() -> RESULT {
    return writeParts(parts, 2, fn, h, pConfig, [&]() -> RESULT {
      if (d.modeOff == kNoMode) return RET_SUCCESS;
      if (RESULT rc = d.setMode(engineOf(h), mode + 1); rc != RET_SUCCESS) return failed(fn, d.setModeName, rc);
      return RET_SUCCESS;
    });
  });
}

RESULT getConfig(const Descriptor &d, const char *fn, CamDeviceHandle_t h, void *pConfig) {
  Scope s(CAM_DEV_MODULE_INFO, fn);
  if (RESULT rc = checkArgs(fn, h, pConfig); rc != RET_SUCCESS) return rc;
  if (d.guard)
    if (RESULT rc = d.guard(fn, h); rc != RET_SUCCESS) return rc;
  const auto readMode = [&]() -> RESULT {
    if (d.modeOff == kNoMode) return RET_SUCCESS;
    uint32_t engineMode = 0, mode = 0;
    if (RESULT rc = d.getMode(engineOf(h), &engineMode); rc != RET_SUCCESS) return failed(fn, d.getModeName, rc);
    if (!publicMode(engineMode, mode)) {
      trace(0, CAM_DEV_MODULE_ERR, d.getModeMsg ? d.getModeMsg : d.modeMsg, fn, engineMode);
      return RET_WRONG_CONFIG;
    }
    memcpy(static_cast<uint8_t *>(pConfig) + d.modeOff, &mode, 4);
    return RET_SUCCESS;
  };
  return locked(d, fn, h, [&]() -> RESULT {
    if (!d.modeLast)
      if (RESULT rc = readMode(); rc != RET_SUCCESS) return rc;
    if (RESULT rc = partGet(d, d.manual, fn, h, pConfig); rc != RET_SUCCESS) return rc;
    if (RESULT rc = partGet(d, d.autoPart, fn, h, pConfig); rc != RET_SUCCESS) return rc;
    return d.modeLast ? readMode() : RET_SUCCESS;
  });
}

RESULT getStatus(const Descriptor &d, const char *fn, CamDeviceHandle_t h, void *pStatus) {
  Scope s(CAM_DEV_MODULE_INFO, fn);
  if (RESULT rc = checkArgs(fn, h, pStatus); rc != RET_SUCCESS) return rc;
  return locked(d, fn, h, [&]() -> RESULT {
    Record rec(d.statusSize, d.statusHeap);
    if (!rec.get()) return failed(fn, d.statusName, RET_OUT_OF_MEMORY);
    uint32_t en = 0, engineMode = 0, mode = 0;
    if (RESULT rc = d.status(engineOf(h), &en, &engineMode, rec.get()); rc != RET_SUCCESS)
      return failed(fn, d.statusName, rc);
    en = en ? BOOL_TRUE : BOOL_FALSE;
    memcpy(pStatus, &en, 4);
    toPublic(d.statusFlags, d.statusFlagCount, rec.get(), pStatus, patternOf(h));
    if (!publicMode(engineMode, mode)) {
      trace(0, CAM_DEV_MODULE_ERR, d.modeMsg, fn, engineMode);
      return RET_WRONG_CONFIG;
    }
    memcpy(static_cast<uint8_t *>(pStatus) + d.statusModeOff, &mode, 4);
    if (RESULT rc = refused(d.statusChecks, d.statusCheckCount, rec.get(), fn); rc != RET_SUCCESS) return rc;
    toPublic(d.statusValues, d.statusValueCount, rec.get(), pStatus, patternOf(h));
    return RET_SUCCESS;
  });
}

namespace {
RESULT switchCall(const Descriptor &d, const char *fn, CamDeviceHandle_t h, SwitchCall call, const char *name) {
  Scope s(CAM_DEV_MODULE_INFO, fn);
  if (!h) {
    trace(0, CAM_DEV_MODULE_ERR, " %s: NUll pointer of cam device handle error\n", fn);
    return RET_WRONG_HANDLE;
  }
  return locked(d, fn, h, [&]() -> RESULT {
    if (RESULT rc = call(engineOf(h)); rc != RET_SUCCESS) {
      if (!d.switchFailFmt) return failed(fn, name, rc);
      trace(0, CAM_DEV_MODULE_ERR, d.switchFailFmt, fn, name, rc);
      return rc;
    }
    return RET_SUCCESS;
  });
}
}  // namespace

RESULT enable(const Descriptor &d, const char *fn, CamDeviceHandle_t h) {
  return switchCall(d, fn, h, d.enable, d.enableName);
}
RESULT disable(const Descriptor &d, const char *fn, CamDeviceHandle_t h) {
  return switchCall(d, fn, h, d.disable, d.disableName);
}
RESULT subSwitch(const Descriptor &d, uint8_t sub, bool on, const char *fn, CamDeviceHandle_t h) {
  const SubSwitch &w = d.subs[sub];
  return on ? switchCall(d, fn, h, w.enable, w.enableName) : switchCall(d, fn, h, w.disable, w.disableName);
}

RESULT getVersion(const Descriptor &d, const char *fn, CamDeviceHandle_t h, uint32_t *pVersion) {
  if (RESULT rc = checkArgs(fn, h, pVersion); rc != RET_SUCCESS) return rc;
  *pVersion = versionOf(d.block);
  return RET_SUCCESS;
}

RESULT reset(const char *fn, const char *setConfigName, CamDeviceHandle_t h,
             RESULT (*apply)(CamDeviceHandle_t, const void *), const void *pDefaults) {
  Scope s(CAM_DEV_MODULE_INFO, fn);
  if (!h) {
    trace(0, CAM_DEV_MODULE_ERR, " %s: NUll pointer of cam device handle error\n", fn);
    return RET_WRONG_HANDLE;
  }
  if (RESULT rc = apply(h, pDefaults); rc != RET_SUCCESS) return failed(fn, setConfigName, rc);
  return RET_SUCCESS;
}

}  // namespace camdev::module
