// The pipeline blocks' commands (WDR, EE, RGB-IR, GTM, DMSC) through the module wrappers on a
// connected test-pattern device: versions, round trips, the switches by the flags they set.
#include <stddef.h>
#include <string.h>

#include <vector>

#include "module_wrapper_fixture.h"

namespace {

using namespace wrappertest;

TEST_F(ModuleWrappers, PipeVersionsWrittenOnSuccessAtOffsetFour) {
  const struct {
    uint32_t id, version;
  } kCases[] = {{APU_2_RPU_MB_CMD_DMSC_GET_VERSION, 0x20000u},
                {APU_2_RPU_MB_CMD_EE_GET_VERSION, 0x20000u},
                {APU_2_RPU_MB_CMD_GTM_GET_VERSION, 0x10000u},
                {APU_2_RPU_MB_CMD_RGBIR_GET_VERSION, 0x20100u},
                {APU_2_RPU_MB_CMD_WDR_GET_VERSION, 0x50200u}};
  for (const auto &c : kCases) expectVersion(c.id, c.version);
}

// The pipeline blocks after their Reset command: get, set back, get again gives the same bytes.
TEST_F(ModuleWrappers, PipeBlocksTakeWhatTheyAnsweredAfterTheirReset) {
  const struct {
    uint32_t reset, get, set;
  } kCases[] = {
      {APU_2_RPU_MB_CMD_DMSC_RESET, APU_2_RPU_MB_CMD_DMSC_GET_CONFIG, APU_2_RPU_MB_CMD_DMSC_SET_CONFIG},
      {APU_2_RPU_MB_CMD_EE_RESET, APU_2_RPU_MB_CMD_EE_GET_CONFIG, APU_2_RPU_MB_CMD_EE_SET_CONFIG},
      {APU_2_RPU_MB_CMD_GTM_RESET, APU_2_RPU_MB_CMD_GTM_GET_CONFIG, APU_2_RPU_MB_CMD_GTM_SET_CONFIG},
      {APU_2_RPU_MB_CMD_WDR_RESET, APU_2_RPU_MB_CMD_WDR_GET_CONFIG, APU_2_RPU_MB_CMD_WDR_SET_CONFIG},
      {APU_2_RPU_MB_CMD_WDR_RESET, APU_2_RPU_MB_CMD_WDR_GET_GAMMA_UP_CFG, APU_2_RPU_MB_CMD_WDR_SET_GAMMA_UP_CFG},
  };
  for (const auto &c : kCases) {
    Packet r(0, 4);
    ASSERT_EQ(dispatch(r, c.reset), RET_SUCCESS) << c.reset;
    expectRoundTrip(c.get, c.set);
  }
}

// A running block's own switches, each read back at its flag in the record its command answers:
// the switch reaches the block and sub-block its identifier names.
TEST_F(ModuleWrappers, PipeSwitchesReachTheSubBlockTheyName) {
  const struct {
    uint32_t reset, enable, on, off, read;
    size_t flag;  // of the read command's record
  } kCases[] = {
#define DMSC_CASE_(SUB, field)                                                                        \
  {APU_2_RPU_MB_CMD_DMSC_RESET,         APU_2_RPU_MB_CMD_DMSC_ENABLE,                                 \
   APU_2_RPU_MB_CMD_DMSC_##SUB##_ENABLE, APU_2_RPU_MB_CMD_DMSC_##SUB##_DISABLE,                      \
   APU_2_RPU_MB_CMD_DMSC_SUBEN_GETCFG,  offsetof(CamDeviceDmscSubEnableConfig_t, field)}
      DMSC_CASE_(CAC, cacEn),
      DMSC_CASE_(DEMOIRE, demoireEn),
      DMSC_CASE_(DEPURPLE, depurpleEn),
      DMSC_CASE_(SHARPEN, sharpenEn),
      DMSC_CASE_(SHARPEN_LINE, sharpenLineEn),
      DMSC_CASE_(SKIN, skinEn),
#undef DMSC_CASE_
#define EE_CASE_(SUB, field)                                                                                  \
  {APU_2_RPU_MB_CMD_EE_RESET,         APU_2_RPU_MB_CMD_EE_ENABLE,              APU_2_RPU_MB_CMD_EE_##SUB##_ENABLE, \
   APU_2_RPU_MB_CMD_EE_##SUB##_DISABLE, APU_2_RPU_MB_CMD_EE_GET_CURVE_EN_CONFIG, offsetof(CamDeviceEeCurveEnConfig_t, field)}
      EE_CASE_(CURVE, curveEn),
      EE_CASE_(CA, caEn),
      EE_CASE_(DCI, dciEn),
#undef EE_CASE_
      {APU_2_RPU_MB_CMD_GTM_RESET, APU_2_RPU_MB_CMD_GTM_ENABLE, APU_2_RPU_MB_CMD_GTM_BWC_ENABLE,
       APU_2_RPU_MB_CMD_GTM_BWC_DISABLE, APU_2_RPU_MB_CMD_GTM_BWCEnGetConfig, 0},
      {APU_2_RPU_MB_CMD_GTM_RESET, APU_2_RPU_MB_CMD_GTM_ENABLE, APU_2_RPU_MB_CMD_GTM_BWC_ENABLE,
       APU_2_RPU_MB_CMD_GTM_BWC_DISABLE, APU_2_RPU_MB_CMD_GTM_GET_STATUS, offsetof(CamDeviceGtmStatus_t, bwCorrectEnable)},
      {APU_2_RPU_MB_CMD_WDR_RESET, APU_2_RPU_MB_CMD_WDR_ENABLE, APU_2_RPU_MB_CMD_WDR_HCF_ENABLE,
       APU_2_RPU_MB_CMD_WDR_HCF_DISABLE, APU_2_RPU_MB_CMD_WDR_GET_CONFIG,
       offsetof(CamDeviceWdrConfig_t, manualCfg) + offsetof(CamDeviceWdrManualConfig_t, lightEn)},
  };
  for (const auto &c : kCases) {
    for (uint32_t id : {c.reset, c.enable}) {
      Packet k(0, 4);
      ASSERT_EQ(dispatch(k, id), RET_SUCCESS) << id;
    }
    for (bool on : {true, false}) {
      Packet s(0, 4);
      EXPECT_EQ(dispatch(s, on ? c.on : c.off), RET_SUCCESS) << c.on;
      EXPECT_TRUE(s.changed().empty()) << c.on;
      Packet k(0, 4 + control::module::rowOf(c.read)->size);
      ASSERT_EQ(dispatch(k, c.read), RET_SUCCESS) << c.read;
      EXPECT_EQ(k.word(4 + c.flag), on ? 1u : 0u) << c.on << (on ? " on" : " off");
    }
  }
}

// RGB-IR on the plain test-pattern input refuses its input-tested commands with 2; on an
// RGB-IR input its pattern, path and switches come back through their commands.
TEST_F(ModuleWrappers, RgbirCommandsByInput) {
  for (uint32_t id : {APU_2_RPU_MB_CMD_RGBIR_RESET, APU_2_RPU_MB_CMD_RGBIR_ENABLE, APU_2_RPU_MB_CMD_RGBIR_RCCC_ENABLE,
                      APU_2_RPU_MB_CMD_RGBIR_IR_RAWOUT_ENABLE}) {
    Packet k(0, 4);
    EXPECT_EQ(dispatch(k, id), RET_NOT_SUPPORT) << id;
  }
  static_cast<CamDeviceCtx_t *>(gInst[0])->inputBayerPattern = CAMDEV_RAW_RGBIR_PAT_BGGIR;
  for (uint32_t id : {APU_2_RPU_MB_CMD_RGBIR_RESET, APU_2_RPU_MB_CMD_RGBIR_ENABLE}) {
    Packet k(0, 4);
    ASSERT_EQ(dispatch(k, id), RET_SUCCESS) << id;
  }
  const struct {
    uint32_t set, get, value;
  } kWords[] = {{APU_2_RPU_MB_CMD_RGBIR_SET_OutPattern, APU_2_RPU_MB_CMD_RGBIR_GET_OutPattern, 3},
                {APU_2_RPU_MB_CMD_RGBIR_SET_IrPathSelect, APU_2_RPU_MB_CMD_RGBIR_GET_IrPathSelect, 1}};
  for (const auto &w : kWords) {
    Packet k(0, 8);
    memcpy(k.p->payload + 4, &w.value, 4);
    EXPECT_EQ(dispatch(k, w.set), RET_SUCCESS) << w.set;
    Packet g(0, 8);
    EXPECT_EQ(dispatch(g, w.get), RET_SUCCESS) << w.get;
    EXPECT_EQ(g.word(4), w.value) << w.get;
  }
  const struct {
    uint32_t on, off;
    size_t flag;
  } kSwitches[] = {{APU_2_RPU_MB_CMD_RGBIR_RCCC_ENABLE, APU_2_RPU_MB_CMD_RGBIR_RCCC_DISABLE,
                    offsetof(CamDeviceRgbirStatus_t, rcccEnable)},
                   {APU_2_RPU_MB_CMD_RGBIR_IR_RAWOUT_ENABLE, APU_2_RPU_MB_CMD_RGBIR_IR_RAWOUT_DISABLE,
                    offsetof(CamDeviceRgbirStatus_t, lrEnable)}};
  for (const auto &w : kSwitches) {
    for (bool on : {true, false}) {
      Packet s(0, 4);
      EXPECT_EQ(dispatch(s, on ? w.on : w.off), RET_SUCCESS) << w.on;
      Packet k(0, 4 + sizeof(CamDeviceRgbirStatus_t));
      ASSERT_EQ(dispatch(k, APU_2_RPU_MB_CMD_RGBIR_GET_STATUS), RET_SUCCESS);
      EXPECT_EQ(k.word(4 + w.flag), on ? 1u : 0u) << w.on << (on ? " on" : " off");
    }
  }
}

// The named sub-block wrappers serve their own block's switches only; another identifier does
// nothing and answers 0. On the slot without a device a served switch answers 8.
TEST_F(ModuleWrappers, SubFunctionWrappersServeTheirOwnBlocksSwitches) {
  using SubFunc = RESULT (*)(payload_template *, uint32_t);
  const struct {
    SubFunc fn;
    uint32_t id;
    bool served;
  } kCases[] = {
      {ControlKvoCamDeviceDmscSubFuncEnaDisable, APU_2_RPU_MB_CMD_DMSC_CAC_ENABLE, true},
      {ControlKvoCamDeviceDmscSubFuncEnaDisable, APU_2_RPU_MB_CMD_DMSC_SKIN_DISABLE, true},
      {ControlKvoCamDeviceDmscSubFuncEnaDisable, APU_2_RPU_MB_CMD_DMSC_ENABLE, false},
      {ControlKvoCamDeviceDmscSubFuncEnaDisable, APU_2_RPU_MB_CMD_EE_CA_ENABLE, false},
      {ControlKvoCamDeviceEeSubFuncEnaDisable, APU_2_RPU_MB_CMD_EE_CURVE_ENABLE, true},
      {ControlKvoCamDeviceEeSubFuncEnaDisable, APU_2_RPU_MB_CMD_EE_DCI_DISABLE, true},
      {ControlKvoCamDeviceEeSubFuncEnaDisable, APU_2_RPU_MB_CMD_EE_RESET, false},
      {ControlKvoCamDeviceEeSubFuncEnaDisable, APU_2_RPU_MB_CMD_RGBIR_RCCC_ENABLE, false},
      {ControlKvoCamDeviceRgbirSubFuncEnaDisable, APU_2_RPU_MB_CMD_RGBIR_RCCC_ENABLE, true},
      {ControlKvoCamDeviceRgbirSubFuncEnaDisable, APU_2_RPU_MB_CMD_RGBIR_IR_RAWOUT_DISABLE, true},
      {ControlKvoCamDeviceRgbirSubFuncEnaDisable, APU_2_RPU_MB_CMD_RGBIR_SET_OutPattern, false},
      {ControlKvoCamDeviceRgbirSubFuncEnaDisable, APU_2_RPU_MB_CMD_GTM_BWC_ENABLE, false},
      {ControlKvoCamDeviceRgbirSubFuncEnaDisable, APU_2_RPU_MB_CMD_2DNR_LUMA_ENABLE, false},
  };
  for (const auto &c : kCases) {
    Packet k(1, 8);
    EXPECT_EQ(inTask([&] { return c.fn(k.p.get(), c.id); }), c.served ? RET_WRONG_HANDLE : RET_SUCCESS) << c.id;
    EXPECT_TRUE(k.changed().empty()) << c.id;
    EXPECT_EQ(c.fn(nullptr, c.id), RET_NULL_POINTER) << c.id;
  }
  using Own = RESULT (*)(payload_template *);
  for (Own fn : {ControlKvoCamDeviceGtmBlackWhiteCorrectionEnable, ControlKvoCamDeviceGtmBlackWhiteCorrectionDisable,
                 ControlKvoCamDeviceWdrHaloColorFadingEnable, ControlKvoCamDeviceWdrHaloColorFadingDisable}) {
    Packet none(1, 4), dev(0, 4);
    EXPECT_EQ(inTask([&] { return fn(none.p.get()); }), RET_WRONG_HANDLE);
    EXPECT_EQ(inTask([&] { return fn(dev.p.get()); }), RET_SUCCESS);
  }
}

}  // namespace
