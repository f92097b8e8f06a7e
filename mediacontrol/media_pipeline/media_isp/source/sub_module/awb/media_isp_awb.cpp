// The auto-white-balance block's controls. The enable reads the AWB state; the brightness
// level tables are strided through the ten levels and taken whole on a set; the custom
// point tables reach only the points below the configuration's point count.
#include "cam_device_calls.h"
#include "ctrl_map.h"
#include "ovra_tesk_uapi.h"

namespace media_isp {
namespace {

using Cfg = CamDeviceAwbConfig_t;
using St = CamDeviceAwbState_t;
using Mode = CamDeviceAwbMode_t;
using Weight = CamDeviceAwbTemWeight_t;
using Result = CamDeviceAwbResult_t;
using Light = CamDeviceAwbLightWeightLevel_t;
using Gray = CamDeviceAwbPreferenceGain_t;
using Confound = CamDeviceAwbConfoundPositionCustom_t;
using Calib = CamDeviceAwbCalibPoint_t;

constexpr Record kMode = {sizeof(Mode), RecordAdapter<Mode, KvoCamDeviceAwbGetMode>,
                          RecordAdapter<Mode, KvoCamDeviceAwbSetMode>, "awb mode", "awb mode"};
constexpr Record kRoi = {sizeof(CamDeviceRoi_t), RecordAdapter<CamDeviceRoi_t, KvoCamDeviceAwbGetRoi>,
                         RecordAdapter<CamDeviceRoi_t, KvoCamDeviceAwbSetRoi>, "awb roi", "awb roi"};
constexpr Record kWeight = {sizeof(Weight), RecordAdapter<Weight, KvoCamDeviceAwbGetColorTempWeight>, nullptr,
                            "awb tempture weight", nullptr};
constexpr Record kAllWeight = {sizeof(Weight), RecordAdapter<Weight, KvoCamDeviceAwbGetColorTempWeight>, nullptr,
                               "awb temperature weight", nullptr};
constexpr Record kResult = {sizeof(Result), RecordAdapter<Result, KvoCamDeviceAwbGetResult>, nullptr, "awb result",
                            nullptr};

constexpr Row Field(uint16_t index, const char *name, uint32_t offset, uint16_t elemSize, Enc enc, int32_t step = 0,
                    uint16_t count = 1)
{
    return {index, name, Kind::CfgField, kBoth, offset, elemSize, count, enc, step, enc == Enc::Fixed, false};
}
// One member through the ten brightness levels.
constexpr Row Level(uint16_t index, const char *name, uint32_t offset, uint16_t elemSize, Enc enc, uint16_t stride)
{
    return Field(index, name, offset, elemSize, enc, 0, 10).Stride(stride).TakeWhole();
}
// One member of each custom point below the count.
constexpr Row Point(uint16_t index, const char *name, uint32_t offset, uint16_t elemSize, Enc enc, uint16_t stride,
                    int16_t countAt)
{
    return Field(index, name, offset, elemSize, enc, 0, 25).Stride(stride).CountAt(countAt);
}
constexpr Row All(uint16_t index, const char *name, Kind kind, uint8_t dirs, uint16_t size)
{
    return {index, name, kind, dirs, 0, 1, size, Enc::Raw, 0, false, false};
}

#define F_(member) offsetof(Cfg, member)
constexpr int16_t kConfoundNum = offsetof(Cfg, confoundPointNum);
constexpr int16_t kCalibNum = offsetof(Cfg, calibPointNum);

constexpr Row kAwbRows[] = {
    {0x00, "isp_awb_enable", Kind::Switch, kBoth, 0, 4, 1, Enc::State, 0, false, false},
    {0x01, "isp_awb_reset", Kind::Reset, kSet, 0, 0, 0, Enc::Raw, 0, false, false},
    {0x02, "isp_awb_state", Kind::StatusField, kGet, 0, 4, 1, Enc::Raw, 0, false, false},
    Field(0x03, "isp_awb_mode", 0, 4, Enc::Raw).On(kMode).WriteOnly(),
    Field(0x04, "isp_awb_use_damping", F_(awbDampingCfg.useDamping), 4, Enc::Widened),
    Field(0x05, "isp_awb_roi_weight", 0, 4, Enc::Raw, 0, 25).On(kRoi).With(RoiWeights),
    Field(0x06, "isp_awb_roi", 0, 8, Enc::Raw, 0, 25).On(kRoi).Sized(Rule::None).With(RoiWindows),
    Row{0x07, "isp_awb_color_temp_weight", Kind::StatusField, kGet, 0, 4, 10, Enc::Raw, 0, false, false}.On(kWeight),
    Field(0x08, "isp_awb_confidence_thresh", F_(confidenceThreshold), 4, Enc::Raw, 0, 10),
    Field(0x09, "isp_awb_temp_prefer_enable", F_(temPreference.temptureEnbale), 4, Enc::Flag),
    Field(0x0a, "isp_awb_temp_prefer_a", F_(temPreference.preferenceA), 2, Enc::Widened),
    Field(0x0b, "isp_awb_temp_prefer_cwf", F_(temPreference.preferenceCwf), 2, Enc::Widened),
    Field(0x0c, "isp_awb_temp_prefer_d65", F_(temPreference.preferenceD65), 2, Enc::Widened),
    Field(0x0d, "isp_awb_confound_cwf_enable", F_(confoundPointCwf.customPositionEnable), 4, Enc::Flag),
    Field(0x0e, "isp_awb_confound_cwf_rg", F_(confoundPointCwf.rg), 4, Enc::Fixed, 10000),
    Field(0x0f, "isp_awb_confound_cwf_bg", F_(confoundPointCwf.bg), 4, Enc::Fixed, 10000),
    Field(0x10, "isp_awb_confound_cwf_thresh", F_(confoundPointCwf.threshold), 4, Enc::Fixed, 10000),
    Field(0x11, "isp_awb_confound_tl84_enable", F_(confoundPointTl84.customPositionEnable), 4, Enc::Flag),
    Field(0x12, "isp_awb_confound_tl84_rg", F_(confoundPointTl84.rg), 4, Enc::Fixed, 10000),
    Field(0x13, "isp_awb_confound_tl84_bg", F_(confoundPointTl84.bg), 4, Enc::Fixed, 10000),
    Field(0x14, "isp_awb_confound_tl84_thresh", F_(confoundPointTl84.threshold), 4, Enc::Fixed, 10000),
    Field(0x15, "isp_awb_confound_d65_enable", F_(confoundPointD65.customPositionEnable), 4, Enc::Flag),
    Field(0x16, "isp_awb_confound_d65_rg", F_(confoundPointD65.rg), 4, Enc::Fixed, 10000),
    Field(0x17, "isp_awb_confound_d65_bg", F_(confoundPointD65.bg), 4, Enc::Fixed, 10000),
    Field(0x18, "isp_awb_confound_d65_thresh", F_(confoundPointD65.threshold), 4, Enc::Fixed, 10000),
    Level(0x19, "isp_awb_light_weight_enable", F_(lightWeightLevel[0].lightWeightLevelEnable), 4, Enc::Flag,
          sizeof(Light)),
    Level(0x1a, "isp_awb_light_weight_bright", F_(lightWeightLevel[0].brightnessLevel), 72, Enc::Raw, sizeof(Light)),
    Level(0x1b, "isp_awb_light_weight", F_(lightWeightLevel[0].weight), 72, Enc::Raw, sizeof(Light)),
    Level(0x1c, "isp_awb_gray_prefer_enable", F_(grayPreference[0].preferenceGainEnable), 4, Enc::Flag, sizeof(Gray)),
    Level(0x1d, "isp_awb_gray_prefer_bright", F_(grayPreference[0].brightnessLevel), 72, Enc::Raw, sizeof(Gray)),
    Level(0x1e, "isp_awb_gray_prefer_r", F_(grayPreference[0].grayRgain), 36, Enc::Raw, sizeof(Gray)),
    Level(0x1f, "isp_awb_gray_prefer_b", F_(grayPreference[0].grayBgain), 36, Enc::Raw, sizeof(Gray)),
    Field(0x20, "isp_awb_use_manu_damp_coeff", F_(awbDampingCfg.useManualDampCoff), 4, Enc::Widened),
    Field(0x21, "isp_awb_manu_damp_coeff", F_(awbDampingCfg.manualDampCoff), 4, Enc::Fixed, 10000),
    Field(0x22, "isp_awb_performance_opti_mode", F_(performanceOptiMode), 4, Enc::Raw),
    Field(0x23, "isp_awb_lock_thresh", F_(awbEnterLockThreshold), 4, Enc::Fixed, 10000),
    Field(0x24, "isp_awb_unlock_thresh", F_(awbEnterUnlockThreshold), 4, Enc::Fixed, 10000),
    Field(0x25, "isp_awb_confound_custom_enable", F_(confoundPointCustomEnable), 4, Enc::Flag),
    Field(0x26, "isp_awb_confound_custom_num", F_(confoundPointNum), 1, Enc::Raw),
    Point(0x27, "isp_awb_confound_custom_post_en", F_(confoundPointCustom[0].customPositionEnable), 1, Enc::Flag,
          sizeof(Confound), kConfoundNum),
    Point(0x28, "isp_awb_confound_custom_rg", F_(confoundPointCustom[0].rg), 4, Enc::Raw, sizeof(Confound),
          kConfoundNum),
    Point(0x29, "isp_awb_confound_custom_bg", F_(confoundPointCustom[0].bg), 4, Enc::Raw, sizeof(Confound),
          kConfoundNum),
    Point(0x2a, "isp_awb_confound_custom_thresh", F_(confoundPointCustom[0].threshold), 4, Enc::Raw, sizeof(Confound),
          kConfoundNum),
    Point(0x2b, "isp_awb_confound_custom_weight", F_(confoundPointCustom[0].weight), 4, Enc::Raw, sizeof(Confound),
          kConfoundNum),
    Field(0x2c, "isp_awb_frame_cal", F_(awbFrameCal), 4, Enc::Raw),
    Field(0x2d, "isp_awb_calib_custom_enable", F_(calibPointCustomEnable), 4, Enc::Raw),
    Field(0x2e, "isp_awb_calib_custom_num", F_(calibPointNum), 1, Enc::Raw),
    Point(0x2f, "isp_awb_calib_custom_post_en", F_(calibPoint[0].customPositionEnable), 4, Enc::Flag, sizeof(Calib),
          kCalibNum),
    Point(0x30, "isp_awb_calib_custom_rg", F_(calibPoint[0].rg), 4, Enc::Raw, sizeof(Calib), kCalibNum),
    Point(0x31, "isp_awb_calib_custom_bg", F_(calibPoint[0].bg), 4, Enc::Raw, sizeof(Calib), kCalibNum),
    Point(0x32, "isp_awb_calib_custom_thresh", F_(calibPoint[0].threshold), 4, Enc::Raw, sizeof(Calib), kCalibNum),
    Point(0x33, "isp_awb_calib_custom_weight", F_(calibPoint[0].weight), 4, Enc::Raw, sizeof(Calib), kCalibNum),
    Field(0x34, "isp_awb_nonlinear_thresh", F_(nonLinearThd), 4, Enc::Fixed, 100),
    Row{0x35, "isp_awb_result_cct", Kind::StatusField, kGet, offsetof(Result, awbCCT), 2, 1, Enc::Raw, 0, false, false}
        .On(kResult),
    All(0x40, "isp_awb_all_config", Kind::AllConfig, kBoth, sizeof(Cfg)),
    All(0x41, "isp_awb_all_roi", Kind::AllConfig, kBoth, sizeof(CamDeviceRoi_t)).On(kRoi),
    All(0x42, "isp_awb_all_status", Kind::AllStatus, kGet, sizeof(St)),
    All(0x43, "isp_awb_all_temp_weight", Kind::AllStatus, kGet, sizeof(Weight)).On(kAllWeight),
};

#undef F_

}  // namespace

extern const Block kAwbBlock;
const Block kAwbBlock = {
    "MEDIA_ISP_AWB_CTRL_V4", "awb", "ISP_CID_AWB_BASE", ISP_CID_AWB_BASE, sizeof(Cfg), sizeof(St),
    KvoCamDeviceAwbEnable, KvoCamDeviceAwbDisable, nullptr, nullptr, MEDIA_ISP_RECORD_CALLS(Awb, Cfg, St), nullptr,
    kAwbRows,
};

}  // namespace media_isp

MEDIA_ISP_CTRL_ENTRIES(Awb, media_isp::kAwbBlock)
