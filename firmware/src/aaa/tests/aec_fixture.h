// An AE algorithm context on its own, with its two blocks owned by the test.
#pragma once

#include "aaa_test_support.h"
#include "aec.h"

namespace aaatest {

class AecTest : public HeapChecked {
 protected:
  void SetUp() override {
    HeapChecked::SetUp();
    ctx = AecCreateInstance();
    ASSERT_NE(ctx, nullptr);
    ctx->hController = &block;
    ctx->hMetaDataController = &meta;
  }
  void TearDown() override {
    AecDestroyInstance(ctx);
    HeapChecked::TearDown();
  }
  // A sensor of 10 us .. 40 ms, analog gain 1..16, digital 1..4, ISP 1..8.
  void sensorLimits(float intStep = 1e-5f, float aStep = 0.0625f, float dStep = 0.0625f) {
    block.intTimeStep = intStep;
    block.aGainStep = aStep;
    block.dGainStep = dStep;
    block.minIntTime = 1e-5f;
    block.maxIntTime = 0.04f;
    block.minAGain = 1;
    block.maxAGain = 16;
    block.minDGain = 1;
    block.maxDGain = 4;
    block.minIspGain = 1;
    block.maxIspGain = 8;
    block.minSensorGain = 1;
    block.minIntTimeRef = 1e-5f;
  }
  void measured(float intTime, float sensorGain, float ispGain) {
    block.intTime = intTime;
    block.sensorGain = sensorGain;
    block.ispGain = ispGain;
  }
  AecContext_t *ctx = nullptr;
  Kvo3AAeController_t block{};
  Kvo3AAeMetaDataController_t meta{};
};

}  // namespace aaatest
