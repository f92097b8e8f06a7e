// The 3A instance layer: the per-index instance tables, creation and destruction, one table
// {type word -> the algorithm's operations} that every dispatching call goes through, and the
// block setters and getters.
#include <string.h>

#include "aec.h"
#include "awb.h"
#include "kvo3a.h"
#include "kvo3a_internal.h"
#include "oslayer.h"

CREATE_TRACER(KVO3A_INFO, "KVO3A_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(KVO3A_ERROR, "KVO3A_ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace {

constexpr uint32_t kOk = 0, kUnsupported = 2, kNull = 3, kWrongType = 4;

Kvo3AInstance_t *gKvoAeHandle[KVO3A_MAX_INSTANCES];
Kvo3AInstance_t *gKvoAwbHandle[KVO3A_MAX_INSTANCES];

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
AwbContext_t *awb(void *alg) { return static_cast<AwbContext_t *>(alg); }

constexpr AlgorithmOps kAlgorithms[] = {
    {KVO3A_TYPE_AE, "can not run ae lib calculating process\n",
     [](void *a, const Kvo3AEventData_t *e) { return AecPostEvent(ae(a), e); },
     [](void *a, const Kvo3AMetaDataEvent_t *e) { return AecMetaDataEvent(ae(a), e); },
     [](void *a, const void *c) { return AecSetConfig(ae(a), static_cast<const KvoAeConfig_t *>(c)); },
     [](void *a, const void *m) { return AecSetMode(ae(a), static_cast<const KvoAeMode_t *>(m)); },
     [](void *a, const Kvo3ARoi_t *r) { return AecSetROI(ae(a), r); },
     [](void *a, uint32_t *s) { return AecGetStatus(ae(a), s); },
     [](void *a) { return AeReset(ae(a)); }},
    {KVO3A_TYPE_AWB, "can not run awb lib calculating process\n",
     [](void *a, const Kvo3AEventData_t *e) { return AwbPostEvent(awb(a), e); },
     [](void *a, const Kvo3AMetaDataEvent_t *e) { return AwbMetaDataEvent(awb(a), e); },
     [](void *a, const void *c) { return AwbSetConfig(awb(a), static_cast<const KvoAwbConfig_t *>(c)); },
     [](void *a, const void *m) { return AwbSetMode(awb(a), static_cast<const KvoAwbMode_t *>(m)); },
     [](void *a, const Kvo3ARoi_t *r) { return AwbSetROI(awb(a), r); },
     [](void *a, uint32_t *s) { return AwbGetStatus(awb(a), s); },
     [](void *a) { return AwbReset(awb(a)); }},
};

// The operations of the type word, when they are the instance's own kind.
const AlgorithmOps *opsOf(const Kvo3AInstance_t *instance, uint32_t type) {
  if (instance->type != type) return nullptr;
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
  const AlgorithmOps *ops = opsOf(instance, type);
  if (ops == nullptr) return otherType;
  return (ops->*Member)(instance->hAlgorithm, args...);
}

// One kind of instance: its table, its algorithm context and its two blocks.
struct Kind {
  uint32_t type;
  Kvo3AInstance_t **table;
  const char *rangeTrace;
  const char *createName;
  const char *destroyName;
  void *(*createAlgorithm)();
  void (*destroyAlgorithm)(void *);
  void *(*createBlock)();
  void *(*createMeta)();
  void (*destroyBlock)(void *);
  void (*destroyMeta)(void *);
  // The context's first two members point at the blocks.
  void (*bind)(void *alg, void *block, void *meta);
};

template <typename Alg, typename Block, typename Meta>
void bindBlocks(void *alg, void *block, void *meta) {
  static_cast<Alg *>(alg)->hController = static_cast<Block *>(block);
  static_cast<Alg *>(alg)->hMetaDataController = static_cast<Meta *>(meta);
}

const Kind kAe = {
    KVO3A_TYPE_AE, gKvoAeHandle, "ae ispId number over range\n", "KvoAeCreateInstance", "Kvo3ADestroyAeInstance",
    [] { return static_cast<void *>(AecCreateInstance()); },
    [](void *a) { AecDestroyInstance(ae(a)); },
    [] { return static_cast<void *>(createAeController()); },
    [] { return static_cast<void *>(createMetaDataAeController()); },
    [](void *b) { destroyAeController(static_cast<Kvo3AAeController_t *>(b)); },
    [](void *b) { destroyMetaDataAeController(static_cast<Kvo3AAeMetaDataController_t *>(b)); },
    bindBlocks<AecContext_t, Kvo3AAeController_t, Kvo3AAeMetaDataController_t>,
};

const Kind kAwb = {
    KVO3A_TYPE_AWB, gKvoAwbHandle, "awb ispId number over range\n", "KvoAwbCreateInstance", "Kvo3ADestroyAwbInstance",
    [] { return static_cast<void *>(AwbCreateInstance()); },
    [](void *a) { AwbDestroyInstance(awb(a)); },
    [] { return static_cast<void *>(createAwbController()); },
    [] { return static_cast<void *>(createMetaDataAwbController()); },
    [](void *b) { destroyAwbController(static_cast<Kvo3AAwbController_t *>(b)); },
    [](void *b) { destroyMetaDataAwbController(static_cast<Kvo3AAwbMetaDataController_t *>(b)); },
    bindBlocks<AwbContext_t, Kvo3AAwbController_t, Kvo3AAwbMetaDataController_t>,
};

void release(const Kind &kind, Kvo3AInstance_t *instance) {
  if (instance->hAlgorithm != nullptr) kind.destroyAlgorithm(instance->hAlgorithm);
  kind.destroyBlock(instance->hController);
  kind.destroyMeta(instance->hMetaDataController);
  (void)osFree(instance);
}

Kvo3AInstance_t *createInstance(const Kind &kind, uint8_t index) {
  if (index >= KVO3A_MAX_INSTANCES) {
    trace(0, KVO3A_ERROR, kind.rangeTrace);
    return nullptr;
  }
  if (kind.table[index] != nullptr) {
    ++kind.table[index]->users;  // a second adapter of the index shares it
    return kind.table[index];
  }
  auto *instance = static_cast<Kvo3AInstance_t *>(osMalloc(sizeof(Kvo3AInstance_t)));
  if (instance == nullptr) {
    trace(0, KVO3A_ERROR, "%s out of memory\n", kind.createName);
    return nullptr;
  }
  memset(instance, 0, sizeof *instance);
  instance->type = kind.type;
  void *alg = kind.createAlgorithm();
  void *block = alg ? kind.createBlock() : nullptr;
  void *meta = block ? kind.createMeta() : nullptr;
  instance->hAlgorithm = alg;
  instance->hController = block;
  instance->hMetaDataController = meta;
  if (meta == nullptr) {
    release(kind, instance);  // a partial instance is never handed out
    return nullptr;
  }
  kind.bind(alg, block, meta);
  instance->users = 1;
  kind.table[index] = instance;
  return instance;
}

void destroyInstance(const Kind &kind, Kvo3AInstance_t *instance, uint8_t index) {
  if (instance == nullptr) {
    (void)nullHandle(kind.destroyName);
    return;
  }
  if (index >= KVO3A_MAX_INSTANCES || kind.table[index] != instance) return;
  if (--instance->users > 0) return;
  release(kind, instance);
  kind.table[index] = nullptr;
}

Kvo3AAeController_t *aeBlock(Kvo3AInstance_t *instance) {
  return static_cast<Kvo3AAeController_t *>(instance->hController);
}

Kvo3AAwbController_t *awbBlock(Kvo3AInstance_t *instance) {
  return static_cast<Kvo3AAwbController_t *>(instance->hController);
}

}  // namespace

extern "C" Kvo3AInstance_t *KvoAeCreateInstance(uint8_t index) { return createInstance(kAe, index); }
extern "C" void Kvo3ADestroyAeInstance(Kvo3AInstance_t *instance, uint8_t index) {
  destroyInstance(kAe, instance, index);
}
extern "C" Kvo3AInstance_t *KvoAwbCreateInstance(uint8_t index) { return createInstance(kAwb, index); }
extern "C" void Kvo3ADestroyAwbInstance(Kvo3AInstance_t *instance, uint8_t index) {
  destroyInstance(kAwb, instance, index);
}

extern "C" uint32_t Kvo3APostEvent(Kvo3AInstance_t *instance, uint32_t type, const Kvo3AEventData_t *event) {
  const uint32_t r = dispatch<&AlgorithmOps::postEvent>("Kvo3APostEvent", instance, type, kOk, event);
  const AlgorithmOps *ops = instance != nullptr ? opsOf(instance, type) : nullptr;
  if (r != kOk && ops != nullptr) trace(0, KVO3A_ERROR, ops->failTrace);
  return r;
}

extern "C" uint32_t Kvo3AMetaDataEvent(Kvo3AInstance_t *instance, uint32_t type, const Kvo3AMetaDataEvent_t *event) {
  const uint32_t r = dispatch<&AlgorithmOps::metaDataEvent>("Kvo3AMetaDataEvent", instance, type, kUnsupported, event);
  const AlgorithmOps *ops = instance != nullptr ? opsOf(instance, type) : nullptr;
  if (r != kOk && ops != nullptr) trace(0, KVO3A_ERROR, ops->failTrace);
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

extern "C" uint32_t KvoAwbSetFramePar(Kvo3AInstance_t *instance, const KvoAwbFramePar_t *p) {
  if (instance == nullptr || p == nullptr) return nullHandle("KvoAwbSetFramePar");
  Kvo3AAwbController_t *b = awbBlock(instance);
  b->intTime = p->intTime;
  b->totalGain = p->totalGain;
  b->ispGain = p->ispGain;
  b->blackLevel = p->blackLevel;
  return kOk;
}

extern "C" uint32_t KvoAwbGetResult(Kvo3AInstance_t *instance, KvoAwbResult_t *r) {
  if (instance == nullptr || r == nullptr) return nullHandle("KvoAwbGetResult");
  const Kvo3AAwbController_t *b = awbBlock(instance);
  memcpy(r->wbGain, b->wbGain, sizeof r->wbGain);
  memcpy(r->illuWeight, b->illuWeight, sizeof r->illuWeight);
  memcpy(r->whitePixel, b->whitePixel, sizeof r->whitePixel);
  r->cct = b->cct;
  return kOk;
}

extern "C" uint32_t KvoAwbGetMetaDataResult(Kvo3AInstance_t *instance, KvoAwbMetaDataResult_t *r) {
  if (instance == nullptr || r == nullptr) return nullHandle("KvoAwbGetMetaDataResult");
  *r = *static_cast<const Kvo3AAwbMetaDataController_t *>(instance->hMetaDataController);
  return kOk;
}
