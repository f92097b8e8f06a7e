// The 3A layer's I/O block allocators: zero-filled blocks from the OS heap.
#include <string.h>

#include "kvo3a.h"
#include "kvo3a_internal.h"
#include "oslayer.h"

CREATE_TRACER(KVO3A_CTRL_ERROR, "KVO3A_CTRL_ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace {

template <typename Block>
Block *createBlock(const char *name) {
  auto *b = static_cast<Block *>(osMalloc(sizeof(Block)));
  if (b == nullptr) {
    trace(0, KVO3A_CTRL_ERROR, "%s out of memory\n", name);
    return nullptr;
  }
  memset(b, 0, sizeof(Block));
  return b;
}

void destroyBlock(void *b) {
  if (b != nullptr) (void)osFree(b);
}

}  // namespace

extern "C" Kvo3AAeController_t *createAeController(void) {
  return createBlock<Kvo3AAeController_t>("createAeController");
}
extern "C" Kvo3AAeMetaDataController_t *createMetaDataAeController(void) {
  return createBlock<Kvo3AAeMetaDataController_t>("createMetaDataAeController");
}
extern "C" void destroyAeController(Kvo3AAeController_t *block) { destroyBlock(block); }
extern "C" void destroyMetaDataAeController(Kvo3AAeMetaDataController_t *block) { destroyBlock(block); }
extern "C" Kvo3AAwbController_t *createAwbController(void) {
  return createBlock<Kvo3AAwbController_t>("createAwbController");
}
extern "C" Kvo3AAwbMetaDataController_t *createMetaDataAwbController(void) {
  return createBlock<Kvo3AAwbMetaDataController_t>("createMetaDataAwbController");
}
extern "C" void destroyAwbController(Kvo3AAwbController_t *block) { destroyBlock(block); }
extern "C" void destroyMetaDataAwbController(Kvo3AAwbMetaDataController_t *block) { destroyBlock(block); }
