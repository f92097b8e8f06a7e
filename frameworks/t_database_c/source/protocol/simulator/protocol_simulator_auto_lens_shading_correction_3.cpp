// The auto lens shading correction, auto object "ALscv2".
#include "auto_record.h"
#include "protocol_simulator.h"
#include "t_database_simulator.h"

namespace {

using namespace tunebank;
using Auto = TDatabaseAutoLensShadingCorrection_3_t;
using GainTable = TDatabaseAutoLensShadingCorrection_3_Table_t;

constexpr Table kTableTable = table<GainTable>(kGainsStrengthHdrFields<GainTable>);

// The damping comes before the enable flag here.
constexpr Field kFields[] = {
    TB_FIELD(Auto, class_, "classname"),
    TB_FIELD(Auto, damping, "damping"),
    TB_AUTO_ENABLE(Auto),
    TB_FIELD(Auto, interMode, "interMode"),
    TB_AUTO_TABLES(Auto, kTableTable),
};
constexpr Table kTable = table<Auto>(kFields);

}  // namespace

TUNEBANK_SIMULATOR_LAYOUT(autoLensShadingCorrection_3, TDatabaseAutoLensShadingCorrection_3_t, kTable)
