// The AWB library interface: the shared library-interface template over the AWB table.
#include "awbi.h"

#include "library_interface.h"

CREATE_TRACER(AWBI_INFO, "AWBI_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(AWBI_ERROR, "AWBI_ERROR: ", TRACE_LEVEL_ERROR, 1);

AAA_LIBRARY_INTERFACE(Awbi, AWBI_INFO, AWBI_ERROR, 28, "%s osMalloc fail\n");

extern "C" RESULT AwbiCreate(AwbiConfig_t *config) { return AwbiInterface::create(config); }

extern "C" RESULT AwbiRelease(AwbiHandle_t handle, uint8_t index) { return AwbiInterface::release(handle, index); }

extern "C" RESULT AwbiExecute(AwbiHandle_t handle, const AwbiInput_t *input, AwbiOutput_t *output) {
  return AwbiInterface::execute(handle, input, output);
}

extern "C" RESULT AwbiMetaDataExecute(AwbiHandle_t handle, const AwbiMetaDataInput_t *input, AwbiMetaDataOutput_t *output) {
  return AwbiInterface::metaData(handle, input, output);
}
