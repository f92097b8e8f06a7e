// The defect pixel cluster correction records "DPCC" and "ADPCC".
#include "t_database_dpcc.h"

#include <cstddef>

#include "auto_record.h"
#include "record.h"

namespace {

using namespace tunebank;
using Manual = TDatabaseDefectPixelClusterCorrection_t;
using Auto = TDatabaseAutoDefectPixelClusterCorrection_t;

// An alignment of 2 rules out members that need four-byte alignment. With one, the size would have
// to be a multiple of 4, and 8270 is not.
static_assert(sizeof(Manual) == 8270 && alignof(Manual) == 2);
// bptPosX and bptPosY take 4096 bytes each (6 to 4102, 4102 to 8198), nearly the whole record.
// From pgFac at 8217 on, members start at odd offsets, so they must remain byte-sized.
static_assert(offsetof(Manual, bptEnable) == 1 && offsetof(Manual, bptNum) == 2 && offsetof(Manual, bptOutMode) == 4 &&
              offsetof(Manual, bptPosX) == 6 && offsetof(Manual, bptPosY) == 4102 && offsetof(Manual, lineMadFac) == 8198 &&
              offsetof(Manual, lineThresh) == 8204 && offsetof(Manual, methodsSet) == 8210 && offsetof(Manual, outMode) == 8216 &&
              offsetof(Manual, pgFac) == 8217 && offsetof(Manual, rgFac) == 8223 && offsetof(Manual, rndOffs) == 8229 &&
              offsetof(Manual, rndThresh) == 8235 && offsetof(Manual, roLimits) == 8241 && offsetof(Manual, setUse) == 8247 &&
              offsetof(Manual, isStatistics) == 8248 && offsetof(Manual, class_) == 8249);
// Nothing lies between autoModeSelect and tableNumber but padding from 2 to 8; the other auto
// records keep their gain tables there.
static_assert(sizeof(Auto) == 48 && offsetof(Auto, autoModeSelect) == 1 && offsetof(Auto, tableNumber) == 8 &&
              offsetof(Auto, tableIdx) == 16 && offsetof(Auto, class_) == 24);

// The bad pixel table is written whole; bptNum says how much of it is in use.
constexpr Field kManualFields[] = {
    TB_FIELD(Manual, enable, "enable"),
    TB_FIELD(Manual, bptEnable, "bptEnable"),
    TB_FIELD(Manual, bptNum, "bptNum"),
    TB_FIELD(Manual, bptOutMode, "bptOutMode"),
    TB_FIELD(Manual, bptPosX, "bptPosX"),
    TB_FIELD(Manual, bptPosY, "bptPosY"),
    TB_FIELD(Manual, lineMadFac, "lineMadFac"),
    TB_FIELD(Manual, lineThresh, "lineThresh"),
    TB_FIELD(Manual, methodsSet, "methodsSet"),
    TB_FIELD(Manual, outMode, "outMode"),
    TB_FIELD(Manual, pgFac, "pgFac"),
    TB_FIELD(Manual, rgFac, "rgFac"),
    TB_FIELD(Manual, rndOffs, "rndOffs"),
    TB_FIELD(Manual, rndThresh, "rndThresh"),
    TB_FIELD(Manual, roLimits, "roLimits"),
    TB_FIELD(Manual, setUse, "setUse"),
    TB_RUNTIME(Manual, isStatistics),
    TB_RUNTIME(Manual, class_),
};
// The full position arrays pass through the JSON form even when bptNum is 0, so its size does not
// shrink with the number of pixels in use.
constexpr Table kManualTable = table<Manual>(kManualFields);

// No gain tables: the counts exist in the layout and only a reset or the binary image sets them.
constexpr Field kAutoFields[] = {
    TB_FIELD(Auto, enable, "enable"),
    TB_FIELD(Auto, autoModeSelect, "autoModeSelect"),
    TB_RUNTIME(Auto, tableNumber),
    TB_RUNTIME(Auto, tableIdx),
    TB_RUNTIME(Auto, class_),
};
// Spelled out instead of using TB_PLAIN_AUTO_TABLE, which needs an element table that this record
// does not have. Only enable and autoModeSelect have JSON keys.
constexpr Table kAutoTable = table<Auto>(kAutoFields);

}  // namespace

// Works without gain tables as well: what it needs is a kManualTable and a kAutoTable in this
// file, however they were built.
TUNEBANK_BLOCK_RECORDS(kDefectPixelClusterCorrectionRecord, kAutoDefectPixelClusterCorrectionRecord, TDatabaseDefectPixelClusterCorrection, TDatabaseAutoDefectPixelClusterCorrection)
