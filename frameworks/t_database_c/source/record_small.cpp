// The small block records "WB_1_1", "DG", "CPD_1_1" and "FC".
#include "t_database_small.h"

#include <cstddef>

#include "record.h"

namespace {

using namespace tunebank;
using WhiteBalance = TDatabaseWhiteBalance_1_1_t;
using DigitalGain = TDatabaseDigitalGain_t;
using Compand = TDatabaseCompand_1_1_t;
using Focus = TDatabaseFocusControl_t;

static_assert(sizeof(WhiteBalance) == 44 && offsetof(WhiteBalance, gain) == 4 && offsetof(WhiteBalance, isStatistics) == 20 &&
              offsetof(WhiteBalance, class_) == 21);
static_assert(sizeof(DigitalGain) == 44 && offsetof(DigitalGain, digitalGainB) == 4 && offsetof(DigitalGain, digitalGainGb) == 8 &&
              offsetof(DigitalGain, digitalGainGr) == 12 && offsetof(DigitalGain, digitalGainR) == 16 &&
              offsetof(DigitalGain, isStatistics) == 20 && offsetof(DigitalGain, class_) == 21);
static_assert(sizeof(Compand) == 536 && offsetof(Compand, expandCurveX) == 4 && offsetof(Compand, expandCurveY) == 260 &&
              offsetof(Compand, class_) == 516);
static_assert(sizeof(Focus) == 32 && offsetof(Focus, mode) == 2 && offsetof(Focus, position) == 4 &&
              offsetof(Focus, isStatistics) == 8 && offsetof(Focus, class_) == 9);

constexpr Field kWhiteBalanceFields[] = {
    TB_FIELD(WhiteBalance, enable, "enable"),
    TB_FIELD(WhiteBalance, gain, "gain"),
    TB_RUNTIME(WhiteBalance, isStatistics),
    TB_RUNTIME(WhiteBalance, class_),
};
constexpr Table kWhiteBalanceTable = table<WhiteBalance>(kWhiteBalanceFields);

constexpr Field kDigitalGainFields[] = {
    TB_FIELD(DigitalGain, enable, "enable"),
    TB_FIELD(DigitalGain, digitalGainB, "digitalGainB"),
    TB_FIELD(DigitalGain, digitalGainGb, "digitalGainGb"),
    TB_FIELD(DigitalGain, digitalGainGr, "digitalGainGr"),
    TB_FIELD(DigitalGain, digitalGainR, "digitalGainR"),
    TB_RUNTIME(DigitalGain, isStatistics),
    TB_RUNTIME(DigitalGain, class_),
};
constexpr Table kDigitalGainTable = table<DigitalGain>(kDigitalGainFields);

constexpr Field kCompandFields[] = {
    TB_FIELD(Compand, enable, "enable"),
    TB_FIELD(Compand, expandCurveX, "expandCurveX"),
    TB_FIELD(Compand, expandCurveY, "expandCurveY"),
    TB_RUNTIME(Compand, class_),
};
constexpr Table kCompandTable = table<Compand>(kCompandFields);

constexpr Field kFocusFields[] = {
    TB_FIELD(Focus, enable, "enable"),
    TB_FIELD(Focus, mode, "mode"),
    TB_FIELD(Focus, position, "position"),
    TB_RUNTIME(Focus, isStatistics),
    TB_RUNTIME(Focus, class_),
};
constexpr Table kFocusTable = table<Focus>(kFocusFields);

}  // namespace

namespace tunebank {
const RecordType kWhiteBalanceRecord = recordOf<TDatabaseWhiteBalance_1_1_t>(kWhiteBalanceTable);
const RecordType kDigitalGainRecord = recordOf<TDatabaseDigitalGain_t>(kDigitalGainTable);
const RecordType kCompandRecord = recordOf<TDatabaseCompand_1_1_t>(kCompandTable);
const RecordType kFocusControlRecord = recordOf<TDatabaseFocusControl_t>(kFocusTable);
}  // namespace tunebank

TUNEBANK_RECORD_OPERATIONS(TDatabaseWhiteBalance_1_1, kWhiteBalanceTable)
TUNEBANK_RECORD_OPERATIONS(TDatabaseDigitalGain, kDigitalGainTable)
TUNEBANK_RECORD_OPERATIONS(TDatabaseCompand_1_1, kCompandTable)
TUNEBANK_RECORD_OPERATIONS(TDatabaseFocusControl, kFocusTable)
