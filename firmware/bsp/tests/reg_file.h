// A device that is only a file of registers, for driver tests: writes are kept and listed,
// reads return the last write, or a scripted sequence where one is queued.
#pragma once

#include <stdint.h>

#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "soc_bus.h"

namespace bsptest {

class RegFile {
 public:
  RegFile(const char *name, uint32_t base, uint32_t size);
  ~RegFile();
  RegFile(const RegFile &) = delete;
  RegFile &operator=(const RegFile &) = delete;

  uint32_t &at(uint32_t offset) { return regs_[offset]; }
  // The next reads of offset return these values in turn, then the stored one.
  void script(uint32_t offset, std::vector<uint32_t> values);
  unsigned reads(uint32_t offset) const;
  const std::vector<std::pair<uint32_t, uint32_t>> &writes() const { return writes_; }

  static bool read_register(void *ctx, uint32_t offset, unsigned width, uint32_t *value);
  static bool write_register(void *ctx, uint32_t offset, unsigned width, uint32_t value);

 private:
  uint32_t base_;
  std::map<uint32_t, uint32_t> regs_;
  std::map<uint32_t, std::deque<uint32_t>> scripted_;
  std::map<uint32_t, unsigned> reads_;
  std::vector<std::pair<uint32_t, uint32_t>> writes_;
};

}  // namespace bsptest
