// The edge enhancement records "EE_2" and "AEE_2".
#include "t_database_ee.h"

#include <cstddef>

#include "auto_record.h"
#include "record.h"
#include "result_codes.h"

namespace {

using namespace tunebank;
using Manual = TDatabaseEdgeEnhance_2_t;
using GainTable = TDatabaseAutoEdgeEnhance_2_Table_t;
using Auto = TDatabaseAutoEdgeEnhance_2_t;

#define AT(member, offset) (offsetof(Manual, member) == (offset))
static_assert(sizeof(Manual) == 340 && AT(caEnable, 1) && AT(curveEnable, 2) && AT(dciEnable, 3) && AT(eeEdgeGain, 4) &&
              AT(eeSrcStrength, 8) && AT(eeStrength, 9) && AT(eeUvGain, 10) && AT(eeYDownGain, 12) && AT(eeYUpGain, 16) &&
              AT(caMode, 20) && AT(caCurve, 22) && AT(dciCurve, 152) && AT(dciCurveCfgDegamma, 284) &&
              AT(dciCurveCfgDciMode, 288) && AT(dciCurveCfgLowlumaIdx, 292) && AT(dciCurveCfgMiddlelumaIdx, 296) &&
              AT(dciCurveCfgHighlumaIdx, 300) && AT(dciCurveCfgInflctStartY, 304) && AT(dciCurveCfgInflct1X, 306) &&
              AT(dciCurveCfgInflct1Y, 308) && AT(dciCurveCfgInflct2X, 310) && AT(dciCurveCfgInflct2Y, 312) &&
              AT(dciCurveCfgInflctStopY, 314) && AT(isStatistics, 316) && AT(class_, 317));
#undef AT
#define AT(member, offset) (offsetof(GainTable, member) == (offset))
static_assert(sizeof(GainTable) == 5644 && AT(eeStrength, 80) && AT(eeSrcStrength, 100) && AT(eeYUpGain, 120) &&
              AT(eeYDownGain, 200) && AT(eeUVGain, 280) && AT(eeEdgeGain, 320) && AT(caEnable, 400) && AT(caCurve, 420) &&
              AT(dciEnable, 3020) && AT(dciCurve, 3040) && AT(hdr, 5640));
#undef AT
static_assert(sizeof(Auto) == 112928 && offsetof(Auto, tables) == 4 && offsetof(Auto, tableNumber) == 112888 &&
              offsetof(Auto, tableIdx) == 112896 && offsetof(Auto, class_) == 112904);

#define EE(member) TB_FIELD(Manual, member, #member)
constexpr Field kManualFields[] = {
    EE(enable),
    EE(caEnable),
    EE(dciEnable),
    EE(curveEnable),
    EE(eeEdgeGain),
    EE(eeSrcStrength),
    EE(eeStrength),
    EE(eeUvGain),
    EE(eeYDownGain),
    EE(eeYUpGain),
    EE(caMode),
    EE(caCurve),
    EE(dciCurve),
    EE(dciCurveCfgDegamma),
    EE(dciCurveCfgDciMode),
    EE(dciCurveCfgLowlumaIdx),
    EE(dciCurveCfgMiddlelumaIdx),
    EE(dciCurveCfgHighlumaIdx),
    EE(dciCurveCfgInflctStartY),
    EE(dciCurveCfgInflct1X),
    EE(dciCurveCfgInflct1Y),
    EE(dciCurveCfgInflct2X),
    EE(dciCurveCfgInflct2Y),
    EE(dciCurveCfgInflctStopY),
    TB_RUNTIME(Manual, isStatistics),
    TB_RUNTIME(Manual, class_),
};
#undef EE
constexpr Table kManualTable = table<Manual>(kManualFields);

// The per-point sub-block enables travel as the numbers 0 and 1, as the tuning tools write them.
#define AEE(member) TB_FIELD(GainTable, member, #member)
constexpr Field kTableFields[] = {
    AEE(gains),
    AEE(eeStrength),
    AEE(eeSrcStrength),
    AEE(eeYUpGain),
    AEE(eeYDownGain),
    AEE(eeUVGain),
    AEE(eeEdgeGain),
    AEE(caEnable).asNumbers(),
    AEE(caCurve),
    AEE(dciEnable).asNumbers(),
    AEE(dciCurve),
    AEE(hdr),
};
#undef AEE
constexpr Table kTableTable = table<GainTable>(kTableFields);

TB_PLAIN_AUTO_TABLE(Auto, kTableTable);

}  // namespace

TUNEBANK_BLOCK_RECORDS(kEdgeEnhanceRecord, kAutoEdgeEnhanceRecord, TDatabaseEdgeEnhance_2, TDatabaseAutoEdgeEnhance_2)

int TDatabaseAutoEdgeEnhance_2_dataChanged(TDatabaseAutoEdgeEnhance_2_t* pConfig) {
  return pConfig == nullptr ? RET_INVALID_PARM : RET_SUCCESS;
}
