/*
 * Implements the KvoCamDevice calls on plain records in one global object, so that the control
 * handlers run without a camera. Most calls pass through Get or Put, which report the call's name
 * to Call and copy a record only if Call returns 0; that result goes back to the handler. Tests
 * fill the records before a get and inspect them after a set. Macros generate the calls that
 * blocks have in common, and calls with extra arguments or side effects are written out. No call
 * looks at its device handle, so all ports share the same records.
 */
#include "recording_cam_device.h"

#include <cstring>
#include <mutex>

#include "cam_device_calls.h"

// Keeps its contents until it is reset, so each test that depends on the records has to reset it
// first.
RecordingCamDevice g_camDevice;

namespace {
// The macro arguments further down are written in terms of this name, so a function generated from
// them must not have a parameter called d.
RecordingCamDevice &d = g_camDevice;
// Listeners of two ISPs may call at once.
std::mutex lock;

// Serves a read: notes the call, then copies the record out. R is deduced from both the pointer
// and the record, so a record of the wrong type does not compile. When Call returns an error, the
// caller's buffer keeps its old contents.
template <class R>
int Get(const char *name, R *out, const R &record)
{
    // Held across both Call and the copy, so another thread cannot change the record in between.
    // The mutex is not recursive: nothing that runs inside Call may enter Get or Put again.
    std::lock_guard hold(lock);
    const int ret = d.Call(name);
    if (ret == 0) {
        // A byte copy, so R must be trivially copyable.
        std::memcpy(out, &record, sizeof(R));
    }
    return ret;
}
// The counterpart of Get for writes. The name is noted even if the call fails, but the record then
// keeps its earlier value, so a test can tell a refused set from a stored one.
template <class R>
int Put(const char *name, R &record, const R *in)
{
    std::lock_guard hold(lock);
    const int ret = d.Call(name);
    if (ret == 0) {
        std::memcpy(&record, in, sizeof(R));
    }
    return ret;
}
}  // namespace

// A block's calls: switch pair on a status word, reset, configuration and status.
#define SWITCH_(fn, word, value) \
    int fn(CamDeviceHandle_t) { return Put(__func__, word, &(const bool_t &)value); }
// Reset is only noted by name and leaves both records as they are. In the generated functions
// __func__ is the pasted name, for example KvoCamDeviceGcGetConfig, and this is what tests see in
// the list of calls.
#define RECORDS_(Name, Cfg, St, cfg, st)                                                              \
    int KvoCamDevice##Name##Reset(CamDeviceHandle_t) { return d.Call(__func__); }                    \
    int KvoCamDevice##Name##GetConfig(CamDeviceHandle_t, Cfg *c) { return Get(__func__, c, cfg); }   \
    int KvoCamDevice##Name##SetConfig(CamDeviceHandle_t, Cfg *c) { return Put(__func__, cfg, c); }   \
    int KvoCamDevice##Name##GetStatus(CamDeviceHandle_t, St *s) { return Get(__func__, s, st); }

namespace {
// Named objects, because Put takes the address of the value it stores.
const bool_t kOn = BOOL_TRUE;
const bool_t kOff = BOOL_FALSE;
}  // namespace

extern "C" {
// Enable and disable write the same status word that GetStatus copies out, so a switch shows in
// the next status read. The block name 2Dnr could not stand alone as an identifier, but pasted
// behind KvoCamDevice it forms a valid one.
SWITCH_(KvoCamDevice2DnrEnable, d.nr2dStatus.enable, kOn)
SWITCH_(KvoCamDevice2DnrDisable, d.nr2dStatus.enable, kOff)
SWITCH_(KvoCamDevice2DnrLumaEnable, d.nr2dStatus.lumaEnable, kOn)
SWITCH_(KvoCamDevice2DnrLumaDisable, d.nr2dStatus.lumaEnable, kOff)
RECORDS_(2Dnr, CamDevice2DnrConfig_t, CamDevice2DnrStatus_t, d.nr2dConfig, d.nr2dStatus)

RECORDS_(Bls, CamDeviceBlsConfig_t, CamDeviceBlsStatus_t, d.blsConfig, d.blsStatus)
int KvoCamDeviceBlsSetBitWidth(CamDeviceHandle_t, uint8_t bitWidth) { return Put(__func__, d.blsBitWidth, &bitWidth); }
// The width is a record of its own, so setting it does not touch blsConfig.
int KvoCamDeviceBlsGetBitWidth(CamDeviceHandle_t, uint8_t *bitWidth) { return Get(__func__, bitWidth, d.blsBitWidth); }

// The three parts are spelled out here; the blocks below get the same set through USUAL_.
SWITCH_(KvoCamDeviceCcmEnable, d.ccmStatus.enable, kOn)
SWITCH_(KvoCamDeviceCcmDisable, d.ccmStatus.enable, kOff)
RECORDS_(Ccm, CamDeviceCcmConfig_t, CamDeviceCcmStatus_t, d.ccmConfig, d.ccmStatus)

SWITCH_(KvoCamDeviceDgEnable, d.dgStatus.enable, kOn)
SWITCH_(KvoCamDeviceDgDisable, d.dgStatus.enable, kOff)
RECORDS_(Dg, CamDeviceDgConfig_t, CamDeviceDgStatus_t, d.dgConfig, d.dgStatus)

#define USUAL_(Name, Cfg, St, cfg, st)                                         \
    SWITCH_(KvoCamDevice##Name##Enable, st.enable, kOn)                        \
    SWITCH_(KvoCamDevice##Name##Disable, st.enable, kOff)                      \
    RECORDS_(Name, Cfg, St, cfg, st)
USUAL_(Gc, CamDeviceGcConfig_t, CamDeviceGcStatus_t, d.gcConfig, d.gcStatus)
USUAL_(Ge, CamDeviceGeConfig_t, CamDeviceGeStatus_t, d.geConfig, d.geStatus)
USUAL_(Lsc, CamDeviceLscConfig_t, CamDeviceLscStatus_t, d.lscConfig, d.lscStatus)
USUAL_(Wb, CamDeviceWbConfig_t, CamDeviceWbStatus_t, d.wbConfig, d.wbStatus)
USUAL_(Hist64, CamDeviceHist64Config_t, CamDeviceHist64Status_t, d.hist64Config, d.hist64Status)
int KvoCamDeviceHist64GetStatistic(CamDeviceHandle_t, CamDeviceHist64Bins_t *b) { return Get(__func__, b, d.hist64Bins); }
// The statistics are separate from configuration and status; no call here writes them, so a test
// has to fill them.
USUAL_(Hist256, CamDeviceHist256Config_t, CamDeviceHist256Status_t, d.hist256Config, d.hist256Status)
int KvoCamDeviceHist256GetStatistic(CamDeviceHandle_t, CamDeviceHist256Bins_t *b)
{
    return Get(__func__, b, d.hist256Bins);
}
USUAL_(Dpcc, CamDeviceDpccConfig_t, CamDeviceDpccStatus_t, d.dpccConfig, d.dpccStatus)
USUAL_(Cproc, CamDeviceCprocConfig_t, CamDeviceCprocStatus_t, d.cprocConfig, d.cprocStatus)
int KvoCamDeviceCprocGetRange(CamDeviceHandle_t, CamDeviceCprocYuvRangeS_t *r) { return Get(__func__, r, d.cprocRange); }
// Changes the configured range only. The range status below is another record, so a set does not
// show up there by itself.
int KvoCamDeviceCprocSetRange(CamDeviceHandle_t, CamDeviceCprocYuvRangeS_t *r) { return Put(__func__, d.cprocRange, r); }
int KvoCamDeviceCprocGetRangeStatus(CamDeviceHandle_t, CamDeviceCprocYuvRangeS_t *r)
{
    return Get(__func__, r, d.cprocRangeStatus);
}
// The main switch writes the block's enable word, while the sub-switches below write their own
// flags in the same status record.
USUAL_(Dmsc, CamDeviceDmscConfig_t, CamDeviceDmscStatus_t, d.dmscConfig, d.dmscStatus)
#define SUB_SWITCH_(Name, flag)                       \
    SWITCH_(KvoCamDevice##Name##Enable, flag, kOn) \
    SWITCH_(KvoCamDevice##Name##Disable, flag, kOff)
SUB_SWITCH_(DmscCac, d.dmscStatus.cacEnable)
SUB_SWITCH_(DmscDemoire, d.dmscStatus.dmscDemoireEnable)
SUB_SWITCH_(DmscDepurple, d.dmscStatus.dmscDepurpleEnable)
SUB_SWITCH_(DmscSharpen, d.dmscStatus.dmscSharpenEnable)
SUB_SWITCH_(DmscSharpenLine, d.dmscStatus.dmscSharpenLineEnable)
SUB_SWITCH_(DmscSkin, d.dmscStatus.dmscSkinEnable)
int KvoCamDeviceSubEnableGetConfigure(CamDeviceHandle_t, CamDeviceDmscSubEnableConfig_t *c)
{
    // Returns its own record, not the flags the sub-switches write in dmscStatus; a test that
    // needs the two to agree has to set both.
    return Get(__func__, c, d.dmscSubEnable);
}
USUAL_(Ee, CamDeviceEeConfig_t, CamDeviceEeStatus_t, d.eeConfig, d.eeStatus)
SUB_SWITCH_(EeCurve, d.eeStatus.curveEnable)
SUB_SWITCH_(EeCa, d.eeStatus.caEnable)
SUB_SWITCH_(EeDci, d.eeStatus.dciEnable)
int KvoCamDeviceEeGetCurveEnableConfig(CamDeviceHandle_t, CamDeviceEeCurveEnConfig_t *c)
{
    // Read from a separate record too: the EeCurve switch changes eeStatus and not this one.
    return Get(__func__, c, d.eeCurveEnable);
}
USUAL_(Gtm, CamDeviceGtmConfig_t, CamDeviceGtmStatus_t, d.gtmConfig, d.gtmStatus)
SUB_SWITCH_(GtmBlackWhiteCorrection, d.gtmStatus.bwCorrectEnable)
int KvoCamDeviceGtmBlackWhiteCorrectionEnGetConfig(CamDeviceHandle_t, uint32_t *w)
{
    // The word is kept apart from bwCorrectEnable, so the correction switch has no effect on what
    // this returns.
    return Get(__func__, w, d.gtmBwCorrectionWord);
}
USUAL_(Rgbir, CamDeviceRgbirConfig_t, CamDeviceRgbirStatus_t, d.rgbirConfig, d.rgbirStatus)
SUB_SWITCH_(RgbirRccc, d.rgbirStatus.rcccEnable)
SUB_SWITCH_(RgbirIrRawOut, d.rgbirStatus.lrEnable)
int KvoCamDeviceRgbirSetOutPattern(CamDeviceHandle_t, CamDeviceRgbirOutPat_t p) { return Put(__func__, d.rgbirOutPattern, &p); }
// The set takes the pattern by value and the get returns it through a pointer, but both work on
// the same record.
int KvoCamDeviceRgbirGetOutPattern(CamDeviceHandle_t, CamDeviceRgbirOutPat_t *p) { return Get(__func__, p, d.rgbirOutPattern); }
int KvoCamDeviceRgbirSetIrPathSelect(CamDeviceHandle_t, CamDeviceRgbirIrPathSel_t p) { return Put(__func__, d.rgbirIrPath, &p); }
int KvoCamDeviceRgbirGetIrPathSelect(CamDeviceHandle_t, CamDeviceRgbirIrPathSel_t *p) { return Get(__func__, p, d.rgbirIrPath); }
USUAL_(Wdr, CamDeviceWdrConfig_t, CamDeviceWdrStatus_t, d.wdrConfig, d.wdrStatus)
SUB_SWITCH_(WdrHaloColorFading, d.wdrStatus.currentCfg.lightEn)
int KvoCamDeviceWdrGetGammaUpConfig(CamDeviceHandle_t, CamDeviceWdrGammaUpConfig_t *c) { return Get(__func__, c, d.wdrGammaUp); }
// Gamma-up has its own records beside wdrConfig, so setting one leaves the other unchanged.
int KvoCamDeviceWdrSetGammaUpConfig(CamDeviceHandle_t, CamDeviceWdrGammaUpConfig_t *c) { return Put(__func__, d.wdrGammaUp, c); }
int KvoCamDeviceWdrGetGammaUpStatus(CamDeviceHandle_t, CamDeviceWdrGammaUpConfig_t *c)
{
    // Not derived from the gamma-up configuration: a status read returns what the test put there.
    return Get(__func__, c, d.wdrGammaUpStatus);
}

// This block cannot use USUAL_, because its switches and status call have Expand in their names
// and its configuration calls take a type.
SWITCH_(KvoCamDeviceCpdExpandEnable, d.cpdStatus.enable, kOn)
SWITCH_(KvoCamDeviceCpdExpandDisable, d.cpdStatus.enable, kOff)
int KvoCamDeviceCpdReset(CamDeviceHandle_t) { return d.Call(__func__); }
// The type is noted before the result is known, so a failed call leaves its type in the list as
// well.
int KvoCamDeviceCpdGetConfig(CamDeviceHandle_t, CamDeviceCpdType_t type, CamDeviceCpdConfig_t *c)
{
    d.cpdTypes.push_back(type);
    return Get(__func__, c, d.cpdConfig);
}
// All types share one configuration record: a set for one type is returned by a get for another,
// and only cpdTypes tells which was asked for.
int KvoCamDeviceCpdSetConfig(CamDeviceHandle_t, CamDeviceCpdType_t type, CamDeviceCpdConfig_t *c)
{
    d.cpdTypes.push_back(type);
    return Put(__func__, d.cpdConfig, c);
}
int KvoCamDeviceCpdExpandGetStatus(CamDeviceHandle_t, CamDeviceCpdStatus_t *s)
{
    return Get(__func__, s, d.cpdStatus);
}

// The measuring window and the statistics are records of their own and do not come with the
// configuration.
SWITCH_(KvoCamDeviceExpV2Enable, d.expStatus.enable, kOn)
SWITCH_(KvoCamDeviceExpV2Disable, d.expStatus.enable, kOff)
RECORDS_(ExpV2, CamDeviceExpV2Config_t, CamDeviceExpV2Status_t, d.expConfig, d.expStatus)
int KvoCamDeviceExpV2GetMeasureWindow(CamDeviceHandle_t, CamDeviceWindow_t *w) { return Get(__func__, w, d.expWindow); }
int KvoCamDeviceExpV2SetMeasureWindow(CamDeviceHandle_t, CamDeviceWindow_t *w) { return Put(__func__, d.expWindow, w); }
int KvoCamDeviceExpV2GetStatistics(CamDeviceHandle_t, CamDeviceExpV2Statistics_t *s)
{
    // The statistics are held through a pointer, which must point to a record before this call; it
    // is dereferenced even when the call is going to fail.
    return Get(__func__, s, *d.expStatistics);
}

// Stores by address, so a test can look up what was written to one register. A failed write leaves
// the old value.
int KvoCamDeviceWriteRegister(CamDeviceHandle_t, uint32_t address, uint32_t value)
{
    const int ret = d.Call(__func__);
    if (ret == 0) {
        d.registers[address] = value;
    }
    return ret;
}
// Gives back the value of the last successful write to the same address. On failure the caller's
// variable is not touched.
int KvoCamDeviceReadRegister(CamDeviceHandle_t, uint32_t address, uint32_t *value)
{
    const int ret = d.Call(__func__);
    if (ret == 0) {
        *value = d.registers[address];
    }
    return ret;
}

// This block has a state instead of an enable word. Both values are objects so that Put can take
// their address.
const CamDeviceAeState_t kAeRunning = CAMDEV_AE_STATE_RUNNING;
const CamDeviceAeState_t kAeStopped = CAMDEV_AE_STATE_STOPPED;
int KvoCamDeviceAeEnable(CamDeviceHandle_t) { return Put(__func__, d.aeState, &kAeRunning); }
int KvoCamDeviceAeDisable(CamDeviceHandle_t) { return Put(__func__, d.aeState, &kAeStopped); }
// The state serves as the status record, so GetStatus after a successful enable returns the
// running state.
RECORDS_(Ae, CamDeviceAeConfig_t, CamDeviceAeState_t, d.aeConfig, d.aeState)
int KvoCamDeviceAeGetMode(CamDeviceHandle_t, CamDeviceAeMode_t *m) { return Get(__func__, m, d.aeMode); }
// Mode, region and exposure table are separate records, so setting one does not alter aeConfig.
int KvoCamDeviceAeSetMode(CamDeviceHandle_t, CamDeviceAeMode_t *m) { return Put(__func__, d.aeMode, m); }
int KvoCamDeviceAeGetRoi(CamDeviceHandle_t, CamDeviceRoi_t *r) { return Get(__func__, r, d.aeRoi); }
int KvoCamDeviceAeSetRoi(CamDeviceHandle_t, CamDeviceRoi_t *r) { return Put(__func__, d.aeRoi, r); }
int KvoCamDeviceAeGetExpTable(CamDeviceHandle_t, CamDeviceExpTable_t *t) { return Get(__func__, t, d.aeTable); }
int KvoCamDeviceAeSetExpTable(CamDeviceHandle_t, CamDeviceExpTable_t *t) { return Put(__func__, d.aeTable, t); }
// There is no call that sets the result, so it is whatever the test stored.
int KvoCamDeviceAeGetResult(CamDeviceHandle_t, CamDeviceAeResult_t *r) { return Get(__func__, r, d.aeResult); }
int KvoCamDeviceSensorGetGain(CamDeviceHandle_t, CamDeviceSensorGain_t *g) { return Get(__func__, g, d.sensorGain); }
int KvoCamDeviceSensorSetGain(CamDeviceHandle_t, CamDeviceSensorGain_t *g) { return Put(__func__, d.sensorGain, g); }
int KvoCamDeviceSensorGetInfo(CamDeviceHandle_t, CamDeviceSensorInfo_t *i) { return Get(__func__, i, d.sensorInfo); }
int KvoCamDeviceSensorGetModeInfo(CamDeviceHandle_t, CamDeviceSensorModeInfo_t *i)
{
    return Get(__func__, i, d.sensorModeInfo);
}
int KvoCamDeviceSensorGetExposureControl(CamDeviceHandle_t, CamDeviceSensorExposureControl_t *e)
{
    return Get(__func__, e, d.sensorExposure);
}
int KvoCamDeviceSensorSetExposureControl(CamDeviceHandle_t, CamDeviceSensorExposureControl_t *e)
{
    return Put(__func__, d.sensorExposure, e);
}

// The same arrangement as for Ae: a state record that the switches write and GetStatus reads.
const CamDeviceAwbState_t kAwbRunning = CAMDEV_AWB_STATE_RUNNING;
const CamDeviceAwbState_t kAwbStopped = CAMDEV_AWB_STATE_STOPPED;
int KvoCamDeviceAwbEnable(CamDeviceHandle_t) { return Put(__func__, d.awbState, &kAwbRunning); }
int KvoCamDeviceAwbDisable(CamDeviceHandle_t) { return Put(__func__, d.awbState, &kAwbStopped); }
RECORDS_(Awb, CamDeviceAwbConfig_t, CamDeviceAwbState_t, d.awbConfig, d.awbState)
int KvoCamDeviceAwbGetMode(CamDeviceHandle_t, CamDeviceAwbMode_t *m) { return Get(__func__, m, d.awbMode); }
int KvoCamDeviceAwbSetMode(CamDeviceHandle_t, CamDeviceAwbMode_t *m) { return Put(__func__, d.awbMode, m); }
int KvoCamDeviceAwbGetRoi(CamDeviceHandle_t, CamDeviceRoi_t *r) { return Get(__func__, r, d.awbRoi); }
int KvoCamDeviceAwbSetRoi(CamDeviceHandle_t, CamDeviceRoi_t *r) { return Put(__func__, d.awbRoi, r); }
int KvoCamDeviceAwbGetColorTempWeight(CamDeviceHandle_t, CamDeviceAwbTemWeight_t *w)
{
    return Get(__func__, w, d.awbWeight);
}
int KvoCamDeviceAwbGetResult(CamDeviceHandle_t, CamDeviceAwbResult_t *r) { return Get(__func__, r, d.awbResult); }
int KvoCamDeviceSensorQuery(CamDeviceHandle_t, CamDeviceSensorQuery_t *q) { return Get(__func__, q, d.sensorQuery); }
// Written out because address and value arrive in one structure and the target depends on the
// address, so Put does not fit. It follows the same rule: lock, note the call, store on success.
int KvoCamDeviceSensorSetRegister(CamDeviceHandle_t, CamDeviceSensorRegister_t *r)
{
    std::lock_guard hold(lock);
    const int ret = d.Call(__func__);
    if (ret == 0) {
        d.sensorRegisters[r->addr] = r->value;
    }
    return ret;
}
// The structure is both input and output: addr selects the register, and value is replaced only on
// success.
int KvoCamDeviceSensorGetRegister(CamDeviceHandle_t, CamDeviceSensorRegister_t *r)
{
    std::lock_guard hold(lock);
    const int ret = d.Call(__func__);
    if (ret == 0) {
        r->value = d.sensorRegisters[r->addr];
    }
    return ret;
}
// Takes no device handle; the count follows from the list of drivers the test set up.
int KvoCamDeviceSensorGetNumber(uint16_t *number)
{
    std::lock_guard hold(lock);
    const int ret = d.Call(__func__);
    if (ret == 0) {
        *number = static_cast<uint16_t>(d.sensorDrivers.size());
    }
    return ret;
}
// Copies up to the smaller of count and the number of drivers. With room for five and three
// drivers, entries 3 and 4 keep their contents. A failed call copies nothing, as the result is
// part of the loop condition.
int KvoCamDeviceSensorGetListInfo(CamDeviceSensorListInfo_t *list, uint16_t count)
{
    std::lock_guard hold(lock);
    const int ret = d.Call(__func__);
    for (uint16_t i = 0; ret == 0 && i < count && i < d.sensorDrivers.size(); ++i) {
        std::memcpy(&list[i], &d.sensorDrivers[i], sizeof list[i]);
    }
    return ret;
}

int KvoCamDeviceLoadCalibration(CamDeviceHandle_t)
{
    const int ret = d.Call(__func__);
    // Adds 1 for a load that succeeded and 0 for one that failed.
    d.calibLoads += ret == 0;
    return ret;
}
// The comma operator stores 1 through lib first and then returns the result of Call, so lib is
// written even when the call fails.
int KvoCamDeviceRegisterAeLib(CamDeviceHandle_t, uint32_t *lib) { return *lib = 1, d.Call(__func__); }
int KvoCamDeviceRegisterAwbLib(CamDeviceHandle_t, uint32_t *lib) { return *lib = 1, d.Call(__func__); }
int KvoCamDeviceModuleAutoCtrlSetConfig(CamDeviceHandle_t, CamDeviceModuleAutoCtrlConfig_t *c)
{
    return Put(__func__, d.autoCtrl, c);
}
int KvoCamDeviceModuleAutoCtrlGetConfig(CamDeviceHandle_t, CamDeviceModuleAutoCtrlConfig_t *c)
{
    return Get(__func__, c, d.autoCtrl);
}

namespace {
// Put deduces one type from both the record and the value, so the bool flags of fusa need bool
// constants and not the bool_t ones above.
const bool kTrue = true;
const bool kFalse = false;
}  // namespace
// Passes the value without a cast, so a flag of another type does not compile.
#define FUSA_SWITCH_(fn, flag, value) \
    int fn(CamDeviceHandle_t) { return Put(__func__, d.fusa.flag, &value); }
int KvoCamDeviceFusaReset(CamDeviceHandle_t)
{
    std::lock_guard hold(lock);
    const int ret = d.Call(__func__);
    if (ret == 0) {
        // Clears the six switches only. The timeout mask, the CRC configuration, the injected
        // fault and the registered callbacks stay as they were.
        d.fusa.ecc = d.fusa.pixCount = d.fusa.timeout = d.fusa.bist = d.fusa.bistPowerUp = d.fusa.crc = false;
    }
    return ret;
}
// The timeout has just its disable in this list, because enabling it takes a mask. The mixed
// spelling Fusa and FuSa is part of the function names the handlers link against.
FUSA_SWITCH_(KvoCamDeviceFusaEccEnable, ecc, kTrue)
FUSA_SWITCH_(KvoCamDeviceFusaEccDisable, ecc, kFalse)
FUSA_SWITCH_(KvoCamDeviceFusaPixelCountEnable, pixCount, kTrue)
FUSA_SWITCH_(KvoCamDeviceFusaPixelCountDisable, pixCount, kFalse)
FUSA_SWITCH_(KvoCamDeviceFusaTimeoutDisable, timeout, kFalse)
FUSA_SWITCH_(KvoCamDeviceFusaBistEnable, bist, kTrue)
FUSA_SWITCH_(KvoCamDeviceFusaBistDisable, bist, kFalse)
FUSA_SWITCH_(KvoCamDeviceFuSaBistPowerUpEnable, bistPowerUp, kTrue)
FUSA_SWITCH_(KvoCamDeviceFuSaBistPowerUpDisable, bistPowerUp, kFalse)
FUSA_SWITCH_(KvoCamDeviceFusaCrcEnable, crc, kTrue)
FUSA_SWITCH_(KvoCamDeviceFusaCrcDisable, crc, kFalse)
#undef FUSA_SWITCH_
int KvoCamDeviceFusaPixelCountSetConfig(CamDeviceHandle_t) { return d.Call(__func__); }
// No record stands behind this: a successful get returns a value-initialised configuration, and
// the set above merely notes the call.
int KvoCamDeviceFusaPixelCountGetConfig(CamDeviceHandle_t, CamDeviceFusaPixelCountConfig_t *c)
{
    return Get(__func__, c, CamDeviceFusaPixelCountConfig_t{});
}
int KvoCamDeviceFusaTimeoutEnable(CamDeviceHandle_t, uint8_t mask)
{
    std::lock_guard hold(lock);
    const int ret = d.Call(__func__);
    if (ret == 0) {
        // Flag and mask are stored together under the lock. A later disable clears the flag and
        // leaves the mask.
        d.fusa.timeout = true, d.fusa.timeoutMask = mask;
    }
    return ret;
}
int KvoCamDeviceFusaCrcSetConfig(CamDeviceHandle_t, CamDeviceFusaCrcConfig_t *c)
{
    // The device knows two CRC levels.
    uint32_t level = 0;
    // Copied as bytes into an integer, so that a number outside the enumeration can be compared
    // like any other.
    std::memcpy(&level, &c->crcLevel, sizeof level);
    // A level above the frame level is refused with 13, whatever Call returns. The call is still
    // noted, and the stored configuration does not change.
    if (level > CAMDEV_FUSA_CRC_FRAME_LEVEL) {
        d.Call(__func__);
        return 13;
    }
    // Put notes the call itself, so an accepted set also appears once.
    return Put(__func__, d.fusa.crcConfig, c);
}
int KvoCamDeviceFusaCrcGetConfig(CamDeviceHandle_t, CamDeviceFusaCrcConfig_t *c) { return Get(__func__, c, d.fusa.crcConfig); }
int KvoCamDeviceFusaBistGetConfig(CamDeviceHandle_t, CamDeviceFusaBistConfig_t *c)
{
    return Get(__func__, c, CamDeviceFusaBistConfig_t{});
}
// Keeps the requested fault for the test to inspect; nothing else here reacts to it.
int KvoCamDeviceFusaFaultInjectEnable(CamDeviceHandle_t, CamDeviceFaultInjectConfig_t *c)
{
    return Put(__func__, d.fusa.inject, c);
}
int KvoCamDeviceFusaGetVersion(CamDeviceHandle_t, uint32_t *v) { return Get(__func__, v, d.fusa.version); }
// Notes only that a callback is registered. The function and its context are dropped, so an event
// cannot be delivered from here.
int KvoCamDeviceFusaRegisterEventCb(CamDeviceHandle_t, CamDeviceEventFunc_t, void *) { return Put(__func__, d.fusa.eventCb, &kTrue); }
int KvoCamDeviceFusaDeRegisterEventCb(CamDeviceHandle_t) { return Put(__func__, d.fusa.eventCb, &kFalse); }
// Keeps the context and the event id but not the function, which lets a test check what was
// registered and with which context.
int KvoCamDeviceIspNotifyRegisterEventCb(CamDeviceHandle_t, ispNotifyEventId_t event, ispNotifyEventFunc_t, void *context)
{
    std::lock_guard hold(lock);
    const int ret = d.Call(__func__);
    if (ret == 0) {
        d.fusa.notifyContext = context, d.fusa.notifyEvent = event;
    }
    return ret;
}
// Ignores which event is named: there is one registration record, and a successful call clears it
// for any id.
int KvoCamDeviceIspNotifyDeRegisterEventCb(CamDeviceHandle_t, ispNotifyEventId_t)
{
    std::lock_guard hold(lock);
    const int ret = d.Call(__func__);
    if (ret == 0) {
        d.fusa.notifyContext = nullptr, d.fusa.notifyEvent = 0;
    }
    return ret;
}
// Gives the handlers a definition to link against; it does nothing with its arguments.
void ApuIspNotifyFusaEventCallback(const ispNotifyEventId_t, void *, void *) {}
}

