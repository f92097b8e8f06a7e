// The auto-exposure block's controls, with the sensor's gains, ranges and integration time
// that lie in it. The enable reads the AE state; the mode, region, gains, exposure table and
// result are records of their own.
#include <cstring>

#include "cam_device_calls.h"
#include "ctrl_map.h"
#include "ovra_tesk_uapi.h"

namespace media_isp {
namespace {

using Cfg = CamDeviceAeConfig_t;
using St = CamDeviceAeState_t;
using Mode = CamDeviceAeMode_t;
using Gain = CamDeviceSensorGain_t;
using Info = CamDeviceSensorInfo_t;
using Exposure = CamDeviceSensorExposureControl_t;
using Table = CamDeviceExpTable_t;
using Result = CamDeviceAeResult_t;

// A read-only record and a read-write one (two forms: a function address compared with null does
// not fold in the sanitizer builds).
template <class R, int (*Get)(CamDeviceHandle_t, R *)>
constexpr Record Rec(const char *getWord, const char *setWord)
{
    return {sizeof(R), RecordAdapter<R, Get>, nullptr, getWord, setWord};
}
template <class R, int (*Get)(CamDeviceHandle_t, R *), int (*Put)(CamDeviceHandle_t, R *)>
constexpr Record Rec(const char *getWord, const char *setWord)
{
    return {sizeof(R), RecordAdapter<R, Get>, RecordAdapter<R, Put>, getWord, setWord};
}

constexpr Record kMode = Rec<Mode, KvoCamDeviceAeGetMode, KvoCamDeviceAeSetMode>("ae mode", "ae mode");
constexpr Record kRoi = Rec<CamDeviceRoi_t, KvoCamDeviceAeGetRoi, KvoCamDeviceAeSetRoi>("ae roi", "ae roi");
constexpr Record kGain = Rec<Gain, KvoCamDeviceSensorGetGain, KvoCamDeviceSensorSetGain>("sensor gain", "ec gain");
constexpr Record kAllGain = Rec<Gain, KvoCamDeviceSensorGetGain, KvoCamDeviceSensorSetGain>("sensor gain", "sensor gain");
constexpr Record kInfo = Rec<Info, KvoCamDeviceSensorGetInfo>("sensor info", nullptr);
constexpr Record kExposure = Rec<Exposure, KvoCamDeviceSensorGetExposureControl, KvoCamDeviceSensorSetExposureControl>(
    "sensor exposure", "ec integration time");
constexpr Record kAllExposure =
    Rec<Exposure, KvoCamDeviceSensorGetExposureControl, KvoCamDeviceSensorSetExposureControl>("ec exposure",
                                                                                             "ec exposure");
constexpr Record kTable = Rec<Table, KvoCamDeviceAeGetExpTable, KvoCamDeviceAeSetExpTable>("ae exposure table",
                                                                                          "ae exposure table");
constexpr Record kResult = Rec<Result, KvoCamDeviceAeGetResult>("ae result", nullptr);

constexpr uint32_t kTableRowsBytes = sizeof(Table::expTable);

// The table's rows from the control data; the count is the complete rows from the first.
int SetExposureTable(const Block &block, const Row &, MediaIspPort_s *port, MediaCtrlAttr_s *attr, bool)
{
    if (attr->DataSize > kTableRowsBytes) {
        return KVO_ERR_NOMEM;
    }
    Table t{};
    std::memcpy(t.expTable, attr->CtrlData, attr->DataSize);
    uint8_t rows = 0;
    for (const CamDeviceEsTable_t &r : t.expTable) {
        if (MediaIspFloatCompare(r.exposureTime, 0.0f) == 0 || MediaIspFloatCompare(r.aGain, 0.0f) == 0 ||
            MediaIspFloatCompare(r.dGain, 0.0f) == 0 || MediaIspFloatCompare(r.ispGain, 0.0f) == 0) {
            break;
        }
        ++rows;
    }
    t.expTableNum = rows;
    const int ret = KvoCamDeviceAeSetExpTable(port->CamDeviceHandle, &t);
    return ret != 0 ? Failed(block, "set", "ae exposure table", "", ret) : 0;
}

// The histogram, luma and object-region reads carry nothing.
int Nothing(const Block &, const Row &, MediaIspPort_s *, MediaCtrlAttr_s *, bool)
{
    return 0;
}

constexpr Row Cfg4(uint16_t index, const char *name, uint32_t offset, Enc enc, int32_t step = 0)
{
    return {index, name, Kind::CfgField, kBoth, offset, 4, 1, enc, step, true, false};
}
constexpr Row Raw(uint16_t index, const char *name, Kind kind, uint8_t dirs, uint32_t offset, uint16_t count,
                  uint16_t elemSize = 4)
{
    return {index, name, kind, dirs, offset, elemSize, count, Enc::Raw, 0, false, false};
}
constexpr Row All(uint16_t index, const char *name, Kind kind, uint8_t dirs, uint16_t size)
{
    return {index, name, kind, dirs, 0, 1, size, Enc::Raw, 0, false, false};
}
// One member of each of the four ranges, a get of the sensor's information.
constexpr Row Range(uint16_t index, const char *name, uint32_t offset)
{
    return Raw(index, name, Kind::StatusField, kGet, offset, 4).On(kInfo).Stride(sizeof(CamDeviceSensorRange_t));
}

#define F_(member) offsetof(Cfg, member)
#define R_(range, member) offsetof(Info, range[0].member)

constexpr Row kAeRows[] = {
    {0x00, "isp_ae_enable", Kind::Switch, kBoth, 0, 4, 1, Enc::State, 0, false, false},
    {0x01, "isp_ae_reset", Kind::Reset, kBoth, 0, 4, 1, Enc::Zero, 0, false, false},
    Raw(0x02, "isp_ae_state", Kind::StatusField, kGet, 0, 1),
    Raw(0x04, "isp_ae_sem_mode", Kind::CfgField, kBoth, offsetof(Mode, semMode), 1).On(kMode),
    Raw(0x05, "isp_ae_flicker_period", Kind::CfgField, kBoth, offsetof(Mode, antiFlickerMode.flickerPeriod), 1)
        .On(kMode),
    Cfg4(0x06, "isp_ae_setpoint", F_(setPoint), Enc::Whole),
    Cfg4(0x07, "isp_ae_tolerence", F_(tolerance), Enc::Whole),
    Cfg4(0x08, "isp_ae_dampover", F_(dampOver), Enc::Fixed, 100),
    Cfg4(0x09, "isp_ae_dampover_ratio", F_(dampOverRatio), Enc::Fixed, 100),
    Cfg4(0x0a, "isp_ae_dampover_gain", F_(dampOverGain), Enc::Fixed, 100),
    Cfg4(0x0b, "isp_ae_dampunder", F_(dampUnder), Enc::Fixed, 100),
    Cfg4(0x0c, "isp_ae_dampunder_ratio", F_(dampUnderRatio), Enc::Fixed, 100),
    Cfg4(0x0d, "isp_ae_dampunder_gain", F_(dampUnderGain), Enc::Fixed, 100),
    Cfg4(0x0e, "isp_ae_motion_filter", F_(motionFilter), Enc::Fixed, 100),
    Cfg4(0x0f, "isp_ae_motion_threshold", F_(motionThreshold), Enc::Fixed, 100),
    Cfg4(0x10, "isp_ae_target_filter", F_(targetFilter), Enc::Fixed, 100),
    Raw(0x11, "isp_ae_lowlight_linear_repress", Kind::CfgField, kBoth, F_(lowlightLinearRepress), 8),
    Raw(0x12, "isp_ae_lowlight_linear_gain", Kind::CfgField, kBoth, F_(lowlightLinearGain), 8),
    Raw(0x13, "isp_ae_lowlight_linear_level", Kind::CfgField, kBoth, F_(lowlightLinearLevel), 1),
    Raw(0x14, "isp_ae_lowlight_hdr_repress", Kind::CfgField, kBoth, F_(lowlightHdrRepress), 8),
    Raw(0x15, "isp_ae_lowlight_hdr_gain", Kind::CfgField, kBoth, F_(lowlightHdrGain), 8),
    Raw(0x16, "isp_ae_lowlight_hdr_level", Kind::CfgField, kBoth, F_(lowlightHdrLevel), 1),
    Cfg4(0x17, "isp_ae_wdr_contrast_min", F_(wdrContrastMin), Enc::Whole),
    Cfg4(0x18, "isp_ae_wdr_contrast_max", F_(wdrContrastMax), Enc::Whole),
    Raw(0x19, "isp_ae_roi_num", Kind::CfgField, kBoth, 0, 1).On(kRoi).With(RoiCount),
    Raw(0x1a, "isp_ae_roi_weight", Kind::CfgField, kBoth, 0, 25).On(kRoi).With(RoiWeights),
    Raw(0x1b, "isp_ae_roi", Kind::CfgField, kBoth, 0, 25, 8).On(kRoi).Sized(Rule::None).With(RoiWindows),
    Raw(0x1c, "isp_ae_hist", Kind::StatusField, kGet, 0, 256).Sized(Rule::None).With(Nothing),
    Raw(0x1d, "isp_ae_luma", Kind::StatusField, kGet, 0, 1024, 1).Sized(Rule::None).With(Nothing),
    Raw(0x1e, "isp_ae_object_region", Kind::StatusField, kGet, 0, 1024, 1).Sized(Rule::None).With(Nothing),
    Cfg4(0x1f, "isp_ae_frame_calc_enable", F_(frameCalEnable), Enc::Flag),
    Raw(0x20, "isp_ae_exp_v2_window_weight", Kind::CfgField, kBoth, F_(expv2WindowWeight), 1024),
    Raw(0x21, "isp_ec_again", Kind::CfgField, kBoth, offsetof(Gain, aGain), 4).On(kGain),
    Range(0x22, "isp_ec_again_max", R_(aGainRange, max)),
    Range(0x23, "isp_ec_again_min", R_(aGainRange, min)),
    Range(0x24, "isp_ec_again_step", R_(aGainRange, step)),
    Raw(0x25, "isp_ec_dgain", Kind::CfgField, kBoth, offsetof(Gain, dGain), 4).On(kGain),
    Range(0x26, "isp_ec_dgain_max", R_(dGainRange, max)),
    Range(0x27, "isp_ec_dgain_min", R_(dGainRange, min)),
    Range(0x28, "isp_ec_dgain_step", R_(dGainRange, step)),
    Raw(0x29, "isp_ec_integration_time", Kind::CfgField, kBoth, offsetof(Exposure, integrationTime), 4)
        .On(kExposure)
        .WriteOnly(),
    Range(0x2a, "isp_ec_integration_time_max", R_(intTimeRange, max)),
    Range(0x2b, "isp_ec_integration_time_min", R_(intTimeRange, min)),
    Range(0x2c, "isp_ec_integration_time_step", R_(intTimeRange, step)),
    Raw(0x2d, "isp_ae_exp_table", Kind::CfgField, kBoth, offsetof(Table, expTable), 8, sizeof(CamDeviceEsTable_t))
        .On(kTable)
        .WithSet(SetExposureTable),
    {0x2e, "isp_ae_exp_decomp_custom", Kind::CfgField, kBoth, F_(expDecomposeCustom), 4, 1, Enc::Widened, 0, false,
     false},
    Raw(0x2f, "isp_ae_performance_opti_mode", Kind::CfgField, kBoth, F_(performanceOptiMode), 1),
    Raw(0x30, "isp_ae_ext_light_enable", Kind::CfgField, kBoth, F_(exLightEnable), 1),
    Raw(0x31, "isp_ae_ext_light_type", Kind::CfgField, kBoth, F_(exLightType), 1),
    Cfg4(0x32, "isp_ae_ext_light_exp_max", F_(maxExpForExlight), Enc::Fixed, 1000),
    Cfg4(0x33, "isp_ae_ext_light_exp_min", F_(minExpForExlight), Enc::Fixed, 1000),
    Row{0x34, "isp_ae_result_mean_luma", Kind::StatusField, kGet, offsetof(Result, meanluma), 4, 1, Enc::Fixed, 100,
        true, false}
        .On(kResult),
    Row{0x35, "isp_ae_result_luma_index", Kind::StatusField, kGet, offsetof(Result, lumaIndex), 4, 1, Enc::Fixed, 100,
        true, false}
        .On(kResult),
    Raw(0x36, "isp_ae_strategy_mode", Kind::CfgField, kBoth, F_(aeStrategyMode), 1),
    Cfg4(0x37, "isp_ae_highlight_luma_thr", F_(highLightLumathr), Enc::Fixed, 100),
    Cfg4(0x38, "isp_ae_hist_ratio_slope", F_(histRatioSlope), Enc::Fixed, 100),
    Cfg4(0x39, "isp_ae_max_hist_offset", F_(maxHistOffset), Enc::Fixed, 100),
    Cfg4(0x3a, "isp_ae_lowlight_luma_thr", F_(lowLightLumathr), Enc::Fixed, 100),
    Cfg4(0x3b, "isp_ae_lowlight_lumaindex_calib", F_(lumindexCalib), Enc::Fixed, 100),
    All(0x40, "isp_ae_all_mode", Kind::AllConfig, kBoth, sizeof(Mode)).On(kMode),
    All(0x41, "isp_ae_all_config", Kind::AllConfig, kBoth, sizeof(Cfg)),
    All(0x42, "isp_ae_all_roi", Kind::AllConfig, kBoth, sizeof(CamDeviceRoi_t)).On(kRoi),
    All(0x43, "isp_ae_all_status", Kind::AllStatus, kGet, sizeof(St)),
    All(0x44, "isp_ec_all_gain", Kind::AllConfig, kBoth, sizeof(Gain)).On(kAllGain),
    All(0x45, "isp_ec_all_range", Kind::AllStatus, kGet, sizeof(Info)).On(kInfo),
    All(0x46, "isp_ae_all_result", Kind::AllStatus, kGet, sizeof(Result)).On(kResult),
    All(0x47, "isp_ae_all_exp_table", Kind::AllConfig, kBoth, sizeof(Table)).On(kTable).Sized(Rule::None),
    All(0x48, "isp_ec_all_exp_control", Kind::AllConfig, kBoth, sizeof(Exposure)).On(kAllExposure),
};

#undef F_
#undef R_

}  // namespace

extern const Block kAeBlock;
const Block kAeBlock = {
    "MEDIA_ISP_AE_CTRL_V4", "ae", "ISP_CID_AE_BASE", ISP_CID_AE_BASE, sizeof(Cfg), sizeof(St), KvoCamDeviceAeEnable,
    KvoCamDeviceAeDisable, nullptr, nullptr, MEDIA_ISP_RECORD_CALLS(Ae, Cfg, St), nullptr, kAeRows,
};

}  // namespace media_isp

MEDIA_ISP_CTRL_ENTRIES(Ae, media_isp::kAeBlock)
