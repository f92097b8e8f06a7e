// The colour correction matrix records "CCM_1_1" and "ACCM_1_1".
#include "t_database_ccm.h"

#include <cstddef>
#include <iterator>

#include "auto_record.h"
#include "record.h"
#include "result_codes.h"
#include "t_common_tracer.h"
#include "text_list.h"

namespace {

using namespace tunebank;
using Manual = TDatabaseColorCorrectionMatrix_1_1_t;
using GainTable = TDatabaseAutoColorCorrectionMatrix_1_1_Table_t;
using Auto = TDatabaseAutoColorCorrectionMatrix_1_1_t;

// ccMatrix has 36 bytes (4 to 40) and ccOffset 12 (40 to 52): nine and three floats, the counts
// that the text import below asks for.
static_assert(sizeof(Manual) == 76 && offsetof(Manual, ccMatrix) == 4 && offsetof(Manual, ccOffset) == 40 &&
              offsetof(Manual, overrideCaliEn) == 52 && offsetof(Manual, isStatistics) == 53 && offsetof(Manual, class_) == 54);
static_assert(sizeof(GainTable) == 164 && offsetof(GainTable, strength) == 80 && offsetof(GainTable, hdr) == 160);
// damping moves the tables to byte 8. 20 tables of 164 bytes then end at exactly 3288, where
// tableNumber starts without padding.
static_assert(sizeof(Auto) == 3328 && offsetof(Auto, damping) == 4 && offsetof(Auto, tables) == 8 &&
              offsetof(Auto, tableNumber) == 3288 && offsetof(Auto, tableIdx) == 3296 && offsetof(Auto, class_) == 3304);

constexpr Field kManualFields[] = {
    TB_FIELD(Manual, enable, "enable"),
    TB_FIELD(Manual, ccMatrix, "ccMatrix"),
    TB_FIELD(Manual, ccOffset, "ccOffset"),
    TB_FIELD(Manual, overrideCaliEn, "overrideCaliEn").init(true),
    TB_RUNTIME(Manual, isStatistics),
    TB_RUNTIME(Manual, class_),
};
constexpr Table kManualTable = table<Manual>(kManualFields);

// The shared field list fits because this gain table has just gains, strength and hdr; a further
// member would need a list of its own, as in record_cproc.cpp.
constexpr Table kTableTable = table<GainTable>(kGainsStrengthHdrFields<GainTable>);

// Written out because damping stands between the enable flag and the tables, which the plain auto
// table has no place for.
constexpr Field kAutoFields[] = {
    TB_AUTO_ENABLE(Auto),
    TB_FIELD(Auto, damping, "damping"),
    TB_AUTO_TABLES(Auto, kTableTable),
    TB_AUTO_TAIL(Auto),
};
constexpr Table kAutoTable = table<Auto>(kAutoFields);

}  // namespace

TUNEBANK_BLOCK_RECORDS(kColorCorrectionMatrixRecord, kAutoColorCorrectionMatrixRecord, TDatabaseColorCorrectionMatrix_1_1, TDatabaseAutoColorCorrectionMatrix_1_1)

int TDatabaseColorCorrectionMatrix_1_1_parse2(TCommonBuffer_t* pBuffer, TDatabaseColorCorrectionMatrix_1_1_t* pConfig) {
  // The order matters: pBegin may be read only once pBuffer is known not to be null.
  if (pBuffer == nullptr || pConfig == nullptr || pBuffer->pBegin == nullptr) {
    return RET_INVALID_PARM;
  }
  // The count comes from the array itself, so it follows a change of the structure.
  int result = importFloats(pBuffer, "ctm", pConfig->ccMatrix, std::size(pConfig->ccMatrix));
  // The offsets are tried only after the matrix succeeded. If they fail, the matrix already
  // imported stays in pConfig; nothing is rolled back here.
  if (result == RET_SUCCESS) {
    result = importFloats(pBuffer, "successional_color_offset", pConfig->ccOffset, std::size(pConfig->ccOffset));
  }
  // One trace serves both imports; the argument check above returns without one.
  if (result != RET_SUCCESS) {
    TCOMMON_TRACE_RESULT(result);
  }
  return result;
}
