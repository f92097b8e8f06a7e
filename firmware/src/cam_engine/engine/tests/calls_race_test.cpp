// Configuration calls of every group while model frames stream through the per-frame chain:
// every frame still steps every module, and the thread sanitizer sees the calls and the chain
// share the modules and the driver safely.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "cam_engine_calls.h"
#include "cam_engine_chain.h"
#include "cam_engine_ctx.h"
#include "engine_fixture.h"
#include "soc_isp.h"

namespace {

using namespace enginetest;
using namespace cam_engine::calls;

struct Frames {
  std::atomic<size_t> done{0};
  static void cb(const char *name, RESULT, const CamEngineChainView_t *, void *user) {
    if (std::string(name) == CAM_ENGINE_CHAIN_LAST_STEP) static_cast<Frames *>(user)->done++;
  }
};

class CallsRace : public Engine {};

TEST_F(CallsRace, ConfigurationCallsOfEveryGroupRaceTheChain) {
  ASSERT_EQ(init(config()), RET_SUCCESS);
  Frames frames;
  CamEngineSetChainObserver(e_, Frames::cb, &frames);
  CamEngineStartConfig_t k = tpgStart(64, 64);
  ASSERT_EQ(inTask([&] { return CamEngineStart(e_, &k); }), RET_PENDING);
  ASSERT_EQ(done_.wait(1).back(), std::make_pair(uint32_t{CAM_ENGINE_CMD_START}, RET_SUCCESS));
  ASSERT_EQ(inTask([&] { return CamEngineStartStreaming(e_, 0); }), RET_PENDING);
  ASSERT_EQ(done_.wait(2).back(), std::make_pair(uint32_t{CAM_ENGINE_CMD_START_STREAMING}, RET_SUCCESS));
  // Each Set row given back what its Get reads, each SetMode its current mode.
  std::vector<std::pair<Entry, Entry>> pairs;
  std::vector<Entry> all;
  for (const Entries g : {tuningEntries(), driverEntries(), ispEntries()}) all.insert(all.end(), g.e, g.e + g.n);
  for (const Entry &s : all) {
    if (s.op != Op::kSet && s.op != Op::kSetMode) continue;
    std::string n = s.name;
    const size_t at = n.rfind("Set");
    if (at == std::string::npos) continue;
    n.replace(at, 3, "Get");
    for (const Entry &g : all)
      if (n == g.name) pairs.emplace_back(s, g);
  }
  ASSERT_GT(pairs.size(), 40u);
  std::atomic<bool> stop{false};
  std::atomic<size_t> calls{0};
  std::thread caller([&] {
    std::vector<uint8_t> rec(16384);
    while (!stop) {
      for (const auto &pair : pairs) {
        const auto &set = pair.first, &get = pair.second;
        inTask([&] {
          if (get.invoke(e_, rec.data(), nullptr, nullptr) == RET_SUCCESS) {
            if (set.op == Op::kSetMode) {
              uint32_t mode;
              memcpy(&mode, rec.data(), 4);
              return set.invoke(e_, &mode, nullptr, nullptr);
            }
            return set.invoke(e_, rec.data(), nullptr, nullptr);
          }
          return RET_SUCCESS;
        });
        calls++;
        if (stop) break;
      }
    }
  });
  // Frames until every pair was called a few times over (bounded).
  for (int f = 0; f < 5000 && (f < 30 || calls.load() < 3 * pairs.size()); f++) {
    const size_t before = frames.done.load();
    ASSERT_EQ(soc_isp_frame(drvtest::kIsp, 1), 0);
    ASSERT_TRUE(haltest::eventually([&] { return frames.done.load() > before; }));
  }
  stop = true;
  caller.join();
  EXPECT_GT(calls.load(), pairs.size());
  CamEngineSetChainObserver(e_, nullptr, nullptr);
}

}  // namespace
