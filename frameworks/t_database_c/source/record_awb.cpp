// The auto white balance records "AWB_4" and "AWB_4_CD".
#include "t_database_awb.h"

#include <cstddef>
#include <cstring>

#include "record.h"
#include "record_awb.h"
#include "result_codes.h"

namespace {

using namespace tunebank;
using Awb = TDatabaseAutoWhiteBalance_4_t;
using awb::Level;
using awb::Preference;
using awb::Position;
using CalibData = TDatabaseAutoWhiteBalance_4_CalibData_t;

// The structure is fixed inside the macro, so it is undefined and defined again before CalibData
// is checked.
#define AT(member, offset) (offsetof(Awb, member) == (offset))
static_assert(sizeof(Awb) == 4680);
// The spans give the array capacities: lightWeightLevel runs from 92 to 1572, 1480 bytes or 10
// elements of 148, and grayPreference takes the same up to 3052. confoundPositionCustom has 500
// bytes from 3056, which is 25 elements of 20.
static_assert(AT(confoundPointCwfCustomPosEn, 1) && AT(confoundPointTl84CustomPosEn, 2) && AT(confoundPointD65CustomPosEn, 3) &&
              AT(faceAwbEnable, 4) && AT(confidenceThr, 8) && AT(temPreferenceA, 48) && AT(temPreferenceCwf, 50) &&
              AT(temPreferenceD65, 52) && AT(temPreferenceTemptureEnable, 54) && AT(confoundPointCwfRg, 56) &&
              AT(confoundPointCwfBg, 60) && AT(confoundPointCwfThr, 64) && AT(confoundPointTl84Rg, 68) &&
              AT(confoundPointTl84Bg, 72) && AT(confoundPointTl84Thr, 76) && AT(confoundPointD65Rg, 80) &&
              AT(confoundPointD65Bg, 84) && AT(confoundPointD65Thr, 88) && AT(lightWeightLevel, 92) &&
              AT(grayPreference, 1572) && AT(confoundPointCustomEn, 3052) && AT(confoundPointNum, 3053) &&
              AT(confoundPositionCustom, 3056) && AT(performanceOptiMode, 3556));
// calibPoint also holds 25 elements of 20 bytes, 4152 to 4652. The four Idx members close the
// record at two bytes each, from 4672 to 4680.
static_assert(AT(awbEnterLockThr, 3560) && AT(awbEnterUnlockThr, 3564) && AT(awbDampingCfgUseDamping, 3568) &&
              AT(awbDampingCfgUseManualDampCoff, 3569) && AT(awbDampingCfgManualDampCoff, 3572) && AT(awbFrameCal, 3576) &&
              AT(nonLinearThd, 3580) && AT(faceAwbRoiNum, 3584) && AT(faceWeight, 3588) && AT(faceAwbRg, 3592) &&
              AT(faceAwbBg, 3596) && AT(roiNum, 3600) && AT(roiWeight, 3604) && AT(roiWindow, 3608) &&
              AT(awbTemWeight, 4108) && AT(mode, 4148) && AT(calibPointCustomEnable, 4150) && AT(calibPointNum, 4151) &&
              AT(calibPoint, 4152) && AT(class_, 4652) && AT(grayPreferenceIdx, 4672) && AT(lightWeightLevelIdx, 4674) &&
              AT(confoundPositionCustomIdx, 4676) && AT(calibPointIdx, 4678));
#undef AT
// brightnessLevel and weight take 72 bytes each, 4 to 76 and 76 to 148.
static_assert(sizeof(Level) == 148 && offsetof(Level, brightnessLevel) == 4 && offsetof(Level, weight) == 76);
// Same total size as Level but a different split: 72 bytes of brightness levels, then 36 bytes for
// each of the two gains. Equal sizes would let the two be mixed up unnoticed, so the inner offsets
// are checked as well.
static_assert(sizeof(Preference) == 148 && offsetof(Preference, brightnessLevel) == 4 && offsetof(Preference, grayRgain) == 76 &&
              offsetof(Preference, grayBgain) == 112);
static_assert(sizeof(Position) == 20 && offsetof(Position, rg) == 4 && offsetof(Position, bg) == 8 &&
              offsetof(Position, threshold) == 12 && offsetof(Position, weight) == 16);
#define AT(member, offset) (offsetof(CalibData, member) == (offset))
// The four fade arrays take 64 bytes each and fill 28 to 284 without a gap.
static_assert(sizeof(CalibData) == 312 && AT(rgProjIndoorMin, 4) && AT(rgProjMax, 8) && AT(kFactor, 12) && AT(centerLineRg, 16) &&
              AT(centerLineBg, 20) && AT(centerLineD, 24) && AT(fade1, 28) && AT(fade1GainDist, 92) && AT(fade2, 156) &&
              AT(fade2GainDist, 220) && AT(fIIRDampCoefAdd, 284) && AT(fIIRDampCoefSub, 288) &&
              AT(fIIRDampFilterThreshold, 292) && AT(fIIRDampingCoefMin, 296) && AT(fIIRDampingCoefMax, 300) &&
              AT(fIIRDampingCoefInit, 304) && AT(expPriorFilterSizeMax, 308));
#undef AT

// The JSON key is the member's own name turned into text, so renaming a member in the public
// structure also changes the key that existing JSON files must use.
#define AWB(member) TB_FIELD(Awb, member, #member)
// JSON order, not field order.
constexpr Field kAwbFields[] = {
    AWB(enable),
    AWB(temPreferenceTemptureEnable),
    AWB(confoundPointCwfCustomPosEn),
    AWB(confoundPointD65CustomPosEn),
    AWB(confoundPointTl84CustomPosEn),
    AWB(faceAwbEnable),
    AWB(confidenceThr),
    AWB(temPreferenceA),
    AWB(temPreferenceCwf),
    AWB(temPreferenceD65),
    AWB(confoundPointCwfBg),
    AWB(confoundPointCwfRg),
    AWB(confoundPointCwfThr),
    AWB(confoundPointD65Bg),
    AWB(confoundPointD65Rg),
    AWB(confoundPointD65Thr),
    AWB(confoundPointTl84Bg),
    AWB(confoundPointTl84Rg),
    AWB(confoundPointTl84Thr),
    TB_AWB_OBJECTS(Awb, lightWeightLevel, awb::kLevelTable),
    TB_AWB_OBJECTS(Awb, grayPreference, awb::kPreferenceTable),
    AWB(confoundPointNum),
    AWB(confoundPointCustomEn),
    TB_AWB_OBJECTS(Awb, confoundPositionCustom, awb::kPositionTable),
    AWB(performanceOptiMode),
    AWB(awbEnterLockThr),
    AWB(awbEnterUnlockThr),
    AWB(awbDampingCfgUseDamping),
    AWB(awbDampingCfgUseManualDampCoff),
    AWB(awbDampingCfgManualDampCoff),
    AWB(awbFrameCal),
    AWB(nonLinearThd),
    AWB(faceAwbRoiNum),
    AWB(faceWeight),
    AWB(faceAwbRg),
    AWB(faceAwbBg),
    AWB(mode),
    AWB(awbTemWeight),
    AWB(roiNum),
    AWB(roiWeight),
    AWB(roiWindow),
    AWB(calibPointCustomEnable),
    AWB(calibPointNum),
    TB_AWB_OBJECTS(Awb, calibPoint, awb::kPositionTable),
    TB_RUNTIME(Awb, class_),
    TB_RUNTIME(Awb, grayPreferenceIdx),
    TB_RUNTIME(Awb, lightWeightLevelIdx),
    TB_RUNTIME(Awb, confoundPositionCustomIdx),
    TB_RUNTIME(Awb, calibPointIdx),
};
#undef AWB
// The last five entries of the list are runtime fields and have no JSON key. For the object
// arrays, a JSON calibPoint with 3 elements fills the first 3 and leaves the other 22 of 25
// zeroed, because the whole array is cleared before reading.
constexpr Table kAwbTable = table<Awb>(kAwbFields);

// Takes a void pointer to fit the pReset member of RecordType. This record has no field table, so
// there are no table defaults to fall back on and it must bring its own reset.
int calibDataReset(void* pConfig) {
  // The check has to come before memset, which must not be given a null pointer.
  if (pConfig == nullptr) {
    return RET_INVALID_PARM;
  }
  // Clears all 312 bytes, so pConfig must point to a whole CalibData.
  memset(pConfig, 0, sizeof(CalibData));
  return RET_SUCCESS;
}

}  // namespace

namespace tunebank {
// recordOf keeps the address of kAwbTable, so the table must have static lifetime. The callbacks
// stay null, which selects the table's reset and parse. The constants are visible to other sources
// only because record.h declares them extern first; a plain const here would be local to this
// file.
const RecordType kAutoWhiteBalanceRecord = recordOf<Awb>(kAwbTable);
// No JSON form and not in the image: only a reset.
const RecordType kAutoWhiteBalanceCalibDataRecord = {kKeyOf<CalibData>, nullptr, sizeof(CalibData), calibDataReset};
}  // namespace tunebank

// Covers the main record only; the calibration data has no table, so its exported reset is written
// by hand below.
TUNEBANK_RECORD_OPERATIONS(TDatabaseAutoWhiteBalance_4, kAwbTable)

int TDatabaseAutoWhiteBalance_4_calibData_reset(TDatabaseAutoWhiteBalance_4_CalibData_t* pConfig) {
  // Shares the function that the registry calls through pReset, so both ways in give the same
  // result, including RET_INVALID_PARM for null.
  return calibDataReset(pConfig);
}
