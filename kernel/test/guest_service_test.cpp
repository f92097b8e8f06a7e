// The pipeline control service in the guest, end to end. This program is the service: the
// media device library creates the ISP's event context (listener, libpipectl, libsnapdev,
// libpostbox on the serving core's /dev/mailbox_dev_N). The driver's lazy set-up asks it to
// load the calibration and the tuning, the stream start the safety settings; a V4L2 control on
// the sub-device travels driver event -> listener -> service -> libsnapdev -> libpostbox ->
// core 6 -> camera device and back, and a safety fault of the core's ISP model comes back the
// other way. What the firmware holds is read through libsnapdev on the handle the service was
// given. One set-up, streaming on port 0, serves every case.
#include <gtest/gtest.h>

#include <cjson/cJSON.h>
#include <fcntl.h>
#include <linux/v4l2-subdev.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "compliance_run.h"
#include "fw_end.h"
#include "guest_env.h"
#include "isp_stack.h"
#include "mailbox_user.h"
#include "media_device.h"
#include "media_isp.h"
#include "ovra_tesk_uapi.h"
#include "snapdev.h"
#include "snapdev_testing.h"
#include "soc_isp.h"
#include "t_database.h"
#include "t_database_calibration.h"
#include "t_database_gc.h"
#include "t_database_lsc.h"

// The tuning database's calibration file, carried in the program (the guest has no source tree).
asm(".section .rodata\n"
    ".global gsvc_calibration\n"
    "gsvc_calibration:\n"
    ".incbin \"" GSVC_CALIBRATION_JSON "\"\n"
    ".global gsvc_calibration_end\n"
    "gsvc_calibration_end:\n"
    ".byte 0\n"
    ".previous\n");
extern "C" const char gsvc_calibration[];
extern "C" const char gsvc_calibration_end[];

namespace {

const std::string kTuning = "/tmp/gsvc_tuning";
const std::string kCalibration = kTuning + "/calibration.json";
const std::string kManual = kTuning + "/manu.json";
const std::string kAuto = kTuning + "/auto.json";
const std::string kSafety = kTuning + "/fusa.json";

// What the calibration's default profile and the manual tuning give the firmware.
constexpr float kProfileWb[4] = {1.25f, 1.0f, 1.0f, 1.75f};
constexpr float kManualDg[4] = {1.5f, 1.25f, 1.125f, 2.0f};  // B, Gb, Gr, R

template <class R>
R *Record(TDatabaseHandle_t db, const char *key)
{
    void *p = nullptr;
    return TDatabase_query(db, key, &p) == 0 ? static_cast<R *>(p) : nullptr;
}

// The calibration with a default profile of known gains, for the sensor's 1920 x 1080 mode.
bool WriteCalibration()
{
    const std::string raw = kTuning + "/source.json";
    std::ofstream(raw, std::ios::binary).write(gsvc_calibration, gsvc_calibration_end - gsvc_calibration);
    TDatabaseOpenParam_t param{};
    TDatabaseHandle_t db = 0;
    if (TDatabase_open(&param, &db) != 0) {
        return false;
    }
    bool ok = TDatabase_load(db, raw.c_str()) == 0;
    auto *calib = ok ? Record<TDatabaseCalibration_t>(db, "CLB") : nullptr;
    ok = calib != nullptr && calib->sensor.ccNumber >= 2;
    if (ok) {
        TDatabaseCalibrationSensorCc_t &cc = calib->sensor.cc[1];
        std::snprintf(cc.name, sizeof cc.name, "D65_100");
        cc.saturation = 100.0f;
        std::memcpy(cc.wb, kProfileWb, sizeof kProfileWb);
        calib->sensor.lscNumber = 0;
        calib->header.resolutions[0].width = 1920;
        calib->header.resolutions[0].height = 1080;
        ok = TDatabase_save(db, kCalibration.c_str()) == 0;
    }
    TDatabase_close(&db);
    return ok;
}

// A tuning document of the given records only, edited on the defaults.
bool WriteTuning(const std::string &file, const std::vector<std::string> &keys, void (*edit)(TDatabaseHandle_t))
{
    TDatabaseOpenParam_t param{};
    TDatabaseHandle_t db = 0;
    if (TDatabase_open(&param, &db) != 0) {
        return false;
    }
    edit(db);
    const bool saved = TDatabase_save(db, file.c_str()) == 0;
    TDatabase_close(&db);
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    cJSON *doc = saved ? cJSON_Parse(text.c_str()) : nullptr;
    cJSON *tuning = doc != nullptr ? cJSON_GetObjectItem(doc, "tuning") : nullptr;
    if (tuning == nullptr) {
        cJSON_Delete(doc);
        return false;
    }
    cJSON *kept = cJSON_CreateObject();
    for (const std::string &k : keys) {
        if (cJSON *item = cJSON_DetachItemFromObject(tuning, k.c_str())) {
            cJSON_AddItemToObject(kept, k.c_str(), item);
        }
    }
    cJSON_ReplaceItemInObject(doc, "tuning", kept);
    char *out = cJSON_Print(doc);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << out;
    cJSON_free(out);
    cJSON_Delete(doc);
    return true;
}

void ManualTuning(TDatabaseHandle_t db)
{
    if (auto *dg = Record<TDatabaseDigitalGain_t>(db, "DG")) {
        *dg = {};
        dg->enable = true;
        dg->digitalGainB = kManualDg[0], dg->digitalGainGb = kManualDg[1];
        dg->digitalGainGr = kManualDg[2], dg->digitalGainR = kManualDg[3];
    }
    // The database's default lens shading has no sectors, which the engine refuses.
    if (auto *lsc = Record<TDatabaseLensShadingCorrection_3_t>(db, "LSC_3")) {
        for (auto &row : lsc->matrix) {
            std::fill(std::begin(row), std::end(row), uint16_t{1024});
        }
        std::fill(std::begin(lsc->xSize), std::end(lsc->xSize), uint16_t{30});
        std::fill(std::begin(lsc->ySize), std::end(lsc->ySize), uint16_t{34});
    }
    // Nor does it take the default all-zero gamma.
    if (auto *gc = Record<TDatabaseGammaCorrection_2_t>(db, "GC_2")) {
        gc->standard = true;
        gc->standardVal = 2.2f;
        for (uint16_t i = 0; i < 64; ++i) {
            gc->curve[i] = static_cast<uint16_t>(i * 16);
        }
    }
}

// The default white balance has zero gains, which the engine refuses.
void AutoTuning(TDatabaseHandle_t db)
{
    if (auto *wb = Record<TDatabaseWhiteBalance_1_1_t>(db, "WB_1_1")) {
        *wb = {};
        wb->enable = true, wb->gain[0] = 1.75f, wb->gain[1] = 1.0f, wb->gain[2] = 1.0f, wb->gain[3] = 2.5f;
    }
}

class GuestService : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        setup_log_ = new std::string;
        setenv("TALVERN_TUNING_DIR", kTuning.c_str(), 1);
        setenv("TALVERN_MAILBOX_WAIT_US", "100", 1);
        mkdir("/tmp", 01777);
        mkdir(kTuning.c_str(), 0755);
        std::ofstream(kSafety) << R"({"fusaInfo": {"enable": 1, "eccEn": 1}})";
        files_ = WriteCalibration() && WriteTuning(kManual, {"DG", "LSC_3", "GC_2"}, ManualTuning) &&
                 WriteTuning(kAuto, {"WB_1_1"}, AutoTuning);
        // What earlier programs left in the channels while the cores were stopped goes first.
        {
            fw::End end;
            for (unsigned rpu = 0; rpu < 4 && end.mapped(); ++rpu) {
                while (end.take(rpu, 0)) {
                }
            }
        }
        cores_ = new guest::Cores;
        if (!cores_->running()) {
            return;
        }
        guest::KernelLog log;
        if (!isp::up({"io_mode=tesk media_under_isp=1", "init_firmware=1 reply_timeout_ms=30000"})) {
            return;
        }
        log.wait_for("core 0: firmware initialised");
        created_ = MediaDeviceCreate(0, 0);
        fd_ = open(isp::node(0).c_str(), O_RDWR);
        if (created_ != 0 || fd_ < 0 || g_IspEvent[0] == nullptr) {
            return;
        }
        // The port's files, in the driver's configuration text.
        paths_ = guest::write_file(isp::proc_file(0), "calib=" + kCalibration + " manu_json=" + kManual +
                                                          " auto_json=" + kAuto + " fusa_json=" + kSafety + "\n") == 0;
        log.mark();
        v4l2_subdev_format f{};
        f.which = V4L2_SUBDEV_FORMAT_ACTIVE;
        f.pad = 1;
        f.format.width = 1920;
        f.format.height = 1080;
        f.format.code = 0x100e;
        setup_ = ioctl(fd_, VIDIOC_SUBDEV_S_FMT, &f) == 0 ? 0 : errno;
        ovra_pad_stream on{1, 1};
        stream_ = ioctl(fd_, OVRA_PAD_S_STREAM, &on) == 0 ? 0 : errno;
        // AWB runs, as an application switches it on once the tuning load has registered the
        // library: its results are read only from a running (or never stopped) controller.
        awb_ = stream_ == 0 ? KvoCamDeviceAwbEnable(Handle()) : -1;
        *setup_log_ = log.since();
        // The service's camera-device calls of the set-up, for a failure's reader.
        for (const snapdev::LoggedCall &c : snapdev::TakeCallLog()) {
            *setup_log_ += c.call + " " + std::to_string(c.result) + "\n";
        }
    }
    static void TearDownTestSuite()
    {
        if (fd_ >= 0) {
            ovra_pad_stream off{1, 0};
            ioctl(fd_, OVRA_PAD_S_STREAM, &off);
            close(fd_);
            fd_ = -1;
        }
        MediaDeviceRelease(0, 0);
        // The listener leaves the mailbox open (ISPs of one core share it): closed here, so the
        // mailbox module unloads for the programs after this one.
        MailBoxDeInit(0);
        isp::down();
        delete cores_;
        cores_ = nullptr;
        delete setup_log_;
        setup_log_ = nullptr;
        unsetenv("TALVERN_TUNING_DIR");
        unsetenv("TALVERN_MAILBOX_WAIT_US");
    }

    void SetUp() override
    {
        ASSERT_TRUE(files_) << "tuning files";
        ASSERT_TRUE(cores_ != nullptr && cores_->running());
        ASSERT_EQ(created_, 0) << "MediaDeviceCreate";
        ASSERT_GE(fd_, 0);
        ASSERT_TRUE(paths_) << "the port's files in the driver's text";
        ASSERT_EQ(setup_, 0) << *setup_log_;
        ASSERT_EQ(stream_, 0) << *setup_log_;
        ASSERT_EQ(awb_, 0) << "AWB enable";
    }
    void TearDown() override
    {
        if (HasFailure()) {
            std::string log = cores_->log(6);
            std::cout << "core 6 console (end):\n" << log.substr(log.size() > 8000 ? log.size() - 8000 : 0) << "\n";
        }
    }

    // The camera-device handle the driver's events gave the service for port 0.
    static CamDeviceHandle_t Handle() { return g_IspEvent[0]->IspPorts[0].CamDeviceHandle; }

    static inline guest::Cores *cores_ = nullptr;
    static inline bool files_ = false, paths_ = false;
    static inline int created_ = -1, setup_ = -1, stream_ = -1, fd_ = -1, awb_ = -1;
    static inline std::string *setup_log_ = nullptr;
};

TEST_F(GuestService, TheLazySetUpsLoadsAreServedAndTheCalibrationReachesTheFirmware)
{
    const std::string &log = *setup_log_;
    EXPECT_EQ(log.find("EVENT_FAIL"), std::string::npos) << log;
    EXPECT_EQ(log.find("Proceed without"), std::string::npos) << "a load was not served:\n" << log;
    // The JSON load applied the manual tuning's digital gains.
    CamDeviceDgConfig_t dg{};
    ASSERT_EQ(KvoCamDeviceDgGetConfig(Handle(), &dg), 0);
    const float got[4] = {dg.manualCfg.digitalGainB, dg.manualCfg.digitalGainGb, dg.manualCfg.digitalGainGr,
                          dg.manualCfg.digitalGainR};
    EXPECT_EQ(std::memcmp(got, kManualDg, sizeof got), 0) << got[0] << " " << got[1] << " " << got[2] << " " << got[3];
    // A white-balance reset through the sub-device takes the calibration's default profile.
    isp::CtrlValue on{1, {}};
    ASSERT_EQ(isp::set_ctrl(fd_, ISP_CID_WB_BASE + 0x01, on), 0);
    CamDeviceWbConfig_t wb{};
    ASSERT_EQ(KvoCamDeviceWbGetConfig(Handle(), &wb), 0);
    EXPECT_EQ(std::memcmp(wb.manualCfg.gain, kProfileWb, sizeof kProfileWb), 0)
        << wb.manualCfg.gain[0] << " " << wb.manualCfg.gain[1] << " " << wb.manualCfg.gain[2] << " "
        << wb.manualCfg.gain[3];
}

TEST_F(GuestService, AControlSetOnTheSubdeviceIsHeldByTheFirmwareAndReadsBack)
{
    // Digital gain R, fixed point with step 256: 3.0.
    ASSERT_EQ(isp::set_ctrl(fd_, ISP_CID_DG_BASE + 0x05, {768, {}}), 0);
    isp::CtrlValue back;
    ASSERT_EQ(isp::get_ctrl(fd_, ISP_CID_DG_BASE + 0x05, back), 0);
    EXPECT_EQ(back.value, 768);
    CamDeviceDgConfig_t dg{};
    ASSERT_EQ(KvoCamDeviceDgGetConfig(Handle(), &dg), 0);
    EXPECT_EQ(dg.manualCfg.digitalGainR, 3.0f);
    // The same through the per-pad request naming port 0's main pad.
    ASSERT_EQ(isp::set_pad_ctrl(fd_, 1, ISP_CID_DG_BASE + 0x02, {384, {}}), 0);
    ASSERT_EQ(isp::get_pad_ctrl(fd_, 1, ISP_CID_DG_BASE + 0x02, back), 0);
    EXPECT_EQ(back.value, 384);
    ASSERT_EQ(KvoCamDeviceDgGetConfig(Handle(), &dg), 0);
    EXPECT_EQ(dg.manualCfg.digitalGainB, 1.5f);
}

// A fault of the first ECC monitor, injected into core 6's ISP model through the firmware's
// register access, reaches the service as the ISP notification (392) the safety load
// registered: ApuIspNotifyFusaEventCallback gets it with the port as its context and the
// monitor's status word, and the core's handler has cleared the status. A second fault after
// the first one's answer comes the same way (core 6 was killed and restarted earlier in the
// boot, by the firmware program).
TEST_F(GuestService, ASafetyFaultInTheIspModelReachesTheServicesNotificationHandler)
{
    constexpr uint32_t kEcc1Status = 0x5B5C, bits = 0x1;
    snapdev::TakeSafetyEvents();
    for (const char *fault : {"the first fault", "the second fault"}) {
        SCOPED_TRACE(fault);
        ASSERT_EQ(KvoCamDeviceWriteRegister(Handle(), SOC_ISP_SAFETY_INJECT(kEcc1Status), bits), 0);
        std::vector<snapdev::SafetyEvent> events;
        for (int i = 0; i < 200 && events.empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            events = snapdev::TakeSafetyEvents();
        }
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].event, 0x1011u);
        EXPECT_EQ(events[0].context, &g_IspEvent[0]->IspPorts[0]) << "the notification's context, not the safety callback's";
        EXPECT_EQ(events[0].values.fusaEcc1MisVal, bits);
        EXPECT_EQ(events[0].values.fusaEcc2MisVal, 0u);
        uint32_t status = ~0u;
        EXPECT_EQ(KvoCamDeviceReadRegister(Handle(), kEcc1Status, &status), 0);
        EXPECT_EQ(status, 0u);
    }
}

// One control of each block of the service's second part, set then read back through the
// sub-device.
TEST_F(GuestService, AControlOfEveryBlockReadsBackThroughTheSubdevice)
{
    struct Case {
        const char *what;
        uint32_t id;
        int32_t value;     // an integer control
        size_t elemBytes;  // an array control of one element this wide, 0 for an integer
        int refused;       // the errno of a control the camera device does not serve
    };
    const Case cases[] = {
        {"gc manual standard value", ISP_CID_GC_BASE + 0x07, 180, 0, 0},
        {"ge manual threshold", ISP_CID_GE_BASE + 0x02, 256, 0, 0},
        {"wb red gain", ISP_CID_WB_BASE + 0x02, 150, 0, 0},
        {"dpcc manual bpt enable", ISP_CID_DPCC_BASE + 0x0f, 1, 0, 0},
        {"cproc manual brightness", ISP_CID_CPROC_BASE + 0x0b, -20, 0, 0},
        {"dmsc skin cb minimum", ISP_CID_DMSC_BASE + 0x3d, -300, 0, 0},
        {"ee manual strength", ISP_CID_EE_BASE + 0x13, 100, 1, 0},
        {"gtm black-white maximum", ISP_CID_GTM_BASE + 0x24, 200, 0, 0},
        {"lsc damping", ISP_CID_LSC_BASE + 0x04, 50, 0, 0},
        // A Bayer camera has no RGB-IR unit: the device answers 2, the service 15.
        {"rgbir ir threshold", ISP_CID_RGBIR_BASE + 0x07, 1000, 4, EINVAL},
        {"wdr manual contrast", ISP_CID_WDR_BASE + 0x28, -400, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        isp::CtrlValue v{c.value, {}};
        if (c.elemBytes != 0) {
            v.bytes.assign(c.elemBytes, 0);
            std::memcpy(v.bytes.data(), &c.value, c.elemBytes);
        }
        EXPECT_EQ(isp::set_ctrl(fd_, c.id, v), c.refused);
        isp::CtrlValue back;
        EXPECT_EQ(isp::get_ctrl(fd_, c.id, back, c.elemBytes), c.refused);
        if (c.refused != 0) {
            continue;
        }
        if (c.elemBytes != 0) {
            EXPECT_EQ(back.bytes, v.bytes);
        } else {
            EXPECT_EQ(back.value, c.value);
        }
    }
    // The sensor block. The driver holds the camera connected, which its tuning load told the
    // service: every set is refused and changes nothing. Register access at the port's address
    // (put in the service's port record, as no set can name it now) reaches the sensor model
    // through the core (the OX03F10's chip id).
    MediaIspPort_s &port = g_IspEvent[0]->IspPorts[0];
    EXPECT_EQ(port.CameraConnectRefCnt, 1u);
    port.CurSensorAddr = 0x300a;
    isp::CtrlValue reg;
    ASSERT_EQ(isp::get_ctrl(fd_, ISP_CID_SENSOR_BASE + 0x09, reg, 2), 0);
    EXPECT_EQ(reg.bytes, (std::vector<uint8_t>{0x58, 0x00}));
    EXPECT_EQ(isp::set_ctrl(fd_, ISP_CID_SENSOR_BASE + 0x08, {0, {0x0b, 0x30}}), EINVAL);
    EXPECT_EQ(isp::set_ctrl(fd_, ISP_CID_SENSOR_BASE + 0x09, {0, {0x12, 0x00}}), EINVAL);
    EXPECT_EQ(port.CurSensorAddr, 0x300a);
    ASSERT_EQ(isp::get_ctrl(fd_, ISP_CID_SENSOR_BASE + 0x09, reg, 2), 0);
    EXPECT_EQ(reg.bytes, (std::vector<uint8_t>{0x58, 0x00}));
}

// The safety file named before the first format request: the set-up posts its load once the
// camera is connected, and the firmware takes it.
TEST_F(GuestService, TheSetUpLoadsTheSafetySettingsOnTheConnectedCamera)
{
    EXPECT_EQ(setup_log_->find("[EVENT_FAIL]"), std::string::npos) << *setup_log_;
    EXPECT_EQ(setup_log_->find("Proceed without loadFuSa"), std::string::npos) << *setup_log_;
    EXPECT_NE(setup_log_->find("KvoCamDeviceFusaEccEnable 0\n"), std::string::npos) << *setup_log_;
}

// The service's log lines at errors only while a test sends hundreds of requests: each line
// costs the guest's serial console more than the request.
class QuietService {
public:
    QuietService()
    {
        if (const char *v = getenv("ISP_LOG_LEVEL")) {
            saved_ = v;
        }
        setenv("ISP_LOG_LEVEL", "1", 1);
    }
    ~QuietService()
    {
        if (saved_.empty()) {
            unsetenv("ISP_LOG_LEVEL");
        } else {
            setenv("ISP_LOG_LEVEL", saved_.c_str(), 1);
        }
    }

private:
    std::string saved_;
};

// What the service and the firmware refuse of the driver's plain controls on this camera (an
// OX03F10, Bayer), as their Parts have it.
const std::map<std::string, int> kServiceRefusals = {
    // The device answers 2 to the RGB-IR block of a camera without RGB-IR input.
    {"isp_rgbir_enable get", EINVAL},
    {"isp_rgbir_ir_path_select get", EINVAL},
    {"isp_rgbir_ir_raw_out_enable get", EINVAL},
    {"isp_rgbir_out_pattern get", EINVAL},
    {"isp_rgbir_rccc_enable get", EINVAL},
};

// v4l2-compliance against the sub-device with the real service answering every control
// request through the firmware: the pad tests fail (the driver's pad interface), and the
// control tests at the first control the Parts refuse.
TEST_F(GuestService, V4l2ComplianceFailsOnlyWhereTheInterfaceRequires)
{
    const QuietService quiet;
    const std::string node = isp::node(0);
    const isp::ComplianceRun run = isp::run_compliance(node);
    std::cout << run.out << "v4l2-compliance exit status " << run.status << "\n";
    std::map<std::string, isp::Required> controls = {
        {"test VIDIOC_G/S_CTRL",
         {1, "a plain control's range end the Parts refuse (see the range walk below): AE's "
             "user-defined flicker period without a period and its external-light exposure band, "
             "whose minimum may not pass its maximum, come first"}},
        {"test VIDIOC_G/S/TRY_EXT_CTRLS",
         {1, "a status the firmware does not fill reads 0 below the driver's range "
             "(isp_gc_stat_std_val first: the gamma status carries the curve only); the RGB-IR "
             "block of this Bayer camera answers EINVAL"}},
    };
    isp::expect_failures(run, isp::required_failures(controls));
    // Every plain control read, as v4l2-compliance would past its first failure (arrays and
    // sets are the block tests'; with them the walk costs minutes of the guest's time).
    const std::map<std::string, int> refused = isp::walk_controls(fd_, isp::Walk::kReadPlain);
    for (const auto& [what, err] : refused) {
        std::cout << "refused: " << what << " " << err << "\n";
        // A value the firmware holds as 0 (the tuning's zero records, or what an earlier
        // program left) reads below a range that starts above 0, as the driver's table has it.
        const bool zero_below_range = what.ends_with(" range") && err == 0;
        EXPECT_TRUE(zero_below_range || kServiceRefusals.count(what)) << what << " " << err;
    }
    for (const auto& [what, err] : kServiceRefusals) {
        const auto it = refused.find(what);
        EXPECT_TRUE(it != refused.end() && it->second == err) << what;
    }
    // With AWB running the AWB results read (colour-temperature weights, CCT, all weights).
    for (const auto& [id, bytes] : {std::pair{ISP_CID_AWB_BASE + 0x07, 40u}, {ISP_CID_AWB_BASE + 0x35, 2u},
                                    {ISP_CID_AWB_BASE + 0x43, 40u}}) {
        isp::CtrlValue v;
        EXPECT_EQ(isp::get_ctrl(fd_, id, v, bytes), 0) << std::hex << id;
    }
}

// What the service and the firmware do with a plain control at an end of its range or at its
// default that is not "taken and read back", and the rule that makes it so.
struct RangeOutcome {
    const char *outcome;
    const char *why;
    bool mendedElsewhere = false;  // a sub-switch whose status read is being mended: may vanish
};

const char *const kNoGainPoint =
    "automatic mode needs a gain point in the block's automatic table (13); the tuning has none";
const char *const kOrdered = "a pair's minimum may not pass its maximum: each end is refused against the other's value";
const char *const kSubSwitch = "the sub-switch's status reads 0";

const std::map<std::string, RangeOutcome> kRangeOutcomes = {
    {"isp_2dnr_mode=1", {"set errno 22", kNoGainPoint}},
    {"isp_bls_mode=1", {"set errno 22", kNoGainPoint}},
    {"isp_cproc_mode=1", {"set errno 22", kNoGainPoint}},
    {"isp_dmsc_mode=1", {"set errno 22", kNoGainPoint}},
    {"isp_ee_mode=1", {"set errno 22", kNoGainPoint}},
    {"isp_ge_mode=1", {"set errno 22", kNoGainPoint}},
    {"isp_gtm_mode=1", {"set errno 22", kNoGainPoint}},
    {"isp_lsc_mode=1", {"set errno 22", kNoGainPoint}},
    {"isp_wdr_mode=1", {"set errno 22", kNoGainPoint}},
    {"isp_lsc_enable=1", {"set errno 22", "the calibration here has no lens-shading profile"}},
    {"isp_ae_ext_light_exp_max=1", {"set errno 22", kOrdered}},
    {"isp_ae_ext_light_exp_min=254999", {"set errno 22", kOrdered}},
    {"isp_dmsc_manu_skin_cb_thr_max=-2047", {"set errno 22", kOrdered}},
    {"isp_dmsc_manu_skin_cb_thr_min=2047", {"set errno 22", kOrdered}},
    {"isp_dmsc_manu_skin_cr_thr_max=-2047", {"set errno 22", kOrdered}},
    {"isp_dmsc_manu_skin_cr_thr_min=2047", {"set errno 22", kOrdered}},
    {"isp_gtm_manu_bw_cor_max_log=0", {"set errno 22", kOrdered}},
    {"isp_gtm_manu_bw_cor_min_log=240", {"set errno 22", kOrdered}},
    {"isp_dmsc_manu_cac_ctr_h_offset=32767", {"set errno 22", "the CAC centre must lie within half the window"}},
    {"isp_dmsc_manu_cac_ctr_v_offset=32767", {"set errno 22", "the CAC centre must lie within half the window"}},
    {"isp_ae_flicker_period=3",
     {"set errno 22", "a user-defined period needs a period; the mode's get gives none back unless it is in force"}},
    {"isp_rgbir_reset=0", {"set errno 22", "the Bayer camera has no RGB-IR unit (2)"}},
    {"isp_rgbir_reset=1", {"set errno 22", "the Bayer camera has no RGB-IR unit (2)"}},
    {"isp_ae_reset=1", {"reads 0", "a reset's get answers 0"}},
    {"isp_cpd_use_out_y_curve=1", {"reads 0", "the engine's expand record has no field for it"}},
    {"isp_2dnr_enable_luma=1", {"reads 0", kSubSwitch, true}},
    {"isp_dmsc_cac_enable=1", {"reads 0", kSubSwitch, true}},
    {"isp_dmsc_demoire_enable=1", {"reads 0", kSubSwitch, true}},
    {"isp_dmsc_dpl_enable=1", {"reads 0", kSubSwitch, true}},
    {"isp_dmsc_sharpen_enable=1", {"reads 0", kSubSwitch, true}},
    {"isp_dmsc_sharpen_line_enable=1", {"reads 0", kSubSwitch, true}},
    {"isp_dmsc_skin_enable=1", {"reads 0", kSubSwitch, true}},
    {"isp_ee_enable_ca=1", {"reads 0", kSubSwitch, true}},
    {"isp_ee_enable_curve=1", {"reads 0", kSubSwitch, true}},
    {"isp_ee_enable_dci=1", {"reads 0", kSubSwitch, true}},
    {"isp_gtm_bw_cor_enable=1", {"reads 0", kSubSwitch, true}},
    {"isp_wdr_halo_color_fading_en=1", {"reads 0", kSubSwitch, true}},
};

// Every plain control at each end of its range and at its default, through the real service:
// what the driver lets through, the service and the firmware take and give back, but for the
// outcomes above.
TEST_F(GuestService, EveryPlainControlTakesEachEndOfItsRangeAndReadsItBack)
{
    const QuietService quiet;
    const std::map<std::string, std::string> wrong = isp::walk_range_ends(fd_);
    for (const auto &[what, outcome] : wrong) {
        const auto it = kRangeOutcomes.find(what);
        EXPECT_TRUE(it != kRangeOutcomes.end() && outcome == it->second.outcome) << what << ": " << outcome;
    }
    for (const auto &[what, known] : kRangeOutcomes) {
        EXPECT_TRUE(wrong.count(what) || known.mendedElsewhere) << what << " is now taken and read back ("
                                                                << known.why << "): drop it from the list";
    }
}

// Every stream stop disconnects the camera, and the driver tells the service so, with the
// safety settings and without: the service's count reads 0, so its sensor sets go through
// again, and the safety monitoring the set-up armed is stopped. The stream and the safety
// settings are back as the suite's set-up left them at the end.
TEST_F(GuestService, EveryStreamStopTellsTheServiceTheCameraIsDisconnected)
{
    MediaIspPort_s &port = g_IspEvent[0]->IspPorts[0];
    const auto stream = [](uint32_t enable) {
        ovra_pad_stream s{1, enable};
        return ioctl(fd_, OVRA_PAD_S_STREAM, &s) == 0 ? 0 : errno;
    };
    const auto safety = [](const std::string &file) {
        return guest::write_file(isp::proc_file(0), "fusa_json=" + file + "\n");
    };
    MediaCtrlAttr_s addr{};
    addr.Cid = ISP_CID_SENSOR_BASE + 0x08;
    addr.DataSize = 2;
    const uint16_t at = 0x3012;
    std::memcpy(addr.CtrlData, &at, 2);
    EXPECT_EQ(port.CameraConnectRefCnt, 1u);
    EXPECT_NE(port.PathMask, 0u);
    for (bool withSafety : {true, false}) {
        SCOPED_TRACE(withSafety ? "with safety settings" : "without safety settings");
        if (!withSafety) {
            ASSERT_EQ(safety(""), 0);
            ASSERT_EQ(stream(1), 0);
            EXPECT_EQ(port.CameraConnectRefCnt, 1u);
            EXPECT_EQ(port.PathMask, 0u);
        }
        EXPECT_EQ(MediaIspDeviceSetCtrl(g_IspEvent[0], 0, &addr), KVO_ERR_NOT_SUPPORT);
        ASSERT_EQ(stream(0), 0);
        EXPECT_EQ(port.CameraConnectRefCnt, 0u);
        EXPECT_EQ(port.PathMask, 0u);
        EXPECT_EQ(port.FusaCfg, nullptr);
        port.CurSensorAddr = 0;
        EXPECT_EQ(MediaIspDeviceSetCtrl(g_IspEvent[0], 0, &addr), 0);
        EXPECT_EQ(port.CurSensorAddr, at);
    }
    ASSERT_EQ(safety(kSafety), 0);
    ASSERT_EQ(stream(1), 0);
    EXPECT_EQ(port.CameraConnectRefCnt, 1u);
    EXPECT_NE(port.PathMask, 0u);
}

}  // namespace
