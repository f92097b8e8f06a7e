// The setting "ST", device "DVC", tile "TL" and C-model "C_MODEL" records.
#include "t_database_setting.h"

#include <cstddef>

#include "record.h"

namespace {

using namespace tunebank;

static_assert(sizeof(TDatabaseSetting_t) == 8 && offsetof(TDatabaseSetting_t, protocol) == 4);
static_assert(sizeof(TDatabaseSettingProtocol_t) == 4);
static_assert(sizeof(TDatabaseDevice_t) == 6 && offsetof(TDatabaseDevice_t, portId) == 2 &&
              offsetof(TDatabaseDevice_t, workMode) == 4);
static_assert(sizeof(TDatabaseTile_t) == 8 && offsetof(TDatabaseTile_t, numberX) == 2 &&
              offsetof(TDatabaseTile_t, numberY) == 4 && offsetof(TDatabaseTile_t, operation) == 6);
static_assert(sizeof(TDatabaseCModel_Unit_t) == 2 && offsetof(TDatabaseCModel_Unit_t, enable) == 1);
static_assert(sizeof(TDatabaseCModel_t) == 30 && offsetof(TDatabaseCModel_t, _3dnr) == 2 &&
              offsetof(TDatabaseCModel_t, awb) == 4 && offsetof(TDatabaseCModel_t, ccm) == 6 &&
              offsetof(TDatabaseCModel_t, compand) == 8 && offsetof(TDatabaseCModel_t, cProc) == 10 &&
              offsetof(TDatabaseCModel_t, deMosaic) == 12 && offsetof(TDatabaseCModel_t, dpcc) == 14 &&
              offsetof(TDatabaseCModel_t, dpf) == 16 && offsetof(TDatabaseCModel_t, drc) == 18 &&
              offsetof(TDatabaseCModel_t, ee) == 20 && offsetof(TDatabaseCModel_t, gtm) == 22 &&
              offsetof(TDatabaseCModel_t, hdr) == 24 && offsetof(TDatabaseCModel_t, lsc) == 26 &&
              offsetof(TDatabaseCModel_t, scale) == 28);

// Never in a file: only the client sets it.
constexpr Field kSettingFields[] = {
    TB_RUNTIME(TDatabaseSetting_t, isReset),
    TB_RUNTIME(TDatabaseSetting_t, protocol).values(2).init(TDatabaseSettingProtocol_Standard),
};
constexpr Table kSettingTable = table<TDatabaseSetting_t>(kSettingFields);

constexpr Field kDeviceFields[] = {
    TB_FIELD(TDatabaseDevice_t, operation, "operation").init(1),
    TB_FIELD(TDatabaseDevice_t, portId, "portId").init(1),
    TB_FIELD(TDatabaseDevice_t, workMode, "workMode").init(1),
};
constexpr Table kDeviceTable = table<TDatabaseDevice_t>(kDeviceFields);

constexpr Field kTileFields[] = {
    TB_FIELD(TDatabaseTile_t, joint, "joint").init(1),
    TB_FIELD(TDatabaseTile_t, numberX, "numberX"),
    TB_FIELD(TDatabaseTile_t, numberY, "numberY"),
    TB_FIELD(TDatabaseTile_t, operation, "operation"),
};
constexpr Table kTileTable = table<TDatabaseTile_t>(kTileFields);

constexpr Field kUnitFields[] = {
    TB_FIELD(TDatabaseCModel_Unit_t, bit, "bit"),
    TB_FIELD(TDatabaseCModel_Unit_t, enable, "enable"),
};
constexpr Table kUnitTable = table<TDatabaseCModel_Unit_t>(kUnitFields);

// Each block's bit width; every unit starts disabled.
constexpr TDatabaseCModel_t kCModelDefault = {
    ._2dnr = {16, false},   ._3dnr = {12, false}, .awb = {12, false}, .ccm = {12, false},  .compand = {24, false},
    .cProc = {10, false},   .deMosaic = {12, false}, .dpcc = {16, false}, .dpf = {16, false}, .drc = {12, false},
    .ee = {12, false},      .gtm = {24, false}, .hdr = {24, false}, .lsc = {12, false},  .scale = {8, false},
};

#define TB_UNIT(member) TB_FIELD(TDatabaseCModel_t, member, #member).of(kUnitTable).init(&kCModelDefault.member)
constexpr Field kCModelFields[] = {
    TB_UNIT(_2dnr), TB_UNIT(_3dnr), TB_UNIT(awb), TB_UNIT(ccm), TB_UNIT(compand),
    TB_UNIT(cProc), TB_UNIT(deMosaic), TB_UNIT(dpcc), TB_UNIT(dpf), TB_UNIT(drc),
    TB_UNIT(ee), TB_UNIT(gtm), TB_UNIT(hdr), TB_UNIT(lsc), TB_UNIT(scale),
};
#undef TB_UNIT
constexpr Table kCModelTable = table<TDatabaseCModel_t>(kCModelFields);

}  // namespace

namespace tunebank {
const RecordType kSettingRecord = recordOf<TDatabaseSetting_t>(kSettingTable);
const RecordType kDeviceRecord = recordOf<TDatabaseDevice_t>(kDeviceTable);
const RecordType kTileRecord = recordOf<TDatabaseTile_t>(kTileTable);
const RecordType kCModelRecord = recordOf<TDatabaseCModel_t>(kCModelTable);
}  // namespace tunebank

TUNEBANK_RECORD_OPERATIONS(TDatabaseSetting, kSettingTable)
TUNEBANK_RECORD_OPERATIONS(TDatabaseDevice, kDeviceTable)
TUNEBANK_RECORD_OPERATIONS(TDatabaseTile, kTileTable)
TUNEBANK_RECORD_OPERATIONS(TDatabaseCModel, kCModelTable)
