// The compand, manual block "CCpdv1".
#include "protocol_simulator.h"
#include "result_codes.h"
#include "t_database_simulator.h"

namespace {

using namespace tunebank;
using R = TDatabaseCompand_1_1_t;

constexpr Field kFields[] = {
    TB_FIELD(R, class_, "class"),
    TB_FIELD(R, expandCurveX, "expand_curve_x"),
    TB_FIELD(R, expandCurveY, "expand_curve_y"),
    TB_FIELD(R, enable, "expand_enable"),
};
constexpr Table kTable = table<R>(kFields);

// A 0 after a non-zero point takes the last non-zero point, so a curve the simulator file ends
// early stays flat instead of falling back to 0; runs on the record's curve, read or not.
int fillForward(TJsonValue_t*, unsigned char* pRecord) {
  auto* pCompand = reinterpret_cast<R*>(pRecord);
  uint32_t last = 0;
  for (uint32_t& y : pCompand->expandCurveY) {
    if (y != 0) {
      last = y;
    } else {
      y = last;
    }
  }
  return RET_SUCCESS;
}

}  // namespace

TUNEBANK_SIMULATOR_LAYOUT_WITH(compand_1_1, TDatabaseCompand_1_1_t, kTable, fillForward, nullptr)
