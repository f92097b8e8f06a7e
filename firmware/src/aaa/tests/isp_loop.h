// The model's ISP for the closed-loop tests: the ISP driver opened on it and its exposure
// statistics sent by DMA to a block of shared memory.
#pragma once

#include <gtest/gtest.h>
#include <stdint.h>

#include "lumic_drv_api.h"
#include "rtos_host.h"
#include "soc_bus.h"
#include "soc_isp.h"
#include "soc_isp_scene.h"

namespace aaatest {

// The ISP driver on ISP isp (still off, so every write lands at once): digital gain at unity and
// on, white balance too when asked, the measuring window the whole 1920 x 1080 frame.
inline LumicDrvHandle_t openLoopIspDriver(unsigned isp, bool whiteBalance) {
  LumicDrvConfig_t cfg = {};
  cfg.word2 = 0x600000;
  cfg.instanceId = 7;
  cfg.inputType = cfg.outputType = cfg.workMode = cfg.portId = cfg.priority = 1;
  cfg.ispIndex = isp;
  rtosRunAsTask([&] {
    ASSERT_EQ(LumicDriverInit(&cfg), RET_SUCCESS);
    const LumicIspDgConfig_t unity = {256, 256, 256, 256};
    ASSERT_EQ(LumicIspDgSetConfig(cfg.drvHandle, &unity), RET_SUCCESS);
    ASSERT_EQ(LumicIspDgEnable(cfg.drvHandle), RET_SUCCESS);  // the ISP is off: at once
    if (whiteBalance) {
      const LumicIspWbGains_t wb = {1024, 1024, 1024, 1024};
      ASSERT_EQ(LumicIspWbSetGains(cfg.drvHandle, &wb), RET_SUCCESS);
      ASSERT_EQ(LumicIspWbEnable(cfg.drvHandle), RET_SUCCESS);
    }
    ASSERT_EQ(LumicIspExpV2SetMeasuringWindow(cfg.drvHandle, 0, 0, 1920, 1080), RET_SUCCESS);
  });
  return cfg.drvHandle;
}

// ISP isp's exposure statistics, 32 x 32 blocks over 1920 x 1080, sent by DMA to pa.
inline void sendLoopStatistics(unsigned isp, uint32_t pa) {
  const auto wr = [isp](uint32_t off, uint32_t v) { soc_reg_write32(soc_isp_base(isp) + off, v); };
  wr(0x26A4, 0);
  wr(0x26A8, 60 | 32 << 16);
  wr(0x26A0, 1);
  wr(0x1300, 4);
  wr(0x13C0, pa);
  wr(0x13C4, SOC_ISP_EXP_BLOCK_BYTES);
}

}  // namespace aaatest
