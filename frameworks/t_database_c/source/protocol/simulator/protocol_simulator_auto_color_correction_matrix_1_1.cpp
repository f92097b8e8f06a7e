// The auto colour correction matrix, auto object "Accm".
#include "auto_record.h"
#include "protocol_simulator.h"
#include "t_database_simulator.h"

namespace {

using namespace tunebank;
using Auto = TDatabaseAutoColorCorrectionMatrix_1_1_t;
using GainTable = TDatabaseAutoColorCorrectionMatrix_1_1_Table_t;

constexpr Table kTableTable = table<GainTable>(kGainsStrengthHdrFields<GainTable>);

constexpr Field kFields[] = {
    TB_FIELD(Auto, class_, "classname"),
    TB_AUTO_ENABLE(Auto),
    TB_FIELD(Auto, damping, "damping"),
    TB_AUTO_TABLES(Auto, kTableTable),
};
constexpr Table kTable = table<Auto>(kFields);

}  // namespace

TUNEBANK_SIMULATOR_LAYOUT(AutoColorCorrectionMatrix_1_1, TDatabaseAutoColorCorrectionMatrix_1_1_t, kTable)
