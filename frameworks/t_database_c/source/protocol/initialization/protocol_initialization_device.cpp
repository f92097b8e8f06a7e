// The ini section [DVC]: the device record.
#include "protocol_initialization.h"
#include "t_database_setting.h"

namespace {

using namespace tunebank;

constexpr Field kRows[] = {
    TB_INI(TDatabaseDevice_t, operation),
    TB_INI(TDatabaseDevice_t, portId),
    TB_INI(TDatabaseDevice_t, workMode),
};
constexpr Table kKeys = iniTable<TDatabaseDevice_t>(kRows);

}  // namespace

TUNEBANK_INI_OPERATIONS(device, TDatabaseDevice_t, kKeys)
