// Sixteen virtual devices of one model ISP requesting frames from their own threads while
// their interrupt threads come and go: every request is served once, nothing hangs, and the
// teardown gives everything back.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "mcm_fixture.h"

namespace {

using haltest::eventually;
using haltest::inTask;
using mcmtest::Device;

class McmStress : public mcmtest::OnMcmIsp<2> {};

constexpr int kDevices = 16;
constexpr int kRequests = 13;  // 208 frames in all
constexpr uint32_t kServedSource = 7;  // fed by the switch only: one record a completed frame
constexpr uint32_t kChurnSource = 19;  // connected at the HAL, shared by every device

struct Worker {
  Device *dev = nullptr;
  osThread thread = {};
  std::atomic<int> requested{0};
  std::atomic<bool> stuck{false};
  static void run(void *arg) {
    auto *w = static_cast<Worker *>(arg);
    Device &d = *w->dev;
    for (int k = 0; k < kRequests; k++) {
      // The churn source connects on even rounds and disconnects on odd ones.
      if (k % 2 == 0) {
        HalIrqCtx_t &c = d.irq[kChurnSource];
        c = HalIrqCtx_t{};
        c.isrSrc = kChurnSource;
        VirtualHalConnectIrq(d.v, &c, 0, 0, mcmtest::Seen::isr, &d.seen[kChurnSource]);
      } else {
        VirtualHalDisconnectIrq(d.v, &d.irq[kChurnSource]);
        d.irq[kChurnSource].halHandle = nullptr;
      }
      w->requested.fetch_add(1);
      VirtualHalWriteReg(d.v, 0x1300, 0x8000);
      // One request outstanding: the next once this one's frame has completed (bounded).
      int waited = 0;
      while (d.seen[kServedSource].count.load() < k + 1) {
        if (++waited > 6000) {  // a minute
          w->stuck.store(true);
          return;
        }
        osSleep(10);
      }
    }
  }
};

TEST_F(McmStress, SixteenDevicesAreEachServedOncePerRequest) {
  Device *d[kDevices];
  Worker w[kDevices];
  for (int i = 0; i < kDevices; i++) {
    d[i] = &dev();
    ASSERT_TRUE(open(*d[i], 1 + static_cast<uint32_t>(i % 4)));
    ASSERT_EQ(d[i]->connect(kServedSource), RET_SUCCESS);
    w[i].dev = d[i];
  }
  soc_isp_log_filter(0x18, 0x1c);  // the device number of every fetched list
  inTask([&] {
    for (Worker &x : w) {
      x.thread.name = "mcmStressDevice";
      EXPECT_EQ(osThreadCreate(&x.thread, Worker::run, &x), OSLAYER_OK);
    }
    return 0;
  });
  auto served = [&] {
    int n = 0;
    for (Device *x : d) n += x->seen[kServedSource].count.load();
    return n;
  };
  // The model runs a frame whenever a list waits to be fetched. The bound is on a stall (a
  // minute with nothing served, the workers' own bound), not on the whole run, which a loaded
  // machine makes many times longer.
  constexpr auto kStall = std::chrono::seconds(60);
  auto deadline = std::chrono::steady_clock::now() + kStall;
  int frames = 0, last = 0;
  while (served() < kDevices * kRequests) {
    const auto now = std::chrono::steady_clock::now();
    if (const int n = served(); n != last) last = n, deadline = now + kStall;
    else if (now >= deadline) break;
    bool stuck = false;
    for (Worker &x : w) stuck = stuck || x.stuck.load();
    if (stuck) break;
    if (soc_isp_peek(kIsp, SOC_ISP_FETCH_COUNT) & 0x10000) {
      ASSERT_EQ(soc_isp_frame(kIsp, 1), 0);
      frames++;
    } else {
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
  }
  inTask([&] {
    for (Worker &x : w) {
      EXPECT_EQ(osThreadWait(&x.thread), OSLAYER_OK);
      osThreadClose(&x.thread);
    }
    return 0;
  });
  EXPECT_GE(frames, 200);
  for (int i = 0; i < kDevices; i++) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(w[i].stuck.load());
    EXPECT_EQ(w[i].requested.load(), kRequests);
    EXPECT_EQ(d[i]->seen[kServedSource].count.load(), kRequests) << "each request served once";
  }
  // Each fetched list carried its device's number: kRequests lists per device.
  int perDevice[kDevices] = {};
  for (const SocIspAccess &a : routingtest::accesses(kIsp)) {
    if (!a.write || a.source != SOC_ISP_BY_FETCH || a.offset != 0x18) continue;
    const uint32_t id = ((a.value >> 20) & 0x3) | (((a.value >> 2) & 0x3) << 2);
    perDevice[id]++;
  }
  for (int i = 0; i < kDevices; i++) EXPECT_EQ(perDevice[d[i]->slot()], kRequests) << i;
  soc_isp_log_filter(0, 0);
}

}  // namespace
