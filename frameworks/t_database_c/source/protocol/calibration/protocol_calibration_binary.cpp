// The calibration record as its raw byte image (the record's own memory, no header).
#include <cstdlib>
#include <cstring>

#include "protocol_calibration.h"
#include "result_codes.h"
#include "t_database_calibration.h"

using namespace tunebank;

int TDatabaseProtocolCalibrationBinary_parse(TCommonBuffer_t* pBuffer, TDatabaseCalibration_t* pConfig) {
  if (pBuffer == nullptr || pConfig == nullptr) return RET_INVALID_PARM;
  // Only a whole image is read.
  if (pBuffer->pBegin == nullptr || pBuffer->offset > pBuffer->size || pBuffer->size - pBuffer->offset < sizeof *pConfig) {
    return RET_OUT_OF_RANGE;
  }
  memcpy(pConfig, pBuffer->pBegin + pBuffer->offset, sizeof *pConfig);
  // The bytes come from outside: every text ends in its field, every flag is 0 or 1.
  normaliseFields(kCalibrationTable, reinterpret_cast<unsigned char*>(pConfig));
  pBuffer->offset += sizeof *pConfig;
  pConfig->isLoaded = true;
  return RET_SUCCESS;
}

int TDatabaseProtocolCalibrationBinary_serialize(TDatabaseCalibration_t* pConfig, TCommonBuffer_t* pBuffer) {
  if (pConfig == nullptr || pBuffer == nullptr || pBuffer->pBegin != nullptr) return RET_INVALID_PARM;
  auto* pImage = static_cast<unsigned char*>(calloc(1, sizeof *pConfig));
  if (pImage == nullptr) return RET_OUT_OF_MEMORY;
  memcpy(pImage, pConfig, sizeof *pConfig);
  pBuffer->pBegin = pImage;
  pBuffer->size = sizeof *pConfig;
  pBuffer->offset = sizeof *pConfig;
  pBuffer->isAllocated = true;
  return RET_SUCCESS;
}
