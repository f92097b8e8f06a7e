// The exposure statistics, manual block "ExpV2" (the frame appends "class"). The window travels
// as one array [offset x, offset y, width, height], in the order of neither the rectangle's
// fields nor its own JSON form; the stored statistics are not in this layout.
#include <cstdint>
#include <iterator>

#include "protocol_simulator.h"
#include "result_codes.h"
#include "t_database_access.h"
#include "t_database_simulator.h"

namespace {

using namespace tunebank;
using Statistics = TDatabaseAutoExposureStatistics_2_t;

constexpr Field kFields[] = {
    TB_FIELD(Statistics, enable, "enable"),
    TB_FIELD(Statistics, windowSetCustomEnable, "windowSetCustomEnable"),
    TB_FIELD(Statistics, inputSelect, "inputSelect"),
};
constexpr Table kTable = table<Statistics>(kFields);

// Without "window" (or with an empty one) the window stays as it was; a shorter array gives 0
// for the values it lacks.
int parseWindow(TJsonValue_t* pValue, unsigned char* pRecord) {
  TDatabaseRectangle_t& rectangle = reinterpret_cast<Statistics*>(pRecord)->rectangle;
  uint16_t window[4] = {rectangle.offset.x, rectangle.offset.y, rectangle.width, rectangle.height};
  TDatabaseAccess_integers(pValue, window, sizeof window[0], std::size(window), "window");
  rectangle.offset.x = window[0];
  rectangle.offset.y = window[1];
  rectangle.width = window[2];
  rectangle.height = window[3];
  return RET_SUCCESS;
}

int serializeWindow(const unsigned char* pRecord, TJsonValue_t* pValue) {
  const TDatabaseRectangle_t& rectangle = reinterpret_cast<const Statistics*>(pRecord)->rectangle;
  const uint16_t window[4] = {rectangle.offset.x, rectangle.offset.y, rectangle.width, rectangle.height};
  TDatabaseAccess_integers_(pValue, false, window, sizeof window[0], std::size(window), "window");
  return RET_SUCCESS;
}

}  // namespace

TUNEBANK_SIMULATOR_LAYOUT_WITH(autoExposureStatistics_2, TDatabaseAutoExposureStatistics_2_t, kTable, parseWindow,
                               serializeWindow)
