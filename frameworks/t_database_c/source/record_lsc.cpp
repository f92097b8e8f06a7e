// The lens shading correction records "LSC_3" and "ALSC_3".
#include "t_database_lsc.h"

#include <cstddef>
#include <type_traits>

#include "auto_record.h"
#include "record.h"
#include "result_codes.h"
#include "t_common_tracer.h"
#include "text_list.h"

namespace {

using namespace tunebank;
using Manual = TDatabaseLensShadingCorrection_3_t;
using GainTable = TDatabaseAutoLensShadingCorrection_3_Table_t;
using Auto = TDatabaseAutoLensShadingCorrection_3_t;

static_assert(sizeof(Manual) == 8832 && offsetof(Manual, matrix) == 2 && offsetof(Manual, xSize) == 8714 &&
              offsetof(Manual, ySize) == 8778 && offsetof(Manual, overrideCaliEn) == 8810 &&
              offsetof(Manual, isStatistics) == 8811 && offsetof(Manual, class_) == 8812);
static_assert(sizeof(GainTable) == 164 && offsetof(GainTable, strength) == 80 && offsetof(GainTable, hdr) == 160);
static_assert(sizeof(Auto) == 3336 && offsetof(Auto, damping) == 4 && offsetof(Auto, interMode) == 8 &&
              offsetof(Auto, tables) == 12 && offsetof(Auto, tableNumber) == 3296 && offsetof(Auto, tableIdx) == 3304 &&
              offsetof(Auto, class_) == 3312);

constexpr Field kManualFields[] = {
    TB_FIELD(Manual, enable, "enable"),
    TB_FIELD(Manual, matrix, "matrix"),
    TB_FIELD(Manual, xSize, "xSize"),
    TB_FIELD(Manual, ySize, "ySize"),
    TB_FIELD(Manual, overrideCaliEn, "overrideCaliEn").init(true),
    TB_RUNTIME(Manual, isStatistics),
    TB_RUNTIME(Manual, class_),
};
constexpr Table kManualTable = table<Manual>(kManualFields);

constexpr Table kTableTable = table<GainTable>(kGainsStrengthHdrFields<GainTable>);

constexpr Field kAutoFields[] = {
    TB_AUTO_ENABLE(Auto),
    TB_FIELD(Auto, damping, "damping"),
    TB_FIELD(Auto, interMode, "interMode"),
    TB_AUTO_TABLES(Auto, kTableTable),
    TB_AUTO_TAIL(Auto),
};
constexpr Table kAutoTable = table<Auto>(kAutoFields);

// The lists of a calibration text, in import order, and the samples each fills.
struct SampleList {
  const char* pKey;
  size_t offset;    // of the first sample in the record
  size_t capacity;
};

constexpr size_t kChannelSamples = std::extent_v<decltype(Manual::matrix), 1>;
constexpr SampleList kSampleLists[] = {
    {"LSC_SECT_SIZE_X", offsetof(Manual, xSize), std::extent_v<decltype(Manual::xSize)>},
    {"LSC_SECT_SIZE_Y", offsetof(Manual, ySize), std::extent_v<decltype(Manual::ySize)>},
    {"LSC_SAMPLES_red", offsetof(Manual, matrix), kChannelSamples},
    {"LSC_SAMPLES_greenAtRedLine", offsetof(Manual, matrix) + 1 * kChannelSamples * sizeof(uint16_t), kChannelSamples},
    {"LSC_SAMPLES_greenAtBlueLine", offsetof(Manual, matrix) + 2 * kChannelSamples * sizeof(uint16_t), kChannelSamples},
    {"LSC_SAMPLES_blue", offsetof(Manual, matrix) + 3 * kChannelSamples * sizeof(uint16_t), kChannelSamples},
};

}  // namespace

TUNEBANK_BLOCK_RECORDS(kLensShadingCorrectionRecord, kAutoLensShadingCorrectionRecord, TDatabaseLensShadingCorrection_3, TDatabaseAutoLensShadingCorrection_3)

int TDatabaseLensShadingCorrection_3_parse2(TCommonBuffer_t* pBuffer, TDatabaseLensShadingCorrection_3_t* pConfig) {
  if (pBuffer == nullptr || pConfig == nullptr || pBuffer->pBegin == nullptr) {
    return RET_INVALID_PARM;
  }
  auto* pRecord = reinterpret_cast<unsigned char*>(pConfig);
  for (const SampleList& list : kSampleLists) {
    int result = importSamples(pBuffer, list.pKey, reinterpret_cast<uint16_t*>(pRecord + list.offset), list.capacity);
    if (result != RET_SUCCESS) {
      TCOMMON_TRACE_RESULT(result);
      return result;
    }
  }
  return RET_SUCCESS;
}
