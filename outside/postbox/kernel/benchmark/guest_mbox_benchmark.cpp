// Command round trips in the guest: through the mailbox module's device of core 6
// ("/dev/mailbox_dev_0") to the firmware core process and back, the way the cores and Linux
// meet on the target (the channels in the reserved SoC memory, the IPI block's doorbells). A
// small acknowledged command and a data command with a full 16400-byte payload each way; beside
// them, in the same run, their floor in the guest: two processes playing futex ping-pong, the
// payload copied once each way. Run by scripts/guest-benchmark, which boots the guest with the
// module loaded and the cores up.
//   guest_mbox_benchmark [Google Benchmark options]
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "bench_floor.h"
#include "bench_support.h"
#include "mbox_cmd_list.h"
#include "ovra_postbox_dev.h"

namespace {

int device = -1;
uint32_t cookie = 100;
benchsupport::PingPongFloor<MBOX_MAX_PAYLOAD> pingPong;

// One command and its reply; false when the reply did not come or answers something else.
bool roundTrip(Payload_packet &pkt, response_user_packet &reply) {
  pkt.cookie = ++cookie;
  if (write(device, &pkt, sizeof pkt) != static_cast<ssize_t>(sizeof pkt)) return false;
  for (;;) {
    pollfd p{device, POLLIN, 0};
    if (poll(&p, 1, 10000) != 1) return false;
    if (read(device, &reply, sizeof reply) != static_cast<ssize_t>(sizeof reply)) return false;
    // A command of the firmware meanwhile (a notice) is not the answer.
    if (reply.cmdid == MB_CMD_RES_SUCCESS || reply.cmdid == MB_CMD_GET_SUCCESS)
      return reply.payload_pkt.cookie == pkt.cookie;
  }
}

void roundTrips(benchmark::State &state, uint32_t id, uint32_t payloadSize) {
  auto pkt = std::make_unique<Payload_packet>();
  auto reply = std::make_unique<response_user_packet>();
  memset(pkt.get(), 0, sizeof *pkt);
  pkt->type = CMD;
  pkt->cmd_id = id;
  pkt->payload_size = payloadSize;
  benchsupport::timedCalls(state, [&] { return roundTrip(*pkt, *reply); });
}

void Small(benchmark::State &state) { roundTrips(state, APU_2_RPU_MB_CMD_CONNECT_CAMERA, 4); }
void Full(benchmark::State &state) { roundTrips(state, APU_2_RPU_MB_CMD_GET_OUT_FORMAT, MBOX_MAX_PAYLOAD); }
void FloorSmall(benchmark::State &state) { pingPong.run(state, 0); }
void FloorFull(benchmark::State &state) { pingPong.run(state, MBOX_MAX_PAYLOAD); }
BENCHMARK(Small)->UseRealTime();
BENCHMARK(Full)->UseRealTime();
BENCHMARK(FloorSmall)->UseRealTime();
BENCHMARK(FloorFull)->UseRealTime();

}  // namespace

int main(int argc, char **argv) {
  if (!pingPong.start()) {
    perror("guest_mbox_benchmark: the ping-pong partner");
    return 1;
  }
  std::vector<char *> arguments = benchsupport::interleaved(argc, argv, 5, 0.5);
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  device = open("/dev/" OVRA_POSTBOX_DEV_NAME "_0", O_RDWR | O_CLOEXEC);
  if (device < 0) {
    perror("guest_mbox_benchmark: /dev/" OVRA_POSTBOX_DEV_NAME "_0");
    pingPong.stop();
    return 1;
  }
  benchsupport::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchsupport::printAgainstFloor(reporter, {{"small", "Small", "FloorSmall"}, {"full payload", "Full", "FloorFull"}});
  benchmark::Shutdown();
  close(device);
  pingPong.stop();
  return 0;
}
