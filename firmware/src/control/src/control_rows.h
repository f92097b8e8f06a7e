// The device, buffer, sensor and system commands as rows of one wrapper: per command how many
// payload bytes it reads or answers, where its answer lies, its call (a one-line hook over the
// packet's words) and its failure text. The runner checks the payload's size first, gives the
// hook a copy of the answer's bytes and writes them back only when the call succeeded, so a
// failing command leaves the data as sent.
#ifndef CONTROL_ROWS_H
#define CONTROL_ROWS_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "control.h"

namespace control::rows {

// What a hook sees: the device of the instance word, the payload as sent and the answer's
// bytes (a copy of the payload's at the row's offset).
struct Call {
  CamDeviceHandle_t h;
  uint32_t instance;
  payload_template *p;
  uint8_t *out;

  template <class T>
  T at(uint32_t off) const {
    T v;
    memcpy(&v, p->payload + off, sizeof v);
    return v;
  }
  uint32_t word(uint32_t n) const { return at<uint32_t>(4 * n); }
  uint8_t byte(uint32_t off) const { return p->payload[off]; }
  template <class T>
  T *answer() const {
    return reinterpret_cast<T *>(out);
  }
};

using Hook = RESULT (*)(Call &);

// Where a failure is printed.
enum class Sink : uint8_t { Api, Sensor, Console, Buffer };
// What the failure text takes after the result.
enum class FailArgs : uint8_t { Result, ResultInstance };

struct Row {
  uint32_t id;
  uint32_t need;     // payload bytes read or answered, instance word included
  uint16_t outOff;   // the answer, written on success only
  uint16_t outSize;
  Hook call;
  const char *failure;  // null: the hook prints its own
  Sink sink = Sink::Api;
  FailArgs failArgs = FailArgs::Result;
};

// The answer storage of the largest row.
inline constexpr uint32_t kMaxAnswer = 1056;

// Every row's call is run by the command tests: a function address compared with null does not
// fold in the sanitizer builds, so it is not looked at here.
constexpr bool rowsSound(const Row *rows, size_t n) {
  for (size_t i = 0; i < n; i++) {
    const Row &r = rows[i];
    if (r.need < 4 || r.need > MBOX_MAX_PAYLOAD || r.outSize > kMaxAnswer) return false;
    if (r.outSize && r.outOff + r.outSize > r.need) return false;
    for (size_t j = 0; j < i; j++)
      if (rows[j].id == r.id) return false;
  }
  return true;
}

}  // namespace control::rows

#endif
