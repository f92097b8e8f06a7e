// What the per-frame chain keeps in the engine context. The controller lock is held by the
// chain for a frame and by the metadata fill for a buffer, and taken by controller
// registration and removal, so neither uses a controller being freed. The metadata record is
// exchanged whole under its own short lock, which never waits on a frame.
#pragma once

#include <atomic>

#include "cam_engine_chain.h"
#include "oslayer.h"

struct CamEngineChainState_t {
  osMutex ctrlLock;
  bool ctrlLockReady;
  std::atomic_flag metaLock = ATOMIC_FLAG_INIT;
  CamEngineFrameMetadata_t frameMetadata;  // guarded by metaLock
  uint32_t frameMetadataValid;             // guarded by metaLock
  // All ten illuminant weights of the last metadata AWB step (the record keeps seven).
  float metaAwbWeights[AWB_ILLUMINATIONS];  // guarded by metaLock
  std::atomic<CamEngineEventCb_t> exceptionCb;
  std::atomic<void *> exceptionCbContext;
  std::atomic<CamEngineChainObserver_t> observer;
  std::atomic<void *> observerContext;
};

namespace cam_engine {
// Creation and destruction of the chain's locks (results as the engine's).
RESULT chainInit(CamEngineContext_t *c);
RESULT chainRelease(CamEngineContext_t *c);
}  // namespace cam_engine
