// Random records within ranges and byte comparisons for the module family's tests.
#pragma once

#include <string.h>

#include <random>
#include <type_traits>

namespace moduletest {

template <class T>
T pick(std::mt19937 &g, T lo, T hi) {
  if constexpr (std::is_floating_point_v<T>)
    return std::uniform_real_distribution<T>(lo, hi)(g);
  else
    return static_cast<T>(std::uniform_int_distribution<long>(lo, hi)(g));
}
template <class T, size_t N>
void fill(std::mt19937 &g, T (&a)[N], T lo, T hi) {
  for (T &v : a) v = pick(g, lo, hi);
}
// An auto table of n strictly increasing gains.
template <size_t N>
void gains(std::mt19937 &g, float (&a)[N], uint8_t n) {
  float v = 1.0f;
  for (size_t i = 0; i < N; i++) a[i] = i < n ? (v += pick(g, 0.5f, 4.0f)) : 0.0f;
}
template <class T>
bool sameBytes(const T &a, const T &b) {
  return memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace moduletest
