// Fuzz entry point: a per-frame metadata record as Linux sends it (any words in the part the
// device reads, modes and flags outside their enumerations) converted into the engine's
// record; the modes come out 0 to 2 and the colour matrix only with the flag at 1.
#include <string.h>

#include <memory>

#include "cam_device.h"
#include "fuzz_support.h"

extern "C" void outbyte(char c) { (void)c; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  constexpr size_t kRead = offsetof(CamDeviceMetadataConfig_t, metaInfo) + offsetof(CamDeviceMetadataInfo_t, histBins);
  auto p = std::make_unique<CamDeviceMetadataConfig_t>();
  memset(p.get(), 0, sizeof *p);
  memcpy(p.get(), data, size < kRead ? size : kRead);
  CamEngineFrameMetadata_t e;
  CamDeviceMetadataToEngine(p.get(), &e);
  FUZZ_CHECK(e.aeMode <= 2 && e.awbMode <= 2);
  if (e.ccmEnable != 1)
    for (float v : e.ccMatrix) FUZZ_CHECK(v == 0.0f);
  return 0;
}
