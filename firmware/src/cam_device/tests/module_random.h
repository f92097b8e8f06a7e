// Random in-range values for module records, and a byte comparison of records.
#pragma once

#include <string.h>

#include <random>
#include <type_traits>

namespace camdevtest {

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
// One of the first n values of an enumeration.
template <class E>
E anyOf(std::mt19937 &g, int n) {
  return static_cast<E>(pick(g, 0, n - 1));
}
// Padding is no value, yet records compare byte for byte. The generators build a record in
// zeroed storage member by member (a padded aggregate assigned whole from a braced list would
// bring its temporary's padding); where the compiler can, the padding is cleared all the same,
// for a copy whose padding no one wrote.
template <class T>
void clearPadding(T *p) {
#if defined(__has_builtin)
#if __has_builtin(__builtin_clear_padding)
  __builtin_clear_padding(p);
#endif
#endif
  (void)p;
}
template <class T>
bool sameBytes(const T &a, const T &b) {
  return memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace camdevtest
