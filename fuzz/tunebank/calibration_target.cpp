// Calibration text: the colour-matrix importer and the lens-shading importer read the same
// text into the live records; what they fill must convert and save.
#include <string.h>

#include <vector>

#include "fuzz_support.h"
#include "tunebank_check.h"

namespace {

template <typename Record>
Record* record(TDatabaseHandle_t handle, const char* pKey) {
  void* pData = nullptr;
  FUZZ_CHECK(TDatabase_query(handle, pKey, &pData) == RET_SUCCESS);
  return static_cast<Record*>(pData);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The importers take a zero-terminated text.
  std::vector<uint8_t> text(data, data + size);
  text.push_back(0);
  tunebank_fuzz::Database database;
  const TDatabaseHandle_t handle = database.handle();
  TCommonBuffer_t buffer = tunebank_fuzz::bufferOf(text.data(), size);
  TDatabaseColorCorrectionMatrix_1_1_parse2(&buffer, record<TDatabaseColorCorrectionMatrix_1_1_t>(handle, "CCM_1_1"));
  buffer = tunebank_fuzz::bufferOf(text.data(), size);
  TDatabaseLensShadingCorrection_3_parse2(&buffer, record<TDatabaseLensShadingCorrection_3_t>(handle, "LSC_3"));
  tunebank_fuzz::checkLoaded(handle);
  return 0;
}
