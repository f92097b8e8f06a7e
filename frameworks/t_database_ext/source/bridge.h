// What every bridge call shares: the argument check, the record look-up with its failure line,
// the conversions between the database's widths and the camera device's, and the auto-table
// steps. A block writes only its field maps (record field, camera-device field), once for both
// directions; the direction is the mover it is walked with.
#ifndef TUNEBANKX_BRIDGE_H
#define TUNEBANKX_BRIDGE_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <type_traits>

#include "cam_device_api.h"
#include "cam_device_word.h"
#include "result_codes.h"
#include "t_common_tracer.h"
#include "t_database.h"

namespace tunebankx {

// The argument check of every call: a handle and no NULL pointer.
template <class... Pointer>
bool present(TDatabaseHandle_t handle, const Pointer*... pointers) {
  return handle != 0 && ((pointers != nullptr) && ...);
}

// The live record of a structure, under the key the structure carries; a failing query is
// traced and answered unchanged.
template <class Record>
int query(TDatabaseHandle_t handle, Record** ppRecord, const TCommonTracerSite_t& site) {
  void* pData = nullptr;
  int result = TDatabase_query(handle, TDatabaseRecordKey<Record>::pKey, &pData);
  if (result != RET_SUCCESS) {
    TCommonTracer_resultAt(site, result, TCommonTracerLevel_Error);
    return result;
  }
  *ppRecord = static_cast<Record*>(pData);
  return RET_SUCCESS;
}

// ---- Conversions ---------------------------------------------------------------------------

template <class T>
inline constexpr bool kIsInteger = std::is_integral_v<T> && !std::is_same_v<T, bool>;

// A float into an integer field: truncated toward zero, saturated at the field's limits, NaN 0.
template <class To, class From>
constexpr To saturate(From value) {
  if (value != value) return 0;  // NaN
  constexpr To kMin = std::numeric_limits<To>::min();
  constexpr To kMax = std::numeric_limits<To>::max();
  if (value <= static_cast<From>(kMin)) return kMin;
  // The limit as a float may round up past the limit; anything at or above it is too large.
  if (value >= static_cast<From>(kMax)) return kMax;
  return static_cast<To>(value);
}

// One value from one side's width to the other's:
// - a record flag (bool) widens to 0 or 1; a camera-device flag or any number is 1 when not 0
//   (an enumeration or flag of the caller is read as its number, never loaded as its type);
// - enumerations widen from, and keep the low bits into, the record's uint8/uint16 fields;
// - integers of other widths widen or keep their low bits, signed stays signed;
// - floats into integers saturate (saturate above); everything else is a plain conversion.
template <class To, class From>
constexpr To convert(const From& value) {
  if constexpr (std::is_same_v<To, From>) {
    return value;
  } else if constexpr (std::is_same_v<To, bool> && std::is_enum_v<From>) {
    return camdev_word(value) != 0;
  } else if constexpr (std::is_same_v<To, bool>) {
    return value != From{};
  } else if constexpr (std::is_same_v<From, bool>) {
    return static_cast<To>(value ? 1 : 0);
  } else if constexpr (std::is_enum_v<From>) {
    // A caller's enumeration as the number it holds: it may name no value of its type.
    return convert<To>(static_cast<std::underlying_type_t<From>>(camdev_word(value)));
  } else if constexpr (std::is_enum_v<To>) {
    return static_cast<To>(convert<std::underlying_type_t<To>>(value));
  } else if constexpr (kIsInteger<To> && std::is_floating_point_v<From>) {
    return saturate<To>(value);
  } else {
    return static_cast<To>(value);
  }
}

// One scalar into another by convert. An enumeration field takes its number's bytes: the number
// may name no value of the type, which no value of that type can then hold.
template <class To, class From>
constexpr void put(To& to, const From& from) {
  if constexpr (std::is_enum_v<To>) {
    const auto number = convert<std::underlying_type_t<To>>(from);
    if (std::is_constant_evaluated()) {
      to = static_cast<To>(number);
    } else {
      static_assert(sizeof number == sizeof to);
      std::memcpy(&to, &number, sizeof to);
    }
  } else {
    to = convert<To>(from);
  }
}

// One field into another: scalars by put, arrays element by element. Arrays of equal
// element count but other shape (the lens-shading grid: 1089 values, or 33 rows of 33) are
// walked flat.
template <class To, class From>
constexpr void assign(To& to, const From& from) {
  if constexpr (std::is_array_v<To> && std::is_array_v<From>) {
    if constexpr (std::extent_v<To> == std::extent_v<From>) {
      for (size_t i = 0; i < std::extent_v<To>; ++i) assign(to[i], from[i]);
    } else {
      using ToScalar = std::remove_all_extents_t<To>;
      using FromScalar = std::remove_all_extents_t<From>;
      constexpr size_t kCount = sizeof(To) / sizeof(ToScalar);
      static_assert(kCount == sizeof(From) / sizeof(FromScalar), "arrays of one element count");
      ToScalar* pTo = &reinterpret_cast<ToScalar&>(to);
      const FromScalar* pFrom = &reinterpret_cast<const FromScalar&>(from);
      for (size_t i = 0; i < kCount; ++i) put(pTo[i], pFrom[i]);
    }
  } else {
    static_assert(!std::is_array_v<To> && !std::is_array_v<From>, "an array only into an array");
    put(to, from);
  }
}

// The two directions a field map is walked in. Rows are written (record field, device field).
struct ToDevice {
  template <class Record, class Device>
  constexpr void operator()(Record& record, Device& device) const {
    assign(device, record);
  }
};

struct ToRecord {
  template <class Record, class Device>
  constexpr void operator()(Record& record, Device& device) const {
    assign(record, device);
  }
};

// A count taken from a record, bounded by the capacity of the array it indexes.
template <class Count>
constexpr size_t bounded(Count count, size_t capacity) {
  return static_cast<size_t>(count) < capacity ? static_cast<size_t>(count) : capacity;
}

// ---- Auto tables ---------------------------------------------------------------------------

// Gain levels in use: the gains not equal to 0 (-0 is zero, NaN is not), over all 20 entries.
template <size_t N>
constexpr uint8_t levelCount(const float (&gains)[N]) {
  uint8_t count = 0;
  for (float gain : gains) count += gain != 0.0f ? 1 : 0;
  return count;
}

// EDR levels: 0 when all values are zero, else 1 plus the leading strictly rising steps.
template <size_t N>
constexpr uint8_t edrLevel(const float (&edr)[N]) {
  bool allZero = true;
  for (float value : edr) allZero = allZero && value == 0.0f;
  if (allZero) return 0;
  uint8_t steps = 0;
  while (steps + 1u < N && edr[steps] < edr[steps + 1]) ++steps;
  return static_cast<uint8_t>(steps + 1);
}

// The table a getter reads: tableIdx (which it first sets to 0 in the live record) plus one
// when *pHdr is exactly BOOL_TRUE, so the linear table is tables[0] and the HDR one tables[1].
// The mode follows the auto record's enable.
template <class AutoRecord, class Mode>
auto& chosenTable(AutoRecord& record, const bool_t* pHdr, Mode& mode) {
  record.tableIdx = 0;
  mode = record.enable ? CAMDEV_CFG_MODE_AUTO : CAMDEV_CFG_MODE_MANUAL;
  return record.tables[record.tableIdx + (pHdr != nullptr && camdev_word(*pHdr) == BOOL_TRUE ? 1 : 0)];
}

// The auto part of a getter: the table chosen as above walked into the auto configuration,
// whose autoLevel then counts the table's gains ("gains", or "gain" in some blocks). Answers the
// table, for what a block derives from it beyond its map.
template <class AutoRecord, class Mode, class AutoConfig, class TableMap>
auto& autoTable(AutoRecord& record, const bool_t* pHdr, Mode& mode, AutoConfig& config, TableMap map) {
  auto& table = chosenTable(record, pHdr, mode);
  map(ToDevice{}, table, config);
  if constexpr (requires { table.gains; }) {
    config.autoLevel = levelCount(table.gains);
  } else {
    config.autoLevel = levelCount(table.gain);
  }
  return table;
}

// ---- Calibration fallbacks -----------------------------------------------------------------

// Where a block's manual part comes from when the record does not override the calibration:
// profile index of the calibration's list, and the list's count.
struct CalibrationProfile {
  size_t index;
  uint8_t TDatabaseCalibrationSensor_t::*count;
};

// The manual part of a calibrated block: the record's own values when it overrides the
// calibration, the calibration profile's when one is loaded and holds that profile, and the
// record's again otherwise, so the manual part is always written. Only a failing "CLB" query
// leaves it unwritten (and answers that failure).
template <class FromRecord, class FromCalibration>
int calibrated(TDatabaseHandle_t handle, bool overrideCalibration, CalibrationProfile profile,
               const TCommonTracerSite_t& site, FromRecord fromRecord, FromCalibration fromCalibration) {
  if (!overrideCalibration) {
    TDatabaseCalibration_t* pCalibration = nullptr;
    int result = query(handle, &pCalibration, site);
    if (result != RET_SUCCESS) return result;
    if (pCalibration->isLoaded && pCalibration->sensor.*profile.count > profile.index) {
      fromCalibration(*pCalibration);
      return RET_SUCCESS;
    }
  }
  fromRecord();
  return RET_SUCCESS;
}

// ---- Calls of one record -------------------------------------------------------------------

// The whole of a call that reaches one record: the argument check, the query, then walk over the
// live record. Nothing is written before the query has answered 0.
template <class Record, class Walk, class... Pointer>
int withRecord(const TCommonTracerSite_t& site, TDatabaseHandle_t handle, Walk walk,
               const Pointer*... pointers) {
  if (!present(handle, pointers...)) return RET_INVALID_PARM;
  Record* pRecord = nullptr;
  int result = query(handle, &pRecord, site);
  if (result == RET_SUCCESS) walk(*pRecord);
  return result;
}

// The getter of a block with one record, an enable flag and one structure that map fills.
template <class Record, class Config, class Map>
int enableAndConfig(const TCommonTracerSite_t& site, TDatabaseHandle_t handle, Map map, bool_t* pEnable,
                    Config* pConfig) {
  return withRecord<Record>(
      site, handle,
      [&](Record& record) {
        assign(*pEnable, record.enable);
        map(ToDevice{}, record, *pConfig);
      },
      pEnable, pConfig);
}

// The setter of a block with one record that map fills from one structure.
template <class Record, class Config, class Map>
int configInto(const TCommonTracerSite_t& site, TDatabaseHandle_t handle, Map map, Config* pConfig) {
  return withRecord<Record>(
      site, handle, [&](Record& record) { map(ToRecord{}, record, *pConfig); }, pConfig);
}

// A step that may fail answers its code; one that cannot answers nothing and counts as 0.
template <class Step, class Record>
int runStep(Step& step, Record& record) {
  if constexpr (std::is_void_v<decltype(step(record))>) {
    step(record);
    return RET_SUCCESS;
  } else {
    return step(record);
  }
}

// The getter of a block with a manual and an auto record: the argument check, then the manual
// step over the live manual record (it may query the calibration) and the auto step over the
// auto record. A failing query ends the call, leaving what the earlier step wrote.
template <class Manual, class Auto, class ManualStep, class AutoStep, class... Pointer>
int manualAndAuto(const TCommonTracerSite_t& site, TDatabaseHandle_t handle,
                  ManualStep manual, AutoStep automatic, const Pointer*... pointers) {
  if (!present(handle, pointers...)) return RET_INVALID_PARM;
  Manual* pManual = nullptr;
  int result = query(handle, &pManual, site);
  if (result == RET_SUCCESS) result = runStep(manual, *pManual);
  Auto* pAuto = nullptr;
  if (result == RET_SUCCESS) result = query(handle, &pAuto, site);
  if (result == RET_SUCCESS) result = runStep(automatic, *pAuto);
  return result;
}

// A block map as a value, for the steps above.
#define TBX_MAP(name) [](auto move, auto& record, auto& config) { ::tunebankx::maps::name(move, record, config); }

}  // namespace tunebankx

#endif
