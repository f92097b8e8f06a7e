// The ini section [C_MODEL]: each unit's bit value and switch, an empty line after each unit.
#include "protocol_initialization.h"
#include "t_database_setting.h"

namespace {

using namespace tunebank;

#define TB_UNIT(unit) TB_INI(TDatabaseCModel_t, unit.bit), TB_INI(TDatabaseCModel_t, unit.enable)
constexpr Field kRows[] = {
    TB_UNIT(_2dnr),    kBlank, TB_UNIT(_3dnr), kBlank, TB_UNIT(awb),  kBlank, TB_UNIT(ccm), kBlank,
    TB_UNIT(compand),  kBlank, TB_UNIT(cProc), kBlank, TB_UNIT(deMosaic), kBlank, TB_UNIT(dpcc), kBlank,
    TB_UNIT(dpf),      kBlank, TB_UNIT(drc),   kBlank, TB_UNIT(ee),   kBlank, TB_UNIT(gtm), kBlank,
    TB_UNIT(hdr),      kBlank, TB_UNIT(lsc),   kBlank, TB_UNIT(scale),
};
#undef TB_UNIT
constexpr Table kKeys = iniTable<TDatabaseCModel_t>(kRows);
static_assert(kKeys.number == 44);

}  // namespace

TUNEBANK_INI_OPERATIONS(cModel, TDatabaseCModel_t, kKeys)
