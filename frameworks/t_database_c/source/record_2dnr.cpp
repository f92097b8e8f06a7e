// The 2D noise reduction records "2DNR_5_2" and "A2DNR_5_2".
#include "t_database_2dnr.h"

#include <cstddef>

#include "auto_record.h"
#include "record.h"

namespace {

using namespace tunebank;
using Manual = TDatabase2DNoiseReduction_5_2_t;
using GainTable = TDatabaseAuto2DNoiseReduction_5_2_Table_t;
using Auto = TDatabaseAuto2DNoiseReduction_5_2_t;

// Pins the byte layout of the public structure, so moving or resizing a member stops the build
// here. Each luma curve axis takes 24 bytes: lumaCurveX from 12 to 36, lumaCurveY from 36 to 60.
static_assert(sizeof(Manual) == 84 && offsetof(Manual, lumaCtrolEnable) == 1 && offsetof(Manual, preGammaStrength) == 2 &&
              offsetof(Manual, strength) == 3 && offsetof(Manual, sigma) == 4 && offsetof(Manual, sigmaRange) == 8 &&
              offsetof(Manual, sigmaOffset) == 10 && offsetof(Manual, lumaCurveX) == 12 && offsetof(Manual, lumaCurveY) == 36 &&
              offsetof(Manual, isStatistics) == 60 && offsetof(Manual, class_) == 61);
// Each curve axis takes 480 bytes here (200 to 680, then 680 to 1160), which is 20 times the 24
// bytes of the manual record.
static_assert(sizeof(GainTable) == 1164 && offsetof(GainTable, sigma) == 80 && offsetof(GainTable, strength) == 160 &&
              offsetof(GainTable, preGammaStrength) == 180 && offsetof(GainTable, lumaCurveX) == 200 &&
              offsetof(GainTable, lumaCurveY) == 680 && offsetof(GainTable, hdr) == 1160);
// Room for 20 gain tables: 4 + 20 * 1164 = 23284, then four bytes of padding before tableIdx. The
// index precedes the count here, the reverse of ABLS and ACCM_1_1, so reach both by name.
static_assert(sizeof(Auto) == 23328 && offsetof(Auto, tables) == 4 && offsetof(Auto, tableIdx) == 23288 &&
              offsetof(Auto, tableNumber) == 23296 && offsetof(Auto, class_) == 23304);

constexpr Field kManualFields[] = {
    TB_FIELD(Manual, enable, "enable"),
    TB_FIELD(Manual, lumaCtrolEnable, "lumaCtrolEnable"),
    TB_FIELD(Manual, preGammaStrength, "preGammaStrength"),
    TB_FIELD(Manual, strength, "strength"),
    TB_FIELD(Manual, sigma, "sigma"),
    TB_FIELD(Manual, sigmaRange, "sigmaRange"),
    TB_FIELD(Manual, sigmaOffset, "sigmaOffset"),
    TB_FIELD(Manual, lumaCurveX, "lumaCurveX"),
    TB_FIELD(Manual, lumaCurveY, "lumaCurveY"),
    TB_RUNTIME(Manual, isStatistics),
    TB_RUNTIME(Manual, class_),
};
constexpr Table kManualTable = table<Manual>(kManualFields);

// hdr is last in the structure but first in the JSON form, because the list sets the JSON order.
constexpr Field kTableFields[] = {
    TB_FIELD(GainTable, hdr, "hdr"),
    TB_FIELD(GainTable, gain, "gain"),
    TB_FIELD(GainTable, sigma, "sigma"),
    TB_FIELD(GainTable, strength, "strength"),
    // Carried by the binary image and the simulator layout only.
    TB_RUNTIME(GainTable, preGammaStrength),
    TB_FIELD(GainTable, lumaCurveX, "lumaCurveX"),
    TB_FIELD(GainTable, lumaCurveY, "lumaCurveY"),
};
constexpr Table kTableTable = table<GainTable>(kTableFields);

TB_PLAIN_AUTO_TABLE(Auto, kTableTable);

}  // namespace

// The tables are not passed in: the macro depends on this file naming them kManualTable and
// kAutoTable.
TUNEBANK_BLOCK_RECORDS(k2DNoiseReductionRecord, kAuto2DNoiseReductionRecord, TDatabase2DNoiseReduction_5_2, TDatabaseAuto2DNoiseReduction_5_2)
