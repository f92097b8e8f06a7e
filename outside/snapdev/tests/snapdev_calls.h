// Every call of libsnapdev as a table {call, command, payload bytes, reply kind, where and how
// much of its record is answered}, for the tests against a played node and against a core.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "cam_device_word.h"
#include "mbox_msg.h"
#include "snapdev.h"

namespace snapdev_test {

// Builds one shared table that pairs each library call with the command it should send, the size
// of its payload and the part of the reply that holds its answer. Three builders cover calls that
// read a record, write a record or take only the handle, and their macros derive the row's name
// and function from one token. Calls with other signatures have rows written by hand. A test walks
// Calls(), runs a row's invoke on a device handle, and compares the traffic and the returned word
// with the row. The marker below gives written data a recognisable pattern.
constexpr uint32_t kMarker = 0x5a5a1234;

// One row of expectations plus the code that triggers them. Rows are filled by position inside
// braces, so the order of the fields is part of the contract: swapping two neighbouring uint32_t
// fields would still compile and would silently change what every row says.
struct CallCase {
    // Points at a string literal in every row, so nothing owns or frees it.
    const char *call;
    uint32_t command;
    // Counts the whole payload, including the bytes ahead of any record, and is not rounded up to
    // a word: the row for KvoCamDeviceFusaTimeoutEnable has 5, four bytes plus a single byte of
    // argument.
    uint32_t payloadBytes;
    // True when the reply carries a record back. When it is false, the two fields that follow are
    // 0 in every row and invoke leaves its output word untouched, so a caller must not read that
    // word unless it set it beforehand.
    bool data;
    // Counted in bytes from the start of the payload, so it includes what precedes the record: 4
    // for rows built by Get, 8 where another argument sits in between, as in the register read.
    uint32_t answeredAt;  // where the answered record starts in the payload
    // The answer must end inside the payload. The bit width row answers 1 byte at offset 4 of 8,
    // and the register read answers 4 bytes at offset 8 of 12. It may cover less than the full
    // record: the CPD read counts only the first 4 bytes of its configuration.
    uint32_t answeredBytes;
    // Makes the call; out receives the answered bytes (the record's first word).
    std::function<int(CamDeviceHandle_t, uint32_t *first)> invoke;
};

// Makes the row for a call that fills a record. R is deduced from the function pointer, so the
// sizes follow the library's own type and change with it. Set takes a function of the same shape,
// so the compiler cannot tell when the wrong builder is used; only the data flag and the buffer
// handling differ.
template <class R>
CallCase Get(const char *call, uint32_t command, int (*fn)(CamDeviceHandle_t, R *))
{
    // Four bytes come ahead of the record, and the whole record is the answer. For a record of 20
    // bytes the row says payload 24, answer at 4, length 20. The function pointer is captured by
    // value, so the row stays usable after this builder returns.
    return {call, command, 4 + static_cast<uint32_t>(sizeof(R)), true, 4, static_cast<uint32_t>(sizeof(R)),
            [fn](CamDeviceHandle_t h, uint32_t *first) {
                // The 4 extra bytes here are slack behind the record, not the 4 leading payload
                // bytes counted above. They keep the four-byte copy below within the buffer even
                // when R is a one-byte type, and the zero fill makes the bytes beyond such a
                // record read as 0.
                std::vector<uint8_t> r(sizeof(R) + 4, 0);
                // The call receives the buffer as if it were an R, so it writes the record from
                // the buffer's first byte.
                const int ret = fn(h, reinterpret_cast<R *>(r.data()));
                // Copied whatever the call returned. If a failing call leaves the buffer alone,
                // the caller sees 0, so the status has to be checked as well as the word.
                std::memcpy(first, r.data(), 4);
                // The library's status passes through unchanged, so a test can also expect
                // particular failures.
                return ret;
            }};
}
// Makes the row for a call that sends a record. Nothing is expected back, so the data flag is
// false, the answer fields are 0 and the output pointer is left unnamed and unused.
template <class R>
CallCase Set(const char *call, uint32_t command, int (*fn)(CamDeviceHandle_t, R *))
{
    // The payload size follows the same rule as in Get, four bytes and then the record: a 20-byte
    // R gives 24.
    return {call, command, 4 + static_cast<uint32_t>(sizeof(R)), false, 0, 0, [fn](CamDeviceHandle_t h, uint32_t *) {
                // The slack matters here for writing: without it, placing the four-byte marker
                // into the buffer of a record shorter than 4 bytes would run past the end.
                std::vector<uint8_t> r(sizeof(R) + 4, 0);
                // Only the first word is marked and the rest of the record stays 0, so a test can
                // look for the marker where the record begins in the payload. A record shorter
                // than 4 bytes carries only the part that fits: on a little-endian machine a
                // one-byte record holds 0x34.
                std::memcpy(r.data(), &kMarker, sizeof kMarker);
                // The buffer lives only until this lambda returns, so the record is valid for the
                // duration of the call and no longer.
                return fn(h, reinterpret_cast<R *>(r.data()));
            }};
}
// Makes the row for a call whose only argument is the handle. It needs no template, because there
// is no record type to size.
inline CallCase Bare(const char *call, uint32_t command, int (*fn)(CamDeviceHandle_t))
{
    // The payload is just the four leading bytes, and invoke hands back the status alone.
    return {call, command, 4, false, 0, 0, [fn](CamDeviceHandle_t h, uint32_t *) { return fn(h); }};
}

// Name is used only with # and ##, so one token yields both the string and the function, and the
// two cannot drift apart. Pasting also permits names such as 2DnrEnable, which could not stand
// alone as an identifier. The command is passed separately because its spelling does not always
// follow the call: AeGetResult goes with APU_2_RPU_MB_CMD_AE_GET_RES.
#define GET_(Name, cmd) Get("KvoCamDevice" #Name, cmd, KvoCamDevice##Name)
// For calls that take a pointer to a record they send. A call that takes its argument by value
// does not fit this signature and needs a handwritten row, as KvoCamDeviceRgbirSetOutPattern does.
#define SET_(Name, cmd) Set("KvoCamDevice" #Name, cmd, KvoCamDevice##Name)
// The choice follows the signature and not the name: FusaPixelCountSetConfig is listed with this
// macro because it takes only the handle.
#define BARE_(Name, cmd) Bare("KvoCamDevice" #Name, cmd, KvoCamDevice##Name)

// Gives every test the same table. Being inline, the function can be included in several source
// files of one program and they still share a single static vector.
inline const std::vector<CallCase> &Calls()
{
    // Built on the first call and kept until the program ends; C++ makes that initialisation
    // happen once even with several threads. A new call needs its own row here. Use a macro when
    // the call takes the handle alone or the handle and one record pointer, and otherwise write
    // out the sizes by hand, counting the extra argument both in the payload and in the offset of
    // the answer.
    static const std::vector<CallCase> calls = {
        BARE_(2DnrEnable, APU_2_RPU_MB_CMD_2DNR_ENABLE),
        BARE_(2DnrDisable, APU_2_RPU_MB_CMD_2DNR_DISABLE),
        BARE_(2DnrLumaEnable, APU_2_RPU_MB_CMD_2DNR_LUMA_ENABLE),
        BARE_(2DnrLumaDisable, APU_2_RPU_MB_CMD_2DNR_LUMA_DISABLE),
        BARE_(2DnrReset, APU_2_RPU_MB_CMD_2DNR_RESET),
        GET_(2DnrGetConfig, APU_2_RPU_MB_CMD_2DNR_GET_CONFIG),
        SET_(2DnrSetConfig, APU_2_RPU_MB_CMD_2DNR_SET_CONFIG),
        GET_(2DnrGetStatus, APU_2_RPU_MB_CMD_2DNR_GET_STATUS),
        BARE_(BlsReset, APU_2_RPU_MB_CMD_BLS_RESET),
        GET_(BlsGetConfig, APU_2_RPU_MB_CMD_BLS_GET_CONFIG),
        SET_(BlsSetConfig, APU_2_RPU_MB_CMD_BLS_SET_CONFIG),
        GET_(BlsGetStatus, APU_2_RPU_MB_CMD_BLS_GET_STATUS),
        {"KvoCamDeviceBlsSetBitWidth", APU_2_RPU_MB_CMD_BLS_SET_BIT_WIDTH, 8, false, 0, 0,
         [](CamDeviceHandle_t h, uint32_t *) { return KvoCamDeviceBlsSetBitWidth(h, 12); }},
        {"KvoCamDeviceBlsGetBitWidth", APU_2_RPU_MB_CMD_BLS_GET_BIT_WIDTH, 8, true, 4, 1,
         [](CamDeviceHandle_t h, uint32_t *first) {
             // The answer is a single byte, so Get's sizing would give a payload of 5; this row
             // states 8, with one answered byte at offset 4. Assigning the byte to the output
             // word, instead of copying memory, puts the value in the low bits on any byte order.
             uint8_t w = 0;
             // The width is read into a local first, because the call takes a pointer to one byte
             // while the caller's output is a full word.
             const int ret = KvoCamDeviceBlsGetBitWidth(h, &w);
             *first = w;
             // A failed call that writes nothing yields 0 in the output word, from the initial
             // value of w.
             return ret;
         }},
        BARE_(CcmEnable, APU_2_RPU_MB_CMD_CCM_ENABLE),
        BARE_(CcmDisable, APU_2_RPU_MB_CMD_CCM_DISABLE),
        BARE_(CcmReset, APU_2_RPU_MB_CMD_CCM_RESET),
        GET_(CcmGetConfig, APU_2_RPU_MB_CMD_CCM_GET_CONFIG),
        SET_(CcmSetConfig, APU_2_RPU_MB_CMD_CCM_SET_CONFIG),
        GET_(CcmGetStatus, APU_2_RPU_MB_CMD_CCM_GET_STATUS),
        BARE_(CpdExpandEnable, APU_2_RPU_MB_CMD_CPD_EXPAND_ENABLE),
        BARE_(CpdExpandDisable, APU_2_RPU_MB_CMD_CPD_EXPAND_DISABLE),
        BARE_(CpdReset, APU_2_RPU_MB_CMD_CPD_RESET),
        {"KvoCamDeviceCpdGetConfig", APU_2_RPU_MB_CMD_CPD_GET_CONFIG, 8 + sizeof(CamDeviceCpdConfig_t), true, 8, 4,
         [](CamDeviceHandle_t h, uint32_t *first) {
             // This call takes a type selector besides the record, which is why the row counts 8
             // bytes ahead of the configuration instead of 4 and places the answer at offset 8.
             // Starting from zeros means a call that writes nothing reports 0.
             CamDeviceCpdConfig_t c{};
             const int ret = KvoCamDeviceCpdGetConfig(h, CAMDEV_CPD_TYPE_EXPAND, &c);
             // Only the first word of the configuration is handed out, matching the 4 answered
             // bytes in the row.
             std::memcpy(first, &c, 4);
             return ret;
         }},
        {"KvoCamDeviceCpdSetConfig", APU_2_RPU_MB_CMD_CPD_SET_CONFIG, 8 + sizeof(CamDeviceCpdConfig_t), false, 0, 0,
         [](CamDeviceHandle_t h, uint32_t *) {
             // The configuration is sent with all its members zero and without the marker, unlike
             // the rows built by Set, so a check that looks for the marker in written records does
             // not apply to this row.
             CamDeviceCpdConfig_t c{};
             return KvoCamDeviceCpdSetConfig(h, CAMDEV_CPD_TYPE_EXPAND, &c);
         }},
        GET_(CpdExpandGetStatus, APU_2_RPU_MB_CMD_CPD_EXPAND_GET_STATUS),
        BARE_(DgEnable, APU_2_RPU_MB_CMD_DG_ENABLE),
        BARE_(DgDisable, APU_2_RPU_MB_CMD_DG_DISABLE),
        BARE_(DgReset, APU_2_RPU_MB_CMD_DG_RESET),
        GET_(DgGetConfig, APU_2_RPU_MB_CMD_DG_GET_CONFIG),
        SET_(DgSetConfig, APU_2_RPU_MB_CMD_DG_SET_CONFIG),
        GET_(DgGetStatus, APU_2_RPU_MB_CMD_DG_GET_STATUS),
        BARE_(ExpV2Enable, APU_2_RPU_MB_CMD_EXP_V2_ENABLE),
        BARE_(ExpV2Disable, APU_2_RPU_MB_CMD_EXP_V2_DISABLE),
        BARE_(ExpV2Reset, APU_2_RPU_MB_CMD_EXP_V2_RESET),
        GET_(ExpV2GetConfig, APU_2_RPU_MB_CMD_EXP_V2_GET_CONFIG),
        SET_(ExpV2SetConfig, APU_2_RPU_MB_CMD_EXP_V2_SET_CONFIG),
        GET_(ExpV2GetStatus, APU_2_RPU_MB_CMD_EXP_V2_GET_STATUS),
        GET_(ExpV2GetMeasureWindow, APU_2_RPU_MB_CMD_EXP_V2_GET_MEASURE_WINDOW),
        SET_(ExpV2SetMeasureWindow, APU_2_RPU_MB_CMD_EXP_V2_SET_MEASURE_WINDOW),
        GET_(ExpV2GetStatistics, APU_2_RPU_MB_CMD_EXP_V2_GET_STATISTICS),
        {"KvoCamDeviceWriteRegister", APU_2_RPU_MB_CMD_WRITE_REGISTER, 12, false, 0, 0,
         [](CamDeviceHandle_t h, uint32_t *) { return KvoCamDeviceWriteRegister(h, 0x1234, kMarker); }},
        {"KvoCamDeviceReadRegister", APU_2_RPU_MB_CMD_READ_REGISTER, 12, true, 8, 4,
         [](CamDeviceHandle_t h, uint32_t *first) { return KvoCamDeviceReadRegister(h, 0x1234, first); }},
        BARE_(AeEnable, APU_2_RPU_MB_CMD_AE_ENABLE),
        BARE_(AeDisable, APU_2_RPU_MB_CMD_AE_DISABLE),
        BARE_(AeReset, APU_2_RPU_MB_CMD_AE_RESET),
        GET_(AeGetStatus, APU_2_RPU_MB_CMD_AE_GET_STATUS),
        GET_(AeGetMode, APU_2_RPU_MB_CMD_AE_GET_MODE),
        SET_(AeSetMode, APU_2_RPU_MB_CMD_AE_SET_MODE),
        GET_(AeGetConfig, APU_2_RPU_MB_CMD_AE_GET_CONFIG),
        SET_(AeSetConfig, APU_2_RPU_MB_CMD_AE_SET_CONFIG),
        GET_(AeGetRoi, APU_2_RPU_MB_CMD_AE_GET_ROI),
        SET_(AeSetRoi, APU_2_RPU_MB_CMD_AE_SET_ROI),
        GET_(AeGetExpTable, APU_2_RPU_MB_CMD_AE_GET_EXP_TBL),
        SET_(AeSetExpTable, APU_2_RPU_MB_CMD_AE_SET_EXP_TBL),
        GET_(AeGetResult, APU_2_RPU_MB_CMD_AE_GET_RES),
        GET_(SensorGetGain, APU_2_RPU_MB_CMD_SENSOR_GET_GAIN),
        SET_(SensorSetGain, APU_2_RPU_MB_CMD_SENSOR_SET_GAIN),
        GET_(SensorGetInfo, APU_2_RPU_MB_CMD_SENSOR_GET_INFO),
        GET_(SensorGetModeInfo, APU_2_RPU_MB_CMD_SENSOR_GET_MODE_INFO),
        GET_(SensorGetExposureControl, APU_2_RPU_MB_CMD_SENSOR_GET_EXP_CTL),
        SET_(SensorSetExposureControl, APU_2_RPU_MB_CMD_SENSOR_SET_EXP_CTL),
        GET_(SensorQuery, APU_2_RPU_MB_CMD_SENSOR_QUERY),
        SET_(SensorSetRegister, APU_2_RPU_MB_CMD_SENSOR_SET_REG),
        GET_(SensorGetRegister, APU_2_RPU_MB_CMD_SENSOR_GET_REG),
        BARE_(AwbEnable, APU_2_RPU_MB_CMD_AWB_ENABLE),
        BARE_(AwbDisable, APU_2_RPU_MB_CMD_AWB_DISABLE),
        BARE_(AwbReset, APU_2_RPU_MB_CMD_AWB_RESET),
        GET_(AwbGetStatus, APU_2_RPU_MB_CMD_AWB_GET_STATUS),
        GET_(AwbGetMode, APU_2_RPU_MB_CMD_AWB_GET_MODE),
        SET_(AwbSetMode, APU_2_RPU_MB_CMD_AWB_SET_MODE),
        GET_(AwbGetConfig, APU_2_RPU_MB_CMD_AWB_GET_CONFIG),
        SET_(AwbSetConfig, APU_2_RPU_MB_CMD_AWB_SET_CONFIG),
        GET_(AwbGetRoi, APU_2_RPU_MB_CMD_AWB_GET_ROI),
        SET_(AwbSetRoi, APU_2_RPU_MB_CMD_AWB_SET_ROI),
        GET_(AwbGetColorTempWeight, APU_2_RPU_MB_CMD_AWB_GET_ColorTempWeight),
        GET_(AwbGetResult, APU_2_RPU_MB_CMD_AWB_GET_RES),
        BARE_(GcEnable, APU_2_RPU_MB_CMD_GC_ENABLE),
        BARE_(GcDisable, APU_2_RPU_MB_CMD_GC_DISABLE),
        BARE_(GcReset, APU_2_RPU_MB_CMD_GC_RESET),
        GET_(GcGetConfig, APU_2_RPU_MB_CMD_GC_GET_CONFIG),
        SET_(GcSetConfig, APU_2_RPU_MB_CMD_GC_SET_CONFIG),
        GET_(GcGetStatus, APU_2_RPU_MB_CMD_GC_GET_STATUS),
        BARE_(GeEnable, APU_2_RPU_MB_CMD_GE_ENABLE),
        BARE_(GeDisable, APU_2_RPU_MB_CMD_GE_DISABLE),
        BARE_(GeReset, APU_2_RPU_MB_CMD_GE_RESET),
        GET_(GeGetConfig, APU_2_RPU_MB_CMD_GE_GET_CONFIG),
        SET_(GeSetConfig, APU_2_RPU_MB_CMD_GE_SET_CONFIG),
        GET_(GeGetStatus, APU_2_RPU_MB_CMD_GE_GET_STATUS),
        BARE_(LscEnable, APU_2_RPU_MB_CMD_LSC_ENABLE),
        BARE_(LscDisable, APU_2_RPU_MB_CMD_LSC_DISABLE),
        BARE_(LscReset, APU_2_RPU_MB_CMD_LSC_RESET),
        GET_(LscGetConfig, APU_2_RPU_MB_CMD_LSC_GET_CONFIG),
        SET_(LscSetConfig, APU_2_RPU_MB_CMD_LSC_SET_CONFIG),
        GET_(LscGetStatus, APU_2_RPU_MB_CMD_LSC_GET_STATUS),
        BARE_(WbEnable, APU_2_RPU_MB_CMD_WB_ENABLE),
        BARE_(WbDisable, APU_2_RPU_MB_CMD_WB_DISABLE),
        BARE_(WbReset, APU_2_RPU_MB_CMD_WB_RESET),
        GET_(WbGetConfig, APU_2_RPU_MB_CMD_WB_GET_CONFIG),
        SET_(WbSetConfig, APU_2_RPU_MB_CMD_WB_SET_CONFIG),
        GET_(WbGetStatus, APU_2_RPU_MB_CMD_WB_GET_STATUS),
        BARE_(Hist64Enable, APU_2_RPU_MB_CMD_HIST64_ENABLE),
        BARE_(Hist64Disable, APU_2_RPU_MB_CMD_HIST64_DISABLE),
        BARE_(Hist64Reset, APU_2_RPU_MB_CMD_HIST64_RESET),
        GET_(Hist64GetConfig, APU_2_RPU_MB_CMD_HIST64_GET_CONFIG),
        SET_(Hist64SetConfig, APU_2_RPU_MB_CMD_HIST64_SET_CONFIG),
        GET_(Hist64GetStatus, APU_2_RPU_MB_CMD_HIST64_GET_STATUS),
        GET_(Hist64GetStatistic, APU_2_RPU_MB_CMD_HIST64_GET_STATISTIC),
        BARE_(Hist256Enable, APU_2_RPU_MB_CMD_HIST256_ENABLE),
        BARE_(Hist256Disable, APU_2_RPU_MB_CMD_HIST256_DISABLE),
        BARE_(Hist256Reset, APU_2_RPU_MB_CMD_HIST256_RESET),
        GET_(Hist256GetConfig, APU_2_RPU_MB_CMD_HIST256_GET_CONFIG),
        SET_(Hist256SetConfig, APU_2_RPU_MB_CMD_HIST256_SET_CONFIG),
        GET_(Hist256GetStatus, APU_2_RPU_MB_CMD_HIST256_GET_STATUS),
        GET_(Hist256GetStatistic, APU_2_RPU_MB_CMD_HIST256_GET_STATISTIC),
        BARE_(DpccEnable, APU_2_RPU_MB_CMD_DPCC_ENABLE),
        BARE_(DpccDisable, APU_2_RPU_MB_CMD_DPCC_DISABLE),
        BARE_(DpccReset, APU_2_RPU_MB_CMD_DPCC_RESET),
        GET_(DpccGetConfig, APU_2_RPU_MB_CMD_DPCC_GET_CONFIG),
        SET_(DpccSetConfig, APU_2_RPU_MB_CMD_DPCC_SET_CONFIG),
        GET_(DpccGetStatus, APU_2_RPU_MB_CMD_DPCC_GET_STATUS),
        BARE_(CprocEnable, APU_2_RPU_MB_CMD_CPROC_ENABLE),
        BARE_(CprocDisable, APU_2_RPU_MB_CMD_CPROC_DISABLE),
        BARE_(CprocReset, APU_2_RPU_MB_CMD_CPROC_RESET),
        GET_(CprocGetConfig, APU_2_RPU_MB_CMD_CPROC_GET_CONFIG),
        SET_(CprocSetConfig, APU_2_RPU_MB_CMD_CPROC_SET_CONFIG),
        GET_(CprocGetStatus, APU_2_RPU_MB_CMD_CPROC_GET_STATUS),
        GET_(CprocGetRange, APU_2_RPU_MB_CMD_CPROC_GET_RANGE),
        SET_(CprocSetRange, APU_2_RPU_MB_CMD_CPROC_SET_RANGE),
        GET_(CprocGetRangeStatus, APU_2_RPU_MB_CMD_CPROC_GET_RANGE_STATUS),
        BARE_(DmscEnable, APU_2_RPU_MB_CMD_DMSC_ENABLE),
        BARE_(DmscDisable, APU_2_RPU_MB_CMD_DMSC_DISABLE),
        BARE_(DmscReset, APU_2_RPU_MB_CMD_DMSC_RESET),
        GET_(DmscGetConfig, APU_2_RPU_MB_CMD_DMSC_GET_CONFIG),
        SET_(DmscSetConfig, APU_2_RPU_MB_CMD_DMSC_SET_CONFIG),
        GET_(DmscGetStatus, APU_2_RPU_MB_CMD_DMSC_GET_STATUS),
        BARE_(DmscCacEnable, APU_2_RPU_MB_CMD_DMSC_CAC_ENABLE),
        BARE_(DmscCacDisable, APU_2_RPU_MB_CMD_DMSC_CAC_DISABLE),
        BARE_(DmscDemoireEnable, APU_2_RPU_MB_CMD_DMSC_DEMOIRE_ENABLE),
        BARE_(DmscDemoireDisable, APU_2_RPU_MB_CMD_DMSC_DEMOIRE_DISABLE),
        BARE_(DmscDepurpleEnable, APU_2_RPU_MB_CMD_DMSC_DEPURPLE_ENABLE),
        BARE_(DmscDepurpleDisable, APU_2_RPU_MB_CMD_DMSC_DEPURPLE_DISABLE),
        BARE_(DmscSharpenEnable, APU_2_RPU_MB_CMD_DMSC_SHARPEN_ENABLE),
        BARE_(DmscSharpenDisable, APU_2_RPU_MB_CMD_DMSC_SHARPEN_DISABLE),
        BARE_(DmscSharpenLineEnable, APU_2_RPU_MB_CMD_DMSC_SHARPEN_LINE_ENABLE),
        BARE_(DmscSharpenLineDisable, APU_2_RPU_MB_CMD_DMSC_SHARPEN_LINE_DISABLE),
        BARE_(DmscSkinEnable, APU_2_RPU_MB_CMD_DMSC_SKIN_ENABLE),
        BARE_(DmscSkinDisable, APU_2_RPU_MB_CMD_DMSC_SKIN_DISABLE),
        GET_(SubEnableGetConfigure, APU_2_RPU_MB_CMD_DMSC_SUBEN_GETCFG),
        BARE_(EeEnable, APU_2_RPU_MB_CMD_EE_ENABLE),
        BARE_(EeDisable, APU_2_RPU_MB_CMD_EE_DISABLE),
        BARE_(EeReset, APU_2_RPU_MB_CMD_EE_RESET),
        GET_(EeGetConfig, APU_2_RPU_MB_CMD_EE_GET_CONFIG),
        SET_(EeSetConfig, APU_2_RPU_MB_CMD_EE_SET_CONFIG),
        GET_(EeGetStatus, APU_2_RPU_MB_CMD_EE_GET_STATUS),
        BARE_(EeCurveEnable, APU_2_RPU_MB_CMD_EE_CURVE_ENABLE),
        BARE_(EeCurveDisable, APU_2_RPU_MB_CMD_EE_CURVE_DISABLE),
        BARE_(EeCaEnable, APU_2_RPU_MB_CMD_EE_CA_ENABLE),
        BARE_(EeCaDisable, APU_2_RPU_MB_CMD_EE_CA_DISABLE),
        BARE_(EeDciEnable, APU_2_RPU_MB_CMD_EE_DCI_ENABLE),
        BARE_(EeDciDisable, APU_2_RPU_MB_CMD_EE_DCI_DISABLE),
        GET_(EeGetCurveEnableConfig, APU_2_RPU_MB_CMD_EE_GET_CURVE_EN_CONFIG),
        BARE_(GtmEnable, APU_2_RPU_MB_CMD_GTM_ENABLE),
        BARE_(GtmDisable, APU_2_RPU_MB_CMD_GTM_DISABLE),
        BARE_(GtmReset, APU_2_RPU_MB_CMD_GTM_RESET),
        GET_(GtmGetConfig, APU_2_RPU_MB_CMD_GTM_GET_CONFIG),
        SET_(GtmSetConfig, APU_2_RPU_MB_CMD_GTM_SET_CONFIG),
        GET_(GtmGetStatus, APU_2_RPU_MB_CMD_GTM_GET_STATUS),
        BARE_(GtmBlackWhiteCorrectionEnable, APU_2_RPU_MB_CMD_GTM_BWC_ENABLE),
        BARE_(GtmBlackWhiteCorrectionDisable, APU_2_RPU_MB_CMD_GTM_BWC_DISABLE),
        GET_(GtmBlackWhiteCorrectionEnGetConfig, APU_2_RPU_MB_CMD_GTM_BWCEnGetConfig),
        BARE_(RgbirEnable, APU_2_RPU_MB_CMD_RGBIR_ENABLE),
        BARE_(RgbirDisable, APU_2_RPU_MB_CMD_RGBIR_DISABLE),
        BARE_(RgbirReset, APU_2_RPU_MB_CMD_RGBIR_RESET),
        GET_(RgbirGetConfig, APU_2_RPU_MB_CMD_RGBIR_GET_CONFIG),
        SET_(RgbirSetConfig, APU_2_RPU_MB_CMD_RGBIR_SET_CONFIG),
        GET_(RgbirGetStatus, APU_2_RPU_MB_CMD_RGBIR_GET_STATUS),
        BARE_(RgbirRcccEnable, APU_2_RPU_MB_CMD_RGBIR_RCCC_ENABLE),
        BARE_(RgbirRcccDisable, APU_2_RPU_MB_CMD_RGBIR_RCCC_DISABLE),
        BARE_(RgbirIrRawOutEnable, APU_2_RPU_MB_CMD_RGBIR_IR_RAWOUT_ENABLE),
        BARE_(RgbirIrRawOutDisable, APU_2_RPU_MB_CMD_RGBIR_IR_RAWOUT_DISABLE),
        {"KvoCamDeviceRgbirSetOutPattern", APU_2_RPU_MB_CMD_RGBIR_SET_OutPattern, 8, false, 0, 0,
         [](CamDeviceHandle_t h, uint32_t *) { return KvoCamDeviceRgbirSetOutPattern(h, static_cast<CamDeviceRgbirOutPat_t>(1)); }},
        GET_(RgbirGetOutPattern, APU_2_RPU_MB_CMD_RGBIR_GET_OutPattern),
        {"KvoCamDeviceRgbirSetIrPathSelect", APU_2_RPU_MB_CMD_RGBIR_SET_IrPathSelect, 8, false, 0, 0,
         [](CamDeviceHandle_t h, uint32_t *) { return KvoCamDeviceRgbirSetIrPathSelect(h, static_cast<CamDeviceRgbirIrPathSel_t>(1)); }},
        GET_(RgbirGetIrPathSelect, APU_2_RPU_MB_CMD_RGBIR_GET_IrPathSelect),
        BARE_(WdrEnable, APU_2_RPU_MB_CMD_WDR_ENABLE),
        BARE_(WdrDisable, APU_2_RPU_MB_CMD_WDR_DISABLE),
        BARE_(WdrReset, APU_2_RPU_MB_CMD_WDR_RESET),
        GET_(WdrGetConfig, APU_2_RPU_MB_CMD_WDR_GET_CONFIG),
        SET_(WdrSetConfig, APU_2_RPU_MB_CMD_WDR_SET_CONFIG),
        GET_(WdrGetStatus, APU_2_RPU_MB_CMD_WDR_GET_STATUS),
        BARE_(WdrHaloColorFadingEnable, APU_2_RPU_MB_CMD_WDR_HCF_ENABLE),
        BARE_(WdrHaloColorFadingDisable, APU_2_RPU_MB_CMD_WDR_HCF_DISABLE),
        GET_(WdrGetGammaUpConfig, APU_2_RPU_MB_CMD_WDR_GET_GAMMA_UP_CFG),
        SET_(WdrSetGammaUpConfig, APU_2_RPU_MB_CMD_WDR_SET_GAMMA_UP_CFG),
        GET_(WdrGetGammaUpStatus, APU_2_RPU_MB_CMD_WDR_GET_GAMMA_UP_STATUS),
        BARE_(LoadCalibration, APU_2_RPU_MB_CMD_LOAD_CALIBRATION),
        {"KvoCamDeviceRegisterAeLib", APU_2_RPU_MB_CMD_REGISTER_AELIB, 4, false, 0, 0,
         [](CamDeviceHandle_t h, uint32_t *) { uint32_t lib; return KvoCamDeviceRegisterAeLib(h, &lib); }},
        {"KvoCamDeviceRegisterAwbLib", APU_2_RPU_MB_CMD_REGISTER_AWB_LIB, 4, false, 0, 0,
         [](CamDeviceHandle_t h, uint32_t *) { uint32_t lib; return KvoCamDeviceRegisterAwbLib(h, &lib); }},
        SET_(ModuleAutoCtrlSetConfig, APU_2_RPU_MB_CMD_ModuleAutoCtrlSetConfig),
        GET_(ModuleAutoCtrlGetConfig, APU_2_RPU_MB_CMD_ModuleAutoCtrlGetConfig),
        BARE_(FusaReset, APU_2_RPU_MB_CMD_Fusa_RESET),
        BARE_(FusaEccEnable, APU_2_RPU_MB_CMD_Fusa_Ecc_Enable),
        BARE_(FusaEccDisable, APU_2_RPU_MB_CMD_Fusa_Ecc_Disable),
        BARE_(FusaPixelCountEnable, APU_2_RPU_MB_CMD_Fusa_Pixel_Count_Enable),
        BARE_(FusaPixelCountDisable, APU_2_RPU_MB_CMD_Fusa_Pixel_Count_Disable),
        BARE_(FusaPixelCountSetConfig, APU_2_RPU_MB_CMD_SET_Fusa_Pixel_Count),
        GET_(FusaPixelCountGetConfig, APU_2_RPU_MB_CMD_GET_Fusa_Pixel_Count),
        {"KvoCamDeviceFusaTimeoutEnable", APU_2_RPU_MB_CMD_Fusa_Timeout_Enable, 5, false, 0, 0,
         [](CamDeviceHandle_t h, uint32_t *) { return KvoCamDeviceFusaTimeoutEnable(h, 0x5); }},
        BARE_(FusaTimeoutDisable, APU_2_RPU_MB_CMD_Fusa_Timeout_Disable),
        BARE_(FusaBistEnable, APU_2_RPU_MB_CMD_Fusa_Bist_Enable),
        BARE_(FusaBistDisable, APU_2_RPU_MB_CMD_Fusa_Bist_Disable),
        BARE_(FuSaBistPowerUpEnable, APU_2_RPU_MB_CMD_Fusa_Bist_Power_Up_Enable),
        BARE_(FuSaBistPowerUpDisable, APU_2_RPU_MB_CMD_Fusa_Bist_Power_Up_Disable),
        BARE_(FusaCrcEnable, APU_2_RPU_MB_CMD_Fusa_Crc_Enable),
        BARE_(FusaCrcDisable, APU_2_RPU_MB_CMD_Fusa_Crc_Disable),
        SET_(FusaCrcSetConfig, APU_2_RPU_MB_CMD_SET_Fusa_Crc),
        GET_(FusaCrcGetConfig, APU_2_RPU_MB_CMD_GET_Fusa_Crc),
        GET_(FusaBistGetConfig, APU_2_RPU_MB_CMD_GET_Fusa_Bist),
        SET_(FusaFaultInjectEnable, APU_2_RPU_MB_CMD_Fusa_FaultInject_Enable),
        GET_(FusaGetVersion, APU_2_RPU_MB_CMD_Fusa_GET_VERSION),
        {"KvoCamDeviceFusaRegisterEventCb", APU_2_RPU_MB_CMD_Fusa_Register_EventCb, 4, false, 0, 0,
         [](CamDeviceHandle_t h, uint32_t *) {
             // A function of the registration's own type hands the event on to the handler.
             const CamDeviceEventFunc_t onEvent = [](const CamDeviceEventId_t e, CamDeviceFuSaMisVal_t *v, void *c) {
                 // The registration's callback type and the handler take different event types, so
                 // the event is turned into a plain word and then cast to the handler's
                 // enumeration. The value and context pointers are forwarded as received.
                 ApuIspNotifyFusaEventCallback(static_cast<ispNotifyEventId_t>(camdev_word(e)), v, c);
             };
             // The lambda captures nothing, which is what lets it convert to a plain function
             // pointer that stays valid after invoke returns. The payload is expected to be only
             // the 4 leading bytes, so neither the function nor the context is counted in it.
             return KvoCamDeviceFusaRegisterEventCb(h, onEvent, nullptr);
         }},
        BARE_(FusaDeRegisterEventCb, APU_2_RPU_MB_CMD_Fusa_Deregister_EventCb),
        {"KvoCamDeviceIspNotifyRegisterEventCb", APU_2_RPU_MB_CMD_Isp_Notifer_Register_EventCb, 8, false, 0, 0,
         [](CamDeviceHandle_t h, uint32_t *) {
             // The handler already has the type this registration takes, so no adapter is needed.
             // This call also names an event, and its row expects 8 payload bytes where the
             // registration without an event expects 4; the matching deregistration names the same
             // event and has the same size.
             return KvoCamDeviceIspNotifyRegisterEventCb(h, ISP_NOTIFY_EVENT_ISP_FUSA, ApuIspNotifyFusaEventCallback,
                                                         nullptr);
         }},
        {"KvoCamDeviceIspNotifyDeRegisterEventCb", APU_2_RPU_MB_CMD_Isp_Notifer_Deregister_EventCb, 8, false, 0, 0,
         [](CamDeviceHandle_t h, uint32_t *) { return KvoCamDeviceIspNotifyDeRegisterEventCb(h, ISP_NOTIFY_EVENT_ISP_FUSA); }},
    };
    // Returned as a const reference, so callers share the rows without copying them and cannot
    // alter them for one another.
    return calls;
}

}  // namespace snapdev_test
