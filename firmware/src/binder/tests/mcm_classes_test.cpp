// Every register the lower drivers write, walked on the model in direct mode, has a place in a
// multi-camera device's register image (or is one the command buffer writes straight to the
// hardware), so no driver write is dropped in multi-camera mode.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <vector>

#include "binder_hal_api.h"
#include "isp_cmd_buffer_api.h"
#include "lumic_drv_api.h"
#include "mcm_fixture.h"

namespace {

using haltest::inTask;

class McmClasses : public mcmtest::OnMcmIsp<0> {};

// Groups whose commands start, stop or wait on paths and frames are left out of the walk: the
// base group, the memory interface, the safety mechanisms, the read DMA.
constexpr uint8_t kWalked[] = {0x01, 0x02, 0x04, 0x07, 0x0a, 0x0c, 0x0e, 0x11, 0x12, 0x15, 0x1c, 0x1d, 0x1f,
                               0x23, 0x24, 0x26, 0x28, 0x29, 0x2a, 0x2c, 0x2e, 0x2f, 0x30};

TEST_F(McmClasses, EveryRegisterTheLowerDriversWriteHasAClass) {
  LumicDrvConfig_t cfg = {};
  cfg.word2 = 0x600000;
  cfg.instanceId = 7;
  cfg.inputType = 1;
  cfg.outputType = 1;
  cfg.workMode = 1;
  cfg.portId = 1;
  cfg.priority = 1;
  cfg.ispIndex = kIsp;
  soc_isp_log_clear();
  ASSERT_EQ(inTask([&] { return LumicDriverInit(&cfg); }), RET_SUCCESS);
  LumicDrvHandle_t h = cfg.drvHandle;
  // Every sub-command of every walked group, with room for what a get command writes back.
  static uint32_t scratch[16384];
  inTask([&] {
    for (uint8_t g : kWalked)
      for (uint32_t sub = 0; sub < 0x20; sub++) {
        memset(scratch, 0, sizeof scratch);
        isp_drv_priv_cmd(&h->ic_dev, (uint32_t{g} << 8) | sub, scratch);
      }
    return 0;
  });
  std::set<uint32_t> written;
  for (const SocIspAccess &a : routingtest::accesses(kIsp))
    if (a.write && a.source == SOC_ISP_BY_BUS) written.insert(a.offset);
  EXPECT_EQ(inTask([&] { return LumicDriverRelease(&h); }), RET_SUCCESS);
  ASSERT_GT(written.size(), 200u) << "the walk reached the blocks";

  HalIspContext_t hal = {};
  hal.refCount = 1;
  hal.ispId = kIsp;
  hal.regBase = soc_isp_base(kIsp);
  IspCmdBufferConfig_t cb = {nullptr, mmb_, &hal, 1, kIsp, ISP_CMD_SEL_MODE_0};
  ASSERT_EQ(inTask([&] { return IspCmdBufferInit(&cb); }), RET_SUCCESS);
  std::vector<uint32_t> missing;
  for (uint32_t off : written) {
    if (IspCmdBufferIsDirectWrite(ISP_CMD_SEL_MODE_0, off)) continue;  // straight to the hardware anyway
    if (IspCmdBufferClassOf(cb.handle, off) == ISP_CMD_CLASS_UNLISTED) missing.push_back(off);
  }
  std::ostringstream list;
  for (uint32_t off : missing) list << std::hex << " 0x" << off;
  EXPECT_TRUE(missing.empty()) << missing.size() << " registers without a class:" << list.str();
  EXPECT_EQ(inTask([&] { return IspCmdBufferDeinit(cb.handle); }), RET_SUCCESS);
}

}  // namespace
