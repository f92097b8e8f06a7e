// A fuzz input read front to back by the 3A targets.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <string.h>

namespace aaafuzz {

struct Input {
  const uint8_t *p;
  size_t left;
  // The next n bytes into out (zeros once the input is used up).
  void take(void *out, size_t n) {
    const size_t k = n < left ? n : left;
    memset(out, 0, n);
    memcpy(out, p, k);
    p += k;
    left -= k;
  }
};

}  // namespace aaafuzz
