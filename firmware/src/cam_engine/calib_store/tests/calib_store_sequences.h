// Random call sequences on the calibration store, checked against a reference model.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>

// Decodes a sequence of creates, adds (of every record kind, with random names, counts and
// arrays, some with the heap running out at a chosen allocation), look-ups, metadata and
// releases from `data`, runs it and compares every answer and the whole store with the
// model after each call. Ends with the store released and the heap back where it started.
// Answers "" when all matched, else what differed first.
struct CalibStoreFuzzStats {
  unsigned added = 0;        // adds that stored a record
  unsigned refused = 0;      // adds refused by a check or as a duplicate
  unsigned outOfMemory = 0;  // adds and creates that ran out of memory
  unsigned found = 0;        // look-ups that found a record
};
std::string calibStoreFuzzRun(const uint8_t *data, size_t size, CalibStoreFuzzStats *stats = nullptr);
