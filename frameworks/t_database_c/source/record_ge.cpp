// The green equilibration records "GE" and "AGE".
#include "t_database_ge.h"

#include <cstddef>

#include "auto_record.h"
#include "record.h"

namespace {

using namespace tunebank;
using Manual = TDatabaseGreenEquilibration_t;
using GainTable = TDatabaseAutoGreenEquilibration_Table_t;
using Auto = TDatabaseAutoGreenEquilibration_t;

static_assert(sizeof(Manual) == 32 && offsetof(Manual, threshold) == 4 && offsetof(Manual, isStatistics) == 8 &&
              offsetof(Manual, class_) == 9);
static_assert(sizeof(GainTable) == 164 && offsetof(GainTable, threshold) == 80 && offsetof(GainTable, hdr) == 160);
static_assert(sizeof(Auto) == 3328 && offsetof(Auto, tables) == 4 && offsetof(Auto, tableNumber) == 3288 &&
              offsetof(Auto, tableIdx) == 3296 && offsetof(Auto, class_) == 3304);

constexpr Field kManualFields[] = {
    TB_FIELD(Manual, enable, "enable"),
    TB_FIELD(Manual, threshold, "threshold"),
    TB_RUNTIME(Manual, isStatistics),
    TB_RUNTIME(Manual, class_),
};
constexpr Table kManualTable = table<Manual>(kManualFields);

constexpr Field kTableFields[] = {
    TB_FIELD(GainTable, hdr, "hdr"),
    TB_FIELD(GainTable, gains, "gains"),
    TB_FIELD(GainTable, threshold, "threshold"),
};
constexpr Table kTableTable = table<GainTable>(kTableFields);

TB_PLAIN_AUTO_TABLE(Auto, kTableTable);

}  // namespace

TUNEBANK_BLOCK_RECORDS(kGreenEquilibrationRecord, kAutoGreenEquilibrationRecord, TDatabaseGreenEquilibration, TDatabaseAutoGreenEquilibration)
