#include "media_outside_stub.h"

#include <atomic>

namespace {
std::atomic<media_outside::RpuHandler> handler{nullptr};
std::atomic<void *> context{nullptr};
std::atomic<unsigned> commands{0};
}  // namespace

extern "C" {
__attribute__((visibility("default"))) int ParseAndProcessRpuCmd(int isp_id, Payload_packet *cmd) {
  commands++;
  const media_outside::RpuHandler fn = handler.load();
  return fn ? fn(isp_id, cmd, context.load()) : 0;
}
}

namespace media_outside {
void set_rpu_handler(RpuHandler fn, void *ctx) {
  context = ctx;
  handler = fn;
}
unsigned rpu_commands() { return commands.load(); }
}  // namespace media_outside
