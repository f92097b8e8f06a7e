// The shared sub-objects: point, rectangle, gain and range.
#include "t_database_common.h"

#include <cstddef>

#include "subobject.h"

namespace {

using namespace tunebank;

// Layouts are pinned at compile time because the binary image copies whole records with memcpy: in
// a record that holds one of these, a member that moved or grew would change the meaning of the
// bytes already written.
static_assert(sizeof(TDatabasePoint_t) == 4 && offsetof(TDatabasePoint_t, y) == 2);
static_assert(sizeof(TDatabaseRectangle_t) == 8 && offsetof(TDatabaseRectangle_t, offset) == 2 &&
              offsetof(TDatabaseRectangle_t, width) == 6);
static_assert(sizeof(TDatabaseGain_t) == 16 && offsetof(TDatabaseGain_t, red) == 12);
static_assert(sizeof(TDatabaseRange_t) == 8 && offsetof(TDatabaseRange_t, min) == 4);

// Rows run in member order, blue first and red last, at offset 12 of the 16 bytes.
constexpr Field kGainFields[] = {
    TB_FIELD(TDatabaseGain_t, blue, "blue"),
    TB_FIELD(TDatabaseGain_t, greenBlue, "greenBlue"),
    TB_FIELD(TDatabaseGain_t, greenRed, "greenRed"),
    TB_FIELD(TDatabaseGain_t, red, "red"),
};
constexpr Table kGainTable = table<TDatabaseGain_t>(kGainFields);

// The maximum comes first in this structure, with min at offset 4, so an initialiser without
// member names must give max before min.
constexpr Field kRangeFields[] = {
    TB_FIELD(TDatabaseRange_t, max, "max"),
    TB_FIELD(TDatabaseRange_t, min, "min"),
};
constexpr Table kRangeTable = table<TDatabaseRange_t>(kRangeFields);

}  // namespace

TUNEBANK_JSON_OPERATIONS(TDatabasePoint, kPointTable)
TUNEBANK_JSON_OPERATIONS(TDatabaseRectangle, kRectangleTable)
TUNEBANK_JSON_OPERATIONS(TDatabaseGain, kGainTable)
TUNEBANK_JSON_OPERATIONS(TDatabaseRange, kRangeTable)
