// The port's loads against a recording camera device and the real libsnapctl over the tuning
// database: the call order of a calibration and a JSON load, the one-JSON mode, a memory-fed
// ISP, the calibration memory the firmware reads and the block records the bridge gives.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <cjson/cJSON.h>

#include "tunebank_testing.h"
#include "calib_memory.h"
#include "media_isp.h"
#include "ovra_tesk_uapi.h"
#include "recording_cam_device.h"
#include "snapctl_testing.h"
#include "soc_testing.h"
#include "t_database.h"
#include "t_database_calibration.h"
#include "t_database_ext.h"

namespace {

// This path lies outside the scratch tuning folder, so a calibration load given it directly is
// refused. Tests that need the load to succeed pass Calibration(), which copies the file inside.
const std::string kCalibrationJson = std::string(TUNEBANK_TEST_DATA) + "/calibration.json";

// A tuning database saved as a file: the changes made in edit, on defaults (with the
// calibration file loaded first when asked); with keys, a document of those tuning records only,
// as a manual or an automatic tuning file holds them.
void SaveTuning(const std::string &file, void (*edit)(TDatabaseHandle_t), std::vector<std::string> keys = {},
                bool withCalibration = false)
{
    // The ASSERT macros return from this helper alone, so a failure here is recorded but the
    // calling test still runs on. The database opened here is private to the helper and does not
    // go through the KvoCamCommon calls that the log records.
    TDatabaseOpenParam_t param{};
    TDatabaseHandle_t db = 0;
    ASSERT_EQ(TDatabase_open(&param, &db), 0);
    if (withCalibration) {
        ASSERT_EQ(TDatabase_load(db, kCalibrationJson.c_str()), 0);
    }
    // The edit runs after the calibration load, so its changes stand on top of whatever that file
    // brought. It writes through pointers into the open database, which is why no separate store
    // step comes before the save.
    edit(db);
    ASSERT_EQ(TDatabase_save(db, file.c_str()), 0);
    TDatabase_close(&db);
    // Without keys the saved document stays whole, calibration included when it was loaded. The
    // one-JSON test depends on this, as its single file must serve for both calibration and
    // tuning.
    if (keys.empty()) {
        return;
    }
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    cJSON *doc = cJSON_Parse(text.c_str());
    ASSERT_NE(doc, nullptr);
    cJSON *tuning = cJSON_GetObjectItem(doc, "tuning");
    cJSON *kept = cJSON_CreateObject();
    for (const std::string &k : keys) {
        // Detaching hands ownership of the record to this code, which passes it on to kept. It
        // must happen before the replacement below, because that frees the old tuning object with
        // everything still inside it. A key that the save did not write fails the assertion.
        cJSON *item = cJSON_DetachItemFromObject(tuning, k.c_str());
        ASSERT_NE(item, nullptr) << k;
        cJSON_AddItemToObject(kept, k.c_str(), item);
    }
    cJSON_ReplaceItemInObject(doc, "tuning", kept);
    char *out = cJSON_Print(doc);
    // The text was read in full before this truncates the same file. The temporary stream closes
    // at the end of the statement, so the file is complete when a test loads it.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << out;
    cJSON_free(out);
    cJSON_Delete(doc);
}

using tunebank_test::query;

// The record is cleared first, so the database's defaults cannot show through. The four gains all
// differ, so a mix-up of channels changes the record that the device receives. Work mode 1 is what
// the first test finds again in the device's automatic control.
void ManualTuning(TDatabaseHandle_t db)
{
    auto *dg = query<TDatabaseDigitalGain_t>(db, "DG");
    *dg = {};
    dg->enable = true, dg->digitalGainB = 1.5f, dg->digitalGainGb = 1.25f, dg->digitalGainGr = 1.125f;
    dg->digitalGainR = 2.0f;
    query<TDatabaseAutoWorkMode_t>(db, "AWM")->autoWorkMode = 1;
}

// The first gain, 1.75, doubles as a marker: the one-JSON test looks for it in the device's white
// balance record to show which file the tuning came from.
void AutoTuning(TDatabaseHandle_t db)
{
    auto *wb = query<TDatabaseWhiteBalance_1_1_t>(db, "WB_1_1");
    *wb = {};
    wb->enable = true, wb->gain[0] = 1.75f, wb->gain[1] = 1.0f, wb->gain[2] = 1.0f, wb->gain[3] = 2.5f;
}

// Puts the manual and the automatic edits into one database, so that a single file can replace the
// two separate ones.
void OneTuning(TDatabaseHandle_t db)
{
    ManualTuning(db);
    AutoTuning(db);
}

// Reduces a log to its call names, in order, so that one comparison with a list checks sequence,
// repetition and absence together.
std::vector<std::string> callNames(const std::vector<snapctl::LoggedCall> &log)
{
    std::vector<std::string> names;
    for (const auto &c : log) {
        names.push_back(c.call);
    }
    return names;
}

// Every test gets a fresh context, folders and calibration memory, while the camera device, the
// faults, the call log and the environment are process-wide and have to be reset around each test.
// The usual order is Paths(), a calibration load that leaves a handle in the port, then a JSON
// load that uses the handle and destroys it.
class DeviceLoad : public testing::Test {
protected:
    void SetUp() override
    {
        // The two folders are set before any load, since the loads take the permitted tuning
        // folder and the driver's text from here. TearDown removes both variables so that they do
        // not reach later tests.
        setenv("TALVERN_TUNING_DIR", tuning_.path().c_str(), 1);
        setenv("TALVERN_PROCFS_DIR", procfs_.path().c_str(), 1);
        g_camDevice.Reset();
        snapctl::ClearFaults();
        // Taking the log also empties it. The result is dropped here, so calls from an earlier
        // test do not count in this one.
        snapctl::TakeCallLog();
        ctx_ = std::make_unique<MediaIspEventDev_s>();
        // The device handle is plain bytes viewed as the context structure. Instance 5 is not
        // zero, so the calibration memory test can tell a copied instance number from an unset
        // one.
        auto *c = reinterpret_cast<CamDeviceContext_t *>(handle_);
        c->ispHwId = 0, c->instanceId = 5;
        Port().CamDeviceHandle = handle_;
        // The global points into a member of the fixture, so TearDown has to clear it before that
        // memory goes.
        cam_load_calib = area_.data();
        SaveTuning(Path("manu.json"), ManualTuning, {"DG", "AWM"});
        SaveTuning(Path("auto.json"), AutoTuning, {"WB_1_1"});
        Paths(Path("manu.json"), Path("auto.json"));
    }
    void TearDown() override
    {
        // A test that ends after a calibration load, or stops at a failed assertion before its
        // JSON load, still owns the handle. After a JSON load the field is 0 and there is nothing
        // to destroy.
        if (Port().CamCommon != 0) {
            KvoCamCommonDestroy(&Port().CamCommon);
        }
        cam_load_calib = nullptr;
        snapctl::ClearFaults();
        unsetenv("TALVERN_TUNING_DIR");
        unsetenv("TALVERN_PROCFS_DIR");
    }
    std::string Path(const std::string &name) const { return tuning_.path() + "/" + name; }
    MediaIspPort_s &Port() { return ctx_->IspPorts[0]; }
    // Writes all four paths at once, so nothing is left from an earlier call: leaving out the last
    // argument clears the one-JSON path and so turns that mode off. The default calibration path
    // is one that a calibration load refuses, which does no harm to tests that run the JSON load
    // alone.
    void Paths(const std::string &manual, const std::string &automatic, const std::string &calib = kCalibrationJson,
               const std::string &one = "")
    {
        MediaIspSensorInfo_s &s = Port().SensorInfo;
        std::snprintf(s.ManuJson, sizeof s.ManuJson, "%s", manual.c_str());
        std::snprintf(s.AutoJson, sizeof s.AutoJson, "%s", automatic.c_str());
        std::snprintf(s.Calib, sizeof s.Calib, "%s", calib.c_str());
        std::snprintf(s.OneJson, sizeof s.OneJson, "%s", one.c_str());
    }
    // The calibration, copied into the tuning folder (paths outside it are refused).
    std::string Calibration()
    {
        const std::string to = Path("calibration.json");
        std::ifstream in(kCalibrationJson, std::ios::binary);
        // The temporary output stream closes at the end of this statement, so the copy is complete
        // before its path is returned. Repeated calls write the same content again.
        std::ofstream(to, std::ios::binary) << in.rdbuf();
        return to;
    }

    soc_testing::ScratchDir tuning_{"pipectl_tuning"};
    soc_testing::ScratchDir procfs_{"pipectl_procfs"};
    std::unique_ptr<MediaIspEventDev_s> ctx_;
    // The alignment lets these bytes be viewed as a device context; a plain byte array promises
    // none.
    alignas(8) uint8_t handle_[64] = {};
    // The parentheses matter: in braces the two values would be taken as a list of two bytes, not
    // as a size and a fill value.
    std::vector<uint8_t> area_ = std::vector<uint8_t>(CALIB_MEMORY_SIZE, 0);
};

TEST_F(DeviceLoad, ACalibrationLoadParsesLoadsAndKeepsItsHandleForTheJsonLoad)
{
    Paths(Path("manu.json"), Path("auto.json"), Calibration());
    ASSERT_EQ(MediaIspDeviceLoadCalib(ctx_.get(), 0, nullptr), 0);
    EXPECT_NE(Port().CamCommon, 0u);
    EXPECT_FALSE(Port().OneJsonMode);
    // Taking the log here empties it, so the list taken after the JSON load holds that load's
    // calls alone. The absence of a second create there shows that the handle from this load was
    // used again.
    const auto log = snapctl::TakeCallLog();
    EXPECT_EQ(callNames(log), (std::vector<std::string>{"KvoCamCommonCreate", "KvoCamCommonParseFile",
                                                    "KvoCamCommonLoadCalibration"}));
    EXPECT_EQ(log[1].file, Path("calibration.json"));
    EXPECT_EQ(g_camDevice.calls, std::vector<std::string>{"KvoCamDeviceLoadCalibration"});

    // The device's own list is not cleared between the loads. Index 0 is therefore still the
    // calibration command, and the JSON load's calls begin at index 1.
    ASSERT_EQ(MediaIspDeviceLoadJson(ctx_.get(), 0, nullptr), 0);
    EXPECT_EQ(Port().CamCommon, 0u) << "the JSON load destroys the handle";
    const auto json = snapctl::TakeCallLog();
    EXPECT_EQ(callNames(json), (std::vector<std::string>{"KvoCamCommonParseFile", "KvoCamCommonParseFile",
                                                     "KvoCamCommonSensorGetModeInfo", "KvoCamCommonPipelineLoadConfig",
                                                     "KvoCamCommonConfigureAutoCtrl", "KvoCamCommonDestroy"}));
    EXPECT_EQ(json[0].file, Path("manu.json"));
    EXPECT_EQ(json[1].file, Path("auto.json"));
    const auto &calls = g_camDevice.calls;
    // Fatal, because the fixed indexes below would otherwise read past the end of a shorter list.
    ASSERT_GE(calls.size(), 5u);
    EXPECT_EQ(calls[1], "KvoCamDeviceRegisterAeLib");
    EXPECT_EQ(calls[2], "KvoCamDeviceRegisterAwbLib");
    EXPECT_EQ(calls[3], "KvoCamDeviceSensorGetInfo");
    EXPECT_EQ(calls.back(), "KvoCamDeviceModuleAutoCtrlGetConfig");
    EXPECT_EQ(calls[calls.size() - 2], "KvoCamDeviceModuleAutoCtrlSetConfig");
    EXPECT_EQ(g_camDevice.autoCtrl.workMode, 1u) << "the tuning's work mode";
}

// What the firmware reads from the calibration memory: the database's lists, counts and names.
TEST_F(DeviceLoad, TheCalibrationMemoryHoldsTheDatabasesCalibration)
{
    Paths(Path("manu.json"), Path("auto.json"), Calibration());
    // A fill that is not zero makes the end of the image visible: a stray zero written behind it
    // would go unnoticed in cleared memory.
    std::memset(area_.data(), 0xA5, area_.size());
    ASSERT_EQ(MediaIspDeviceLoadCalib(ctx_.get(), 0, nullptr), 0);
    // The expected values come from the handle's own database, so this has to run while the handle
    // lives, before any JSON load destroys it.
    auto *calib = query<TDatabaseCalibration_t>(snapctl::DatabaseOf(Port().CamCommon), "CLB");
    ASSERT_TRUE(calib->isLoaded);

    // The cursor moves through the image in the order header, illuminations, three counted
    // sections, system record. Each step relies on the one before it, so a wrong size early on
    // moves every later comparison.
    const uint8_t *at = area_.data();
    CalibMemoryHeader_t h;
    std::memcpy(&h, at, sizeof h);
    EXPECT_EQ(h.instanceId, 5u);
    EXPECT_STREQ(h.sensorName, calib->header.sensorName);
    EXPECT_STREQ(h.date, calib->header.date);
    EXPECT_STREQ(h.creator, calib->header.creator);
    EXPECT_STREQ(h.resolution.name, calib->header.resolutions[0].name);
    EXPECT_EQ(h.resolution.width, calib->header.resolutions[0].width);
    EXPECT_STREQ(h.resolution.framerate.name, calib->header.resolutions[0].framerate[0].name);
    EXPECT_EQ(h.resolution.framerateNumber, 1u) << "one frame rate travels";
    const TDatabaseCalibrationSensor_t &s = calib->sensor;
    EXPECT_EQ(h.illuminationNumber, s.awb.illuminationNumber);
    EXPECT_EQ(std::memcmp(h.awbGlobal, &s.awb.globals[0], sizeof h.awbGlobal), 0);
    EXPECT_EQ(h.defaultIllum, 2u) << "D65 in the firmware's list of standard illuminants";
    at += sizeof h;
    // The records lie back to back at a fixed stride and begin with their names, so comparing the
    // name at each step also checks the stride.
    for (unsigned i = 0; i < h.illuminationNumber; i++, at += CALIB_MEMORY_ILLUMINATION_SIZE) {
        EXPECT_STREQ(reinterpret_cast<const char *>(at), s.awb.illuminations[i].name) << i;
    }
    // Each section: its count, then its records, each beginning with its name.
    struct Section {
        uint8_t count;
        uint32_t size;
        std::vector<std::string> names;
    };
    // The order of the three entries is the order of the sections in the memory. The names are
    // gathered beforehand because the three database arrays have different element types.
    Section sections[3] = {{s.lscNumber, CALIB_MEMORY_LSC_SIZE, {}}, {s.ccNumber, CALIB_MEMORY_CC_SIZE, {}},
                           {s.blsNumber, CALIB_MEMORY_BLS_SIZE, {}}};
    for (uint8_t i = 0; i < s.lscNumber; i++) sections[0].names.push_back(s.lsc[i].name);
    for (uint8_t i = 0; i < s.ccNumber; i++) sections[1].names.push_back(s.cc[i].name);
    for (uint8_t i = 0; i < s.blsNumber; i++) sections[2].names.push_back(s.bls[i].name);
    for (const Section &sec : sections) {
        uint16_t n = 0;
        // The count takes two bytes in the image though the database holds it in one. An empty
        // section is therefore just these two bytes, with no records after them.
        std::memcpy(&n, at, 2);
        at += 2;
        // Fatal, since with a wrong count the cursor would no longer stand at the start of a
        // section.
        ASSERT_EQ(n, sec.count);
        for (const std::string &name : sec.names) {
            EXPECT_EQ(std::string(reinterpret_cast<const char *>(at)), name);
            at += sec.size;
        }
    }
    EXPECT_STREQ(reinterpret_cast<const char *>(at), calib->system.afpsDefault);
    at += CALIB_MEMORY_SYSTEM_SIZE;
    EXPECT_EQ(*at, 0xA5) << "nothing written past the image";
    if (s.lscNumber > 0) {
        // An LSC record: 16-bit samples widened to the firmware's words.
        const uint8_t *lsc = area_.data() + sizeof h + h.illuminationNumber * CALIB_MEMORY_ILLUMINATION_SIZE + 2;
        uint32_t sample = 0;
        // The pointer stands at the first record, past the header, the illuminations and the
        // two-byte count. The offsets add up to 564. Their last term steps over 34 four-byte
        // words, one row of 33 samples and one more, which lands on row 1, column 1. Taking a
        // sample off the first row checks the row length as well as the widening.
        std::memcpy(&sample, lsc + 152 + 16 + 256 + 4 + 4 * 34, 4);
        EXPECT_EQ(sample, s.lsc[0].sampleRed[1][1]);
    }
}

// The blocks of the tuning end in the camera device as the bridge gives them.
TEST_F(DeviceLoad, TheTuningsBlocksReachTheDeviceAsTheBridgeGivesThem)
{
    Paths(Path("manu.json"), Path("auto.json"), Calibration());
    ASSERT_EQ(MediaIspDeviceLoadCalib(ctx_.get(), 0, nullptr), 0);
    ASSERT_EQ(MediaIspDeviceLoadJson(ctx_.get(), 0, nullptr), 0);
    // A second database, independent of the port, loads the same files in the port's order:
    // calibration, manual, automatic. What the bridge makes of it is the expected record for each
    // block. The order matters, as a later file lands on top of an earlier one.
    TDatabaseOpenParam_t param{};
    TDatabaseHandle_t db = 0;
    ASSERT_EQ(TDatabase_open(&param, &db), 0);
    ASSERT_EQ(TDatabase_load(db, Calibration().c_str()), 0);
    ASSERT_EQ(TDatabase_load(db, Path("manu.json").c_str()), 0);
    ASSERT_EQ(TDatabase_load(db, Path("auto.json").c_str()), 0);
    bool_t enable = BOOL_FALSE;
    // The comparison takes in whole structures, including padding and fields the bridge leaves
    // alone, so the local records start out zeroed.
    CamDeviceDgConfig_t dg{};
    ASSERT_EQ(TDatabaseDigitalGain_get(db, &enable, &dg), 0);
    EXPECT_EQ(std::memcmp(&dg, &g_camDevice.dgConfig, sizeof dg), 0);
    EXPECT_EQ(g_camDevice.dgStatus.enable, BOOL_TRUE);
    CamDeviceWbConfig_t wb{};
    ASSERT_EQ(TDatabaseWhiteBalance_1_1_get(db, &enable, &wb), 0);
    EXPECT_EQ(std::memcmp(&wb, &g_camDevice.wbConfig, sizeof wb), 0);
    CamDeviceCcmConfig_t ccm{};
    ASSERT_EQ(TDatabaseColorCorrectionMatrix_1_1_get(db, &enable, &ccm), 0);
    EXPECT_EQ(std::memcmp(&ccm, &g_camDevice.ccmConfig, sizeof ccm), 0);
    bool_t hdr = BOOL_FALSE;
    CamDeviceLscConfig_t lsc{};
    ASSERT_EQ(TDatabaseLensShadingCorrection_3_get(db, &enable, &hdr, &lsc), 0);
    EXPECT_EQ(std::memcmp(&lsc, &g_camDevice.lscConfig, sizeof lsc), 0);
    TDatabase_close(&db);
}

TEST_F(DeviceLoad, OneJsonModeParsesTheOneFileAndTheJsonLoadParsesNothing)
{
    // Here the calibration goes into the file too, because the calibration path given below is
    // empty and the one file has to supply it.
    SaveTuning(Path("one.json"), OneTuning, {}, true);
    Paths(Path("manu.json"), Path("auto.json"), "", Path("one.json"));
    ASSERT_EQ(MediaIspDeviceLoadCalib(ctx_.get(), 0, nullptr), 0);
    EXPECT_TRUE(Port().OneJsonMode);
    auto log = snapctl::TakeCallLog();
    // The size is fatal before index 1, the parse, is read. That the path there is the one file
    // shows what took the place of the calibration file.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[1].file, Path("one.json"));
    ASSERT_EQ(MediaIspDeviceLoadJson(ctx_.get(), 0, nullptr), 0);
    EXPECT_EQ(callNames(snapctl::TakeCallLog()),
              (std::vector<std::string>{"KvoCamCommonSensorGetModeInfo", "KvoCamCommonPipelineLoadConfig",
                                        "KvoCamCommonConfigureAutoCtrl", "KvoCamCommonDestroy"}));
    EXPECT_FLOAT_EQ(g_camDevice.wbConfig.manualCfg.gain[0], 1.75f) << "the tuning came from the one file";

    // Both paths stay required: an empty one answers 4 and the handle goes.
    Paths("", Path("auto.json"), "", Path("one.json"));
    // The empty manual path does not stop the calibration load; the JSON load is the one that
    // refuses it. The handle must exist at that point for the check below to show that a refusal
    // also destroys it.
    ASSERT_EQ(MediaIspDeviceLoadCalib(ctx_.get(), 0, nullptr), 0);
    EXPECT_EQ(MediaIspDeviceLoadJson(ctx_.get(), 0, nullptr), KVO_ERR_ILLEGAL_PARAM);
    EXPECT_EQ(Port().CamCommon, 0u);
}

TEST_F(DeviceLoad, AMemoryFedIspCreatesItsOwnHandleAndSkipsTheSensor)
{
    // With this mode set no calibration load is needed first: the JSON load finds no handle in the
    // port and creates one. The list below has both tuning parses but neither the calibration's
    // load nor the sensor's mode query.
    ctx_->io_mode = 1;
    ASSERT_EQ(MediaIspDeviceLoadJson(ctx_.get(), 0, nullptr), 0);
    EXPECT_EQ(callNames(snapctl::TakeCallLog()),
              (std::vector<std::string>{"KvoCamCommonCreate", "KvoCamCommonParseFile", "KvoCamCommonParseFile",
                                        "KvoCamCommonPipelineLoadConfig", "KvoCamCommonConfigureAutoCtrl",
                                        "KvoCamCommonDestroy"}));
    for (const std::string &c : g_camDevice.calls) {
        EXPECT_NE(c, "KvoCamDeviceSensorGetInfo");
    }
    EXPECT_EQ(Port().CamCommon, 0u);
}

// Failures: each answers its own result (or the Part's) and leaves no handle.
TEST_F(DeviceLoad, AFailedLoadAnswersItsResultAndLeavesNoHandle)
{
    // The two fault fields pick the side that fails: a libsnapctl call by name or a camera device
    // call by name. With both empty, the path itself is the reason for the refusal.
    struct Case {
        const char *what;
        std::string snapctlFault;
        std::string deviceFault;
        std::string calib;
        int calibResult;
    };
    // A failed create answers the port's own illegal-parameter result although the injected result
    // is 1, while a failed parse or a refused device command passes its 1 through.
    const Case cases[] = {
        {"create fails", "KvoCamCommonCreate", "", Calibration(), KVO_ERR_ILLEGAL_PARAM},
        {"parse fails", "KvoCamCommonParseFile", "", Calibration(), 1},
        {"load command refused", "", "KvoCamDeviceLoadCalibration", Calibration(), 1},
        {"no calibration path", "", "", "", KVO_ERR_ILLEGAL_PARAM},
        {"a path outside the tuning folder", "", "", kCalibrationJson, KVO_ERR_ILLEGAL_PARAM},
        {"a folder", "", "", tuning_.path(), KVO_ERR_ILLEGAL_PARAM},
    };
    for (const Case &c : cases) {
        // All cases share one context, so device and faults are reset each round. The port needs
        // no reset, as each failed load is expected to leave its handle at 0.
        g_camDevice.Reset();
        snapctl::ClearFaults();
        if (!c.snapctlFault.empty()) {
            snapctl::InjectFault(c.snapctlFault, 1);
        }
        g_camDevice.failCall = c.deviceFault;
        Paths(Path("manu.json"), Path("auto.json"), c.calib);
        EXPECT_EQ(MediaIspDeviceLoadCalib(ctx_.get(), 0, nullptr), c.calibResult) << c.what;
        EXPECT_EQ(Port().CamCommon, 0u) << c.what;
    }
    snapctl::ClearFaults();
    struct JsonCase {
        const char *what;
        std::string fault;
        bool device;
    };
    const JsonCase json[] = {
        {"AE library refused", "KvoCamDeviceRegisterAeLib", true},
        {"AWB library refused", "KvoCamDeviceRegisterAwbLib", true},
        {"sensor information", "KvoCamCommonSensorGetModeInfo", false},
        {"pipeline", "KvoCamCommonPipelineLoadConfig", false},
        {"auto control", "KvoCamCommonConfigureAutoCtrl", false},
        {"work mode read back", "KvoCamDeviceModuleAutoCtrlGetConfig", true},
    };
    for (const JsonCase &c : json) {
        g_camDevice.Reset();
        snapctl::ClearFaults();
        Paths(Path("manu.json"), Path("auto.json"), Calibration());
        // Each round needs a new calibration load, because the JSON load before it destroyed the
        // handle. The fault is set after this load, so that it meets the JSON load and not this
        // one.
        ASSERT_EQ(MediaIspDeviceLoadCalib(ctx_.get(), 0, nullptr), 0) << c.what;
        if (c.device) {
            g_camDevice.failCall = c.fault;
        } else {
            // The injected 3 differs from the device's 1, so the result shows which side the
            // failure came from and that it was passed on unchanged.
            snapctl::InjectFault(c.fault, 3);
        }
        EXPECT_EQ(MediaIspDeviceLoadJson(ctx_.get(), 0, nullptr), c.device ? 1 : 3) << c.what;
        EXPECT_EQ(Port().CamCommon, 0u) << c.what;
    }
    // Ports run from 0 to 3, so 4 is the first index out of range.
    EXPECT_EQ(MediaIspDeviceLoadCalib(ctx_.get(), 4, nullptr), KVO_ERR_ILLEGAL_PARAM) << "port 4";
    EXPECT_EQ(MediaIspDeviceLoadJson(nullptr, 0, nullptr), KVO_ERR_NULL_PTR);
}

// A tuning with every block off but a few: EE with its colour-artefact sub-block, DMSC with
// its sharpening, AE, and GTM off with its black-white correction on.
void SomeBlocksOn(TDatabaseHandle_t db)
{
    // Blocks not named here keep the database's defaults, and the list of expected calls in the
    // next test counts on those being off.
    auto *ee = query<TDatabaseEdgeEnhance_2_t>(db, "EE_2");
    ee->enable = true, ee->caEnable = true;
    auto *dmsc = query<TDatabaseDeMosaic_2_t>(db, "DMSC_2");
    dmsc->enable = true, dmsc->dmscSharpenEnable = true;
    query<TDatabaseAutoExposure_4_t>(db, "AE_4")->enable = true;
    // The block itself is left off, so its disable call has to be followed by an enable of the
    // correction: the sub-block's switch does not depend on the block's.
    query<TDatabaseGlobalToneMapping_t>(db, "GTM")->bwCorEnable = true;
}

// The device calls of the pipeline load: from the first block's configuration up to the
// automatic control that follows the load.
std::vector<std::string> PipelineCalls()
{
    const auto &calls = g_camDevice.calls;
    // When the first call was never made, both searches end at the end of the list and the result
    // is empty, which callers use as the sign that the pipeline load did not begin. The closing
    // call is not part of the range.
    auto from = std::find(calls.begin(), calls.end(), "KvoCamDeviceBlsSetConfig");
    auto to = std::find(from, calls.end(), "KvoCamDeviceModuleAutoCtrlSetConfig");
    return {from, to};
}

// Each block: its configuration set, then its switch and its sub-blocks' switches as the
// tuning says, block after block.
TEST_F(DeviceLoad, ThePipelineLoadConfiguresEveryBlockThenSwitchesIt)
{
    SaveTuning(Path("all.json"), SomeBlocksOn);
    ctx_->io_mode = 1;
    // Both required paths name the same whole document. Loading it a second time changes nothing,
    // so the expected records further down need it loaded just once.
    Paths(Path("all.json"), Path("all.json"));
    ASSERT_EQ(MediaIspDeviceLoadJson(ctx_.get(), 0, nullptr), 0);
    // The names stand without their common prefix, which the loop below adds. The comparison
    // covers the full sequence, so an extra, missing or moved call fails, not just a wrong one.
    const std::vector<std::string> expected = {
        "BlsSetConfig", "BlsSetBitWidth",
        "DgSetConfig", "DgDisable",
        "2DnrSetConfig", "2DnrDisable", "2DnrLumaDisable",
        "WbSetConfig", "WbDisable",
        "CcmSetConfig", "CcmDisable",
        "GeSetConfig", "GeDisable",
        "DpccSetConfig", "DpccDisable",
        "LscSetConfig", "LscDisable",
        "GcSetConfig", "GcDisable",
        "CpdSetConfig", "CpdExpandDisable",
        "EeSetConfig", "EeEnable", "EeCaEnable", "EeCurveDisable", "EeDciDisable",
        "GtmSetConfig", "GtmDisable", "GtmBlackWhiteCorrectionEnable",
        "WdrSetConfig", "WdrSetGammaUpConfig", "WdrDisable",
        "DmscSetConfig", "DmscEnable", "DmscCacDisable", "DmscDemoireDisable", "DmscDepurpleDisable",
        "DmscSharpenEnable", "DmscSharpenLineDisable", "DmscSkinDisable",
        "CprocSetConfig", "CprocSetRange", "CprocDisable",
        "AeSetConfig", "AeSetMode", "AeSetRoi", "AeSetExpTable", "AeEnable",
        "AwbSetConfig", "AwbSetMode", "AwbSetRoi", "AwbDisable",
    };
    std::vector<std::string> want;
    for (const std::string &c : expected) {
        want.push_back("KvoCamDevice" + c);
    }
    EXPECT_EQ(PipelineCalls(), want);
    EXPECT_EQ(g_camDevice.cpdTypes, std::vector<int>{CAMDEV_CPD_TYPE_EXPAND});

    // The new blocks' records as the bridge gives them.
    TDatabaseOpenParam_t param{};
    TDatabaseHandle_t db = 0;
    ASSERT_EQ(TDatabase_open(&param, &db), 0);
    ASSERT_EQ(TDatabase_load(db, Path("all.json").c_str()), 0);
    bool_t enable = BOOL_FALSE, hdr = BOOL_FALSE, a = BOOL_FALSE, b = BOOL_FALSE, c = BOOL_FALSE;
    CamDeviceEeConfig_t ee{};
    // The calls above have already checked the switches, so the flags returned here are not
    // compared; the configuration record is what counts.
    ASSERT_EQ(TDatabaseEdgeEnhance_2_get(db, &enable, &hdr, &ee, &a, &b, &c), 0);
    EXPECT_EQ(std::memcmp(&ee, &g_camDevice.eeConfig, sizeof ee), 0);
    CamDeviceWdrConfig_t wdr{};
    CamDeviceWdrGammaUpConfig_t gammaUp{};
    ASSERT_EQ(TDatabaseWideDynamicRange_5_2_get(db, &enable, &hdr, &wdr, &gammaUp), 0);
    EXPECT_EQ(std::memcmp(&wdr, &g_camDevice.wdrConfig, sizeof wdr), 0);
    EXPECT_EQ(std::memcmp(&gammaUp, &g_camDevice.wdrGammaUp, sizeof gammaUp), 0);
    CamDeviceAeConfig_t ae{};
    CamDeviceAeMode_t aeMode{};
    CamDeviceRoi_t roi{}, roi2{};
    CamDeviceExpTable_t table{};
    CamDeviceAeFrontGroundConfig_t front{};
    ASSERT_EQ(TDatabaseAutoExposure_4_get(db, &enable, &ae, &aeMode, &roi, &roi2, &table, &front), 0);
    EXPECT_EQ(std::memcmp(&ae, &g_camDevice.aeConfig, sizeof ae), 0);
    EXPECT_EQ(std::memcmp(&roi, &g_camDevice.aeRoi, sizeof roi), 0);
    EXPECT_EQ(std::memcmp(&table, &g_camDevice.aeTable, sizeof table), 0);
    TDatabase_close(&db);
}

// A refused configuration of a block the tuning switches on, or a refused switch, ends the load
// with its result; one of a block switched off leaves it off and the load goes on, the block's
// later configuration steps skipped.
TEST_F(DeviceLoad, ARefusalEndsThePipelineLoadUnlessItsBlockIsSwitchedOff)
{
    SaveTuning(Path("all.json"), SomeBlocksOn);
    ctx_->io_mode = 1;
    Paths(Path("all.json"), Path("all.json"));
    struct Case {
        // The last call shows how far the load got and the skipped one what must not have
        // happened. For example, EE is on, so its refused configuration gives 6, ends the load
        // there and leaves EeEnable uncalled. WDR is off, so its refusal gives 0, the load runs on
        // to AwbDisable, and just the gamma-up step is missing.
        const char *what;
        const char *refused;
        int result;        // of the load
        const char *last;  // the pipeline's last device call
        const char *skipped;
    };
    const Case cases[] = {
        {"an enabled block's configuration", "KvoCamDeviceEeSetConfig", 6, "KvoCamDeviceEeSetConfig", "KvoCamDeviceEeEnable"},
        {"an enabled block's later step", "KvoCamDeviceAeSetRoi", 6, "KvoCamDeviceAeSetRoi", "KvoCamDeviceAeEnable"},
        {"a switch", "KvoCamDeviceGcDisable", 6, "KvoCamDeviceGcDisable", "KvoCamDeviceCpdSetConfig"},
        {"a sub-block's switch", "KvoCamDeviceDmscSharpenEnable", 6, "KvoCamDeviceDmscSharpenEnable",
         "KvoCamDeviceDmscSkinDisable"},
        {"a switched-off block's configuration", "KvoCamDeviceLscSetConfig", 0, "KvoCamDeviceAwbDisable", nullptr},
        {"a switched-off block's first step", "KvoCamDeviceWdrSetConfig", 0, "KvoCamDeviceAwbDisable",
         "KvoCamDeviceWdrSetGammaUpConfig"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        g_camDevice.Reset();
        g_camDevice.failCall = c.refused;
        // A result of its own, set after the reset, shows that the load answers with the device's
        // value and not a fixed one.
        g_camDevice.failResult = 6;
        EXPECT_EQ(MediaIspDeviceLoadJson(ctx_.get(), 0, nullptr), c.result);
        const std::vector<std::string> calls = PipelineCalls();
        // Fatal, because the last element of an empty list must not be read.
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back(), c.last);
        if (c.skipped != nullptr) {
            EXPECT_EQ(std::count(calls.begin(), calls.end(), c.skipped), 0);
        }
        EXPECT_EQ(Port().CamCommon, 0u);
    }
    // The block after a switched-off refusal is still switched off.
    g_camDevice.Reset();
    g_camDevice.failCall = "KvoCamDeviceLscSetConfig";
    ASSERT_EQ(MediaIspDeviceLoadJson(ctx_.get(), 0, nullptr), 0);
    const std::vector<std::string> calls = PipelineCalls();
    const auto lsc = std::find(calls.begin(), calls.end(), "KvoCamDeviceLscSetConfig");
    // Both positions are checked before the one after the refused call is read.
    ASSERT_NE(lsc, calls.end());
    ASSERT_NE(lsc + 1, calls.end());
    EXPECT_EQ(*(lsc + 1), "KvoCamDeviceLscDisable");
}

// An automatic gamma record with a linear and an HDR table.
void TwoGammaTables(TDatabaseHandle_t db)
{
    // The file saved from this edit takes the place of SetUp's manual file, so it has to hold the
    // manual settings as well.
    ManualTuning(db);
    auto *agc = query<TDatabaseAutoGammaCorrection_2_t>(db, "AGC_2");
    agc->enable = true;
    agc->tableNumber = 2;
    for (int t = 0; t < 2; t++) {
        for (int g = 0; g < 3; g++) {
            // The gains are 1, 2, 3 in the first table and 2, 4, 6 in the second. The curves
            // differ too: their highest values are 63 * 16 + 2 = 1010 and 63 * 32 + 2 = 2018, both
            // well within 16 bits.
            agc->tables[t].gain[g] = static_cast<float>((g + 1) * (t + 1));
            for (int i = 0; i < 64; i++) {
                agc->tables[t].curve[g][i] = static_cast<uint16_t>(i * 16 * (t + 1) + g);
            }
        }
    }
    agc->tables[1].hdr = true;
}

// The sensor's mode decides the tables: linear ones for a linear mode, the HDR ones for a
// stitching or a native HDR mode.
TEST_F(DeviceLoad, AnHdrSensorModeTakesTheTuningsHdrTables)
{
    SaveTuning(Path("manu.json"), TwoGammaTables, {"DG", "AWM", "GC_2", "AGC_2"});
    TDatabaseOpenParam_t param{};
    TDatabaseHandle_t db = 0;
    ASSERT_EQ(TDatabase_open(&param, &db), 0);
    ASSERT_EQ(TDatabase_load(db, Path("manu.json").c_str()), 0);
    CamDeviceGcConfig_t linear{}, hdr{};
    bool_t enable = BOOL_FALSE, flag = BOOL_FALSE;
    ASSERT_EQ(TDatabaseGammaCorrection_2_get(db, &enable, &flag, &linear), 0);
    // The flag goes in as a choice of table and is passed by address, so it is set again before
    // the second call and not trusted to have kept its value.
    flag = BOOL_TRUE;
    ASSERT_EQ(TDatabaseGammaCorrection_2_get(db, &enable, &flag, &hdr), 0);
    TDatabase_close(&db);
    // Were the two records equal, every comparison below would pass whichever table the load took.
    ASSERT_NE(std::memcmp(&linear, &hdr, sizeof hdr), 0) << "the two tables differ";

    // The firmware's type word as it may come, any number: only the linear one is linear.
    struct Case {
        uint32_t type;
        const CamDeviceGcConfig_t *want;
    };
    const Case cases[] = {
        {CAMDEV_SENSOR_TYPE_LINEAR, &linear},
        {CAMDEV_SENSOR_TYPE_STITCHING_HDR, &hdr},
        {CAMDEV_SENSOR_TYPE_NATIVE_HDR, &hdr},
        {0x80000000u, &hdr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        g_camDevice.Reset();
        // The raw word is copied in because the last case is not one of the listed sensor types.
        // The load has to cope with such a number and take the HDR tables.
        std::memcpy(&g_camDevice.sensorModeInfo.sensorType, &c.type, sizeof c.type);
        // The stitching mode is set in every case, the linear one included, so the table must
        // follow from the sensor type and not from this field.
        g_camDevice.sensorModeInfo.stitchingMode = CAMDEV_STITCHING_3DOL;
        Paths(Path("manu.json"), Path("auto.json"), Calibration());
        ASSERT_EQ(MediaIspDeviceLoadCalib(ctx_.get(), 0, nullptr), 0);
        ASSERT_EQ(MediaIspDeviceLoadJson(ctx_.get(), 0, nullptr), 0);
        EXPECT_EQ(std::memcmp(c.want, &g_camDevice.gcConfig, sizeof *c.want), 0);
        // The mode is read once across both loads, so all blocks are configured from the same
        // answer.
        EXPECT_EQ(std::count(g_camDevice.calls.begin(), g_camDevice.calls.end(), "KvoCamDeviceSensorGetModeInfo"), 1);
    }
    // A sensor whose mode cannot be read fails the load with the device's answer.
    g_camDevice.Reset();
    g_camDevice.failCall = "KvoCamDeviceSensorGetModeInfo";
    // The paths of the last round still stand. This load succeeds under the fault because it does
    // not ask for the sensor's mode; the failure belongs to the JSON load, before any block is
    // configured.
    ASSERT_EQ(MediaIspDeviceLoadCalib(ctx_.get(), 0, nullptr), 0);
    EXPECT_EQ(MediaIspDeviceLoadJson(ctx_.get(), 0, nullptr), 1);
    EXPECT_TRUE(PipelineCalls().empty());
}

// The paths come from the driver's configuration text when it names them.
TEST_F(DeviceLoad, TheCalibrationLoadTakesItsPathsFromTheDriversText)
{
    const std::string calib = Calibration();
    // The stream is a temporary and closes at the end of the statement, so the text is complete on
    // disk before the load reads it.
    std::ofstream(procfs_.path() + "/isp_subdev0") << "isp0 port0:\n"
                                                   << "calib       : " << calib << "\n"
                                                   << "manu_json   : " << Path("manu.json") << "\n";
    // With the port's own paths emptied, the calibration path can come from nowhere but the
    // driver's text.
    Paths("", "", "");
    ASSERT_EQ(MediaIspDeviceLoadCalib(ctx_.get(), 0, nullptr), 0);
    EXPECT_STREQ(Port().SensorInfo.Calib, calib.c_str());
    const auto log = snapctl::TakeCallLog();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[1].file, calib);
}

}  // namespace

// What the driver's loads tell of its connection of the port's camera, through the event
// processor: the tuning load follows its connect (connected when served; a refused load is
// followed by its disconnect), the calibration load comes before a connect and the safety stop
// with every disconnect (also where no safety settings were loaded, which it answers 0); the
// other events leave it. While connected a sensor set answers 9 and
// changes nothing; a get still answers.
TEST_F(DeviceLoad, TheDriversLoadsTellTheSensorControlsWhetherTheCameraIsConnected)
{
    MediaEntityAttr_s entity{};
    std::strcpy(entity.DevName, "/dev/v4l-subdev0");
    entity.EventModule.Private = ctx_.get();
    // Goes through the event processor as the driver does, not straight to the load functions,
    // because the connection state is kept there. Pads 0 and 1 both act on port 0 in this test.
    const auto event = [&](uint32_t pad, int id, void *data) {
        MediaPadAttr_s p{};
        p.Index = pad;
        p.Entity = &entity;
        return MediaIspEventProcess(&p, id, data);
    };
    MediaCtrlAttr_s ctrl{};
    // The control is cleared before each call and captured by reference, so after a get the caller
    // finds the answer in ctrl.
    const auto sensor = [&](int id, uint32_t cid, uint16_t value) {
        std::memset(&ctrl, 0, sizeof ctrl);
        ctrl.Cid = cid;
        ctrl.DataSize = 2;
        std::memcpy(ctrl.CtrlData, &value, 2);
        return event(1, id, &ctrl);
    };
    constexpr uint32_t kRegAddr = ISP_CID_SENSOR_BASE + 0x08, kRegValue = ISP_CID_SENSOR_BASE + 0x09;
    struct Row {
        const char *what;
        uint32_t before;
        int event;
        uint32_t ioMode;  // 1: the tuning load makes its own handle; 0 without a calibration: refused
        uint32_t after;
    };
    const Row rows[] = {
        {"the tuning load after the connect", 0, MEDIA_EID_LOAD_JSON, 1, 1},
        {"a refused tuning load", 1, MEDIA_EID_LOAD_JSON, 0, 0},
        {"the calibration load before a connect", 1, MEDIA_EID_LOAD_CALIB, 0, 0},
        {"the safety stop at a disconnect without safety settings", 1, MEDIA_EID_STOP_FUSA, 0, 0},
        {"the safety load at the stream start", 1, MEDIA_EID_LOAD_FUSA, 0, 1},
        {"a control", 1, MEDIA_EID_G_CTRL, 0, 1},
        {"an event the service does not serve", 1, MEDIA_EID_STREAMON, 0, 1},
        {"a control while not connected", 0, MEDIA_EID_G_CTRL, 0, 0},
    };
    char safety[256] = {};
    // The count is set by hand for each row, so a row does not depend on the one before it. No
    // handle is left in the port either, which is what makes the tuning load without memory
    // feeding a refused one.
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        Port().CameraConnectRefCnt = r.before;
        ctx_->io_mode = r.ioMode;
        ctrl = {};
        ctrl.Cid = kRegAddr;
        ctrl.DataSize = 2;
        // The safety load gets a 256-byte buffer and the other events the control. The cast gives
        // both branches a common pointer type.
        void *data = r.event == MEDIA_EID_LOAD_FUSA ? static_cast<void *>(safety) : &ctrl;
        const int ret = event(r.event == MEDIA_EID_LOAD_FUSA ? 1 : 0, r.event, data);
        // Ties the two results together for this event: it must answer 0 exactly when the port
        // ends up connected.
        if (r.event == MEDIA_EID_LOAD_JSON) {
            EXPECT_EQ(ret == 0, r.after == 1) << ret;
        }
        if (r.event == MEDIA_EID_STOP_FUSA) {
            EXPECT_EQ(ret, 0) << "the driver would log the disconnect's stop as failed";
        }
        EXPECT_EQ(Port().CameraConnectRefCnt, r.after);
    }

    // Connected by the tuning load: sets answer 9 and change nothing, gets answer.
    ctx_->io_mode = 1;
    // The last row left the port unconnected, so this set is accepted. It gives the address a
    // known value that the refused sets below must not change.
    ASSERT_EQ(sensor(MEDIA_EID_S_CTRL, kRegAddr, 0x3000), 0);
    ASSERT_EQ(event(0, MEDIA_EID_LOAD_JSON, nullptr), 0);
    // The tuning load has filled the list; emptying it lets the check below show that neither
    // refused set reached the device.
    g_camDevice.calls.clear();
    EXPECT_EQ(sensor(MEDIA_EID_S_CTRL, kRegAddr, 0x3a02), KVO_ERR_NOT_SUPPORT);
    EXPECT_EQ(sensor(MEDIA_EID_S_CTRL, kRegValue, 0x33), KVO_ERR_NOT_SUPPORT);
    EXPECT_TRUE(g_camDevice.calls.empty());
    EXPECT_EQ(Port().CurSensorAddr, 0x3000);
    // The control goes in with a value of 0, so the 0x3000 read back must come from the port's
    // stored address.
    ASSERT_EQ(sensor(MEDIA_EID_G_CTRL, kRegAddr, 0), 0);
    uint16_t addr = 0;
    std::memcpy(&addr, ctrl.CtrlData, 2);
    EXPECT_EQ(addr, 0x3000);
    // Disconnected at the safety stop: a set goes through again.
    ASSERT_EQ(event(0, MEDIA_EID_STOP_FUSA, nullptr), 0);
    EXPECT_EQ(sensor(MEDIA_EID_S_CTRL, kRegAddr, 0x3a02), 0);
    EXPECT_EQ(Port().CurSensorAddr, 0x3a02);
    // A port beyond the context's four touches no port.
    EXPECT_EQ(event(20, MEDIA_EID_LOAD_JSON, nullptr), KVO_ERR_ILLEGAL_PARAM);
}
