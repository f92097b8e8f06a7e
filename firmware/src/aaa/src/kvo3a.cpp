// The 3A instance layer: the per-index instance tables, creation and destruction, one table
// {type word -> the algorithm's operations} that every dispatching call goes through, and the
// block setters and getters.
#include <string.h>

#include "aec.h"
#include "kvo3a.h"
#include "kvo3a_internal.h"
#include "oslayer.h"

CREATE_TRACER(KVO3A_INFO, "KVO3A_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(KVO3A_ERROR, "KVO3A_ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace {

constexpr uint32_t kOk = 0, kUnsupported = 2, kNull = 3, kWrongType = 4;

Kvo3AInstance_t *gKvoAeHandle[KVO3A_MAX_INSTANCES];

// One algorithm's operations, with the context as the first argument.
struct AlgorithmOps {
  uint32_t type;
  const char *failTrace;  // traced when an event run fails
  uint32_t (*postEvent)(void *alg, const Kvo3AEventData_t *);
  uint32_t (*metaDataEvent)(void *alg, const Kvo3AMetaDataEvent_t *);
  uint32_t (*setConfig)(void *alg, const void *);
  uint32_t (*setMode)(void *alg, const void *);
  uint32_t (*setRoi)(void *alg, const Kvo3ARoi_t *);
  uint32_t (*getStatus)(void *alg, uint32_t *);
  uint32_t (*reset)(void *alg);
};

AecContext_t *ae(void *alg) { return static_cast<AecContext_t *>(alg); }

constexpr AlgorithmOps kAlgorithms[] = {
    {KVO3A_TYPE_AE, "can not run ae lib calculating process\n",
     [](void *a, const Kvo3AEventData_t *e) { return AecPostEvent(ae(a), e); },
     [](void *a, const Kvo3AMetaDataEvent_t *e) { return AecMetaDataEvent(ae(a), e); },
     [](void *a, const void *c) { return AecSetConfig(ae(a), static_cast<const KvoAeConfig_t *>(c)); },
     [](void *a, const void *m) { return AecSetMode(ae(a), static_cast<const KvoAeMode_t *>(m)); },
     [](void *a, const Kvo3ARoi_t *r) { return AecSetROI(ae(a), r); },
     [](void *a, uint32_t *s) { return AecGetStatus(ae(a), s); },
     [](void *a) { return AeReset(ae(a)); }},
};

const AlgorithmOps *opsOf(uint32_t type) {
  for (const AlgorithmOps &ops : kAlgorithms) {
    if (ops.type == type) return &ops;
  }
  return nullptr;
}

uint32_t nullHandle(const char *name) {
  trace(0, KVO3A_ERROR, "%s handle is NULL.\n", name);
  return kNull;
}

// One dispatching call: a NULL instance answers 3, a type without an algorithm `otherType`,
// else the algorithm's answer.
template <auto Member, typename... Args>
uint32_t dispatch(const char *name, Kvo3AInstance_t *instance, uint32_t type, uint32_t otherType, Args... args) {
  if (instance == nullptr) return nullHandle(name);
  const AlgorithmOps *ops = opsOf(type);
  if (ops == nullptr) return otherType;
  return (ops->*Member)(instance->hAlgorithm, args...);
}

void release(Kvo3AInstance_t *instance) {
  AecDestroyInstance(static_cast<AecContext_t *>(instance->hAlgorithm));
  destroyAeController(static_cast<Kvo3AAeController_t *>(instance->hController));
  destroyMetaDataAeController(static_cast<Kvo3AAeMetaDataController_t *>(instance->hMetaDataController));
  (void)osFree(instance);
}

Kvo3AAeController_t *aeBlock(Kvo3AInstance_t *instance) {
  return static_cast<Kvo3AAeController_t *>(instance->hController);
}

}  // namespace

extern "C" Kvo3AInstance_t *KvoAeCreateInstance(uint8_t index) {
  if (index >= KVO3A_MAX_INSTANCES) {
    trace(0, KVO3A_ERROR, "ae ispId number over range\n");
    return nullptr;
  }
  if (gKvoAeHandle[index] != nullptr) {
    ++gKvoAeHandle[index]->users;  // a second adapter of the index shares it
    return gKvoAeHandle[index];
  }
  auto *instance = static_cast<Kvo3AInstance_t *>(osMalloc(sizeof(Kvo3AInstance_t)));
  if (instance == nullptr) {
    trace(0, KVO3A_ERROR, "%s out of memory\n", "KvoAeCreateInstance");
    return nullptr;
  }
  memset(instance, 0, sizeof *instance);
  AecContext_t *alg = AecCreateInstance();
  Kvo3AAeController_t *block = alg ? createAeController() : nullptr;
  Kvo3AAeMetaDataController_t *meta = block ? createMetaDataAeController() : nullptr;
  instance->hAlgorithm = alg;
  instance->hController = block;
  instance->hMetaDataController = meta;
  if (meta == nullptr) {
    release(instance);  // a partial instance is never handed out
    return nullptr;
  }
  alg->hController = block;
  alg->hMetaDataController = meta;
  instance->users = 1;
  gKvoAeHandle[index] = instance;
  return instance;
}

extern "C" void Kvo3ADestroyAeInstance(Kvo3AInstance_t *instance, uint8_t index) {
  if (instance == nullptr) {
    (void)nullHandle("Kvo3ADestroyAeInstance");
    return;
  }
  if (index >= KVO3A_MAX_INSTANCES || gKvoAeHandle[index] != instance) return;
  if (--instance->users > 0) return;
  release(instance);
  gKvoAeHandle[index] = nullptr;
}

extern "C" uint32_t Kvo3APostEvent(Kvo3AInstance_t *instance, uint32_t type, const Kvo3AEventData_t *event) {
  const uint32_t r = dispatch<&AlgorithmOps::postEvent>("Kvo3APostEvent", instance, type, kOk, event);
  const AlgorithmOps *ops = opsOf(type);
  if (r != kOk && instance != nullptr && ops != nullptr) trace(0, KVO3A_ERROR, ops->failTrace);
  return r;
}

extern "C" uint32_t Kvo3AMetaDataEvent(Kvo3AInstance_t *instance, uint32_t type, const Kvo3AMetaDataEvent_t *event) {
  const uint32_t r = dispatch<&AlgorithmOps::metaDataEvent>("Kvo3AMetaDataEvent", instance, type, kUnsupported, event);
  const AlgorithmOps *ops = opsOf(type);
  if (r != kOk && instance != nullptr && ops != nullptr) trace(0, KVO3A_ERROR, ops->failTrace);
  return r;
}

extern "C" uint32_t Kvo3ASetConfig(Kvo3AInstance_t *instance, uint32_t type, const void *config) {
  return dispatch<&AlgorithmOps::setConfig>("Kvo3ASetConfig", instance, type, kWrongType, config);
}
extern "C" uint32_t Kvo3ASetMode(Kvo3AInstance_t *instance, uint32_t type, const void *mode) {
  return dispatch<&AlgorithmOps::setMode>("Kvo3ASetMode", instance, type, kWrongType, mode);
}
extern "C" uint32_t Kvo3ASetROI(Kvo3AInstance_t *instance, uint32_t type, const Kvo3ARoi_t *roi) {
  return dispatch<&AlgorithmOps::setRoi>("Kvo3ASetROI", instance, type, kWrongType, roi);
}
extern "C" uint32_t Kvo3AGetStatus(Kvo3AInstance_t *instance, uint32_t type, uint32_t *status) {
  return dispatch<&AlgorithmOps::getStatus>("Kvo3AGetStatus", instance, type, kWrongType, status);
}
extern "C" uint32_t Kvo3AReset(Kvo3AInstance_t *instance, uint32_t type) {
  return dispatch<&AlgorithmOps::reset>("Kvo3AReset", instance, type, kWrongType);
}

extern "C" uint32_t KvoAeSetAtrributionPar(Kvo3AInstance_t *instance, const KvoAeAttributePar_t *p) {
  if (instance == nullptr || p == nullptr) return nullHandle("KvoAeSetAtrributionPar");
  Kvo3AAeController_t *b = aeBlock(instance);
  b->intTimeStep = p->intTimeStep;
  b->aGainStep = p->aGainStep;
  b->dGainStep = p->dGainStep;
  b->maxIntTime = p->maxIntTime;
  b->minIntTime = p->minIntTime;
  b->maxAGain = p->maxAGain;
  b->minAGain = p->minAGain;
  b->maxDGain = p->maxDGain;
  b->minDGain = p->minDGain;
  b->maxIspGain = p->maxIspGain;
  b->minIspGain = p->minIspGain;
  b->minSensorGain = p->minSensorGain;
  b->minIntTimeRef = p->minIntTimeRef;
  b->irEnable = p->irEnable;
  b->irParam = p->irParam;
  b->irMinStrength = p->irMinStrength;
  b->irMaxStrength = p->irMaxStrength;
  b->framesPerCycle = p->framesPerCycle;
  return kOk;
}

extern "C" uint32_t KvoAeSetFramePar(Kvo3AInstance_t *instance, const KvoAeFramePar_t *p) {
  if (instance == nullptr || p == nullptr) return nullHandle("KvoAeSetFramePar");
  Kvo3AAeController_t *b = aeBlock(instance);
  b->intTime = p->intTime;
  b->sensorGain = p->sensorGain;
  b->ispGain = p->ispGain;
  b->irOn = p->irOn;
  b->irStrength = p->irStrength;
  return kOk;
}

extern "C" uint32_t KvoAeGetResult(Kvo3AInstance_t *instance, KvoAeResult_t *r) {
  if (instance == nullptr || r == nullptr) return nullHandle("KvoAeGetResult");
  const Kvo3AAeController_t *b = aeBlock(instance);
  r->intTime = b->intTime;
  r->aGain = b->aGain;
  r->dGain = b->dGain;
  r->ispGain = b->ispGain;
  r->meanLuma = b->meanLuma;
  r->luxIndex = b->luxIndex;
  r->irOn = b->irOn;
  r->irStrength = b->irStrength;
  r->irState = b->irState;
  return kOk;
}

extern "C" uint32_t KvoAeGetMetaDataResult(Kvo3AInstance_t *instance, KvoAeMetaDataResult_t *r) {
  if (instance == nullptr || r == nullptr) return nullHandle("KvoAeGetMetaDataResult");
  const auto *m = static_cast<const Kvo3AAeMetaDataController_t *>(instance->hMetaDataController);
  r->totalGain = m->totalGain;
  r->luxIndex = m->luxIndex;
  return kOk;
}
