// The gamma correction records "GC_2" and "AGC_2".
#include "t_database_gc.h"

#include <cstddef>

#include "auto_record.h"
#include "record.h"

namespace {

using namespace tunebank;
using Manual = TDatabaseGammaCorrection_2_t;
using GainTable = TDatabaseAutoGammaCorrection_2_Table_t;
using Auto = TDatabaseAutoGammaCorrection_2_t;

static_assert(sizeof(Manual) == 420 && offsetof(Manual, standard) == 1 && offsetof(Manual, standardVal) == 4 &&
              offsetof(Manual, curve) == 8 && offsetof(Manual, userCurveX) == 136 && offsetof(Manual, curvePx) == 140 &&
              offsetof(Manual, isStatistics) == 396 && offsetof(Manual, class_) == 397);
static_assert(sizeof(GainTable) == 2644 && offsetof(GainTable, curve) == 80 && offsetof(GainTable, hdr) == 2640);
static_assert(sizeof(Auto) == 52928 && offsetof(Auto, tables) == 4 && offsetof(Auto, tableNumber) == 52888 &&
              offsetof(Auto, tableIdx) == 52896 && offsetof(Auto, class_) == 52904);

constexpr Field kManualFields[] = {
    TB_FIELD(Manual, enable, "enable"),
    TB_FIELD(Manual, standard, "standard"),
    TB_FIELD(Manual, standardVal, "standardVal"),
    TB_FIELD(Manual, curve, "curve"),
    TB_FIELD(Manual, userCurveX, "userCurveX"),
    TB_FIELD(Manual, curvePx, "curvePx"),
    TB_RUNTIME(Manual, isStatistics),
    TB_RUNTIME(Manual, class_),
};
constexpr Table kManualTable = table<Manual>(kManualFields);

// The curves travel before the gain points.
constexpr Field kTableFields[] = {
    TB_FIELD(GainTable, curve, "curve"),
    TB_FIELD(GainTable, gain, "gain"),
    TB_FIELD(GainTable, hdr, "hdr"),
};
constexpr Table kTableTable = table<GainTable>(kTableFields);

TB_PLAIN_AUTO_TABLE(Auto, kTableTable);

}  // namespace

TUNEBANK_BLOCK_RECORDS(kGammaCorrectionRecord, kAutoGammaCorrectionRecord, TDatabaseGammaCorrection_2, TDatabaseAutoGammaCorrection_2)
