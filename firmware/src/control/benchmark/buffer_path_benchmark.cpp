// The buffer path and the module commands from the Linux end through core 9's real mailbox
// threads and the dispatcher, on the real engine over the ISP model: one full buffer from the
// buffer manager's put to command 390 at the host peer and its enqueue back (with the traces
// off, and with every trace level on); a module set and get round trip for the smallest and the
// largest module record.
//   build/host/firmware/src/control/buffer_path_benchmark
#include <benchmark/benchmark.h>
#include <string.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "cam_device_fixture.h"
#include "control.h"
#include "control_module_rows.h"
#include "kvo_mmb.h"
#include "mbox_interface.h"
#include "linux_end.h"
#include "postbox_host.h"
#include "trace.h"

namespace {

using postbox::Message;
using postbox::Status;

using namespace linuxend;
constexpr uint32_t kInst = 1;
constexpr int kAnswerMs = 20000;

// The engine fixture's models and heap set-up, outside a test.
struct Rig : camdevtest::Device {
  void TestBody() override {}
  void up() { SetUp(); }
};

std::unique_ptr<postbox::Mailbox> gBox;
BufMgmtCtx_t *gChain = nullptr;
uint32_t gCookie = 1000;

uint32_t call(uint32_t id, const std::vector<uint8_t> &args, uint32_t size = 0, Message *out = nullptr) {
  Message reply;
  if (gBox->call(Message::command(id, kInst, ++gCookie, args, size), &reply, kAnswerMs) != Status::Ok) return ~0u;
  if (out) *out = reply;
  return reply.result;
}

bool setUp() {
  if (!attachCore()) return false;
  static Rig rig;
  rig.up();
  std::string error;
  gBox = postbox::Mailbox::open(kCore, &error);
  if (!gBox) return false;
  Message reply;
  if (gBox->call(Message::command(APU_2_RPU_MB_CMB_INIT_FIRMWARE, 0, 1), &reply, kAnswerMs) != Status::Ok) return false;
  bool ok = call(APU_2_RPU_MB_CMD_CREATE_INSTANCE, bytes(camdevtest::createConfig())) == 0 &&
            call(APU_2_RPU_MB_CMD_SET_IN_FORMAT, words({2}) + bytes(camdevtest::tpgFormat())) == 0 &&
            call(APU_2_RPU_MB_CMD_CONNECT_CAMERA, words({0})) == 0 &&
            call(APU_2_RPU_MB_CMD_SET_OUT_FORMAT, words({0}) + bytes(camdevtest::yuvFormat())) == 0;
  const CamDeviceBufChainConfig_t chain = {0, 2, 0, 0, 0, 0};
  Message size;
  ok = ok && call(APU_2_RPU_MB_CMD_INIT_BUF_CHAIN, words({0}) + bytes(chain)) == 0 &&
       call(APU_2_RPU_MB_CMD_GET_BUFFER_SIZE, words({0, 0}), 0, &size) == 0;
  uint32_t bufSize = 0;
  if (ok) memcpy(&bufSize, size.payload.data() + 8, 4);
  const uint32_t a = KvoMmbRegionConfig.privStart, step = (bufSize + 4095) & ~4095u;
  ok = ok && call(APU_2_RPU_MB_CMD_CREATE_BUFFER_POOL, words({0, 1, 2, bufSize, a, a + step, 0, 0, 0})) == 0 &&
       call(APU_2_RPU_MB_CMD_SETUP_BUF_MGMT, words({0})) == 0;
  if (!ok) return false;
  gChain = static_cast<CamDeviceCtx_t *>(gInst[kInst])->bufCtrl.pBufChainCtx[0]->bufMgmtHandle;
  return true;
}

// One buffer put full, its 390 at the peer and its enqueue back; the failure, or null.
const char *oneBuffer() {
  BufMgmtBuffer_t *b = nullptr;
  rtosRunAsTask([&] {
    (void)BufMgmtRequestEmptyBuffer(gChain, &b);
    (void)BufMgmtPutFullBuffer(gChain, b);
  });
  Message cmd;
  if (gBox->next_command(&cmd, kAnswerMs) != Status::Ok || cmd.payload.size() != 1057) return "no 390";
  uint32_t cookie;
  memcpy(&cookie, cmd.payload.data() + 29, 4);
  if (call(APU_2_RPU_MB_CMD_ENQUE_BUFFER, enqueueRecord(false, cookie)) != 0) return "enqueue refused";
  return nullptr;
}

void BM_FullBufferTo390AndBack(benchmark::State &state) {
  const uint32_t saved = glb_level;
  glb_level = state.range(0) ? 0x1F : 0;
  for (auto _ : state) {
    if (const char *e = oneBuffer()) {
      state.SkipWithError(e);
      break;
    }
  }
  glb_level = saved;
}
BENCHMARK(BM_FullBufferTo390AndBack)->ArgName("traces")->Arg(0)->Arg(1)->UseRealTime();

// The module rows with a record, the smallest and the largest.
const control::module::Row *moduleRow(bool largest) {
  const control::module::Row *best = nullptr;
  for (const control::module::Row &r : control::module::kRows)
    if (r.copy == control::module::Copy::Get && (!best || (largest ? r.size > best->size : r.size < best->size)))
      best = &r;
  return best;
}

uint32_t setOf(const control::module::Row &get) {
  for (const control::module::Row &r : control::module::kRows)
    if (r.copy == control::module::Copy::Set && r.size == get.size && r.id + 1 == get.id) return r.id;
  for (const control::module::Row &r : control::module::kRows)
    if (r.copy == control::module::Copy::Set && r.size == get.size) return r.id;
  return 0;
}

// The reset of the get's block: the rows of a block stand together and end with its version.
uint32_t resetOf(const control::module::Row &get) {
  using control::module::Copy;
  const control::module::Row *rows = control::module::kRows;
  const size_t n = sizeof control::module::kRows / sizeof *rows;
  const size_t at = static_cast<size_t>(&get - rows);
  for (size_t i = at; i < n; i++) {
    if (rows[i].copy == Copy::Reset) return rows[i].id;
    if (rows[i].copy == Copy::Version) break;
  }
  for (size_t i = at; i-- > 0 && rows[i].copy != Copy::Version;)
    if (rows[i].copy == Copy::Reset) return rows[i].id;
  return 0;
}

void BM_ModuleSetGet(benchmark::State &state) {
  const control::module::Row *get = moduleRow(state.range(0) != 0);
  const uint32_t set = get ? setOf(*get) : 0;
  const uint32_t reset = get ? resetOf(*get) : 0;
  if (!get || !set || !reset) {
    state.SkipWithError("no module row");
    return;
  }
  // A block configures nothing until its reset: a get before it answers its defaults unset
  // and the set refuses them.
  if (call(reset, {}) != 0) {
    state.SkipWithError("reset failed");
    return;
  }
  Message answer;
  if (call(get->id, {}, get->offset + get->size, &answer) != 0) {
    state.SkipWithError("get failed");
    return;
  }
  const std::vector<uint8_t> record(answer.payload.begin() + 4, answer.payload.end());
  for (auto _ : state) {
    if (call(set, record) != 0 || call(get->id, {}, get->offset + get->size, &answer) != 0) {
      state.SkipWithError("round trip failed");
      break;
    }
  }
  state.counters["record_bytes"] = get->size;
}
BENCHMARK(BM_ModuleSetGet)->ArgName("largest")->Arg(0)->Arg(1)->UseRealTime();

// --buffers N (scripts/callgrind-budget --buffer): N buffers with the traces off after one
// unmeasured, nothing else; the script takes the difference of two such runs.
int buffers(int n) {
  glb_level = 0;
  for (int i = 0; i <= n; i++)
    if (const char *e = oneBuffer()) {
      std::fprintf(stderr, "buffer_path_benchmark: %s\n", e);
      return 1;
    }
  std::printf("buffers %d\n", n);
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  const bool fixed = argc == 3 && std::strcmp(argv[1], "--buffers") == 0;
  if (!fixed) benchmark::Initialize(&argc, argv);
  if (!setUp()) {
    std::fprintf(stderr, "buffer_path_benchmark: set-up failed\n");
    return 1;
  }
  if (fixed) return buffers(std::atoi(argv[2]));
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
