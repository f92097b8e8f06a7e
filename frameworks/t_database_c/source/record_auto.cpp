// The auto work mode record "AWM" (the gain-table auto records share auto_record.h).
#include "t_database_auto.h"

#include <cstddef>

#include "record.h"

namespace {

using namespace tunebank;

static_assert(sizeof(TDatabaseAutoWorkMode_t) == 21 && offsetof(TDatabaseAutoWorkMode_t, class_) == 1);

constexpr Field kAutoWorkModeFields[] = {
    TB_FIELD(TDatabaseAutoWorkMode_t, autoWorkMode, "autoWorkMode"),
    TB_RUNTIME(TDatabaseAutoWorkMode_t, class_),
};
constexpr Table kAutoWorkModeTable = table<TDatabaseAutoWorkMode_t>(kAutoWorkModeFields);

}  // namespace

namespace tunebank {
const RecordType kAutoWorkModeRecord = recordOf<TDatabaseAutoWorkMode_t>(kAutoWorkModeTable);
}  // namespace tunebank

TUNEBANK_RECORD_OPERATIONS(TDatabaseAutoWorkMode, kAutoWorkModeTable)
