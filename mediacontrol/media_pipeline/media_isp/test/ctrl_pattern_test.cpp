// The control pattern over the 2DNR block against the recording camera-device client, the
// block's table checked whole against the driver's control table, and the dispatch.
#include <cmath>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

extern "C" {
#include <linux/kernel.h>
#include <linux/limits.h>

#include "ovra_ctrl.h"
}
#include "ctrl_map.h"
#include "media_isp.h"
#include "ovra_tesk_uapi.h"
#include "recording_cam_device.h"

namespace media_isp {
extern const Block k2DnrBlock;
extern const Block kBlsBlock;
extern const Block kCcmBlock;
extern const Block kCpdBlock;
extern const Block kDgBlock;
extern const Block kExpBlock;
extern const Block kBaseRegBlock;
extern const Block kAeBlock;
extern const Block kAwbBlock;
}

namespace {

using Calls = std::vector<std::string>;

class CtrlPattern : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_camDevice.Reset();
        port.CamDeviceHandle = handleBlock;
        attr = std::make_unique<MediaCtrlAttr_s>();
    }

    MediaCtrlAttr_s &Ctrl(uint32_t index, uint32_t size)
    {
        std::memset(attr.get(), 0, sizeof *attr);
        attr->Cid = ISP_CID_2DNR_BASE + index;
        attr->DataSize = size;
        return *attr;
    }
    int Set() { return MediaIspCtrlDispatch(&port, attr.get(), 1); }
    int Get() { return MediaIspCtrlDispatch(&port, attr.get(), 0); }
    template <class T>
    void Put(const T &v)
    {
        std::memcpy(attr->CtrlData, &v, sizeof v);
    }
    template <class T>
    T Take() const
    {
        T v;
        std::memcpy(&v, attr->CtrlData, sizeof v);
        return v;
    }

    alignas(8) uint8_t handleBlock[64] = {};
    MediaIspPort_s port{};
    std::unique_ptr<MediaCtrlAttr_s> attr;
    RecordingCamDevice &dev = g_camDevice;
};

TEST_F(CtrlPattern, SwitchSetsCallTheEnableOrDisableAndRefuseMoreThanFourBytes)
{
    struct Case {
        uint32_t index, size, value;
        int want;
        Calls calls;
    };
    const Case cases[] = {
        {0x00, 4, 1, 0, {"KvoCamDevice2DnrEnable"}},
        {0x00, 0, 1, 0, {"KvoCamDevice2DnrDisable"}},  // nothing copied: the word stays 0
        {0x00, 1, 0x100, 0, {"KvoCamDevice2DnrDisable"}},
        {0x00, 5, 1, KVO_ERR_NOMEM, {}},
        {0x02, 4, 7, 0, {"KvoCamDevice2DnrLumaEnable"}},
        {0x02, 4, 0, 0, {"KvoCamDevice2DnrLumaDisable"}},
        {0x01, 0, 0, 0, {"KvoCamDevice2DnrReset"}},
    };
    for (const Case &c : cases) {
        dev.calls.clear();
        Ctrl(c.index, c.size);
        Put(c.value);
        EXPECT_EQ(Set(), c.want) << c.index << " size " << c.size;
        EXPECT_EQ(dev.calls, c.calls) << c.index << " size " << c.size;
    }
}

TEST_F(CtrlPattern, SwitchGetsReadTheStatusWord)
{
    dev.nr2dStatus.enable = BOOL_TRUE;
    dev.nr2dStatus.lumaEnable = BOOL_FALSE;
    Ctrl(0x00, 4);
    ASSERT_EQ(Get(), 0);
    EXPECT_EQ(Take<uint32_t>(), 1u);
    Ctrl(0x02, 4);
    ASSERT_EQ(Get(), 0);
    EXPECT_EQ(Take<uint32_t>(), 0u);
    EXPECT_EQ(dev.calls, (Calls{"KvoCamDevice2DnrGetStatus", "KvoCamDevice2DnrGetStatus"}));
}

TEST_F(CtrlPattern, FixedPointAndWidenedFieldsConvert)
{
    Ctrl(0x0e, 4);
    Put(int32_t{50});
    ASSERT_EQ(Set(), 0);
    EXPECT_EQ(dev.nr2dConfig.manualCfg.sigma, 5.0f);
    EXPECT_EQ(dev.calls, (Calls{"KvoCamDevice2DnrGetConfig", "KvoCamDevice2DnrSetConfig"}));

    dev.nr2dConfig.manualCfg.sigma = 0.25f;
    Ctrl(0x0e, 4);
    ASSERT_EQ(Get(), 0);
    EXPECT_EQ(Take<int32_t>(), 3);

    Ctrl(0x12, 4);
    Put(int32_t{70000});
    ASSERT_EQ(Set(), 0);
    EXPECT_EQ(dev.nr2dConfig.manualCfg.sigmaOffset, 4464);

    dev.nr2dStatus.currentCfg.sigmaOffset = 0xffff;
    dev.nr2dStatus.currentCfg.sigma = -1.25f;
    Ctrl(0x1c, 4);
    ASSERT_EQ(Get(), 0);
    EXPECT_EQ(Take<int32_t>(), 0xffff);
    Ctrl(0x18, 4);
    ASSERT_EQ(Get(), 0);
    EXPECT_EQ(Take<int32_t>(), -13);
}

TEST_F(CtrlPattern, AShortFieldSetReplacesOnlyItsBytes)
{
    for (int i = 0; i < 20; ++i) {
        dev.nr2dConfig.autoCfg.gain[i] = static_cast<float>(i);
    }
    float gains[10];
    for (float &g : gains) {
        g = 99.0f;
    }
    Ctrl(0x05, sizeof gains);
    std::memcpy(attr->CtrlData, gains, sizeof gains);
    ASSERT_EQ(Set(), 0);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(dev.nr2dConfig.autoCfg.gain[i], i < 10 ? 99.0f : static_cast<float>(i)) << i;
    }
}

TEST_F(CtrlPattern, SizeRulesAndDirections)
{
    struct Case {
        uint32_t index, size;
        bool set;
        int want;
        Calls calls;
    };
    const Case cases[] = {
        {0x0a, 479, false, KVO_ERR_NOMEM, {}},
        {0x0a, 481, false, 0, {"KvoCamDevice2DnrGetConfig"}},
        {0x0a, 481, true, KVO_ERR_NOMEM, {"KvoCamDevice2DnrGetConfig"}},
        {0x04, 2, true, KVO_ERR_NOMEM, {"KvoCamDevice2DnrGetConfig"}},
        {0x30, 1228, true, 0, {"KvoCamDevice2DnrSetConfig"}},
        {0x30, 1227, true, KVO_ERR_NOMEM, {}},
        {0x30, 1229, false, KVO_ERR_NOMEM, {}},
        {0x31, 72, false, 0, {"KvoCamDevice2DnrGetStatus"}},
        {0x31, 72, true, KVO_ERR_NOT_SUPPORT, {}},
        {0x17, 1, true, KVO_ERR_NOT_SUPPORT, {}},
        {0x01, 4, false, KVO_ERR_NOT_SUPPORT, {}},
        {0x09, 4, true, KVO_ERR_NOT_SUPPORT, {}},
        {0x13, 4, false, KVO_ERR_NOT_SUPPORT, {}},
        {0x2f, 4, false, KVO_ERR_NOT_SUPPORT, {}},
    };
    for (const Case &c : cases) {
        dev.calls.clear();
        const CamDevice2DnrConfig_t before = dev.nr2dConfig;
        Ctrl(c.index, c.size);
        attr->CtrlData[0] = 0x5a;
        EXPECT_EQ(c.set ? Set() : Get(), c.want) << c.index << " size " << c.size;
        EXPECT_EQ(dev.calls, c.calls) << c.index << " size " << c.size;
        if (c.want != 0) {
            EXPECT_EQ(std::memcmp(&before, &dev.nr2dConfig, sizeof before), 0) << c.index;
            EXPECT_EQ(attr->CtrlData[0], 0x5a) << c.index;
        }
    }
}

TEST_F(CtrlPattern, AGetWritesExactlyTheFieldAndLeavesTheRest)
{
    dev.nr2dConfig.manualCfg.strength = 42;
    Ctrl(0x0d, 8);
    std::memset(attr->CtrlData, 0xee, 8);
    ASSERT_EQ(Get(), 0);
    EXPECT_EQ(attr->CtrlData[0], 42);
    EXPECT_EQ(attr->CtrlData[1], 0xee);
    EXPECT_EQ(attr->DataSize, 8u);
}

TEST_F(CtrlPattern, WholeRecordsTravelUnchanged)
{
    CamDevice2DnrConfig_t cfg;
    std::memset(&cfg, 0, sizeof cfg);
    cfg.configMode = CAMDEV_CFG_MODE_AUTO;
    cfg.autoCfg.lumaCurveY[19][11] = 16383;
    cfg.manualCfg.sigma = 7.5f;
    Ctrl(0x30, sizeof cfg);
    Put(cfg);
    ASSERT_EQ(Set(), 0);
    EXPECT_EQ(std::memcmp(&dev.nr2dConfig, &cfg, sizeof cfg), 0);
    Ctrl(0x30, sizeof cfg);
    ASSERT_EQ(Get(), 0);
    EXPECT_EQ(std::memcmp(attr->CtrlData, &cfg, sizeof cfg), 0);
}

TEST_F(CtrlPattern, AFailedDeviceCallAnswers15AndWritesNothing)
{
    struct Case {
        uint32_t index, size;
        bool set;
        const char *fail;
        Calls calls;
    };
    const Case cases[] = {
        {0x0d, 1, true, "KvoCamDevice2DnrGetConfig", {"KvoCamDevice2DnrGetConfig"}},
        {0x0d, 1, true, "KvoCamDevice2DnrSetConfig", {"KvoCamDevice2DnrGetConfig", "KvoCamDevice2DnrSetConfig"}},
        {0x0d, 4, false, "KvoCamDevice2DnrGetConfig", {"KvoCamDevice2DnrGetConfig"}},
        {0x17, 4, false, "KvoCamDevice2DnrGetStatus", {"KvoCamDevice2DnrGetStatus"}},
        {0x00, 4, false, "KvoCamDevice2DnrGetStatus", {"KvoCamDevice2DnrGetStatus"}},
        {0x00, 4, true, "KvoCamDevice2DnrEnable", {"KvoCamDevice2DnrEnable"}},
        {0x02, 0, true, "KvoCamDevice2DnrLumaDisable", {"KvoCamDevice2DnrLumaDisable"}},
        {0x01, 0, true, "KvoCamDevice2DnrReset", {"KvoCamDevice2DnrReset"}},
        {0x30, sizeof(CamDevice2DnrConfig_t), true, "KvoCamDevice2DnrSetConfig", {"KvoCamDevice2DnrSetConfig"}},
    };
    for (const Case &c : cases) {
        dev.calls.clear();
        dev.failCall = c.fail;
        dev.failResult = 13;
        const CamDevice2DnrConfig_t before = dev.nr2dConfig;
        Ctrl(c.index, c.size);
        attr->CtrlData[0] = 1;
        EXPECT_EQ(c.set ? Set() : Get(), KVO_ERR_NOTREADY) << c.fail;
        EXPECT_EQ(dev.calls, c.calls) << c.fail;
        EXPECT_EQ(std::memcmp(&before, &dev.nr2dConfig, sizeof before), 0) << c.fail;
    }
}

TEST_F(CtrlPattern, DispatchRefusesOversizeDataAndAnswersUnservedBlocks)
{
    Ctrl(0x30, MEDIA_CTRL_DATA_MAX + 1);
    EXPECT_EQ(Set(), KVO_ERR_NOMEM);
    EXPECT_EQ(Get(), KVO_ERR_NOMEM);
    EXPECT_TRUE(dev.calls.empty());

    for (uint32_t cid : std::initializer_list<uint32_t>{ISP_CID_LSC_BASE, ISP_CID_GC_BASE + 1, ISP_CID_WDR_BASE, ISP_CID_BASE_BASE + 2,
                         ISP_CID_SENSOR_BASE, 0x00980900u, 0u, 0xffffffffu}) {
        attr->Cid = cid;
        attr->DataSize = 4;
        EXPECT_EQ(Set(), KVO_ERR_NOT_SUPPORT) << std::hex << cid;
        EXPECT_EQ(Get(), KVO_ERR_NOT_SUPPORT) << std::hex << cid;
    }
    EXPECT_TRUE(dev.calls.empty());
    EXPECT_EQ(MediaIspCtrlDispatch(nullptr, attr.get(), 1), KVO_ERR_NULL_PTR);
    EXPECT_EQ(MediaIsp2DnrSetCtrl(&port, nullptr), KVO_ERR_NULL_PTR);
    EXPECT_EQ(MediaIsp2DnrGetCtrl(nullptr, attr.get()), KVO_ERR_NULL_PTR);
}

using media_isp::Rule;

// The block's rows as the table of the block's description gives them:
// {index, name, bytes carried, set, get, size rule where it departs}; 0 bytes for the reset.
struct ExpectedRow {
    uint16_t index;
    const char *name;
    uint32_t size;
    bool set, get;
    Rule rule = Rule::Auto;
};

const ExpectedRow k2DnrExpected[] = {
    {0x00, "isp_2dnr_enable", 4, true, true},
    {0x01, "isp_2dnr_reset", 0, true, false},
    {0x02, "isp_2dnr_enable_luma", 4, true, true},
    {0x03, "isp_2dnr_mode", 4, true, true},
    {0x04, "isp_2dnr_auto_level", 1, true, true},
    {0x05, "isp_2dnr_auto_gain", 80, true, true},
    {0x06, "isp_2dnr_auto_sigma", 80, true, true},
    {0x07, "isp_2dnr_auto_strength", 20, true, true},
    {0x08, "isp_2dnr_auto_pre_gc_strength", 20, true, true},
    {0x0a, "isp_2dnr_auto_luma_curve_x", 480, true, true},
    {0x0b, "isp_2dnr_auto_luma_curve_y", 480, true, true},
    {0x0c, "isp_2dnr_manu_pre_gc_strength", 1, true, true},
    {0x0d, "isp_2dnr_manu_strength", 1, true, true},
    {0x0e, "isp_2dnr_manu_sigma", 4, true, true},
    {0x0f, "isp_2dnr_manu_sigma_range", 1, true, true},
    {0x10, "isp_2dnr_manu_luma_curve_x", 24, true, true},
    {0x11, "isp_2dnr_manu_luma_curve_y", 24, true, true},
    {0x12, "isp_2dnr_sigma_offset", 4, true, true},
    {0x16, "isp_2dnr_stat_pre_gc_strength", 1, false, true},
    {0x17, "isp_2dnr_stat_strength", 1, false, true},
    {0x18, "isp_2dnr_stat_sigma", 4, false, true},
    {0x19, "isp_2dnr_stat_sigma_range", 1, false, true},
    {0x1a, "isp_2dnr_stat_luma_curve_x", 24, false, true},
    {0x1b, "isp_2dnr_stat_luma_curve_y", 24, false, true},
    {0x1c, "isp_2dnr_stat_sigma_offset", 4, false, true},
    {0x30, "isp_2dnr_all_config", 1228, true, true},
    {0x31, "isp_2dnr_all_status", 72, false, true},
};

const ExpectedRow kBlsExpected[] = {
    {0x00, "isp_bls_reset", 0, true, false},
    {0x01, "isp_bls_mode", 4, true, true},
    {0x02, "isp_bls_auto_level", 1, true, true},
    {0x03, "isp_bls_auto_gain", 80, true, true},
    {0x04, "isp_bls_auto_table", 320, true, true},
    {0x05, "isp_bls_manu_r_value", 4, true, true},
    {0x06, "isp_bls_manu_gr_value", 4, true, true},
    {0x07, "isp_bls_manu_gb_value", 4, true, true},
    {0x08, "isp_bls_manu_b_value", 4, true, true},
    {0x09, "isp_bls_stat_r_value", 4, false, true},
    {0x0a, "isp_bls_stat_gr_value", 4, false, true},
    {0x0b, "isp_bls_stat_gb_value", 4, false, true},
    {0x0c, "isp_bls_stat_b_value", 4, false, true},
    {0x20, "isp_bls_all_config", 424, true, true},
    {0x21, "isp_bls_all_status", 24, false, true},
    {0x22, "isp_bls_all_bit_width", 1, true, true},
};

const ExpectedRow kCcmExpected[] = {
    {0x00, "isp_ccm_enable", 4, true, true},
    {0x01, "isp_ccm_reset", 0, true, false},
    {0x02, "isp_ccm_mode", 4, true, true},
    {0x03, "isp_ccm_auto_level", 1, true, true},
    {0x04, "isp_ccm_auto_gain", 80, true, true},
    {0x05, "isp_ccm_auto_damping", 4, true, true},
    {0x06, "isp_ccm_auto_strength", 80, true, true},
    {0x07, "isp_ccm_manu_matrix", 36, true, true},
    {0x08, "isp_ccm_manu_offset", 12, true, true},
    {0x09, "isp_ccm_stat_matrix", 36, false, true},
    {0x0a, "isp_ccm_stat_offset", 12, false, true},
    {0x10, "isp_ccm_all_config", 220, true, true},
    {0x11, "isp_ccm_all_status", 56, false, true},
};

const ExpectedRow kCpdExpected[] = {
    {0x00, "isp_cpd_enable", 4, true, true},
    {0x01, "isp_cpd_reset", 0, true, false},
    {0x02, "isp_cpd_curve_x", 256, true, true},
    {0x03, "isp_cpd_curve_y", 256, true, true},
    {0x04, "isp_cpd_use_out_y_curve", 4, true, true},
    {0x05, "isp_cpd_stat_curve_x", 256, false, true},
    {0x06, "isp_cpd_stat_curve_y", 256, false, true},
    {0x07, "isp_cpd_stat_use_out_y_curve", 4, false, true},
    {0x10, "isp_cpd_all_config", 516, true, true},
    {0x11, "isp_cpd_all_status", 524, false, true},
};

const ExpectedRow kDgExpected[] = {
    {0x00, "isp_dg_enable", 4, true, true},
    {0x01, "isp_dg_reset", 0, true, false},
    {0x02, "isp_dg_manu_b_gain", 4, true, true},
    {0x03, "isp_dg_manu_gb_gain", 4, true, true},
    {0x04, "isp_dg_manu_gr_gain", 4, true, true},
    {0x05, "isp_dg_manu_r_gain", 4, true, true},
    {0x06, "isp_dg_stat_b_gain", 4, false, true},
    {0x07, "isp_dg_stat_gb_gain", 4, false, true},
    {0x08, "isp_dg_stat_gr_gain", 4, false, true},
    {0x09, "isp_dg_stat_r_gain", 4, false, true},
    {0x10, "isp_dg_all_config", 16, true, true},
    {0x11, "isp_dg_all_status", 24, false, true},
};

const ExpectedRow kAeExpected[] = {
    {0x00, "isp_ae_enable", 4, true, true, Rule::Plain},
    {0x01, "isp_ae_reset", 0, true, true, Rule::Auto},
    {0x02, "isp_ae_state", 4, false, true, Rule::Plain},
    {0x04, "isp_ae_sem_mode", 4, true, true, Rule::Plain},
    {0x05, "isp_ae_flicker_period", 4, true, true, Rule::Plain},
    {0x06, "isp_ae_setpoint", 4, true, true, Rule::Plain},
    {0x07, "isp_ae_tolerence", 4, true, true, Rule::Plain},
    {0x08, "isp_ae_dampover", 4, true, true, Rule::Plain},
    {0x09, "isp_ae_dampover_ratio", 4, true, true, Rule::Plain},
    {0x0a, "isp_ae_dampover_gain", 4, true, true, Rule::Plain},
    {0x0b, "isp_ae_dampunder", 4, true, true, Rule::Plain},
    {0x0c, "isp_ae_dampunder_ratio", 4, true, true, Rule::Plain},
    {0x0d, "isp_ae_dampunder_gain", 4, true, true, Rule::Plain},
    {0x0e, "isp_ae_motion_filter", 4, true, true, Rule::Plain},
    {0x0f, "isp_ae_motion_threshold", 4, true, true, Rule::Plain},
    {0x10, "isp_ae_target_filter", 4, true, true, Rule::Plain},
    {0x11, "isp_ae_lowlight_linear_repress", 32, true, true, Rule::Plain},
    {0x12, "isp_ae_lowlight_linear_gain", 32, true, true, Rule::Plain},
    {0x13, "isp_ae_lowlight_linear_level", 4, true, true, Rule::Plain},
    {0x14, "isp_ae_lowlight_hdr_repress", 32, true, true, Rule::Plain},
    {0x15, "isp_ae_lowlight_hdr_gain", 32, true, true, Rule::Plain},
    {0x16, "isp_ae_lowlight_hdr_level", 4, true, true, Rule::Plain},
    {0x17, "isp_ae_wdr_contrast_min", 4, true, true, Rule::Plain},
    {0x18, "isp_ae_wdr_contrast_max", 4, true, true, Rule::Plain},
    {0x19, "isp_ae_roi_num", 4, true, true, Rule::Plain},
    {0x1a, "isp_ae_roi_weight", 100, true, true, Rule::Plain},
    {0x1b, "isp_ae_roi", 200, true, true, Rule::None},
    {0x1c, "isp_ae_hist", 1024, false, true, Rule::None},
    {0x1d, "isp_ae_luma", 1024, false, true, Rule::None},
    {0x1e, "isp_ae_object_region", 1024, false, true, Rule::None},
    {0x1f, "isp_ae_frame_calc_enable", 4, true, true, Rule::Plain},
    {0x20, "isp_ae_exp_v2_window_weight", 4096, true, true, Rule::Plain},
    {0x21, "isp_ec_again", 16, true, true, Rule::Plain},
    {0x22, "isp_ec_again_max", 16, false, true, Rule::Plain},
    {0x23, "isp_ec_again_min", 16, false, true, Rule::Plain},
    {0x24, "isp_ec_again_step", 16, false, true, Rule::Plain},
    {0x25, "isp_ec_dgain", 16, true, true, Rule::Plain},
    {0x26, "isp_ec_dgain_max", 16, false, true, Rule::Plain},
    {0x27, "isp_ec_dgain_min", 16, false, true, Rule::Plain},
    {0x28, "isp_ec_dgain_step", 16, false, true, Rule::Plain},
    {0x29, "isp_ec_integration_time", 16, true, true, Rule::Plain},
    {0x2a, "isp_ec_integration_time_max", 16, false, true, Rule::Plain},
    {0x2b, "isp_ec_integration_time_min", 16, false, true, Rule::Plain},
    {0x2c, "isp_ec_integration_time_step", 16, false, true, Rule::Plain},
    {0x2d, "isp_ae_exp_table", 128, true, true, Rule::Plain},
    {0x2e, "isp_ae_exp_decomp_custom", 4, true, true, Rule::Plain},
    {0x2f, "isp_ae_performance_opti_mode", 4, true, true, Rule::Plain},
    {0x30, "isp_ae_ext_light_enable", 4, true, true, Rule::Plain},
    {0x31, "isp_ae_ext_light_type", 4, true, true, Rule::Plain},
    {0x32, "isp_ae_ext_light_exp_max", 4, true, true, Rule::Plain},
    {0x33, "isp_ae_ext_light_exp_min", 4, true, true, Rule::Plain},
    {0x34, "isp_ae_result_mean_luma", 4, false, true, Rule::Plain},
    {0x35, "isp_ae_result_luma_index", 4, false, true, Rule::Plain},
    {0x36, "isp_ae_strategy_mode", 4, true, true, Rule::Plain},
    {0x37, "isp_ae_highlight_luma_thr", 4, true, true, Rule::Plain},
    {0x38, "isp_ae_hist_ratio_slope", 4, true, true, Rule::Plain},
    {0x39, "isp_ae_max_hist_offset", 4, true, true, Rule::Plain},
    {0x3a, "isp_ae_lowlight_luma_thr", 4, true, true, Rule::Plain},
    {0x3b, "isp_ae_lowlight_lumaindex_calib", 4, true, true, Rule::Plain},
    {0x40, "isp_ae_all_mode", 12, true, true, Rule::Exact},
    {0x41, "isp_ae_all_config", 4336, true, true, Rule::Exact},
    {0x42, "isp_ae_all_roi", 308, true, true, Rule::Exact},
    {0x43, "isp_ae_all_status", 4, false, true, Rule::Exact},
    {0x44, "isp_ec_all_gain", 32, true, true, Rule::Exact},
    {0x45, "isp_ec_all_range", 184, false, true, Rule::Exact},
    {0x46, "isp_ae_all_result", 8, false, true, Rule::Exact},
    {0x47, "isp_ae_all_exp_table", 132, true, true, Rule::None},
    {0x48, "isp_ec_all_exp_control", 16, true, true, Rule::Exact},
};

const ExpectedRow kAwbExpected[] = {
    {0x00, "isp_awb_enable", 4, true, true, Rule::Plain},
    {0x01, "isp_awb_reset", 0, true, false, Rule::Auto},
    {0x02, "isp_awb_state", 4, false, true, Rule::Plain},
    {0x03, "isp_awb_mode", 4, true, true, Rule::Plain},
    {0x04, "isp_awb_use_damping", 4, true, true, Rule::Plain},
    {0x05, "isp_awb_roi_weight", 100, true, true, Rule::Plain},
    {0x06, "isp_awb_roi", 200, true, true, Rule::None},
    {0x07, "isp_awb_color_temp_weight", 40, false, true, Rule::Plain},
    {0x08, "isp_awb_confidence_thresh", 40, true, true, Rule::Plain},
    {0x09, "isp_awb_temp_prefer_enable", 4, true, true, Rule::Plain},
    {0x0a, "isp_awb_temp_prefer_a", 4, true, true, Rule::Plain},
    {0x0b, "isp_awb_temp_prefer_cwf", 4, true, true, Rule::Plain},
    {0x0c, "isp_awb_temp_prefer_d65", 4, true, true, Rule::Plain},
    {0x0d, "isp_awb_confound_cwf_enable", 4, true, true, Rule::Plain},
    {0x0e, "isp_awb_confound_cwf_rg", 4, true, true, Rule::Plain},
    {0x0f, "isp_awb_confound_cwf_bg", 4, true, true, Rule::Plain},
    {0x10, "isp_awb_confound_cwf_thresh", 4, true, true, Rule::Plain},
    {0x11, "isp_awb_confound_tl84_enable", 4, true, true, Rule::Plain},
    {0x12, "isp_awb_confound_tl84_rg", 4, true, true, Rule::Plain},
    {0x13, "isp_awb_confound_tl84_bg", 4, true, true, Rule::Plain},
    {0x14, "isp_awb_confound_tl84_thresh", 4, true, true, Rule::Plain},
    {0x15, "isp_awb_confound_d65_enable", 4, true, true, Rule::Plain},
    {0x16, "isp_awb_confound_d65_rg", 4, true, true, Rule::Plain},
    {0x17, "isp_awb_confound_d65_bg", 4, true, true, Rule::Plain},
    {0x18, "isp_awb_confound_d65_thresh", 4, true, true, Rule::Plain},
    {0x19, "isp_awb_light_weight_enable", 40, true, true, Rule::Plain},
    {0x1a, "isp_awb_light_weight_bright", 720, true, true, Rule::Plain},
    {0x1b, "isp_awb_light_weight", 720, true, true, Rule::Plain},
    {0x1c, "isp_awb_gray_prefer_enable", 40, true, true, Rule::Plain},
    {0x1d, "isp_awb_gray_prefer_bright", 720, true, true, Rule::Plain},
    {0x1e, "isp_awb_gray_prefer_r", 360, true, true, Rule::Plain},
    {0x1f, "isp_awb_gray_prefer_b", 360, true, true, Rule::Plain},
    {0x20, "isp_awb_use_manu_damp_coeff", 4, true, true, Rule::Plain},
    {0x21, "isp_awb_manu_damp_coeff", 4, true, true, Rule::Plain},
    {0x22, "isp_awb_performance_opti_mode", 4, true, true, Rule::Plain},
    {0x23, "isp_awb_lock_thresh", 4, true, true, Rule::Plain},
    {0x24, "isp_awb_unlock_thresh", 4, true, true, Rule::Plain},
    {0x25, "isp_awb_confound_custom_enable", 4, true, true, Rule::Plain},
    {0x26, "isp_awb_confound_custom_num", 1, true, true, Rule::Plain},
    {0x27, "isp_awb_confound_custom_post_en", 100, true, true, Rule::Plain},
    {0x28, "isp_awb_confound_custom_rg", 100, true, true, Rule::Plain},
    {0x29, "isp_awb_confound_custom_bg", 100, true, true, Rule::Plain},
    {0x2a, "isp_awb_confound_custom_thresh", 100, true, true, Rule::Plain},
    {0x2b, "isp_awb_confound_custom_weight", 100, true, true, Rule::Plain},
    {0x2c, "isp_awb_frame_cal", 4, true, true, Rule::Plain},
    {0x2d, "isp_awb_calib_custom_enable", 4, true, true, Rule::Plain},
    {0x2e, "isp_awb_calib_custom_num", 1, true, true, Rule::Plain},
    {0x2f, "isp_awb_calib_custom_post_en", 100, true, true, Rule::Plain},
    {0x30, "isp_awb_calib_custom_rg", 100, true, true, Rule::Plain},
    {0x31, "isp_awb_calib_custom_bg", 100, true, true, Rule::Plain},
    {0x32, "isp_awb_calib_custom_thresh", 100, true, true, Rule::Plain},
    {0x33, "isp_awb_calib_custom_weight", 100, true, true, Rule::Plain},
    {0x34, "isp_awb_nonlinear_thresh", 4, true, true, Rule::Plain},
    {0x35, "isp_awb_result_cct", 2, false, true, Rule::Plain},
    {0x40, "isp_awb_all_config", 4108, true, true, Rule::Exact},
    {0x41, "isp_awb_all_roi", 308, true, true, Rule::Exact},
    {0x42, "isp_awb_all_status", 4, false, true, Rule::Exact},
    {0x43, "isp_awb_all_temp_weight", 40, false, true, Rule::Exact},
};

const ExpectedRow kExpExpected[] = {
    {0x00, "isp_exp_enable", 4, true, true, Rule::Plain},
    {0x01, "isp_exp_reset", 0, true, false, Rule::Auto},
    {0x07, "isp_exp_input_select", 4, true, true, Rule::Plain},
    {0x08, "isp_exp_measure_window", 8, true, true, Rule::Plain},
    {0x09, "isp_exp_statistic", 16384, false, true, Rule::Plain},
    {0x0a, "isp_exp_statistic_type", 4, false, true, Rule::Plain},
    {0x0b, "isp_exp_window_custom_en", 4, true, true, Rule::Plain},
    {0x10, "isp_exp_all_config", 8, true, true, Rule::Exact},
    {0x11, "isp_exp_all_statistics", 16388, false, true, Rule::Exact},
    {0x12, "isp_exp_all_measure_win", 8, true, true, Rule::Plain},
};

const ExpectedRow kBaseRegExpected[] = {
    {0x00, "isp_base_reg_addr", 4, true, true, Rule::Exact},
    {0x01, "isp_base_reg_val", 4, true, true, Rule::Exact},
};

struct BlockTable {
    const media_isp::Block *block;
    std::span<const ExpectedRow> expected;
};

const BlockTable kBlockTables[] = {
    {&media_isp::k2DnrBlock, k2DnrExpected},
    {&media_isp::kBlsBlock, kBlsExpected},
    {&media_isp::kCcmBlock, kCcmExpected},
    {&media_isp::kCpdBlock, kCpdExpected},
    {&media_isp::kDgBlock, kDgExpected},
    {&media_isp::kExpBlock, kExpExpected},
    {&media_isp::kBaseRegBlock, kBaseRegExpected},
    {&media_isp::kAeBlock, kAeExpected},
    {&media_isp::kAwbBlock, kAwbExpected},
};

// Controls the driver offers in both directions whose set the block answers 9, and ids the
// block serves though the driver registers no control there.
const char *const kSetRefused[] = {
    "isp_ae_state", "isp_ae_hist", "isp_ae_luma", "isp_ae_object_region", "isp_ec_again_max", "isp_ec_again_min",
    "isp_ec_again_step", "isp_ec_dgain_max", "isp_ec_dgain_min", "isp_ec_dgain_step", "isp_ec_integration_time_max",
    "isp_ec_integration_time_min", "isp_ec_integration_time_step", "isp_awb_state", "isp_exp_statistic",
    "isp_exp_statistic_type",
};
const char *const kNotRegistered[] = {"isp_ae_roi_num"};

bool Listed(std::span<const char *const> names, const char *name)
{
    for (const char *n : names) {
        if (std::strcmp(n, name) == 0) {
            return true;
        }
    }
    return false;
}

uint32_t RowBytes(const media_isp::Row &r)
{
    return r.kind == media_isp::Kind::Reset ? 0 : r.Size();
}

TEST(CtrlTables, TheBlockRowsEqualTheTypedTables)
{
    for (const BlockTable &t : kBlockTables) {
        const media_isp::Block &b = *t.block;
        ASSERT_EQ(b.rows.size(), t.expected.size()) << b.word;
        for (size_t i = 0; i < b.rows.size(); ++i) {
            const media_isp::Row &r = b.rows[i];
            const ExpectedRow &e = t.expected[i];
            EXPECT_EQ(r.index, e.index) << e.name;
            EXPECT_STREQ(r.name, e.name);
            EXPECT_EQ(RowBytes(r), e.size) << e.name;
            EXPECT_EQ((r.dirs & media_isp::kSet) != 0, e.set) << e.name;
            EXPECT_EQ((r.dirs & media_isp::kGet) != 0, e.get) << e.name;
            if (e.rule != Rule::Auto) {
                EXPECT_EQ(r.SizeRule(), e.rule) << e.name;
            }
        }
    }
}

// Each row's kind finds the calls it makes, and a field lies within its record.
TEST(CtrlTables, EveryRowHasItsCallsAndItsFieldInsideTheRecord)
{
    using media_isp::Kind;
    for (const BlockTable &t : kBlockTables) {
        const media_isp::Block &b = *t.block;
        EXPECT_LE(b.cfgSize, MEDIA_CTRL_DATA_MAX);
        EXPECT_LE(b.statusSize, MEDIA_CTRL_DATA_MAX);
        for (const media_isp::Row &r : b.rows) {
            if (r.setHook != nullptr || r.getHook != nullptr) {
                // A hook serves the direction it is given for; the other keeps the pattern.
                if ((r.dirs & media_isp::kSet) != 0) {
                    EXPECT_TRUE(r.setHook != nullptr || r.kind == Kind::CfgField) << r.name;
                }
                if (r.getHook != nullptr) {
                    continue;
                }
            }
            const bool cfg = r.kind == Kind::CfgField || r.kind == Kind::AllConfig;
            const uint32_t recordSize = r.record != nullptr ? r.record->size : cfg ? b.cfgSize : b.statusSize;
            EXPECT_LE(recordSize, MEDIA_CTRL_DATA_MAX) << r.name;
            if (r.record != nullptr) {
                EXPECT_NE(r.record->get, nullptr) << r.name;
                EXPECT_NE(r.record->getWord, nullptr) << r.name;
                if ((r.dirs & media_isp::kSet) != 0 && r.setHook == nullptr) {
                    EXPECT_TRUE(r.record->set && r.record->setWord) << r.name;
                }
            } else if (cfg) {
                EXPECT_TRUE(b.getConfig && b.setConfig) << r.name;
            } else if (r.kind != Kind::Value) {
                EXPECT_TRUE(b.getStatus) << r.name;
            }
            const uint32_t stride = r.stride != 0 ? r.stride : r.elemSize;
            const uint32_t end = r.count == 0 ? r.offset : r.offset + (r.count - 1u) * stride + r.elemSize;
            switch (r.kind) {
            case Kind::Switch:
                EXPECT_TRUE(b.enable && b.disable) << r.name;
                EXPECT_LE(r.offset + 4, b.statusSize) << r.name;
                break;
            case Kind::SubSwitch:
                EXPECT_TRUE(b.subEnable && b.subDisable && b.subWord) << r.name;
                EXPECT_LE(r.offset + 4, b.statusSize) << r.name;
                break;
            case Kind::Reset:
                EXPECT_NE(b.reset, nullptr) << r.name;
                break;
            case Kind::CfgField:
            case Kind::StatusField:
                EXPECT_LE(end, recordSize) << r.name;
                if (r.countAt >= 0) {
                    EXPECT_LT(static_cast<uint32_t>(r.countAt), recordSize) << r.name;
                }
                break;
            case Kind::AllConfig:
            case Kind::AllStatus:
                EXPECT_EQ(r.Size(), recordSize) << r.name;
                break;
            case Kind::Value:
                EXPECT_TRUE(r.setValue && r.getValue && r.valueWord) << r.name;
                EXPECT_LE(r.Size(), 8u) << r.name;
                break;
            }
            if (r.enc == media_isp::Enc::Fixed || r.enc == media_isp::Enc::Whole) {
                EXPECT_EQ(r.elemSize, 4u) << r.name;
            }
            if (r.enc == media_isp::Enc::Fixed) {
                EXPECT_GT(r.step, 0) << r.name;
            }
        }
    }
}

// Every control the driver registers in these blocks has a row of its size and direction.
TEST(CtrlTables, EveryDriverControlOfTheBlocksHasItsRow)
{
    static const uint32_t kKindBytes[] = {4, 4, 1, 1, 2, 4};  // bool int string u8 u16 u32
    for (const BlockTable &t : kBlockTables) {
        const media_isp::Block &b = *t.block;
        size_t seen = 0;
        for (unsigned i = 0; i < ovra_ctrl_table_len; ++i) {
            const ovra_ctrl_row &k = ovra_ctrl_table[i];
            if (ovra_ctrl_modules[k.module].base != b.base) {
                continue;
            }
            ++seen;
            const media_isp::Row *row = nullptr;
            for (const media_isp::Row &r : b.rows) {
                if (r.index == k.offset) {
                    row = &r;
                }
            }
            ASSERT_NE(row, nullptr) << k.name;
            EXPECT_STREQ(row->name, k.name);
            uint32_t bytes = kKindBytes[k.kind];
            for (uint32_t dim : k.dims) {
                bytes *= dim != 0 ? dim : 1;
            }
            if (row->kind != media_isp::Kind::Reset) {
                EXPECT_EQ(row->Size(), bytes) << k.name;
                EXPECT_EQ((row->dirs & media_isp::kGet) != 0, (k.access & OVRA_CTRL_GET) != 0) << k.name;
            }
            // The reset is write-only here; a driver's read of it is answered 9.
            const bool driverSets = (k.access & OVRA_CTRL_SET) != 0 && !Listed(kSetRefused, k.name);
            EXPECT_EQ((row->dirs & media_isp::kSet) != 0, driverSets) << k.name;
        }
        size_t unregistered = 0;
        for (const media_isp::Row &r : b.rows) {
            unregistered += Listed(kNotRegistered, r.name) ? 1 : 0;
        }
        EXPECT_EQ(seen + unregistered, b.rows.size()) << b.word;
    }
}

}  // namespace
