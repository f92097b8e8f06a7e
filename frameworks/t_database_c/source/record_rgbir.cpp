// The RGB-IR record "RGBIR_2_1".
#include "t_database_rgbir.h"

#include <cstddef>

#include "record.h"

namespace {

using namespace tunebank;
using Rgbir = TDatabaseRgbInfraredRadiation_2_1_t;

#define AT(member, offset) (offsetof(Rgbir, member) == (offset))
static_assert(sizeof(Rgbir) == 108 && AT(ccMatrix, 4) && AT(dpccMidTh, 52) && AT(dpccTh, 60) && AT(irThr, 68) && AT(lThr, 72) &&
              AT(irBayerPattern, 76) && AT(outRgbPattern, 78) && AT(rcccEnable, 80) && AT(irRawEnable, 81) &&
              AT(irPathSelect, 82) && AT(isStatistics, 84) && AT(isAlreadyEnabled, 85) && AT(class_, 86));
#undef AT

#define RGBIR(member) TB_FIELD(Rgbir, member, #member)
constexpr Field kFields[] = {
    RGBIR(enable),
    RGBIR(ccMatrix),
    RGBIR(dpccMidTh),
    RGBIR(dpccTh),
    RGBIR(irThr),
    RGBIR(lThr),
    RGBIR(irBayerPattern),
    RGBIR(outRgbPattern),
    RGBIR(rcccEnable),
    RGBIR(irRawEnable),
    RGBIR(irPathSelect),
    TB_RUNTIME(Rgbir, isStatistics),
    TB_RUNTIME(Rgbir, isAlreadyEnabled),
    TB_RUNTIME(Rgbir, class_),
};
#undef RGBIR
constexpr Table kTable = table<Rgbir>(kFields);

}  // namespace

namespace tunebank {
const RecordType kRgbInfraredRadiationRecord = recordOf<TDatabaseRgbInfraredRadiation_2_1_t>(kTable);
}  // namespace tunebank

TUNEBANK_RECORD_OPERATIONS(TDatabaseRgbInfraredRadiation_2_1, kTable)
