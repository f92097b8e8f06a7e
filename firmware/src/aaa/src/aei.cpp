// The AE library interface: the shared library-interface template over the AE table.
#include "aei.h"

#include "library_interface.h"

CREATE_TRACER(AEI_INFO, "AEI_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(AEI_ERROR, "AEI_ERROR: ", TRACE_LEVEL_ERROR, 1);

AAA_LIBRARY_INTERFACE(Aei, AEI_INFO, AEI_ERROR, 44, nullptr);

extern "C" RESULT AeiCreate(AeiConfig_t *config) { return AeiInterface::create(config); }

extern "C" RESULT AeiRelease(AeiHandle_t handle, uint8_t index) { return AeiInterface::release(handle, index); }

extern "C" RESULT AeiExecute(AeiHandle_t handle, const AeiInput_t *input, AeiOutput_t *output) {
  return AeiInterface::execute(handle, input, output);
}

extern "C" RESULT AeiMetaDataExecute(AeiHandle_t handle, const AeiMetaDataInput_t *input, AeiMetaDataOutput_t *output) {
  return AeiInterface::metaData(handle, input, output);
}
