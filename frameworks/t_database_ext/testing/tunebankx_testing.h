// Helpers of the bridge tests: zeroed and patterned structures on the heap (some are tens of
// kilobytes), their bytes, a filler that gives every field of a block's map a distinct value,
// and calls with one pointer argument left NULL.
#ifndef TUNEBANKX_TESTING_H
#define TUNEBANKX_TESTING_H

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "database_ext_maps.h"

namespace tunebankx_test {

template <class T>
struct FreeDelete {
  void operator()(T* p) const { ::operator delete(p); }
};
template <class T>
using Box = std::unique_ptr<T, FreeDelete<T>>;

// A structure of plain C fields whose every byte is fill.
template <class T>
Box<T> filledBox(unsigned char fill) {
  static_assert(std::is_trivially_copyable_v<T>);
  T* p = static_cast<T*>(::operator new(sizeof(T)));
  memset(static_cast<void*>(p), fill, sizeof(T));
  return Box<T>(p);
}

template <class T>
Box<T> zeroedBox() {
  return filledBox<T>(0);
}

template <class T>
std::string bytes(const T& value) {
  return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

// Distinct, valid values: flags alternate, enumerations stay small, numbers count up.
template <class T>
void fillValue(T& value, uint32_t& counter) {
  if constexpr (std::is_array_v<T>) {
    for (auto& element : value) fillValue(element, counter);
  } else if constexpr (std::is_same_v<T, bool_t>) {
    value = (counter++ & 1) != 0 ? BOOL_TRUE : BOOL_FALSE;
  } else if constexpr (std::is_same_v<T, bool>) {
    value = (counter++ & 1) != 0;
  } else if constexpr (std::is_enum_v<T>) {
    value = static_cast<T>(1 + counter++ % 2);
  } else if constexpr (std::is_floating_point_v<T>) {
    value = static_cast<T>(counter++) + static_cast<T>(0.25);
  } else {
    value = static_cast<T>(counter++ * 7u + 1u);
  }
}

// A mover that fills the camera-device side of every row it is walked over.
struct Fill {
  uint32_t* pCounter;
  template <class Record, class Device>
  void operator()(Record&, Device& device) const {
    fillValue(device, *pCounter);
  }
};

template <class Map, class In>
void fillByMap(Map map, In& in) {
  uint32_t counter = 1;
  map(Fill{&counter}, in);
}

// A block map as a callable of (mover, device side), over a zeroed record of its own.
#define MAP_OF(function, Record)                                  \
  [](auto move, auto& device) {                                   \
    auto pRecord = ::tunebankx_test::zeroedBox<Record>();         \
    ::tunebankx::maps::function(move, *pRecord, device);          \
  }

// Calls pCall with every pointer argument on a patterned structure, except argument nullIndex,
// which is NULL, and expects every structure untouched afterwards.
template <class... Arg, size_t... I>
int callWithNull(int (*pCall)(TDatabaseHandle_t, Arg*...), TDatabaseHandle_t handle, int nullIndex,
                 std::index_sequence<I...>) {
  constexpr unsigned char kPattern = 0x5a;
  std::tuple<Box<std::remove_const_t<Arg>>...> boxes{filledBox<std::remove_const_t<Arg>>(kPattern)...};
  int result = pCall(handle, (static_cast<int>(I) == nullIndex ? nullptr : std::get<I>(boxes).get())...);
  auto untouched = [&](const auto& box) {
    return bytes(*box) == std::string(sizeof *box, static_cast<char>(kPattern));
  };
  EXPECT_TRUE((untouched(std::get<I>(boxes)) && ...));
  return result;
}

// Calls a getter with every pointer argument on a patterned structure and answers whether it
// answered 0 with every scalar argument not listed in inputs changed from the pattern.
template <class... Arg, size_t... I>
bool scalarsWritten(int (*pCall)(TDatabaseHandle_t, Arg*...), TDatabaseHandle_t handle, const std::vector<int>& inputs,
                    std::index_sequence<I...>) {
  constexpr unsigned char kPattern = 0x5a;
  std::tuple<Box<Arg>...> boxes{filledBox<Arg>(kPattern)...};
  if (pCall(handle, std::get<I>(boxes).get()...) != RET_SUCCESS) return false;
  auto written = [&](int index, const auto& box) {
    using T = std::remove_reference_t<decltype(*box)>;
    if (!std::is_scalar_v<T> || std::find(inputs.begin(), inputs.end(), index) != inputs.end()) return true;
    bool changed = bytes(*box) != std::string(sizeof *box, static_cast<char>(kPattern));
    EXPECT_TRUE(changed) << "output " << index << " left unwritten";
    return changed;
  };
  return (written(static_cast<int>(I), std::get<I>(boxes)) & ...);
}

}  // namespace tunebankx_test

#endif
