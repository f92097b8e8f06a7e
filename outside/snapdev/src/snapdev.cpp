// The camera-device client: one table of calls {command, layout, record size, reply kind,
// copy-back}, one send-and-wait routine over the user-space mailbox, the entry points as
// one-line lookups of their row.
#include <cstring>
#include <map>
#include <mutex>
#include <tuple>
#include <string_view>

#include "mailbox_user.h"
#include "mbox_msg.h"
#include "result_codes.h"
#include "snapdev.h"
#include "snapdev_handlers.h"
#include "snapdev_testing.h"

namespace snapdev {

namespace {

// Where the call's arguments lie in the payload, after the instance word.
enum class Layout : uint8_t {
    // Rows of the B column get this layout with a size of 0, and their entry points take nothing
    // but the handle.
    Bare,     // the instance only
    In,       // a record sent
    Out,      // a record answered
    TypeIn,   // a type word, then the record sent
    // The type word lies at offset 4 and the record at offset 8, in the request and in the answer
    // alike.
    TypeOut,  // a type word sent, the record answered behind it
    // The bytes lie as for In. The layout is kept apart because its entry points take plain
    // values, so no definition is generated for them.
    WordsIn,  // words sent (a register and its value, a bit width)
    WordOut,  // a word sent, the word behind it answered
    // The bytes lie as for Out, but the entry point is written by hand, since it checks its result
    // pointer first and may have to narrow the word.
    ValueOut, // a value answered (a bit width)
    InOut,    // a record sent and answered in its place (a sensor register by its address)
    // The size in such a row is ignored by PayloadBytes, so 4 bytes are sent although the row
    // names a uint32_t.
    Handler,  // the instance only, acknowledged; the entry point has arguments of its own
};

// The instance word opens each payload sent here. Commands coming from the firmware are read the
// same way, with the instance at offset 0, in ServeEvent and KeepFullBuffer.
constexpr uint32_t kInstanceBytes = 4;

// A row is all that Transact knows about a call, so layout and size must agree with what the entry
// point passes. The members are constexpr so that the table can be checked while compiling.
struct CallRow {
    // The full entry point name. It is written to the call log and compared with the names given
    // to InjectFault, so both use the long form, such as KvoCamDeviceAeReset.
    const char *name;
    uint32_t command;
    Layout layout;
    // Transact copies exactly this many bytes from in and to out, so a pointer handed to it must
    // address at least that much.
    uint32_t size;  // record or word bytes

    // Decides which of the two mailbox waits Transact uses, a data reply or a plain
    // acknowledgement, and is recorded in the log. A new layout that is answered with data has to
    // be added here, or its record is never copied back.
    constexpr bool Data() const
    {
        return layout == Layout::Out || layout == Layout::TypeOut || layout == Layout::WordOut ||
               layout == Layout::ValueOut || layout == Layout::InOut;
    }
    // Payload bytes sent: the answered part travels too, so the core has room to write it.
    constexpr uint32_t PayloadBytes() const
    {
        // With a 4-byte instance word, AeReset sends 4 bytes, BlsSetBitWidth sends 4 + 4 = 8, and
        // ReadRegister sends 4 + 4 + 4 = 12: instance, address and room for the value.
        switch (layout) {
        case Layout::Bare:
        case Layout::Handler:
            return kInstanceBytes;
        case Layout::TypeIn:
        case Layout::TypeOut:
        case Layout::WordOut:
            return kInstanceBytes + 4 + size;
        // In, Out, WordsIn, ValueOut and InOut: the record directly follows the instance.
        // WriteRegister, whose two words are declared as one uint64_t, comes to 4 + 8 = 12 bytes.
        default:
            return kInstanceBytes + size;
        }
    }
    // Used both to place a sent record and to find the answered one, so an answer is expected to
    // have the same shape as its request. For ReadRegister the offset is 8, behind instance and
    // address; for AeGetConfig it is 4.
    constexpr uint32_t RecordOffset() const
    {
        return layout == Layout::TypeIn || layout == Layout::TypeOut || layout == Layout::WordOut ? kInstanceBytes + 4
                                                                                                : kInstanceBytes;
    }
};

// The adjacent string literals join into the entry point's name, and the layout argument becomes
// an enumerator of Layout. The trailing comma lets the rows follow one another in the array's
// initializer.
#define SNAPDEV_ROW_(Call, cmd, layout, Rec) {"KvoCamDevice" #Call, cmd, Layout::layout, sizeof(Rec)},
// A bare call has no record type to measure, so the size is given as 0 and only the instance word
// travels.
#define SNAPDEV_BARE_(Call, cmd) {"KvoCamDevice" #Call, cmd, Layout::Bare, 0},

// Every call: X(call, command, layout, record).
#define SNAPDEV_CALL_LIST(X, B)                                                                               \
    B(2DnrEnable, APU_2_RPU_MB_CMD_2DNR_ENABLE)                                                               \
    B(2DnrDisable, APU_2_RPU_MB_CMD_2DNR_DISABLE)                                                             \
    B(2DnrLumaEnable, APU_2_RPU_MB_CMD_2DNR_LUMA_ENABLE)                                                      \
    B(2DnrLumaDisable, APU_2_RPU_MB_CMD_2DNR_LUMA_DISABLE)                                                    \
    B(2DnrReset, APU_2_RPU_MB_CMD_2DNR_RESET)                                                                 \
    X(2DnrGetConfig, APU_2_RPU_MB_CMD_2DNR_GET_CONFIG, Out, CamDevice2DnrConfig_t)                            \
    X(2DnrSetConfig, APU_2_RPU_MB_CMD_2DNR_SET_CONFIG, In, CamDevice2DnrConfig_t)                             \
    X(2DnrGetStatus, APU_2_RPU_MB_CMD_2DNR_GET_STATUS, Out, CamDevice2DnrStatus_t)                            \
    B(BlsReset, APU_2_RPU_MB_CMD_BLS_RESET)                                                                   \
    X(BlsGetConfig, APU_2_RPU_MB_CMD_BLS_GET_CONFIG, Out, CamDeviceBlsConfig_t)                               \
    X(BlsSetConfig, APU_2_RPU_MB_CMD_BLS_SET_CONFIG, In, CamDeviceBlsConfig_t)                                \
    X(BlsGetStatus, APU_2_RPU_MB_CMD_BLS_GET_STATUS, Out, CamDeviceBlsStatus_t)                               \
    X(BlsSetBitWidth, APU_2_RPU_MB_CMD_BLS_SET_BIT_WIDTH, WordsIn, uint32_t)                                  \
    X(BlsGetBitWidth, APU_2_RPU_MB_CMD_BLS_GET_BIT_WIDTH, ValueOut, uint32_t)                                    \
    B(CcmEnable, APU_2_RPU_MB_CMD_CCM_ENABLE)                                                                 \
    B(CcmDisable, APU_2_RPU_MB_CMD_CCM_DISABLE)                                                               \
    B(CcmReset, APU_2_RPU_MB_CMD_CCM_RESET)                                                                   \
    X(CcmGetConfig, APU_2_RPU_MB_CMD_CCM_GET_CONFIG, Out, CamDeviceCcmConfig_t)                               \
    X(CcmSetConfig, APU_2_RPU_MB_CMD_CCM_SET_CONFIG, In, CamDeviceCcmConfig_t)                                \
    X(CcmGetStatus, APU_2_RPU_MB_CMD_CCM_GET_STATUS, Out, CamDeviceCcmStatus_t)                               \
    B(CpdExpandEnable, APU_2_RPU_MB_CMD_CPD_EXPAND_ENABLE)                                                    \
    B(CpdExpandDisable, APU_2_RPU_MB_CMD_CPD_EXPAND_DISABLE)                                                  \
    B(CpdReset, APU_2_RPU_MB_CMD_CPD_RESET)                                                                   \
    X(CpdGetConfig, APU_2_RPU_MB_CMD_CPD_GET_CONFIG, TypeOut, CamDeviceCpdConfig_t)                           \
    X(CpdSetConfig, APU_2_RPU_MB_CMD_CPD_SET_CONFIG, TypeIn, CamDeviceCpdConfig_t)                            \
    X(CpdExpandGetStatus, APU_2_RPU_MB_CMD_CPD_EXPAND_GET_STATUS, Out, CamDeviceCpdStatus_t)                  \
    B(DgEnable, APU_2_RPU_MB_CMD_DG_ENABLE)                                                                   \
    B(DgDisable, APU_2_RPU_MB_CMD_DG_DISABLE)                                                                 \
    B(DgReset, APU_2_RPU_MB_CMD_DG_RESET)                                                                     \
    X(DgGetConfig, APU_2_RPU_MB_CMD_DG_GET_CONFIG, Out, CamDeviceDgConfig_t)                                  \
    X(DgSetConfig, APU_2_RPU_MB_CMD_DG_SET_CONFIG, In, CamDeviceDgConfig_t)                                   \
    X(DgGetStatus, APU_2_RPU_MB_CMD_DG_GET_STATUS, Out, CamDeviceDgStatus_t)                                  \
    B(ExpV2Enable, APU_2_RPU_MB_CMD_EXP_V2_ENABLE)                                                            \
    B(ExpV2Disable, APU_2_RPU_MB_CMD_EXP_V2_DISABLE)                                                          \
    B(ExpV2Reset, APU_2_RPU_MB_CMD_EXP_V2_RESET)                                                              \
    X(ExpV2GetConfig, APU_2_RPU_MB_CMD_EXP_V2_GET_CONFIG, Out, CamDeviceExpV2Config_t)                        \
    X(ExpV2SetConfig, APU_2_RPU_MB_CMD_EXP_V2_SET_CONFIG, In, CamDeviceExpV2Config_t)                         \
    X(ExpV2GetStatus, APU_2_RPU_MB_CMD_EXP_V2_GET_STATUS, Out, CamDeviceExpV2Status_t)                        \
    X(ExpV2GetMeasureWindow, APU_2_RPU_MB_CMD_EXP_V2_GET_MEASURE_WINDOW, Out, CamDeviceWindow_t)              \
    X(ExpV2SetMeasureWindow, APU_2_RPU_MB_CMD_EXP_V2_SET_MEASURE_WINDOW, In, CamDeviceWindow_t)               \
    X(ExpV2GetStatistics, APU_2_RPU_MB_CMD_EXP_V2_GET_STATISTICS, Out, CamDeviceExpV2Statistics_t)            \
    X(WriteRegister, APU_2_RPU_MB_CMD_WRITE_REGISTER, WordsIn, uint64_t)                                      \
    X(ReadRegister, APU_2_RPU_MB_CMD_READ_REGISTER, WordOut, uint32_t)                                        \
    B(AeEnable, APU_2_RPU_MB_CMD_AE_ENABLE)                                                                   \
    B(AeDisable, APU_2_RPU_MB_CMD_AE_DISABLE)                                                                 \
    B(AeReset, APU_2_RPU_MB_CMD_AE_RESET)                                                                     \
    X(AeGetStatus, APU_2_RPU_MB_CMD_AE_GET_STATUS, Out, CamDeviceAeState_t)                                   \
    X(AeGetMode, APU_2_RPU_MB_CMD_AE_GET_MODE, Out, CamDeviceAeMode_t)                                        \
    X(AeSetMode, APU_2_RPU_MB_CMD_AE_SET_MODE, In, CamDeviceAeMode_t)                                         \
    X(AeGetConfig, APU_2_RPU_MB_CMD_AE_GET_CONFIG, Out, CamDeviceAeConfig_t)                                  \
    X(AeSetConfig, APU_2_RPU_MB_CMD_AE_SET_CONFIG, In, CamDeviceAeConfig_t)                                   \
    X(AeGetRoi, APU_2_RPU_MB_CMD_AE_GET_ROI, Out, CamDeviceRoi_t)                                             \
    X(AeSetRoi, APU_2_RPU_MB_CMD_AE_SET_ROI, In, CamDeviceRoi_t)                                              \
    X(AeGetExpTable, APU_2_RPU_MB_CMD_AE_GET_EXP_TBL, Out, CamDeviceExpTable_t)                               \
    X(AeSetExpTable, APU_2_RPU_MB_CMD_AE_SET_EXP_TBL, In, CamDeviceExpTable_t)                                \
    X(AeGetResult, APU_2_RPU_MB_CMD_AE_GET_RES, Out, CamDeviceAeResult_t)                                     \
    X(SensorGetGain, APU_2_RPU_MB_CMD_SENSOR_GET_GAIN, Out, CamDeviceSensorGain_t)                            \
    X(SensorSetGain, APU_2_RPU_MB_CMD_SENSOR_SET_GAIN, In, CamDeviceSensorGain_t)                             \
    X(SensorGetInfo, APU_2_RPU_MB_CMD_SENSOR_GET_INFO, Out, CamDeviceSensorInfo_t)                            \
    X(SensorGetModeInfo, APU_2_RPU_MB_CMD_SENSOR_GET_MODE_INFO, Out, CamDeviceSensorModeInfo_t)               \
    X(SensorGetExposureControl, APU_2_RPU_MB_CMD_SENSOR_GET_EXP_CTL, Out, CamDeviceSensorExposureControl_t)   \
    X(SensorSetExposureControl, APU_2_RPU_MB_CMD_SENSOR_SET_EXP_CTL, In, CamDeviceSensorExposureControl_t)    \
    X(SensorQuery, APU_2_RPU_MB_CMD_SENSOR_QUERY, Out, CamDeviceSensorQuery_t)                                \
    X(SensorSetRegister, APU_2_RPU_MB_CMD_SENSOR_SET_REG, In, CamDeviceSensorRegister_t)                      \
    X(SensorGetRegister, APU_2_RPU_MB_CMD_SENSOR_GET_REG, InOut, CamDeviceSensorRegister_t)                   \
    B(AwbEnable, APU_2_RPU_MB_CMD_AWB_ENABLE)                                                                 \
    B(AwbDisable, APU_2_RPU_MB_CMD_AWB_DISABLE)                                                               \
    B(AwbReset, APU_2_RPU_MB_CMD_AWB_RESET)                                                                   \
    X(AwbGetStatus, APU_2_RPU_MB_CMD_AWB_GET_STATUS, Out, CamDeviceAwbState_t)                                \
    X(AwbGetMode, APU_2_RPU_MB_CMD_AWB_GET_MODE, Out, CamDeviceAwbMode_t)                                     \
    X(AwbSetMode, APU_2_RPU_MB_CMD_AWB_SET_MODE, In, CamDeviceAwbMode_t)                                      \
    X(AwbGetConfig, APU_2_RPU_MB_CMD_AWB_GET_CONFIG, Out, CamDeviceAwbConfig_t)                               \
    X(AwbSetConfig, APU_2_RPU_MB_CMD_AWB_SET_CONFIG, In, CamDeviceAwbConfig_t)                                \
    X(AwbGetRoi, APU_2_RPU_MB_CMD_AWB_GET_ROI, Out, CamDeviceRoi_t)                                           \
    X(AwbSetRoi, APU_2_RPU_MB_CMD_AWB_SET_ROI, In, CamDeviceRoi_t)                                            \
    X(AwbGetColorTempWeight, APU_2_RPU_MB_CMD_AWB_GET_ColorTempWeight, Out, CamDeviceAwbTemWeight_t)          \
    X(AwbGetResult, APU_2_RPU_MB_CMD_AWB_GET_RES, Out, CamDeviceAwbResult_t) \
    B(GcEnable, APU_2_RPU_MB_CMD_GC_ENABLE)                                                                \
    B(GcDisable, APU_2_RPU_MB_CMD_GC_DISABLE)                                                              \
    B(GcReset, APU_2_RPU_MB_CMD_GC_RESET)                                                                  \
    X(GcGetConfig, APU_2_RPU_MB_CMD_GC_GET_CONFIG, Out, CamDeviceGcConfig_t)                               \
    X(GcSetConfig, APU_2_RPU_MB_CMD_GC_SET_CONFIG, In, CamDeviceGcConfig_t)                                \
    X(GcGetStatus, APU_2_RPU_MB_CMD_GC_GET_STATUS, Out, CamDeviceGcStatus_t)                               \
    B(GeEnable, APU_2_RPU_MB_CMD_GE_ENABLE)                                                                \
    B(GeDisable, APU_2_RPU_MB_CMD_GE_DISABLE)                                                              \
    B(GeReset, APU_2_RPU_MB_CMD_GE_RESET)                                                                  \
    X(GeGetConfig, APU_2_RPU_MB_CMD_GE_GET_CONFIG, Out, CamDeviceGeConfig_t)                               \
    X(GeSetConfig, APU_2_RPU_MB_CMD_GE_SET_CONFIG, In, CamDeviceGeConfig_t)                                \
    X(GeGetStatus, APU_2_RPU_MB_CMD_GE_GET_STATUS, Out, CamDeviceGeStatus_t)                               \
    B(LscEnable, APU_2_RPU_MB_CMD_LSC_ENABLE)                                                              \
    B(LscDisable, APU_2_RPU_MB_CMD_LSC_DISABLE)                                                            \
    B(LscReset, APU_2_RPU_MB_CMD_LSC_RESET)                                                                \
    X(LscGetConfig, APU_2_RPU_MB_CMD_LSC_GET_CONFIG, Out, CamDeviceLscConfig_t)                            \
    X(LscSetConfig, APU_2_RPU_MB_CMD_LSC_SET_CONFIG, In, CamDeviceLscConfig_t)                             \
    X(LscGetStatus, APU_2_RPU_MB_CMD_LSC_GET_STATUS, Out, CamDeviceLscStatus_t)                            \
    B(WbEnable, APU_2_RPU_MB_CMD_WB_ENABLE)                                                                \
    B(WbDisable, APU_2_RPU_MB_CMD_WB_DISABLE)                                                              \
    B(WbReset, APU_2_RPU_MB_CMD_WB_RESET)                                                                  \
    X(WbGetConfig, APU_2_RPU_MB_CMD_WB_GET_CONFIG, Out, CamDeviceWbConfig_t)                               \
    X(WbSetConfig, APU_2_RPU_MB_CMD_WB_SET_CONFIG, In, CamDeviceWbConfig_t)                                \
    X(WbGetStatus, APU_2_RPU_MB_CMD_WB_GET_STATUS, Out, CamDeviceWbStatus_t)                               \
    B(Hist64Enable, APU_2_RPU_MB_CMD_HIST64_ENABLE)                                                        \
    B(Hist64Disable, APU_2_RPU_MB_CMD_HIST64_DISABLE)                                                      \
    B(Hist64Reset, APU_2_RPU_MB_CMD_HIST64_RESET)                                                          \
    X(Hist64GetConfig, APU_2_RPU_MB_CMD_HIST64_GET_CONFIG, Out, CamDeviceHist64Config_t)                   \
    X(Hist64SetConfig, APU_2_RPU_MB_CMD_HIST64_SET_CONFIG, In, CamDeviceHist64Config_t)                    \
    X(Hist64GetStatus, APU_2_RPU_MB_CMD_HIST64_GET_STATUS, Out, CamDeviceHist64Status_t)                   \
    X(Hist64GetStatistic, APU_2_RPU_MB_CMD_HIST64_GET_STATISTIC, Out, CamDeviceHist64Bins_t)               \
    B(Hist256Enable, APU_2_RPU_MB_CMD_HIST256_ENABLE)                                                      \
    B(Hist256Disable, APU_2_RPU_MB_CMD_HIST256_DISABLE)                                                    \
    B(Hist256Reset, APU_2_RPU_MB_CMD_HIST256_RESET)                                                        \
    X(Hist256GetConfig, APU_2_RPU_MB_CMD_HIST256_GET_CONFIG, Out, CamDeviceHist256Config_t)                \
    X(Hist256SetConfig, APU_2_RPU_MB_CMD_HIST256_SET_CONFIG, In, CamDeviceHist256Config_t)                 \
    X(Hist256GetStatus, APU_2_RPU_MB_CMD_HIST256_GET_STATUS, Out, CamDeviceHist256Status_t)                \
    X(Hist256GetStatistic, APU_2_RPU_MB_CMD_HIST256_GET_STATISTIC, Out, CamDeviceHist256Bins_t)            \
    B(DpccEnable, APU_2_RPU_MB_CMD_DPCC_ENABLE)                                                            \
    B(DpccDisable, APU_2_RPU_MB_CMD_DPCC_DISABLE)                                                          \
    B(DpccReset, APU_2_RPU_MB_CMD_DPCC_RESET)                                                              \
    X(DpccGetConfig, APU_2_RPU_MB_CMD_DPCC_GET_CONFIG, Out, CamDeviceDpccConfig_t)                         \
    X(DpccSetConfig, APU_2_RPU_MB_CMD_DPCC_SET_CONFIG, In, CamDeviceDpccConfig_t)                          \
    X(DpccGetStatus, APU_2_RPU_MB_CMD_DPCC_GET_STATUS, Out, CamDeviceDpccStatus_t)                         \
    B(CprocEnable, APU_2_RPU_MB_CMD_CPROC_ENABLE)                                                          \
    B(CprocDisable, APU_2_RPU_MB_CMD_CPROC_DISABLE)                                                        \
    B(CprocReset, APU_2_RPU_MB_CMD_CPROC_RESET)                                                            \
    X(CprocGetConfig, APU_2_RPU_MB_CMD_CPROC_GET_CONFIG, Out, CamDeviceCprocConfig_t)                      \
    X(CprocSetConfig, APU_2_RPU_MB_CMD_CPROC_SET_CONFIG, In, CamDeviceCprocConfig_t)                       \
    X(CprocGetStatus, APU_2_RPU_MB_CMD_CPROC_GET_STATUS, Out, CamDeviceCprocStatus_t)                      \
    X(CprocGetRange, APU_2_RPU_MB_CMD_CPROC_GET_RANGE, Out, CamDeviceCprocYuvRangeS_t)                     \
    X(CprocSetRange, APU_2_RPU_MB_CMD_CPROC_SET_RANGE, In, CamDeviceCprocYuvRangeS_t)                      \
    X(CprocGetRangeStatus, APU_2_RPU_MB_CMD_CPROC_GET_RANGE_STATUS, Out, CamDeviceCprocYuvRangeS_t)        \
    B(DmscEnable, APU_2_RPU_MB_CMD_DMSC_ENABLE)                                                            \
    B(DmscDisable, APU_2_RPU_MB_CMD_DMSC_DISABLE)                                                          \
    B(DmscReset, APU_2_RPU_MB_CMD_DMSC_RESET)                                                              \
    X(DmscGetConfig, APU_2_RPU_MB_CMD_DMSC_GET_CONFIG, Out, CamDeviceDmscConfig_t)                         \
    X(DmscSetConfig, APU_2_RPU_MB_CMD_DMSC_SET_CONFIG, In, CamDeviceDmscConfig_t)                          \
    X(DmscGetStatus, APU_2_RPU_MB_CMD_DMSC_GET_STATUS, Out, CamDeviceDmscStatus_t)                         \
    B(DmscCacEnable, APU_2_RPU_MB_CMD_DMSC_CAC_ENABLE)                                                     \
    B(DmscCacDisable, APU_2_RPU_MB_CMD_DMSC_CAC_DISABLE)                                                   \
    B(DmscDemoireEnable, APU_2_RPU_MB_CMD_DMSC_DEMOIRE_ENABLE)                                             \
    B(DmscDemoireDisable, APU_2_RPU_MB_CMD_DMSC_DEMOIRE_DISABLE)                                           \
    B(DmscDepurpleEnable, APU_2_RPU_MB_CMD_DMSC_DEPURPLE_ENABLE)                                           \
    B(DmscDepurpleDisable, APU_2_RPU_MB_CMD_DMSC_DEPURPLE_DISABLE)                                         \
    B(DmscSharpenEnable, APU_2_RPU_MB_CMD_DMSC_SHARPEN_ENABLE)                                             \
    B(DmscSharpenDisable, APU_2_RPU_MB_CMD_DMSC_SHARPEN_DISABLE)                                           \
    B(DmscSharpenLineEnable, APU_2_RPU_MB_CMD_DMSC_SHARPEN_LINE_ENABLE)                                    \
    B(DmscSharpenLineDisable, APU_2_RPU_MB_CMD_DMSC_SHARPEN_LINE_DISABLE)                                  \
    B(DmscSkinEnable, APU_2_RPU_MB_CMD_DMSC_SKIN_ENABLE)                                                   \
    B(DmscSkinDisable, APU_2_RPU_MB_CMD_DMSC_SKIN_DISABLE)                                                 \
    X(SubEnableGetConfigure, APU_2_RPU_MB_CMD_DMSC_SUBEN_GETCFG, Out, CamDeviceDmscSubEnableConfig_t)      \
    B(EeEnable, APU_2_RPU_MB_CMD_EE_ENABLE)                                                                \
    B(EeDisable, APU_2_RPU_MB_CMD_EE_DISABLE)                                                              \
    B(EeReset, APU_2_RPU_MB_CMD_EE_RESET)                                                                  \
    X(EeGetConfig, APU_2_RPU_MB_CMD_EE_GET_CONFIG, Out, CamDeviceEeConfig_t)                               \
    X(EeSetConfig, APU_2_RPU_MB_CMD_EE_SET_CONFIG, In, CamDeviceEeConfig_t)                                \
    X(EeGetStatus, APU_2_RPU_MB_CMD_EE_GET_STATUS, Out, CamDeviceEeStatus_t)                               \
    B(EeCurveEnable, APU_2_RPU_MB_CMD_EE_CURVE_ENABLE)                                                     \
    B(EeCurveDisable, APU_2_RPU_MB_CMD_EE_CURVE_DISABLE)                                                   \
    B(EeCaEnable, APU_2_RPU_MB_CMD_EE_CA_ENABLE)                                                           \
    B(EeCaDisable, APU_2_RPU_MB_CMD_EE_CA_DISABLE)                                                         \
    B(EeDciEnable, APU_2_RPU_MB_CMD_EE_DCI_ENABLE)                                                         \
    B(EeDciDisable, APU_2_RPU_MB_CMD_EE_DCI_DISABLE)                                                       \
    X(EeGetCurveEnableConfig, APU_2_RPU_MB_CMD_EE_GET_CURVE_EN_CONFIG, Out, CamDeviceEeCurveEnConfig_t)    \
    B(GtmEnable, APU_2_RPU_MB_CMD_GTM_ENABLE)                                                              \
    B(GtmDisable, APU_2_RPU_MB_CMD_GTM_DISABLE)                                                            \
    B(GtmReset, APU_2_RPU_MB_CMD_GTM_RESET)                                                                \
    X(GtmGetConfig, APU_2_RPU_MB_CMD_GTM_GET_CONFIG, Out, CamDeviceGtmConfig_t)                            \
    X(GtmSetConfig, APU_2_RPU_MB_CMD_GTM_SET_CONFIG, In, CamDeviceGtmConfig_t)                             \
    X(GtmGetStatus, APU_2_RPU_MB_CMD_GTM_GET_STATUS, Out, CamDeviceGtmStatus_t)                            \
    B(GtmBlackWhiteCorrectionEnable, APU_2_RPU_MB_CMD_GTM_BWC_ENABLE)                                      \
    B(GtmBlackWhiteCorrectionDisable, APU_2_RPU_MB_CMD_GTM_BWC_DISABLE)                                    \
    X(GtmBlackWhiteCorrectionEnGetConfig, APU_2_RPU_MB_CMD_GTM_BWCEnGetConfig, Out, uint32_t)              \
    B(RgbirEnable, APU_2_RPU_MB_CMD_RGBIR_ENABLE)                                                          \
    B(RgbirDisable, APU_2_RPU_MB_CMD_RGBIR_DISABLE)                                                        \
    B(RgbirReset, APU_2_RPU_MB_CMD_RGBIR_RESET)                                                            \
    X(RgbirGetConfig, APU_2_RPU_MB_CMD_RGBIR_GET_CONFIG, Out, CamDeviceRgbirConfig_t)                      \
    X(RgbirSetConfig, APU_2_RPU_MB_CMD_RGBIR_SET_CONFIG, In, CamDeviceRgbirConfig_t)                       \
    X(RgbirGetStatus, APU_2_RPU_MB_CMD_RGBIR_GET_STATUS, Out, CamDeviceRgbirStatus_t)                      \
    B(RgbirRcccEnable, APU_2_RPU_MB_CMD_RGBIR_RCCC_ENABLE)                                                 \
    B(RgbirRcccDisable, APU_2_RPU_MB_CMD_RGBIR_RCCC_DISABLE)                                               \
    B(RgbirIrRawOutEnable, APU_2_RPU_MB_CMD_RGBIR_IR_RAWOUT_ENABLE)                                        \
    B(RgbirIrRawOutDisable, APU_2_RPU_MB_CMD_RGBIR_IR_RAWOUT_DISABLE)                                      \
    X(RgbirSetOutPattern, APU_2_RPU_MB_CMD_RGBIR_SET_OutPattern, WordsIn, uint32_t)                        \
    X(RgbirGetOutPattern, APU_2_RPU_MB_CMD_RGBIR_GET_OutPattern, Out, CamDeviceRgbirOutPat_t)              \
    X(RgbirSetIrPathSelect, APU_2_RPU_MB_CMD_RGBIR_SET_IrPathSelect, WordsIn, uint32_t)                    \
    X(RgbirGetIrPathSelect, APU_2_RPU_MB_CMD_RGBIR_GET_IrPathSelect, Out, CamDeviceRgbirIrPathSel_t)       \
    B(WdrEnable, APU_2_RPU_MB_CMD_WDR_ENABLE)                                                              \
    B(WdrDisable, APU_2_RPU_MB_CMD_WDR_DISABLE)                                                            \
    B(WdrReset, APU_2_RPU_MB_CMD_WDR_RESET)                                                                \
    X(WdrGetConfig, APU_2_RPU_MB_CMD_WDR_GET_CONFIG, Out, CamDeviceWdrConfig_t)                            \
    X(WdrSetConfig, APU_2_RPU_MB_CMD_WDR_SET_CONFIG, In, CamDeviceWdrConfig_t)                             \
    X(WdrGetStatus, APU_2_RPU_MB_CMD_WDR_GET_STATUS, Out, CamDeviceWdrStatus_t)                            \
    B(WdrHaloColorFadingEnable, APU_2_RPU_MB_CMD_WDR_HCF_ENABLE)                                           \
    B(WdrHaloColorFadingDisable, APU_2_RPU_MB_CMD_WDR_HCF_DISABLE)                                         \
    X(WdrGetGammaUpConfig, APU_2_RPU_MB_CMD_WDR_GET_GAMMA_UP_CFG, Out, CamDeviceWdrGammaUpConfig_t)        \
    X(WdrSetGammaUpConfig, APU_2_RPU_MB_CMD_WDR_SET_GAMMA_UP_CFG, In, CamDeviceWdrGammaUpConfig_t)         \
    X(WdrGetGammaUpStatus, APU_2_RPU_MB_CMD_WDR_GET_GAMMA_UP_STATUS, Out, CamDeviceWdrGammaUpConfig_t)     \
    B(LoadCalibration, APU_2_RPU_MB_CMD_LOAD_CALIBRATION)                                                  \
    X(RegisterAeLib, APU_2_RPU_MB_CMD_REGISTER_AELIB, Handler, uint32_t)                                   \
    X(RegisterAwbLib, APU_2_RPU_MB_CMD_REGISTER_AWB_LIB, Handler, uint32_t)                                \
    X(ModuleAutoCtrlSetConfig, APU_2_RPU_MB_CMD_ModuleAutoCtrlSetConfig, In, CamDeviceModuleAutoCtrlConfig_t) \
    X(ModuleAutoCtrlGetConfig, APU_2_RPU_MB_CMD_ModuleAutoCtrlGetConfig, Out, CamDeviceModuleAutoCtrlConfig_t) \
    B(FusaReset, APU_2_RPU_MB_CMD_Fusa_RESET)                                                              \
    B(FusaEccEnable, APU_2_RPU_MB_CMD_Fusa_Ecc_Enable)                                                     \
    B(FusaEccDisable, APU_2_RPU_MB_CMD_Fusa_Ecc_Disable)                                                   \
    B(FusaPixelCountEnable, APU_2_RPU_MB_CMD_Fusa_Pixel_Count_Enable)                                      \
    B(FusaPixelCountDisable, APU_2_RPU_MB_CMD_Fusa_Pixel_Count_Disable)                                    \
    B(FusaPixelCountSetConfig, APU_2_RPU_MB_CMD_SET_Fusa_Pixel_Count)                                      \
    X(FusaPixelCountGetConfig, APU_2_RPU_MB_CMD_GET_Fusa_Pixel_Count, Out, CamDeviceFusaPixelCountConfig_t) \
    X(FusaTimeoutEnable, APU_2_RPU_MB_CMD_Fusa_Timeout_Enable, WordsIn, uint8_t)                           \
    B(FusaTimeoutDisable, APU_2_RPU_MB_CMD_Fusa_Timeout_Disable)                                           \
    B(FusaBistEnable, APU_2_RPU_MB_CMD_Fusa_Bist_Enable)                                                   \
    B(FusaBistDisable, APU_2_RPU_MB_CMD_Fusa_Bist_Disable)                                                 \
    B(FuSaBistPowerUpEnable, APU_2_RPU_MB_CMD_Fusa_Bist_Power_Up_Enable)                                   \
    B(FuSaBistPowerUpDisable, APU_2_RPU_MB_CMD_Fusa_Bist_Power_Up_Disable)                                 \
    B(FusaCrcEnable, APU_2_RPU_MB_CMD_Fusa_Crc_Enable)                                                     \
    B(FusaCrcDisable, APU_2_RPU_MB_CMD_Fusa_Crc_Disable)                                                   \
    X(FusaCrcSetConfig, APU_2_RPU_MB_CMD_SET_Fusa_Crc, In, CamDeviceFusaCrcConfig_t)                       \
    X(FusaCrcGetConfig, APU_2_RPU_MB_CMD_GET_Fusa_Crc, Out, CamDeviceFusaCrcConfig_t)                      \
    X(FusaBistGetConfig, APU_2_RPU_MB_CMD_GET_Fusa_Bist, Out, CamDeviceFusaBistConfig_t)                   \
    X(FusaFaultInjectEnable, APU_2_RPU_MB_CMD_Fusa_FaultInject_Enable, In, CamDeviceFaultInjectConfig_t)   \
    X(FusaGetVersion, APU_2_RPU_MB_CMD_Fusa_GET_VERSION, ValueOut, uint32_t)                               \
    X(FusaRegisterEventCb, APU_2_RPU_MB_CMD_Fusa_Register_EventCb, Handler, uint32_t)                      \
    X(FusaDeRegisterEventCb, APU_2_RPU_MB_CMD_Fusa_Deregister_EventCb, Handler, uint32_t)                  \
    X(IspNotifyRegisterEventCb, APU_2_RPU_MB_CMD_Isp_Notifer_Register_EventCb, WordsIn, uint32_t)          \
    X(IspNotifyDeRegisterEventCb, APU_2_RPU_MB_CMD_Isp_Notifer_Deregister_EventCb, WordsIn, uint32_t)

// Built from the same list as kCalls and in the same order, so an enumerator's value is the index
// of its row. For example k2DnrEnable is 0 and k2DnrGetConfig is 5.
enum class Call : uint16_t {
// The variable arguments let one macro serve both the four-argument X entries and the two-argument
// B entries. The k prefix is needed because names such as 2DnrEnable start with a digit and are no
// identifiers by themselves.
#define SNAPDEV_ENUM_(Name, ...) k##Name,
    SNAPDEV_CALL_LIST(SNAPDEV_ENUM_, SNAPDEV_ENUM_)
#undef SNAPDEV_ENUM_
};

// Never sort or filter this table by itself: Transact indexes it by the value of Call, so a row
// out of step would send another call's command and size.
constexpr CallRow kCalls[] = {SNAPDEV_CALL_LIST(SNAPDEV_ROW_, SNAPDEV_BARE_)};

// Proves while compiling that each request fits the packet's payload array. Transact relies on it
// and does no size check of its own before it clears and fills the packet, so a record that grows
// too large stops the build here.
static_assert([] {
    for (const CallRow &r : kCalls) {
        if (r.PayloadBytes() > MBOX_MAX_PAYLOAD) {
            return false;
        }
    }
    return true;
}());

// One answer set up by a test. It stays in force for each later call of that name until
// ClearFaults, not just for the next one.
struct Fault {
    std::string call;
    int result;
    // When set, result is ignored and the call answers kNoAnswer at once, without really waiting
    // for a time-out.
    bool silent;
};

// What the tests see of the calls, shared by all handles and threads of the process. The lock
// guards both vectors and is held only for short lookups and appends, never while a command is on
// its way.
struct State {
    std::mutex lock;
    std::vector<LoggedCall> log;
    std::vector<Fault> faults;
};

State &state()
{
    // Created on first use, which the language makes safe against several threads arriving
    // together, and which avoids depending on the initialization order of other translation units.
    static State s;
    return s;
}

// Returns a pointer into the vector, or null when no fault is set for the call. The caller must
// hold the state's lock for as long as it uses the pointer, because InjectFault may move the
// elements and ClearFaults destroys them.
const Fault *FaultOf(const std::vector<Fault> &faults, std::string_view call)
{
    // The first match wins. If a call is given result 3 and later result 7, it keeps answering 3
    // until the faults are cleared.
    for (const Fault &f : faults) {
        if (f.call == call) {
            return &f;
        }
    }
    return nullptr;
}

// One command and its answer; a data answer's record copied to out on success.
int Transact(Call id, CamDeviceHandle_t handle, const void *in, const uint32_t *type, void *out)
{
    const CallRow &row = kCalls[static_cast<size_t>(id)];
    // This return comes before anything is counted or logged, so a call with a null handle leaves
    // no entry in the call log.
    if (handle == nullptr) {
        return RET_NULL_POINTER;
    }
    auto *ctx = static_cast<CamDeviceContext_t *>(handle);
    // The cookie ties the answer to this request: the same number goes into the packet and into
    // the wait. It is advanced before the fault lookup, so an injected call uses up a number too.
    const uint32_t cookie = ++ctx->cookie;
    // The values follow the member order of LoggedCall. The result starts as 0 and is filled in
    // once the outcome is known.
    LoggedCall logged{row.name, row.command, row.PayloadBytes(), row.Data(), ctx->instanceId, cookie, 0};
    int injected = 0;
    bool faulted = false;
    {
        // The fault's values are copied out inside this block, so the lock is released before the
        // mailbox is used. Holding it across the wait would make every other thread's call queue
        // behind one slow core.
        std::lock_guard hold(state().lock);
        if (const Fault *f = FaultOf(state().faults, row.name)) {
            faulted = true;
            injected = f->silent ? kNoAnswer : f->result;
        }
    }
    int result;
    // The mailbox follows the ISP: an id beyond the table names no mailbox.
    if (faulted) {
        // An injected result takes precedence over the check of the ISP id, and nothing is sent.
        // Even an injected 0 writes no record: out stays as the caller left it.
        result = injected;
    } else if (ctx->ispHwId >= MAILBOX_ISP_COUNT) {
        // Stops an id beyond the table before it is used to choose a mailbox, and answers as a
        // core that does not reply. The call is still logged.
        result = kNoAnswer;
    } else {
        // A packet is 16 KB: one per thread, kept.
        thread_local Payload_packet packet;
        // The packet keeps its bytes from this thread's previous call, so the head and the part
        // about to be sent are cleared. Room for an answered record thus travels as zeros instead
        // of an older call's data. The rest of the 16 KB is left alone, as it lies beyond
        // payload_size.
        std::memset(&packet, 0, offsetof(Payload_packet, payload_data) + row.PayloadBytes());
        packet.type = CMD;
        packet.cmd_id = row.command;
        packet.cookie = cookie;
        packet.payload_size = row.PayloadBytes();
        std::memcpy(packet.payload_data, &ctx->instanceId, kInstanceBytes);
        // The word behind the instance: a type for the Cpd configuration calls, the register
        // address for ReadRegister. It may be passed only for layouts whose RecordOffset is 8;
        // with the others the record would overwrite it.
        if (type != nullptr) {
            std::memcpy(packet.payload_data + kInstanceBytes, type, 4);
        }
        // With no input the record's place keeps the zeros written above, which is what the calls
        // that only read an answer send.
        if (in != nullptr) {
            std::memcpy(packet.payload_data + row.RecordOffset(), in, row.size);
        }
        const int isp = static_cast<int>(ctx->ispHwId);
        // A nonzero result means there is nothing to wait for: both branches below are skipped and
        // the error goes to the log and the caller as it is.
        result = Send_Command(isp, static_cast<int>(row.command), &packet, sizeof packet, 0, 0);
        if (result == 0 && !row.Data()) {
            result = apu_wait_for_ACK(isp, cookie);
        } else if (result == 0) {
            // The answer is received whole into a buffer of the largest payload, because the wait
            // is given no size and the answer starts with the instance word, which the caller's
            // record has no place for.
            thread_local uint8_t answer[MBOX_MAX_PAYLOAD];
            result = apu_wait_for_mb_data(isp, cookie, answer);
            // The caller's record is written only after a good answer, so after any failure it
            // still holds its former contents.
            if (result == 0 && out != nullptr) {
                std::memcpy(out, answer + row.RecordOffset(), row.size);
            }
        }
    }
    // Sent, refused, injected and unanswered calls all meet here, so each of them is logged with
    // the result its caller receives.
    logged.result = result;
    // The entry is added after the answer, so calls running in parallel appear in the order they
    // finished, which may differ from the order of their cookies.
    std::lock_guard hold(state().lock);
    state().log.push_back(logged);
    return result;
}

}  // namespace

// The firmware-event handlers registered per ISP and instance.
namespace {
// The event is not part of the key: an instance holds at most one handler of each kind, and a
// later registration of the same kind replaces the earlier one.
struct HandlerKey {
    uint32_t isp, instance;
    HandlerKind kind;
    bool operator<(const HandlerKey &o) const
    {
        // The map needs a strict order over all three members. Comparing them in turn gives it:
        // ISP 0, instance 5 sorts before ISP 1, instance 0, and kind decides only when both
        // numbers are equal. Leaving one out would make different handlers share an entry.
        return std::tie(isp, instance, kind) < std::tie(o.isp, o.instance, o.kind);
    }
};
// Kept apart from State and under a lock of its own, so an arriving event does not contend with
// the logging of calls. The one lock guards both the registered handlers and the safety events
// received.
struct Handlers {
    std::mutex lock;
    std::map<HandlerKey, Handler> byKey;
    std::vector<SafetyEvent> events;
};
Handlers &handlers()
{
    static Handlers h;
    return h;
}
}  // namespace

// Stores the handler under the handle's ISP and instance, or removes it when its function is null.
// The handle is not checked: the entry points here call this only after Transact returned 0, which
// it does not do for a null handle.
void KeepHandler(CamDeviceHandle_t h, HandlerKind kind, const Handler &handler)
{
    const auto *ctx = static_cast<const CamDeviceContext_t *>(h);
    std::lock_guard hold(handlers().lock);
    const HandlerKey key{ctx->ispHwId, ctx->instanceId, kind};
    if (handler.func == nullptr) {
        // Erasing a key that is not present does nothing, so removing a handler twice is harmless.
        handlers().byKey.erase(key);
    } else {
        // Assigning through the index replaces an existing handler, where insert would silently
        // keep the old one.
        handlers().byKey[key] = handler;
    }
}

// Returns false and leaves out untouched when nothing is registered; ServeEvent then answers the
// core with RET_NOT_AVAILABLE.
bool FindHandler(uint32_t isp, uint32_t instance, HandlerKind kind, Handler &out)
{
    std::lock_guard hold(handlers().lock);
    auto it = handlers().byKey.find({isp, instance, kind});
    if (it == handlers().byKey.end()) {
        return false;
    }
    // A copy is handed out so that ServeEvent calls the handler after this lock is released. That
    // matters because a handler may come back for the same lock, as ApuIspNotifyFusaEventCallback
    // does through CountSafetyEvent, and a std::mutex locked twice by one thread can deadlock. A
    // handler removed just after the copy may still run once.
    out = it->second;
    return true;
}

// Appends the event to a single list for the whole process. Nothing in the entry names the
// instance, so a test tells sources apart by the context pointer given at registration.
void CountSafetyEvent(uint32_t event, const void *data, void *context)
{
    // The empty braces zero the values, so an event without data is recorded with zeros.
    SafetyEvent e{event, {}, context};
    if (data != nullptr) {
        // Copies the full structure whatever the core sent, so data must be that large. ServeEvent
        // meets this by clearing as many bytes before it copies a shorter payload in. The copy is
        // needed because that buffer is reused for the thread's next event.
        std::memcpy(&e.values, data, sizeof e.values);
    }
    std::lock_guard hold(handlers().lock);
    handlers().events.push_back(e);
}

std::vector<SafetyEvent> TakeSafetyEvents()
{
    std::lock_guard hold(handlers().lock);
    std::vector<SafetyEvent> taken;
    // Swapping with an empty vector hands over the events and clears the list in one step under
    // the lock, so an event is returned by exactly one take and none is lost between reading and
    // clearing.
    taken.swap(handlers().events);
    return taken;
}

// Shared by the two library registrations. On return the word at lib is 1 if the core acknowledged
// and 0 otherwise, so unlike most results here it is written on failure too.
int RegisterLib(Call id, CamDeviceHandle_t h, uint32_t *lib)
{
    // Checked before Transact, so a null pointer registers nothing in the firmware and leaves no
    // log entry.
    if (lib == nullptr) {
        return RET_NULL_POINTER;
    }
    // The library runs in the firmware; the word only says one is registered.
    const int ret = Transact(id, h, nullptr, nullptr, nullptr);
    *lib = ret == 0 ? 1u : 0u;
    return ret;
}

std::vector<LoggedCall> TakeCallLog()
{
    std::lock_guard hold(state().lock);
    std::vector<LoggedCall> taken;
    // As with the safety events, the swap empties the log, so a test can take it once to discard
    // the setup calls and again to see only the calls it is interested in.
    taken.swap(state().log);
    return taken;
}

// The name is not checked against the table: it must equal an entry point's full name, and a
// misspelt one simply never matches. A result of 0 is allowed and makes the call succeed without a
// core.
void InjectFault(const std::string &call, int result, bool silent)
{
    std::lock_guard hold(state().lock);
    state().faults.push_back({call, result, silent});
}

// Removes the faults of all calls at once. The call log is left as it is.
void ClearFaults()
{
    std::lock_guard hold(state().lock);
    state().faults.clear();
}

}  // namespace snapdev

using snapdev::Call;
using snapdev::Transact;

// Pastes the row's layout onto the macro name, so the layout alone picks the signature: In leads
// to SNAPDEV_ENTRY_In, Out to SNAPDEV_ENTRY_Out. A new layout needs a macro of its own below, even
// if an empty one.
#define SNAPDEV_ENTRY_(Name, cmd, layout, Rec) SNAPDEV_ENTRY_##layout(Name, Rec)
// The record is passed as in only, so the caller's copy is not changed by the call.
#define SNAPDEV_ENTRY_In(Name, Rec) \
    int KvoCamDevice##Name(CamDeviceHandle_t h, Rec *r) { return Transact(Call::k##Name, h, r, nullptr, nullptr); }
// The record is passed as out only: what it holds beforehand is not sent, and it is filled only on
// success.
#define SNAPDEV_ENTRY_Out(Name, Rec) \
    int KvoCamDevice##Name(CamDeviceHandle_t h, Rec *r) { return Transact(Call::k##Name, h, nullptr, nullptr, r); }
// The same pointer is both input and output. SensorGetRegister sends the caller's record, with the
// address in it, and on success the whole record is overwritten by the answer.
#define SNAPDEV_ENTRY_InOut(Name, Rec) \
    int KvoCamDevice##Name(CamDeviceHandle_t h, Rec *r) { return Transact(Call::k##Name, h, r, nullptr, r); }
// The type is widened to a uint32_t first because Transact copies 4 bytes from its address,
// whatever size the enumeration has. The parameter is fixed to CamDeviceCpdType_t, so this layout
// suits only calls that take that type.
#define SNAPDEV_ENTRY_TypeIn(Name, Rec)                                            \
    int KvoCamDevice##Name(CamDeviceHandle_t h, CamDeviceCpdType_t t, Rec *r)      \
    {                                                                              \
        const uint32_t type = t;                                                   \
        return Transact(Call::k##Name, h, r, &type, nullptr);                         \
    }
// Both words are used here in opposite directions: the type is sent, and the record behind it, at
// offset 8, is copied back from the answer.
#define SNAPDEV_ENTRY_TypeOut(Name, Rec)                                           \
    int KvoCamDevice##Name(CamDeviceHandle_t h, CamDeviceCpdType_t t, Rec *r)      \
    {                                                                              \
        const uint32_t type = t;                                                   \
        return Transact(Call::k##Name, h, nullptr, &type, r);                         \
    }
// The word calls have signatures of their own, written below.
#define SNAPDEV_ENTRY_WordsIn(Name, Rec)
// Empty, so a row with this layout gets its command and enumerator from the list but no function.
// A new one has to be defined by hand in the extern "C" block below.
#define SNAPDEV_ENTRY_WordOut(Name, Rec)
#define SNAPDEV_ENTRY_ValueOut(Name, Rec)
// Empty because these calls do more than send: they check a pointer, report through a word, or
// keep or drop a handler once the core has acknowledged.
#define SNAPDEV_ENTRY_Handler(Name, Rec)
// Takes two arguments to match the B entries, which name no layout and no record.
#define SNAPDEV_ENTRY_BARE_(Name, cmd) \
    int KvoCamDevice##Name(CamDeviceHandle_t h) { return Transact(Call::k##Name, h, nullptr, nullptr, nullptr); }

extern "C" {

// The third use of the list, after the enumeration and the table: here it becomes the function
// definitions. One added line in the list therefore yields index, row and entry point together,
// unless its layout expands to nothing.
SNAPDEV_CALL_LIST(SNAPDEV_ENTRY_, SNAPDEV_ENTRY_BARE_)

int KvoCamDeviceBlsSetBitWidth(CamDeviceHandle_t h, uint8_t bitWidth)
{
    // Widened because the row's size is 4 bytes: Transact would read past the end of a single
    // uint8_t. A width of 12 travels as the word 12.
    const uint32_t word = bitWidth;
    return Transact(Call::kBlsSetBitWidth, h, &word, nullptr, nullptr);
}

int KvoCamDeviceBlsGetBitWidth(CamDeviceHandle_t h, uint8_t *bitWidth)
{
    // Transact accepts a null out, but here it would be given the address of a local word, so the
    // caller's own pointer has to be checked first.
    if (bitWidth == nullptr) {
        return RET_NULL_POINTER;
    }
    // Receives the full 4-byte answer. Passing bitWidth straight on would let Transact write 3
    // bytes beyond it.
    uint32_t word = 0;
    const int ret = Transact(Call::kBlsGetBitWidth, h, nullptr, nullptr, &word);
    // On failure the caller's byte is left alone. With an injected result of 0 the word was never
    // filled, so the caller reads 0.
    if (ret == 0) {
        *bitWidth = static_cast<uint8_t>(word);
    }
    return ret;
}

int KvoCamDeviceWriteRegister(CamDeviceHandle_t h, uint32_t address, uint32_t value)
{
    // The two words stand in for the row's 8-byte record, so their order is the order in the
    // payload: instance at offset 0, address at 4, value at 8.
    const uint32_t words[2] = {address, value};
    return Transact(Call::kWriteRegister, h, words, nullptr, nullptr);
}

int KvoCamDeviceReadRegister(CamDeviceHandle_t h, uint32_t address, uint32_t *value)
{
    // Without this check the command would still be sent and its answer dropped, because Transact
    // skips the copy for a null out.
    if (value == nullptr) {
        return RET_NULL_POINTER;
    }
    // The address goes in the type argument, which places it at offset 4; the value then comes
    // back from offset 8, as the WordOut layout expects.
    return Transact(Call::kReadRegister, h, nullptr, &address, value);
}

// The sensor-driver catalogue calls carry no handle, so no firmware instance to address: they
// answer a failure rather than ask an arbitrary core.
int KvoCamDeviceSensorGetNumber(uint16_t *number)
{
    // A null pointer and an unsupported call give different results, and the number is not written
    // in either case.
    return number == nullptr ? RET_NULL_POINTER : RET_NOT_SUPPORT;
}

int KvoCamDeviceSensorGetListInfo(CamDeviceSensorListInfo_t *list, uint16_t)
{
    // The list is only tested for null and never filled, so a caller must look at the result
    // before reading it.
    return list == nullptr ? RET_NULL_POINTER : RET_NOT_SUPPORT;
}

// The pattern and path selectors travel as one word.
int KvoCamDeviceRgbirSetOutPattern(CamDeviceHandle_t h, CamDeviceRgbirOutPat_t pattern)
{
    // The row declares a uint32_t, so the enumeration is converted to exactly that width before
    // its address is taken.
    const uint32_t word = static_cast<uint32_t>(pattern);
    return Transact(Call::kRgbirSetOutPattern, h, &word, nullptr, nullptr);
}

int KvoCamDeviceRgbirSetIrPathSelect(CamDeviceHandle_t h, CamDeviceRgbirIrPathSel_t path)
{
    // Converted for the same reason as the pattern. The matching read needs no function here: its
    // row has the Out layout and its entry point is generated.
    const uint32_t word = static_cast<uint32_t>(path);
    return Transact(Call::kRgbirSetIrPathSelect, h, &word, nullptr, nullptr);
}

int KvoCamDeviceRegisterAeLib(CamDeviceHandle_t h, uint32_t *lib)
{
    // The core sees the instance word alone; lib is not sent but set from the outcome.
    return snapdev::RegisterLib(Call::kRegisterAeLib, h, lib);
}

int KvoCamDeviceRegisterAwbLib(CamDeviceHandle_t h, uint32_t *lib)
{
    return snapdev::RegisterLib(Call::kRegisterAwbLib, h, lib);
}

int KvoCamDeviceFusaTimeoutEnable(CamDeviceHandle_t h, uint8_t pathMask)
{
    // Here the parameter's own address will do, because the row's record is a uint8_t: one byte is
    // copied and the payload is 4 + 1 = 5 bytes. Changing the row to a wider type would also
    // require a wider variable here.
    return Transact(Call::kFusaTimeoutEnable, h, &pathMask, nullptr, nullptr);
}

int KvoCamDeviceFusaGetVersion(CamDeviceHandle_t h, uint32_t *version)
{
    if (version == nullptr) {
        return RET_NULL_POINTER;
    }
    // The answer is a full uint32_t like the caller's variable, so it is copied there directly,
    // and only on success.
    return Transact(Call::kFusaGetVersion, h, nullptr, nullptr, version);
}

int KvoCamDeviceFusaRegisterEventCb(CamDeviceHandle_t h, CamDeviceEventFunc_t func, void *context)
{
    // A null function is refused before anything is sent, because KeepHandler takes one to mean
    // removal and would drop the handler already registered.
    if (func == nullptr) {
        return RET_NULL_POINTER;
    }
    // The firmware is asked first and is told neither the function nor the context: these stay in
    // this process, and the core later sends only the instance and the event.
    const int ret = Transact(Call::kFusaRegisterEventCb, h, nullptr, nullptr, nullptr);
    if (ret == 0) {
        // A failed registration skips this and leaves an earlier handler in force. The function is
        // kept as an untyped pointer, and the Fusa kind is what tells ServeEvent to cast it back
        // to CamDeviceEventFunc_t. The event is 0 because ServeEvent compares it only for the
        // Notify kind.
        snapdev::KeepHandler(h, snapdev::HandlerKind::Fusa, {reinterpret_cast<void *>(func), context, 0});
    }
    return ret;
}

int KvoCamDeviceFusaDeRegisterEventCb(CamDeviceHandle_t h)
{
    const int ret = Transact(Call::kFusaDeRegisterEventCb, h, nullptr, nullptr, nullptr);
    // The handler is dropped only after the core has acknowledged. If the command fails, events
    // that the core goes on sending still reach it.
    if (ret == 0) {
        // An empty Handler has a null function, which KeepHandler treats as a request to erase the
        // entry.
        snapdev::KeepHandler(h, snapdev::HandlerKind::Fusa, {});
    }
    return ret;
}

int KvoCamDeviceIspNotifyRegisterEventCb(CamDeviceHandle_t h, ispNotifyEventId_t event, ispNotifyEventFunc_t func,
                                         void *context)
{
    if (func == nullptr) {
        return RET_NULL_POINTER;
    }
    // The word is used twice: it is sent as the row's 4-byte record and kept with the handler, so
    // that both sides name the event by the same number.
    const uint32_t word = static_cast<uint32_t>(event);
    const int ret = Transact(Call::kIspNotifyRegisterEventCb, h, &word, nullptr, nullptr);
    if (ret == 0) {
        // ServeEvent passes on only the event kept here. If 3 was registered and the core sends 5
        // for the same instance, the handler is not called and the core gets RET_NOT_AVAILABLE.
        // The Notify kind makes ServeEvent cast the pointer back to ispNotifyEventFunc_t.
        snapdev::KeepHandler(h, snapdev::HandlerKind::Notify, {reinterpret_cast<void *>(func), context, word});
    }
    return ret;
}

int KvoCamDeviceIspNotifyDeRegisterEventCb(CamDeviceHandle_t h, ispNotifyEventId_t event)
{
    // The core is told which event to stop, so the payload is 8 bytes, the same shape as in the
    // registration.
    const uint32_t word = static_cast<uint32_t>(event);
    const int ret = Transact(Call::kIspNotifyDeRegisterEventCb, h, &word, nullptr, nullptr);
    // As with the safety handler, a failed command leaves the registration here unchanged, so both
    // sides keep the same view.
    if (ret == 0) {
        snapdev::KeepHandler(h, snapdev::HandlerKind::Notify, {});
    }
    return ret;
}

// The handler the pipeline control service registers for safety events: the event is counted
// per instance for whoever watches the port.
void ApuIspNotifyFusaEventCallback(const ispNotifyEventId_t event, void *data, void *context)
{
    // Nothing is interpreted here: context is stored as a plain pointer and never followed, while
    // the values are copied before ServeEvent goes on to acknowledge the event.
    snapdev::CountSafetyEvent(static_cast<uint32_t>(event), data, context);
}

}  // extern "C"
