// The histogram records "HTG" and "HTG_2". Their bins are not part of the "tuning" object: a
// second table of the bins alone serves the statistics writers.
#include "t_database_htg.h"

#include <cstddef>

#include "record.h"

namespace {

using namespace tunebank;
using Htg = TDatabaseHistogram_t;
using Htg2 = TDatabaseHistogram_2_t;

static_assert(sizeof(Htg) == 176 && offsetof(Htg, mode) == 2 && offsetof(Htg, channel) == 4 && offsetof(Htg, window) == 6 &&
              offsetof(Htg, rCoeff) == 16 && offsetof(Htg, gCoeff) == 20 && offsetof(Htg, bCoeff) == 24 &&
              offsetof(Htg, bin) == 28 && offsetof(Htg, class_) == 156);
static_assert(sizeof(Htg2) == 1056 && offsetof(Htg2, mode) == 2 && offsetof(Htg2, window) == 4 && offsetof(Htg2, bin) == 12 &&
              offsetof(Htg2, class_) == 1036);

constexpr Field kHtgFields[] = {
    TB_FIELD(Htg, enable, "enable"),
    TB_FIELD(Htg, mode, "mode"),
    TB_FIELD(Htg, channel, "channel"),
    TB_FIELD(Htg, window, "window"),
    TB_FIELD(Htg, rCoeff, "rCoeff"),
    TB_FIELD(Htg, gCoeff, "gCoeff"),
    TB_FIELD(Htg, bCoeff, "bCoeff"),
    TB_RUNTIME(Htg, bin),
    TB_RUNTIME(Htg, class_),
};
constexpr Table kHtgTable = table<Htg>(kHtgFields);

constexpr Field kHtg2Fields[] = {
    TB_FIELD(Htg2, enable, "enable"),
    TB_FIELD(Htg2, mode, "mode"),
    TB_FIELD(Htg2, window, "window"),
    TB_RUNTIME(Htg2, bin),
    TB_RUNTIME(Htg2, class_),
};
constexpr Table kHtg2Table = table<Htg2>(kHtg2Fields);

constexpr Field kHtgBinFields[] = {TB_FIELD(Htg, bin, "bin").writeOnly()};
constexpr Table kHtgBinTable = table<Htg>(kHtgBinFields);
constexpr Field kHtg2BinFields[] = {TB_FIELD(Htg2, bin, "bin").writeOnly()};
constexpr Table kHtg2BinTable = table<Htg2>(kHtg2BinFields);

}  // namespace

namespace tunebank {
const RecordType kHistogramRecord = recordOf<Htg>(kHtgTable);
const RecordType kHistogram2Record = recordOf<Htg2>(kHtg2Table);
}  // namespace tunebank

TUNEBANK_RECORD_OPERATIONS(TDatabaseHistogram, kHtgTable)
TUNEBANK_RECORD_OPERATIONS(TDatabaseHistogram_2, kHtg2Table)

int TDatabaseHistogram_statistics(TDatabaseHistogram_t* pConfig, TJsonValue_t* pValue) {
  return tunebank::serializeRecord(kHtgBinTable, pConfig, pValue);
}

int TDatabaseHistogram_2_statistics(TDatabaseHistogram_2_t* pConfig, TJsonValue_t* pValue) {
  return tunebank::serializeRecord(kHtg2BinTable, pConfig, pValue);
}
