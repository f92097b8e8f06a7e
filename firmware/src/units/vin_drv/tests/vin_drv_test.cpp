// The receiver drivers' state machine over the receiver HAL, and their refusals.
#include <gtest/gtest.h>

#include <vector>

#include "hal_mipi.h"
#include "receiver_model_port.h"
#include "rtos_host.h"
#include "soc_receiver.h"
#include "vin_drv.h"

namespace {

template <class F>
auto inTask(F f) {
  decltype(f()) r{};
  rtosRunAsTask([&] { r = f(); });
  return r;
}

enum class Op { Config, Start, Stop, Release };

struct Step {
  Op op;
  RESULT want;
  uint32_t stateAfter;  // 0: released
};

VinDrvConfig_t configOf(uint32_t type) {
  VinDrvConfig_t c = {};
  c.vinType = type;
  if (type == VIN_DRV_TYPE_MIPI) {
    c.mipi = {0, 0, 1920, 1080, 43, 4, {{1, 0, 0, 0}}};
  } else {
    c.dvp.busSetting = 12;
  }
  return c;
}

SocReceiverState receiver(unsigned id) {
  SocReceiverState st = {};
  EXPECT_EQ(soc_receiver_state(id, &st), 0);
  return st;
}

// The steps on the bare HAL, then again with the HAL's port on the receiver model, whose
// receiver must be open until the release and stream exactly while the driver does.
void runOnce(uint32_t type, const std::vector<Step> &steps, bool model) {
  SCOPED_TRACE(model ? "on the receiver model" : "no port");
  VinDrvHandle_t *h = nullptr;
  const VinDrvInitConfig_t init = {type, 2};
  ASSERT_EQ(inTask([&] { return VinDrvInit(&init, &h); }), RET_SUCCESS);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->drvCtx->state, VIN_DRV_STATE_INIT);
  EXPECT_EQ(h->drvCtx->receiverId, 2);
  EXPECT_EQ(h->drvCtx->halDrv->id, 2);
  const VinDrvConfig_t cfg = configOf(type);
  for (size_t i = 0; i < steps.size(); i++) {
    const Step &s = steps[i];
    SCOPED_TRACE(testing::Message() << "step " << i);
    const RESULT rc = inTask([&] {
      switch (s.op) {
        case Op::Config: return VinDrvSetConfig(h, &cfg);
        case Op::Start: return VinDrvStart(h);
        case Op::Stop: return VinDrvStop(h);
        case Op::Release: return VinDrvRelease(h);
      }
      return RET_FAILURE;
    });
    EXPECT_EQ(rc, s.want);
    if (model) {
      EXPECT_EQ(receiver(2).open, s.stateAfter != 0);
      EXPECT_EQ(receiver(2).streaming, s.stateAfter == VIN_DRV_STATE_STREAMING);
    }
    if (s.stateAfter == 0) return;
    EXPECT_EQ(h->drvCtx->state, s.stateAfter);
  }
  FAIL() << "the sequence must end with a release";
}

void run(uint32_t type, const std::vector<Step> &steps) {
  runOnce(type, steps, false);
  receiver_model::Attached attached;
  runOnce(type, steps, true);
}

// A MIPI receiver: no start before configuration, no release while streaming.
TEST(VinDrv, MipiReceiverStateMachine) {
  run(VIN_DRV_TYPE_MIPI, {
                             {Op::Start, RET_WRONG_STATE, 1},
                             {Op::Stop, RET_WRONG_STATE, 1},
                             {Op::Config, RET_SUCCESS, 2},
                             {Op::Config, RET_SUCCESS, 2},
                             {Op::Start, RET_SUCCESS, 4},
                             {Op::Config, RET_FAILURE, 4},
                             {Op::Start, RET_WRONG_STATE, 4},
                             {Op::Release, RET_WRONG_STATE, 4},
                             {Op::Stop, RET_SUCCESS, 3},
                             {Op::Stop, RET_WRONG_STATE, 3},
                             {Op::Start, RET_SUCCESS, 4},
                             {Op::Stop, RET_SUCCESS, 3},
                             {Op::Config, RET_SUCCESS, 2},
                             {Op::Release, RET_SUCCESS, 0},
                         });
}

// A DVP receiver may start without a configuration step.
TEST(VinDrv, DvpReceiverStartsWithoutConfiguration) {
  run(VIN_DRV_TYPE_DVP, {
                            {Op::Start, RET_SUCCESS, 4},
                            {Op::Stop, RET_SUCCESS, 3},
                            {Op::Config, RET_SUCCESS, 2},
                            {Op::Start, RET_SUCCESS, 4},
                            {Op::Stop, RET_SUCCESS, 3},
                            {Op::Release, RET_SUCCESS, 0},
                        });
}

TEST(VinDrv, OnlyMipiAndDvpReceiversAreCreated) {
  for (uint32_t type : {0u, 2u, 4u, 5u, 6u, 7u}) {
    VinDrvHandle_t *h = reinterpret_cast<VinDrvHandle_t *>(0x1234);
    const VinDrvInitConfig_t init = {type, 0};
    EXPECT_EQ(inTask([&] { return VinDrvInit(&init, &h); }), RET_UNSUPPORTED_ID) << type;
    EXPECT_EQ(h, reinterpret_cast<VinDrvHandle_t *>(0x1234));
  }
  VinDrvHandle_t *h = nullptr;
  const VinDrvInitConfig_t init = {VIN_DRV_TYPE_MIPI, 0};
  EXPECT_EQ(VinDrvInit(nullptr, &h), RET_NULL_POINTER);
  EXPECT_EQ(VinDrvInit(&init, nullptr), RET_NULL_POINTER);
}

TEST(VinDrv, ConfigurationsAreCheckedBeforeTheyReachTheDriver) {
  VinDrvHandle_t *h = nullptr;
  const VinDrvInitConfig_t init = {VIN_DRV_TYPE_MIPI, 1};
  ASSERT_EQ(inTask([&] { return VinDrvInit(&init, &h); }), RET_SUCCESS);
  const VinDrvConfig_t mipi = configOf(VIN_DRV_TYPE_MIPI);
  VinDrvConfig_t other = configOf(VIN_DRV_TYPE_DVP);
  EXPECT_EQ(VinDrvSetConfig(nullptr, &mipi), RET_WRONG_HANDLE);
  EXPECT_EQ(VinDrvSetConfig(h, nullptr), RET_NULL_POINTER);
  EXPECT_EQ(inTask([&] { return VinDrvSetConfig(h, &other); }), RET_INVALID_PARM);
  for (uint32_t type : {2u, 4u, 5u, 6u}) {
    other.vinType = type;
    EXPECT_EQ(inTask([&] { return VinDrvSetConfig(h, &other); }), RET_INVALID_PARM) << type;
  }
  other.vinType = 7;
  EXPECT_EQ(inTask([&] { return VinDrvSetConfig(h, &other); }), RET_NOT_SUPPORT);
  EXPECT_EQ(h->drvCtx->state, VIN_DRV_STATE_INIT);
  EXPECT_EQ(VinDrvStart(nullptr), RET_WRONG_HANDLE);
  EXPECT_EQ(VinDrvStop(nullptr), RET_WRONG_HANDLE);
  EXPECT_EQ(VinDrvRelease(nullptr), RET_WRONG_HANDLE);
  EXPECT_EQ(inTask([&] { return VinDrvRelease(h); }), RET_SUCCESS);
}

// What the drivers hand the receiver reaches it as given: a MIPI window, data type, lanes and
// channels, a parallel port's bus setting alone.
TEST(VinDrv, SetUpsAtTheReceiverModel) {
  receiver_model::Attached attached;
  struct Case {
    uint32_t type;
    uint8_t receiverId;
  };
  for (const Case &k : {Case{VIN_DRV_TYPE_MIPI, 3}, Case{VIN_DRV_TYPE_DVP, 5}}) {
    VinDrvHandle_t *h = nullptr;
    const VinDrvInitConfig_t init = {k.type, k.receiverId};
    ASSERT_EQ(inTask([&] { return VinDrvInit(&init, &h); }), RET_SUCCESS);
    VinDrvConfig_t cfg = configOf(k.type);
    if (k.type == VIN_DRV_TYPE_MIPI) {
      cfg.mipi.left = 16, cfg.mipi.top = 8, cfg.mipi.laneCount = 2;
      cfg.mipi.vc[1] = {1, 1, 3, 0};
    }
    ASSERT_EQ(inTask([&] { return VinDrvSetConfig(h, &cfg); }), RET_SUCCESS);
    const SocReceiverState st = receiver(k.receiverId);
    EXPECT_EQ(st.setups, 1u);
    if (k.type == VIN_DRV_TYPE_MIPI) {
      EXPECT_EQ(st.kind, SOC_RECEIVER_MIPI);
      EXPECT_EQ(st.mipi.left, 16u);
      EXPECT_EQ(st.mipi.top, 8u);
      EXPECT_EQ(st.mipi.width, 1920u);
      EXPECT_EQ(st.mipi.height, 1080u);
      EXPECT_EQ(st.mipi.data_type, 43u);
      EXPECT_EQ(st.mipi.lanes, 2u);
      EXPECT_EQ(st.mipi.vc[0].enable, 1u);
      EXPECT_EQ(st.mipi.vc[1].enable, 1u);
      EXPECT_EQ(st.mipi.vc[1].embedded, 1u);
      EXPECT_EQ(st.mipi.vc[1].channel, 3u);
      EXPECT_EQ(st.mipi.vc[2].enable, 0u);
    } else {
      EXPECT_EQ(st.kind, SOC_RECEIVER_PARALLEL);
      EXPECT_EQ(st.bus_setting, 12u);
    }
    EXPECT_EQ(inTask([&] { return VinDrvRelease(h); }), RET_SUCCESS);
  }
}

// A receiver that refuses: no handle from a refused open; a refused set-up or start answers 1
// or the HAL's failure and leaves the driver where it was, so the caller may retry.
TEST(VinDrv, ReceiverRefusalsLeaveTheDriverAsItWas) {
  receiver_model::Attached attached;
  VinDrvHandle_t *h = nullptr;
  const VinDrvInitConfig_t init = {VIN_DRV_TYPE_MIPI, 4};
  ASSERT_EQ(soc_receiver_fault(4, 1), 0);
  EXPECT_EQ(inTask([&] { return VinDrvInit(&init, &h); }), RET_FAILURE);
  EXPECT_EQ(h, nullptr);
  EXPECT_EQ(receiver(4).open, 0u);
  ASSERT_EQ(inTask([&] { return VinDrvInit(&init, &h); }), RET_SUCCESS);
  VinDrvConfig_t cfg = configOf(VIN_DRV_TYPE_MIPI);
  cfg.mipi.dataType = 47;  // the receiver takes 40..46
  EXPECT_EQ(inTask([&] { return VinDrvSetConfig(h, &cfg); }), RET_FAILURE);
  EXPECT_EQ(h->drvCtx->state, VIN_DRV_STATE_INIT);
  EXPECT_EQ(receiver(4).setups, 0u);
  cfg.mipi.dataType = 42;
  ASSERT_EQ(inTask([&] { return VinDrvSetConfig(h, &cfg); }), RET_SUCCESS);
  ASSERT_EQ(soc_receiver_fault(4, 1), 0);
  EXPECT_EQ(inTask([&] { return VinDrvStart(h); }), RET_FAILURE);
  EXPECT_EQ(h->drvCtx->state, VIN_DRV_STATE_CONFIGURED);
  EXPECT_EQ(receiver(4).streaming, 0u);
  ASSERT_EQ(inTask([&] { return VinDrvStart(h); }), RET_SUCCESS);
  EXPECT_EQ(receiver(4).streaming, 1u);
  ASSERT_EQ(inTask([&] { return VinDrvStop(h); }), RET_SUCCESS);
  ASSERT_EQ(soc_receiver_fault(4, 1), 0);
  EXPECT_EQ(inTask([&] { return VinDrvRelease(h); }), RET_FAILURE) << "the handle stays";
  EXPECT_EQ(receiver(4).open, 1u);
  EXPECT_EQ(inTask([&] { return VinDrvRelease(h); }), RET_SUCCESS);
  EXPECT_EQ(receiver(4).open, 0u);
}

TEST(HalMipi, StreamingNeedsAnOpenReceiverAndTouchesNothing) {
  EXPECT_EQ(HalMipiDrvStreamOn(nullptr), RET_WRONG_HANDLE);
  EXPECT_EQ(HalMipiDrvStreamOff(nullptr), RET_WRONG_HANDLE);
  EXPECT_EQ(HalMipiSetConfig(nullptr, nullptr), RET_WRONG_HANDLE);
  EXPECT_EQ(HalMipiDrvClose(nullptr), RET_WRONG_HANDLE);
  inTask([] {
    HalMipiCtx_t *ctx = HalMipiDrvOpen(3);
    EXPECT_NE(ctx, nullptr);
    EXPECT_EQ(ctx->state, HAL_MIPI_STATE_OPEN);
    EXPECT_EQ(HalMipiDrvStreamOn(ctx), RET_SUCCESS);
    EXPECT_EQ(HalMipiDrvStreamOff(ctx), RET_SUCCESS);
    ctx->state = 0;
    EXPECT_EQ(HalMipiDrvStreamOn(ctx), RET_WRONG_STATE);
    EXPECT_EQ(HalMipiDrvClose(ctx), RET_WRONG_STATE);
    ctx->state = HAL_MIPI_STATE_OPEN;
    EXPECT_EQ(HalMipiDrvClose(ctx), RET_SUCCESS);
    EXPECT_EQ(HalDvpSetConfig(nullptr, nullptr), RET_SUCCESS);
    return 0;
  });
}

}  // namespace
