#include "reg_file.h"

#include <stdlib.h>

namespace bsptest {

namespace {
const SocDeviceOps *ops() {
  static const SocDeviceOps o = {
      [](void *ctx, uint32_t offset, unsigned width, uint32_t *value) {
        return RegFile::read_register(ctx, offset, width, value);
      },
      [](void *ctx, uint32_t offset, unsigned width, uint32_t value) {
        return RegFile::write_register(ctx, offset, width, value);
      }};
  return &o;
}
}  // namespace

RegFile::RegFile(const char *name, uint32_t base, uint32_t size) : base_(base) {
  const SocDevice dev = {name, base, size, ops(), this};
  if (soc_bus_attach(&dev) != 0) abort();  // a test set-up error, not a result
}

RegFile::~RegFile() { soc_bus_detach(base_); }

void RegFile::script(uint32_t offset, std::vector<uint32_t> values) {
  scripted_[offset] = std::deque<uint32_t>(values.begin(), values.end());
}

unsigned RegFile::reads(uint32_t offset) const {
  auto it = reads_.find(offset);
  return it == reads_.end() ? 0 : it->second;
}

bool RegFile::read_register(void *ctx, uint32_t offset, unsigned width, uint32_t *value) {
  auto *f = static_cast<RegFile *>(ctx);
  f->reads_[offset]++;
  auto &queue = f->scripted_[offset];
  if (!queue.empty()) {
    *value = queue.front();
    queue.pop_front();
  } else {
    *value = f->regs_[offset];
  }
  return width == 4;
}

bool RegFile::write_register(void *ctx, uint32_t offset, unsigned width, uint32_t value) {
  auto *f = static_cast<RegFile *>(ctx);
  f->regs_[offset] = value;
  f->writes_.emplace_back(offset, value);
  return width == 4;
}

}  // namespace bsptest
