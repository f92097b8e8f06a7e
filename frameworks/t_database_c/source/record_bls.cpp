// The black level subtraction records "BLS" and "ABLS".
#include "t_database_bls.h"

#include <cstddef>

#include "auto_record.h"
#include "record.h"

namespace {

using namespace tunebank;
using Manual = TDatabaseBlackLevelSubtraction_t;
using GainTable = TDatabaseAutoBlackLevelSubtractionTable_t;
using Auto = TDatabaseAutoBlackLevelSubtraction_t;

// bls fills the first 16 bytes, since there is no enable flag ahead of it.
static_assert(sizeof(Manual) == 20 && offsetof(Manual, overrideCaliEn) == 16 && offsetof(Manual, bitWidth) == 17 &&
              offsetof(Manual, isStatistics) == 18);
// bls takes 320 bytes here, 20 times the 16 bytes of the manual record, and gains the 80 bytes
// after it.
static_assert(sizeof(GainTable) == 404 && offsetof(GainTable, gains) == 320 && offsetof(GainTable, hdr) == 400);
static_assert(sizeof(Auto) == 8128 && offsetof(Auto, tables) == 4 && offsetof(Auto, tableNumber) == 8088 &&
              offsetof(Auto, tableIdx) == 8096 && offsetof(Auto, class_) == 8104);

// No enable flag: the block's enable comes from elsewhere.
constexpr Field kManualFields[] = {
    TB_FIELD(Manual, overrideCaliEn, "overrideCaliEn").init(true),
    TB_FIELD(Manual, bls, "bls"),
    TB_FIELD(Manual, bitWidth, "bitWidth").init(12),
    TB_RUNTIME(Manual, isStatistics),
};
// overrideCaliEn and bitWidth carry init values, so a table reset sets them to true and 12; a
// plain memset of the record would not give its defaults.
constexpr Table kManualTable = table<Manual>(kManualFields);

// The gain points follow the black levels in this table.
constexpr Field kTableFields[] = {
    TB_FIELD(GainTable, bls, "bls"),
    TB_FIELD(GainTable, gains, "gains"),
    TB_FIELD(GainTable, hdr, "hdr"),
};
constexpr Table kTableTable = table<GainTable>(kTableFields);

// Needs kTableTable above it, as the description of one element of tables. There is room for 20: 4
// + 20 * 404 = 8084, padded to 8088 for tableNumber.
TB_PLAIN_AUTO_TABLE(Auto, kTableTable);

}  // namespace

TUNEBANK_BLOCK_RECORDS(kBlackLevelSubtractionRecord, kAutoBlackLevelSubtractionRecord, TDatabaseBlackLevelSubtraction, TDatabaseAutoBlackLevelSubtraction)
