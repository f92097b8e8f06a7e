// The bridge calls of every block through the shared library: set -> get round trips as one
// table, the worked examples of each block, the calibration fallbacks and the argument checks.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "tunebankx_testing.h"
#include "tunebank_testing.h"
#include "t_database_ext.h"

using tunebank_test::Database;
using namespace tunebankx_test;

namespace {

// ---- Round trips ---------------------------------------------------------------------------

// One row: what a setter stores, a getter hands back unchanged, field for field.
struct RoundTrip {
  const char* pName;
  std::function<void(Database&)> run;
};

// The database's binary image: every record it carries, byte for byte.
std::string image(Database& database) {
  size_t size = 0;
  EXPECT_EQ(RET_SUCCESS, TDatabaseBinary_serialize(database.handle(), nullptr, &size));
  std::string bytes(size, '\0');
  TCommonBuffer_t buffer = {reinterpret_cast<unsigned char*>(bytes.data()), 0, size, nullptr, false};
  EXPECT_EQ(RET_SUCCESS, TDatabaseBinary_serialize(database.handle(), &buffer, nullptr));
  return bytes;
}

// A round trip of one setter input: In filled by walking its block's map (distinct values per
// field, flags 0/1, enumerations in range), stored by set, read back by get into Out, and the
// part of Out that get fills from In compared byte for byte (both start zeroed). Then the same
// get into an Out of all zero bytes and into one of all ones, each stored back by set: the
// images agree only when get wrote every field that set stores.
template <class In, class Out, class Map, class Set, class Get, class Part>
RoundTrip roundTrip(const char* pName, Map map, Set set, Get get, Part part) {
  return {pName, [=](Database& database) {
            auto pIn = zeroedBox<In>();
            fillByMap(map, *pIn);
            ASSERT_EQ(RET_SUCCESS, set(database.handle(), pIn.get()));
            auto pOut = zeroedBox<Out>();
            ASSERT_EQ(RET_SUCCESS, get(database.handle(), pOut.get()));
            EXPECT_EQ(bytes(*pIn), bytes(part(*pOut)));
            std::string images[2];
            for (int k = 0; k < 2; ++k) {
              auto pPrefilled = filledBox<Out>(k == 0 ? 0x00 : 0xff);
              ASSERT_EQ(RET_SUCCESS, get(database.handle(), pPrefilled.get()));
              auto pBack = zeroedBox<In>();
              const In& got = part(*pPrefilled);
              memcpy(static_cast<void*>(pBack.get()), &got, sizeof(In));
              ASSERT_EQ(RET_SUCCESS, set(database.handle(), pBack.get()));
              images[k] = image(database);
            }
            EXPECT_TRUE(images[0] == images[1]) << "get leaves a field that set stores unwritten";
          }};
}

template <class T>
T& itself(T& value) {
  return value;
}

// Setter inputs and getter outputs of the blocks whose calls take several structures.
struct CprocIn {
  CamDeviceCprocManualConfig_t manual;
  CamDeviceCprocYuvRangeS_t range;
};
struct CprocOut {
  bool_t enable;
  CamDeviceCprocConfig_t config;
  CamDeviceCprocYuvRangeS_t range;
};
struct DmscIn {
  bool_t enable;
  bool_t mode;
  CamDeviceDmscManualConfig_t manual;
};
struct DmscOut {
  bool_t enable;
  bool_t subEnables[6];
  CamDeviceDmscConfig_t config;
};
struct AesOut {
  bool_t enable;
  CamDeviceExpV2Config_t config;
  CamDeviceWindow_t window;
};
// The exposure control's gains and integration times, set and got alike.
struct EcGains {
  CamDeviceSensorGain_t gain;
  CamDeviceSensorExposureControl_t exposure;
};

// The padding words are named, so the compared bytes are all fields.
struct GtmIn {
  CamDeviceGtmManualConfig_t manual;
  bool_t bwCorEnable;
  uint32_t padding;
};
struct GtmOut {
  bool_t enable;
  bool_t bwCorEnable;
  CamDeviceGtmConfig_t config;
};
struct RgbirIn {
  bool_t irRawEnable;
  bool_t rcccEnable;
  uint16_t irBayerPattern;
  uint16_t irPathSelect;
  uint16_t outRgbPattern;
  uint16_t padding;
  CamDeviceRgbirConfig_t config;
};
struct RgbirOut {
  bool_t enable;
  RgbirIn in;
};

struct WdrIn {
  CamDeviceWdrManualConfig_t manual;
  CamDeviceWdrGammaUpConfig_t gammaUp;
};
struct WdrOut {
  bool_t enable;
  CamDeviceWdrConfig_t config;
  CamDeviceWdrGammaUpConfig_t gammaUp;
};

// Getters with an enable flag (and sometimes an HDR flag) in front of their configuration.
template <class Config, class... Extra>
auto getter(int (*pGet)(TDatabaseHandle_t, bool_t*, Config*, Extra*...)) {
  return [pGet](TDatabaseHandle_t handle, Config* pConfig) {
    bool_t enable = BOOL_FALSE;
    return pGet(handle, &enable, pConfig);
  };
}

template <class Config>
auto hdrGetter(int (*pGet)(TDatabaseHandle_t, bool_t*, bool_t*, Config*)) {
  return [pGet](TDatabaseHandle_t handle, Config* pConfig) {
    bool_t enable = BOOL_FALSE;
    bool_t hdr = BOOL_FALSE;
    return pGet(handle, &enable, &hdr, pConfig);
  };
}

#define PART(member) [](auto& out) -> auto& { return out.member; }

std::vector<RoundTrip> roundTrips() {
  using namespace tunebankx::maps;
  const bool_t kLinear = BOOL_FALSE;
  return {
      roundTrip<CamDeviceBlsManualConfig_t, CamDeviceBlsConfig_t>(
          "BlackLevelSubtraction", MAP_OF(blackLevel, TDatabaseBlackLevelSubtraction_t),
          TDatabaseBlackLevelSubtraction_set,
          [=](TDatabaseHandle_t handle, CamDeviceBlsConfig_t* pConfig) {
            bool_t hdr = kLinear;
            uint8_t bitWidth = 0;
            return TDatabaseBlackLevelSubtraction_get(handle, &hdr, pConfig, &bitWidth);
          },
          PART(manualCfg)),
      roundTrip<CamDevice2DnrManualConfig_t, CamDevice2DnrConfig_t>(
          "NoiseReduction", MAP_OF(noiseReduction, TDatabase2DNoiseReduction_5_2_t), TDatabase2DNoiseReduction_5_2_set,
          [](TDatabaseHandle_t handle, CamDevice2DnrConfig_t* pConfig) {
            bool_t enable, hdr = BOOL_FALSE, luma;
            return TDatabase2DNoiseReduction_5_2_get(handle, &enable, &hdr, &luma, pConfig);
          },
          PART(manualCfg)),
      // The statistics words are stored but not handed out: only the window travels back.
      roundTrip<CamDeviceWindow_t, AesOut>(
          "AutoExposureStatistics",
          [](auto move, CamDeviceWindow_t& window) {
            auto pRecord = zeroedBox<TDatabaseAutoExposureStatistics_2_t>();
            rectangleWindow(move, pRecord->rectangle, window);
          },
          [](TDatabaseHandle_t handle, CamDeviceWindow_t* pWindow) {
            auto pStatistics = zeroedBox<CamDeviceExpV2Statistics_t>();
            return TDatabaseAutoExposureStatistics_2_set(handle, pStatistics.get(), pWindow);
          },
          [](TDatabaseHandle_t handle, AesOut* pOut) {
            return TDatabaseAutoExposureStatistics_2_get(handle, &pOut->enable, &pOut->config, &pOut->window);
          },
          PART(window)),
      roundTrip<CamDeviceCcmManualConfig_t, CamDeviceCcmConfig_t>(
          "ColorCorrection", MAP_OF(colorCorrection, TDatabaseColorCorrectionMatrix_1_1_t),
          TDatabaseColorCorrectionMatrix_1_1_set, getter(TDatabaseColorCorrectionMatrix_1_1_get), PART(manualCfg)),
      roundTrip<CprocIn, CprocOut>(
          "ColorProcess",
          [](auto move, CprocIn& in) {
            auto pRecord = zeroedBox<TDatabaseColorProcess_1_0_t>();
            colorProcess(move, *pRecord, in.manual);
            colorProcessRange(move, *pRecord, in.range);
          },
          [](TDatabaseHandle_t handle, CprocIn* pIn) {
            return TDatabaseColorProcess_1_0_set(handle, &pIn->manual, &pIn->range);
          },
          [](TDatabaseHandle_t handle, CprocOut* pOut) {
            bool_t hdr = BOOL_FALSE;
            return TDatabaseColorProcess_1_0_get(handle, &pOut->enable, &hdr, &pOut->config, &pOut->range);
          },
          [](CprocOut& out) { return CprocIn{out.config.manualCfg, out.range}; }),
      roundTrip<CamDeviceDpccManualConfig_t, CamDeviceDpccConfig_t>(
          "DefectPixelClusterCorrection", MAP_OF(defectPixel, TDatabaseDefectPixelClusterCorrection_t),
          TDatabaseDefectPixelClusterCorrection_set, hdrGetter(TDatabaseDefectPixelClusterCorrection_get),
          PART(manualCfg)),
      roundTrip<DmscIn, DmscOut>(
          "Demosaic",
          [](auto move, DmscIn& in) {
            auto pRecord = zeroedBox<TDatabaseDeMosaic_2_t>();
            auto pAuto = zeroedBox<TDatabaseAutoDeMosaic_2_t>();
            move(pRecord->enable, in.enable);
            move(pAuto->enable, in.mode);
            demosaic(move, *pRecord, in.manual);
            demosaicAberration(move, *pRecord, in.manual.cacCfg);
          },
          [](TDatabaseHandle_t handle, DmscIn* pIn) {
            return TDatabaseDemosaic_2_set(handle, &pIn->enable, &pIn->mode, &pIn->manual);
          },
          [](TDatabaseHandle_t handle, DmscOut* pOut) {
            bool_t hdr = BOOL_FALSE;
            bool_t* p = pOut->subEnables;
            return TDatabaseDemosaic_2_get(handle, &pOut->enable, &hdr, &pOut->config, p, p + 1, p + 2, p + 3, p + 4,
                                           p + 5);
          },
          [](DmscOut& out) {
            return DmscIn{out.enable, static_cast<bool_t>(out.config.configMode), out.config.manualCfg};
          }),
      roundTrip<CamDeviceEeManualConfig_t, CamDeviceEeConfig_t>(
          "EdgeEnhance", MAP_OF(edgeEnhance, TDatabaseEdgeEnhance_2_t), TDatabaseEdgeEnhance_2_set,
          [](TDatabaseHandle_t handle, CamDeviceEeConfig_t* pConfig) {
            bool_t enable, hdr = BOOL_FALSE, ca, curve, dci;
            return TDatabaseEdgeEnhance_2_get(handle, &enable, &hdr, pConfig, &ca, &curve, &dci);
          },
          PART(manualCfg)),
      roundTrip<EcGains, EcGains>(
          "ExposureControl",
          [](auto move, EcGains& in) {
            auto pRecord = zeroedBox<TDatabaseExposureControl_2_t>();
            sensorGain(move, pRecord->gain, in.gain);
            move(pRecord->integrationTime, in.exposure.integrationTime);
          },
          [](TDatabaseHandle_t handle, EcGains* pIn) {
            auto pStatus = zeroedBox<CamDeviceSensorStatus_t>();
            auto pDg = zeroedBox<CamDeviceDgStatus_t>();
            auto pInfo = zeroedBox<CamDeviceSensorInfo_t>();
            memcpy(pStatus->currIntTime, pIn->exposure.integrationTime, sizeof pStatus->currIntTime);
            pDg->currentCfg.digitalGainB = 1;
            pInfo->intTimeRange[0].max = 1;
            return TDatabaseExposureControl_2_set(handle, pStatus.get(), &pIn->gain, pDg.get(), pInfo.get());
          },
          [](TDatabaseHandle_t handle, EcGains* pOut) {
            return TDatabaseExposureControl_2_get(handle, &pOut->gain, &pOut->exposure);
          },
          [](auto& out) -> auto& { return out; }),
      roundTrip<CamDeviceSensorFocusPos_t, CamDeviceSensorFocusPos_t>(
          "FocusControl", MAP_OF(focus, TDatabaseFocusControl_t), TDatabaseFocusControl_set, TDatabaseFocusControl_get,
          [](auto& out) -> auto& { return out; }),
      roundTrip<CamDeviceGcManualConfig_t, CamDeviceGcConfig_t>(
          "GammaCorrection", MAP_OF(gamma, TDatabaseGammaCorrection_2_t), TDatabaseGammaCorrection_2_set,
          hdrGetter(TDatabaseGammaCorrection_2_get), PART(manualCfg)),
      roundTrip<CamDeviceLscManualConfig_t, CamDeviceLscConfig_t>(
          "LensShadingCorrection", MAP_OF(lensShading, TDatabaseLensShadingCorrection_3_t),
          TDatabaseLensShadingCorrection_3_set, hdrGetter(TDatabaseLensShadingCorrection_3_get), PART(manualCfg)),
      roundTrip<WdrIn, WdrOut>(
          "WideDynamicRange",
          [](auto move, WdrIn& in) {
            auto pRecord = zeroedBox<TDatabaseWideDynamicRange_5_2_t>();
            wideDynamicRange(move, *pRecord, in.manual);
            wideDynamicRangeGammaUp(move, *pRecord, in.gammaUp);
          },
          [](TDatabaseHandle_t handle, WdrIn* pIn) { return TDatabaseWideDynamicRange_5_2_set(handle, &pIn->manual, &pIn->gammaUp); },
          [](TDatabaseHandle_t handle, WdrOut* pOut) {
            bool_t hdr = BOOL_FALSE;
            return TDatabaseWideDynamicRange_5_2_get(handle, &pOut->enable, &hdr, &pOut->config, &pOut->gammaUp);
          },
          [](WdrOut& out) { return WdrIn{out.config.manualCfg, out.gammaUp}; }),
      roundTrip<GtmIn, GtmOut>(
          "GlobalToneMapping",
          [](auto move, GtmIn& in) {
            auto pRecord = zeroedBox<TDatabaseGlobalToneMapping_t>();
            move(pRecord->bwCorEnable, in.bwCorEnable);
            toneMapping(move, *pRecord, in.manual);
          },
          [](TDatabaseHandle_t handle, GtmIn* pIn) { return TDatabaseGlobalToneMapping_set(handle, &pIn->bwCorEnable, &pIn->manual); },
          [](TDatabaseHandle_t handle, GtmOut* pOut) {
            bool_t hdr = BOOL_FALSE;
            return TDatabaseGlobalToneMapping_get(handle, &pOut->enable, &hdr, &pOut->bwCorEnable, &pOut->config);
          },
          [](GtmOut& out) { return GtmIn{out.config.manualCfg, out.bwCorEnable, 0}; }),
      roundTrip<RgbirIn, RgbirOut>(
          "RgbInfrared",
          [](auto move, RgbirIn& in) {
            auto pRecord = zeroedBox<TDatabaseRgbInfraredRadiation_2_1_t>();
            rgbInfraredSwitches(move, *pRecord, in.irBayerPattern, in.irPathSelect, in.irRawEnable, in.outRgbPattern,
                                in.rcccEnable);
            rgbInfrared(move, *pRecord, in.config);
          },
          [](TDatabaseHandle_t handle, RgbirIn* pIn) {
            return TDatabaseRgbInfraredRadiation_2_1_set(handle, &pIn->irBayerPattern, &pIn->irPathSelect, &pIn->irRawEnable,
                                                         &pIn->outRgbPattern, &pIn->rcccEnable, &pIn->config);
          },
          [](TDatabaseHandle_t handle, RgbirOut* pOut) {
            RgbirIn& in = pOut->in;
            return TDatabaseRgbInfraredRadiation_2_1_get(handle, &pOut->enable, &in.irBayerPattern, &in.irPathSelect,
                                                         &in.irRawEnable, &in.outRgbPattern, &in.rcccEnable, &in.config);
          },
          PART(in)),
      roundTrip<CamDeviceMetadataConfig_t, CamDeviceMetadataConfig_t>(
          "Meta", MAP_OF(meta, TDatabaseMeta_t),
          [](TDatabaseHandle_t handle, CamDeviceMetadataConfig_t* pIn) { return TDatabaseMeta_set(handle, nullptr, pIn); },
          [](TDatabaseHandle_t handle, CamDeviceMetadataConfig_t* pOut) {
            return TDatabaseMeta_get(handle, nullptr, pOut);
          },
          [](auto& out) -> auto& { return out; }),
      roundTrip<CamDeviceModuleAutoCtrlConfig_t, CamDeviceModuleAutoCtrlConfig_t>(
          "AutoWorkMode", MAP_OF(autoWorkMode, TDatabaseAutoWorkMode_t), TDatabaseAutoWorkMode_set,
          TDatabaseAutoWorkMode_get, [](auto& out) -> auto& { return out; }),
      roundTrip<CamDeviceManualWbConfig_t, CamDeviceWbConfig_t>(
          "WhiteBalance", MAP_OF(whiteBalance, TDatabaseWhiteBalance_1_1_t), TDatabaseWhiteBalance_1_1_set,
          getter(TDatabaseWhiteBalance_1_1_get), PART(manualCfg)),
      roundTrip<CamDeviceDgManualConfig_t, CamDeviceDgConfig_t>(
          "DigitalGain", MAP_OF(digitalGain, TDatabaseDigitalGain_t), TDatabaseDigitalGain_set,
          getter(TDatabaseDigitalGain_get), PART(manualCfg)),
      roundTrip<CamDeviceGeManualConfig_t, CamDeviceGeConfig_t>(
          "GreenEquilibration", MAP_OF(greenEquilibration, TDatabaseGreenEquilibration_t),
          TDatabaseGreenEquilibration_set, hdrGetter(TDatabaseGreenEquilibration_get), PART(manualCfg)),
      // The output-curve switch is neither stored nor handed out: 0 on both sides.
      roundTrip<CamDeviceExpandConfig_t, CamDeviceCpdConfig_t>("Compand", MAP_OF(compand, TDatabaseCompand_1_1_t),
                                                               TDatabaseCompand_1_1_set, getter(TDatabaseCompand_1_1_get),
                                                               PART(expandCfg)),
      // The getter always hands out a manual calibration; the rest comes back as set.
      roundTrip<CamDeviceAwbCalibData_t, CamDeviceAwbCalibData_t>(
          "AutoWhiteBalanceCalibData",
          [](auto move, CamDeviceAwbCalibData_t& data) {
            auto pRecord = zeroedBox<TDatabaseAutoWhiteBalance_4_CalibData_t>();
            awbCalibData(move, *pRecord, data);
          },
          TDatabaseAutoWhiteBalance_4_CaliData_set, TDatabaseAutoWhiteBalance_4_CaliData_get,
          [](const CamDeviceAwbCalibData_t& out) {
            CamDeviceAwbCalibData_t data = out;
            EXPECT_EQ(BOOL_TRUE, data.useManualCalib);
            data.useManualCalib = BOOL_FALSE;
            return data;
          }),
  };
}

class RoundTripTest : public ::testing::TestWithParam<size_t> {};

TEST_P(RoundTripTest, SetThenGetGivesTheValuesBack) {
  const RoundTrip row = roundTrips()[GetParam()];
  SCOPED_TRACE(row.pName);
  Database database;
  row.run(database);
}

INSTANTIATE_TEST_SUITE_P(EveryBlock, RoundTripTest, ::testing::Range<size_t>(0, roundTrips().size()),
                         [](const auto& info) { return std::string(roundTrips()[info.param].pName); });

// The blocks whose setter stores what its getter does not hand out: the record holds it.

// ---- Black level and the auto-table steps --------------------------------------------------

struct BlsCall {
  bool_t hdr = BOOL_FALSE;
  uint8_t bitWidth = 0xee;
  Box<CamDeviceBlsConfig_t> pConfig = filledBox<CamDeviceBlsConfig_t>(0xee);
  int run(Database& database) {
    return TDatabaseBlackLevelSubtraction_get(database.handle(), &hdr, pConfig.get(), &bitWidth);
  }
};

TEST(BlackLevel, ResetRecordOverridesTheCalibration) {
  Database database;
  auto* pCalibration = database.query<TDatabaseCalibration_t>("CLB");
  pCalibration->isLoaded = true;
  pCalibration->sensor.blsNumber = 1;
  pCalibration->sensor.bls[0].data[0] = 99;
  BlsCall call;
  ASSERT_EQ(RET_SUCCESS, call.run(database));
  const uint32_t zero[4] = {};
  EXPECT_EQ(0, memcmp(zero, call.pConfig->manualCfg.bls, sizeof zero));
  EXPECT_EQ(12, call.bitWidth);
}

TEST(BlackLevel, SignedCalibrationLevelsArriveBitForBit) {
  Database database;
  database.query<TDatabaseBlackLevelSubtraction_t>("BLS")->overrideCaliEn = false;
  auto* pCalibration = database.query<TDatabaseCalibration_t>("CLB");
  pCalibration->isLoaded = true;
  pCalibration->sensor.blsNumber = 1;
  pCalibration->sensor.bls[0] = {"bls", "1920x1080", {-1, 64, 64, 64}, 10, 1.0f};
  BlsCall call;
  ASSERT_EQ(RET_SUCCESS, call.run(database));
  const uint32_t expected[4] = {4294967295u, 64, 64, 64};
  EXPECT_EQ(0, memcmp(expected, call.pConfig->manualCfg.bls, sizeof expected));
  EXPECT_EQ(10, call.bitWidth);
}

TEST(BlackLevel, TheTableFollowsHdrAndTheIndexIsReset) {
  Database database;
  auto* pAuto = database.query<TDatabaseAutoBlackLevelSubtraction_t>("ABLS");
  pAuto->enable = false;
  pAuto->tableIdx = 5;
  const float gains[] = {1, 2, 0, 4};
  memcpy(pAuto->tables[0].gains, gains, sizeof gains);
  pAuto->tables[0].bls[19][3] = 7;
  pAuto->tables[1].gains[0] = 8;
  pAuto->tables[5].gains[0] = 9;
  struct Case {
    bool_t hdr;
    uint8_t level;
    float firstGain;
  };
  for (const Case& c : {Case{BOOL_FALSE, 3, 1}, Case{BOOL_TRUE, 1, 8}, Case{static_cast<bool_t>(2), 3, 1}}) {
    pAuto->tableIdx = 5;
    BlsCall call;
    call.hdr = c.hdr;
    ASSERT_EQ(RET_SUCCESS, call.run(database));
    EXPECT_EQ(0u, pAuto->tableIdx);
    EXPECT_EQ(CAMDEV_CFG_MODE_MANUAL, call.pConfig->configMode);
    EXPECT_EQ(c.level, call.pConfig->autoCfg.autoLevel) << c.hdr;
    EXPECT_EQ(c.firstGain, call.pConfig->autoCfg.gains[0]);
    // Every level is copied, the zero gains included.
    EXPECT_EQ(c.hdr == BOOL_TRUE ? 0u : 7u, call.pConfig->autoCfg.bls[19][3]);
  }
}

// ---- Calibration fallbacks -------------------------------------------------------------------

enum class Source { Overridden, Loaded, NotLoaded, ProfileMissing };

// The calibration of the fallback cases: loaded or not, with the profile counts given, and
// values that differ from the records'.
void prepareCalibration(Database& database, Source source, uint8_t lscProfiles) {
  auto* pCalibration = database.query<TDatabaseCalibration_t>("CLB");
  pCalibration->isLoaded = source != Source::NotLoaded;
  pCalibration->sensor.blsNumber = source == Source::ProfileMissing ? 0 : 1;
  pCalibration->sensor.ccNumber = source == Source::ProfileMissing ? 0 : 1;
  pCalibration->sensor.lscNumber = source == Source::ProfileMissing ? 1 : lscProfiles;
  pCalibration->sensor.bls[0] = {"", "", {200, 201, 202, 203}, 10, 1};
  for (int i = 0; i < 9; ++i) pCalibration->sensor.cc[0].ccMatrix[i] = i % 4 == 0 ? 1.0f : 0.0f;
  const float offsets[3] = {1, 2, 3};
  memcpy(pCalibration->sensor.cc[0].ccOffset, offsets, sizeof offsets);
  for (int p = 0; p < 2; ++p) {
    TDatabaseCalibrationSensorLsc_t& profile = pCalibration->sensor.lsc[p];
    profile.sampleRed[32][32] = static_cast<uint16_t>(1000 + p);
    profile.sampleBlue[0][1] = static_cast<uint16_t>(2000 + p);
    for (int i = 0; i < 32; ++i) profile.sectSizeY[i] = static_cast<uint16_t>(300 + i);
    profile.sectSizeX[31] = static_cast<uint16_t>(400 + p);
  }
}

struct FallbackRow {
  const char* pName;
  Source source;
  // Prepares the block's record (its own values, overrideCaliEn as the source says), gets, and
  // checks where the manual part came from.
  std::function<void(Database&, Source)> run;
};

std::string sourceName(Source source) {
  switch (source) {
    case Source::Overridden:
      return "Overridden";
    case Source::Loaded:
      return "Loaded";
    case Source::NotLoaded:
      return "NotLoaded";
    case Source::ProfileMissing:
      return "ProfileMissing";
  }
  return "";
}

void blackLevelFallback(Database& database, Source source) {
  auto* pRecord = database.query<TDatabaseBlackLevelSubtraction_t>("BLS");
  pRecord->overrideCaliEn = source == Source::Overridden;
  const uint32_t own[4] = {16, 17, 18, 19};
  memcpy(pRecord->bls, own, sizeof own);
  pRecord->bitWidth = 14;
  BlsCall call;
  ASSERT_EQ(RET_SUCCESS, call.run(database));
  if (source == Source::Loaded) {
    EXPECT_EQ(200u, call.pConfig->manualCfg.bls[0]);
    EXPECT_EQ(203u, call.pConfig->manualCfg.bls[3]);
    EXPECT_EQ(10, call.bitWidth);
  } else {
    EXPECT_EQ(0, memcmp(own, call.pConfig->manualCfg.bls, sizeof own));
    EXPECT_EQ(14, call.bitWidth);
  }
}

void colorCorrectionFallback(Database& database, Source source) {
  auto* pRecord = database.query<TDatabaseColorCorrectionMatrix_1_1_t>("CCM_1_1");
  pRecord->overrideCaliEn = source == Source::Overridden;
  for (int i = 0; i < 9; ++i) pRecord->ccMatrix[i] = 5.0f + static_cast<float>(i);
  pRecord->ccOffset[2] = -4;
  bool_t enable = BOOL_TRUE;
  auto pConfig = filledBox<CamDeviceCcmConfig_t>(0xee);
  ASSERT_EQ(RET_SUCCESS, TDatabaseColorCorrectionMatrix_1_1_get(database.handle(), &enable, pConfig.get()));
  if (source == Source::Loaded) {
    EXPECT_EQ(1.0f, pConfig->manualCfg.ccMatrix[0]);
    EXPECT_EQ(0.0f, pConfig->manualCfg.ccMatrix[1]);
    EXPECT_EQ(1.0f, pConfig->manualCfg.ccMatrix[8]);
    EXPECT_EQ(3.0f, pConfig->manualCfg.ccOffset[2]);
  } else {
    EXPECT_EQ(5.0f, pConfig->manualCfg.ccMatrix[0]);
    EXPECT_EQ(13.0f, pConfig->manualCfg.ccMatrix[8]);
    EXPECT_EQ(-4.0f, pConfig->manualCfg.ccOffset[2]);
  }
}

void lensShadingFallback(Database& database, Source source) {
  auto* pRecord = database.query<TDatabaseLensShadingCorrection_3_t>("LSC_3");
  pRecord->overrideCaliEn = source == Source::Overridden;
  pRecord->matrix[0][1088] = 11;
  pRecord->matrix[3][1] = 12;
  pRecord->xSize[31] = 13;
  for (int i = 0; i < 16; ++i) pRecord->ySize[i] = static_cast<uint16_t>(20 + i);
  bool_t enable = BOOL_TRUE, hdr = BOOL_FALSE;
  auto pConfig = filledBox<CamDeviceLscConfig_t>(0xee);
  ASSERT_EQ(RET_SUCCESS, TDatabaseLensShadingCorrection_3_get(database.handle(), &enable, &hdr, pConfig.get()));
  const CamDeviceLscManualConfig_t& manual = pConfig->manualCfg;
  if (source == Source::Loaded) {
    // The second profile, and only its first 16 sector heights.
    EXPECT_EQ(1001, manual.matrix[0][32][32]);
    EXPECT_EQ(2001, manual.matrix[3][0][1]);
    EXPECT_EQ(0, manual.matrix[1][0][0]);
    EXPECT_EQ(401, manual.xSize[31]);
    EXPECT_EQ(300, manual.ySize[0]);
    EXPECT_EQ(315, manual.ySize[15]);
  } else {
    EXPECT_EQ(11, manual.matrix[0][32][32]);
    EXPECT_EQ(12, manual.matrix[3][0][1]);
    EXPECT_EQ(0, manual.matrix[1][0][0]);
    EXPECT_EQ(13, manual.xSize[31]);
    EXPECT_EQ(35, manual.ySize[15]);
  }
  EXPECT_EQ(BOOL_FALSE, enable);
  EXPECT_EQ(CAMDEV_CFG_MODE_MANUAL, pConfig->configMode);
}

std::vector<FallbackRow> fallbackRows() {
  std::vector<FallbackRow> rows;
  const Source sources[] = {Source::Overridden, Source::Loaded, Source::NotLoaded, Source::ProfileMissing};
  for (Source source : sources) {
    rows.push_back({"BlackLevel", source, blackLevelFallback});
    rows.push_back({"ColorCorrection", source, colorCorrectionFallback});
    rows.push_back({"LensShading", source, lensShadingFallback});
  }
  return rows;
}

class FallbackTest : public ::testing::TestWithParam<size_t> {};

TEST_P(FallbackTest, ManualPartComesFromTheRecordUnlessACalibrationHoldsTheProfile) {
  const FallbackRow row = fallbackRows()[GetParam()];
  Database database;
  prepareCalibration(database, row.source, 2);
  row.run(database, row.source);
}

INSTANTIATE_TEST_SUITE_P(CalibratedBlocks, FallbackTest, ::testing::Range<size_t>(0, fallbackRows().size()),
                         [](const auto& info) {
                           const FallbackRow row = fallbackRows()[info.param];
                           return std::string(row.pName) + sourceName(row.source);
                         });


















// ---- Lens shading and wide dynamic range ---------------------------------------------------

TEST(LensShading, TheCalibrationIsNotQueriedWhileTheRecordOverridesIt) {
  Database database;
  database.query<TDatabaseCalibration_t>("CLB")->isLoaded = true;
  database.query<TDatabaseCalibration_t>("CLB")->sensor.lscNumber = 2;
  database.query<TDatabaseCalibration_t>("CLB")->sensor.lsc[1].sampleRed[0][0] = 77;
  auto pSet = zeroedBox<CamDeviceLscManualConfig_t>();
  pSet->matrix[0][0][0] = 5;
  pSet->matrix[2][32][0] = 6;
  pSet->ySize[15] = 7;
  auto* pRecord = database.query<TDatabaseLensShadingCorrection_3_t>("LSC_3");
  pRecord->enable = true;
  ASSERT_EQ(RET_SUCCESS, TDatabaseLensShadingCorrection_3_set(database.handle(), pSet.get()));
  // The setter keeps the switches and stores the grid row after row.
  EXPECT_TRUE(pRecord->enable);
  EXPECT_TRUE(pRecord->overrideCaliEn);
  EXPECT_EQ(6, pRecord->matrix[2][32 * 33]);
  bool_t enable = BOOL_FALSE, hdr = BOOL_FALSE;
  auto pConfig = zeroedBox<CamDeviceLscConfig_t>();
  ASSERT_EQ(RET_SUCCESS, TDatabaseLensShadingCorrection_3_get(database.handle(), &enable, &hdr, pConfig.get()));
  EXPECT_EQ(BOOL_TRUE, enable);
  EXPECT_EQ(5, pConfig->manualCfg.matrix[0][0][0]);
  EXPECT_EQ(7, pConfig->manualCfg.ySize[15]);
  // Without the override the calibration's grid wins over the one just set.
  pRecord->overrideCaliEn = false;
  ASSERT_EQ(RET_SUCCESS, TDatabaseLensShadingCorrection_3_get(database.handle(), &enable, &hdr, pConfig.get()));
  EXPECT_EQ(77, pConfig->manualCfg.matrix[0][0][0]);
  EXPECT_EQ(0, pConfig->manualCfg.matrix[2][32][0]);
}

TEST(LensShading, DampingAndInterpolationModeAreTheRecordsWhicheverTable) {
  Database database;
  auto* pAuto = database.query<TDatabaseAutoLensShadingCorrection_3_t>("ALSC_3");
  pAuto->enable = true;
  pAuto->damping = 0.75f;
  pAuto->interMode = 3;
  pAuto->tableIdx = 7;
  const float gains[] = {1, 0, 4, 8};
  memcpy(pAuto->tables[0].gains, gains, sizeof gains);
  pAuto->tables[0].strength[19] = 0.5f;
  pAuto->tables[1].gains[0] = 2;
  pAuto->tables[1].strength[19] = 0.25f;
  struct Case {
    bool_t hdr;
    uint8_t level;
    float firstGain;
    float lastStrength;
  };
  for (const Case& c : {Case{BOOL_FALSE, 3, 1, 0.5f}, Case{BOOL_TRUE, 1, 2, 0.25f}, Case{static_cast<bool_t>(2), 3, 1, 0.5f}}) {
    bool_t enable = BOOL_TRUE, hdr = c.hdr;
    auto pConfig = filledBox<CamDeviceLscConfig_t>(0xee);
    ASSERT_EQ(RET_SUCCESS, TDatabaseLensShadingCorrection_3_get(database.handle(), &enable, &hdr, pConfig.get()));
    SCOPED_TRACE(c.hdr);
    EXPECT_EQ(0u, pAuto->tableIdx);
    EXPECT_EQ(CAMDEV_CFG_MODE_AUTO, pConfig->configMode);
    EXPECT_EQ(c.level, pConfig->autoCfg.autoLevel);
    EXPECT_EQ(c.firstGain, pConfig->autoCfg.gains[0]);
    EXPECT_EQ(c.lastStrength, pConfig->autoCfg.strength[19]);
    EXPECT_EQ(0.75f, pConfig->autoCfg.damping);
    EXPECT_EQ(CAMDEV_LSC_INTER_MAX, pConfig->autoCfg.interMode);
  }
}

struct WdrCall {
  bool_t enable = static_cast<bool_t>(0xee);
  bool_t hdr = BOOL_FALSE;
  Box<CamDeviceWdrConfig_t> pConfig = filledBox<CamDeviceWdrConfig_t>(0xee);
  Box<CamDeviceWdrGammaUpConfig_t> pGammaUp = filledBox<CamDeviceWdrGammaUpConfig_t>(0xee);
  int run(Database& database) {
    return TDatabaseWideDynamicRange_5_2_get(database.handle(), &enable, &hdr, pConfig.get(), pGammaUp.get());
  }
};

TEST(WideDynamicRange, TheTableArrivesWholeWidenedWhereTheDeviceIsWider) {
  Database database;
  auto* pAuto = database.query<TDatabaseAutoWideDynamicRange_5_2_t>("AWDR_5_2");
  TDatabaseAutoWideDynamicRange_5_2_Table_t& table = pAuto->tables[0];
  table.gainLimitCfgMaxGain[3][7] = 1.5f;
  table.lightEn[0][19] = true;
  table.ltmWeightCfgContrast[19][0] = -300;
  table.colorWeiCfgWdrColorWeight[19][19][2] = 9;
  table.haloColCfgLightMagentaThrLog[19][3] = -2.5f;
  table.gain[0] = 1;
  table.gain[5] = 2;
  pAuto->tables[1].gain[0] = 3;
  WdrCall call;
  ASSERT_EQ(RET_SUCCESS, call.run(database));
  const CamDeviceWdrAutoConfig_t& config = call.pConfig->autoCfg;
  EXPECT_EQ(1.5, config.maxGain[3][7]);
  EXPECT_EQ(0.0, config.maxGain[7][3]);
  EXPECT_EQ(BOOL_TRUE, config.lightEn[0][19]);
  EXPECT_EQ(BOOL_FALSE, config.lightEn[19][0]);
  EXPECT_EQ(-300, config.contrast[19][0]);
  EXPECT_EQ(9, config.wdrColorWeight[19][19][2]);
  EXPECT_EQ(-2.5f, config.lightMagentaThrLog[19][3]);
  EXPECT_EQ(2, config.autoLevel);
  EXPECT_EQ(CAMDEV_CFG_MODE_MANUAL, call.pConfig->configMode);
  call.hdr = BOOL_TRUE;
  ASSERT_EQ(RET_SUCCESS, call.run(database));
  EXPECT_EQ(3.0f, call.pConfig->autoCfg.gain[0]);
  EXPECT_EQ(0.0, call.pConfig->autoCfg.maxGain[3][7]);
}

TEST(WideDynamicRange, TheEdrLevelCountsTheLeadingRisingSteps) {
  struct Case {
    std::vector<float> edr;  // the rest zero
    uint8_t level;
  };
  const Case cases[] = {
      {{-6, 0, 6, 12, 12, 20}, 4},
      {{}, 0},
      {{0, 0, 5}, 1},
      {{5}, 1},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}, 20},
  };
  for (const Case& c : cases) {
    Database database;
    auto& table = database.query<TDatabaseAutoWideDynamicRange_5_2_t>("AWDR_5_2")->tables[0];
    std::copy(c.edr.begin(), c.edr.end(), table.edr);
    WdrCall call;
    ASSERT_EQ(RET_SUCCESS, call.run(database));
    EXPECT_EQ(c.level, call.pConfig->autoCfg.edrLevel) << c.edr.size();
  }
}

TEST(WideDynamicRange, TheSetterStoresFlagsAsOneAndZeroAndKeepsTheSignOfTheContrast) {
  Database database;
  auto pManual = zeroedBox<CamDeviceWdrManualConfig_t>();
  pManual->ltmWeightCfg.entropyEnable = static_cast<bool_t>(4);
  pManual->ltmCfg.flatMode = BOOL_FALSE;
  pManual->lightEn = static_cast<bool_t>(2);
  pManual->ltmWeightCfg.contrast = -5;
  pManual->gainLimitationCfg.maxGain = 16.0000001;
  auto pGammaUp = zeroedBox<CamDeviceWdrGammaUpConfig_t>();
  pGammaUp->gammaUpCurveX[64] = 4000000000u;
  pGammaUp->gammaUpCurveY[0] = 3;
  auto* pRecord = database.query<TDatabaseWideDynamicRange_5_2_t>("WDR_5_2");
  pRecord->enable = true;
  pRecord->ltmCfgFlatMode = true;
  ASSERT_EQ(RET_SUCCESS, TDatabaseWideDynamicRange_5_2_set(database.handle(), pManual.get(), pGammaUp.get()));
  EXPECT_EQ(1, reinterpret_cast<const uint8_t&>(pRecord->ltmWeightCfgEntropyEnable));
  EXPECT_EQ(0, reinterpret_cast<const uint8_t&>(pRecord->ltmCfgFlatMode));
  EXPECT_EQ(1, reinterpret_cast<const uint8_t&>(pRecord->lightEn));
  EXPECT_EQ(-5, pRecord->ltmWeightCfgContrast);
  EXPECT_TRUE(pRecord->enable);
  EXPECT_EQ(4000000000u, pRecord->gammaUpCurveX[64]);
  // A NULL gamma-up curve is refused before anything is stored.
  pManual->ltmWeightCfg.contrast = 9;
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseWideDynamicRange_5_2_set(database.handle(), pManual.get(), nullptr));
  EXPECT_EQ(-5, pRecord->ltmWeightCfgContrast);
  for (bool_t hdr : {BOOL_FALSE, BOOL_TRUE}) {
    WdrCall call;
    call.hdr = hdr;
    ASSERT_EQ(RET_SUCCESS, call.run(database));
    EXPECT_EQ(BOOL_TRUE, call.enable);
    EXPECT_EQ(-5, call.pConfig->manualCfg.ltmWeightCfg.contrast);
    EXPECT_EQ(BOOL_TRUE, call.pConfig->manualCfg.lightEn);
    EXPECT_EQ(16.0000001, call.pConfig->manualCfg.gainLimitationCfg.maxGain);
    EXPECT_EQ(4000000000u, call.pGammaUp->gammaUpCurveX[64]);
    EXPECT_EQ(3u, call.pGammaUp->gammaUpCurveY[0]);
  }
}

// ---- Auto white balance, its calibration data ---------------------------------------------------

struct AwbCall {
  bool_t enable = static_cast<bool_t>(0xee);
  bool_t awbEnable = BOOL_TRUE;
  CamDeviceAwbMode_t mode = static_cast<CamDeviceAwbMode_t>(0xee);
  Box<CamDeviceAwbConfig_t> pConfig = filledBox<CamDeviceAwbConfig_t>(0xee);
  Box<CamDeviceRoi_t> pRegion = filledBox<CamDeviceRoi_t>(0xee);
  Box<CamDeviceAwbFrontGroundConfig_t> pFace = filledBox<CamDeviceAwbFrontGroundConfig_t>(0xee);
  Box<CamDeviceMetadataConfig_t> pMeta = filledBox<CamDeviceMetadataConfig_t>(0xee);
  int run(Database& database) {
    return TDatabaseAutoWhiteBalance_4_get(database.handle(), &enable, pConfig.get(), pRegion.get(), pFace.get(),
                                           pMeta.get(), &awbEnable, &mode);
  }
};

TEST(AutoWhiteBalance, SpreadsTheRecordOverTheConfigurationFaceAndMode) {
  Database database;
  auto* pRecord = database.query<TDatabaseAutoWhiteBalance_4_t>("AWB_4");
  pRecord->enable = true;
  pRecord->mode = 0x101;
  pRecord->confoundPointTl84CustomPosEn = true;
  pRecord->confoundPointTl84Bg = 0.5f;
  pRecord->confoundPointTl84Rg = 0.75f;
  pRecord->confoundPointD65Thr = 0.125f;
  pRecord->temPreferenceCwf = 4100;
  pRecord->confoundPointNum = 2;
  pRecord->confoundPositionCustom[24] = {true, 1, 2, 3, 4};
  pRecord->calibPointNum = 2;
  pRecord->calibPoint[24] = {true, 5, 6, 7, 8};
  pRecord->grayPreference[9].grayBgain[17] = 900;
  pRecord->grayPreference[9].preferenceGainEnable = true;
  pRecord->lightWeightLevel[9].weight[17] = 0.25f;
  pRecord->performanceOptiMode = 2;
  pRecord->awbDampingCfgUseManualDampCoff = true;
  pRecord->faceAwbEnable = true;
  pRecord->faceAwbRoiNum = 3;
  pRecord->faceAwbRg = 1.5f;
  pRecord->awbTemWeight[0] = 9;
  AwbCall call;
  ASSERT_EQ(RET_SUCCESS, call.run(database));
  EXPECT_EQ(BOOL_TRUE, call.enable);
  EXPECT_EQ(static_cast<CamDeviceAwbMode_t>(0x101), call.mode);
  const CamDeviceAwbConfig_t& config = *call.pConfig;
  EXPECT_EQ(BOOL_TRUE, config.confoundPointTl84.customPositionEnable);
  EXPECT_EQ(0.5f, config.confoundPointTl84.bg);
  EXPECT_EQ(0.75f, config.confoundPointTl84.rg);
  EXPECT_EQ(0.125f, config.confoundPointD65.threshold);
  EXPECT_EQ(BOOL_FALSE, config.confoundPointCwf.customPositionEnable);
  EXPECT_EQ(4100, config.temPreference.preferenceCwf);
  // All 25 custom positions and calibration points, whatever the counts say.
  EXPECT_EQ(2, config.confoundPointNum);
  EXPECT_EQ(1, config.confoundPointCustom[24].customPositionEnable);
  EXPECT_EQ(4.0f, config.confoundPointCustom[24].weight);
  EXPECT_EQ(BOOL_TRUE, config.calibPoint[24].customPositionEnable);
  EXPECT_EQ(7.0f, config.calibPoint[24].threshold);
  EXPECT_EQ(900, config.grayPreference[9].grayBgain[17]);
  EXPECT_EQ(BOOL_TRUE, config.grayPreference[9].preferenceGainEnable);
  EXPECT_EQ(0.25f, config.lightWeightLevel[9].weight[17]);
  EXPECT_EQ(CAMDEV_AWB_PERFORMANCE_FAST_OPTIMIZATION, config.performanceOptiMode);
  EXPECT_EQ(BOOL_TRUE, config.awbDampingCfg.useManualDampCoff);
  EXPECT_EQ(BOOL_TRUE, call.pFace->faceAwbEnable);
  EXPECT_EQ(3, call.pFace->roiNum);
  EXPECT_EQ(1.5f, call.pFace->rg);
}

TEST(AutoWhiteBalance, TheRegionWritesItsCountOfWindowsWithinTheStructureAndClearsTheRest) {
  struct Case {
    uint8_t roiNum;
    size_t written;  // windows written; the others are cleared
  };
  for (const Case& c : {Case{2, 2}, Case{25, 25}, Case{200, 25}}) {
    Database database;
    auto* pRecord = database.query<TDatabaseAutoWhiteBalance_4_t>("AWB_4");
    pRecord->roiNum = c.roiNum;
    pRecord->roiWeight = 0.5f;
    for (auto& row : pRecord->roiWindow) {
      const float window[5] = {10.9f, -3, 70000, std::numeric_limits<float>::quiet_NaN(), 0.25f};
      memcpy(row, window, sizeof window);
    }
    AwbCall call;
    ASSERT_EQ(RET_SUCCESS, call.run(database));
    EXPECT_EQ(c.roiNum, call.pRegion->roiNum);
    EXPECT_EQ(0.5f, call.pRegion->roiWeight);
    for (size_t i = 0; i < 25; ++i) {
      const CamDeviceRoiWindow_t& window = call.pRegion->roiWindow[i];
      if (i < c.written) {
        // Truncated toward zero and saturated; NaN gives 0.
        EXPECT_EQ(10, window.window.hOffset) << i;
        EXPECT_EQ(0, window.window.vOffset) << i;
        EXPECT_EQ(65535, window.window.width) << i;
        EXPECT_EQ(0, window.window.height) << i;
        EXPECT_EQ(0.25f, window.weight) << i;
      } else {
        EXPECT_EQ(bytes(CamDeviceRoiWindow_t{}), bytes(window)) << i;
      }
    }
  }
}

TEST(AutoWhiteBalance, TheThreeAInterfaceGivesTheMetadataGainAndTime) {
  struct Case {
    bool awbEnable;
    float integrationTime;
    uint32_t expected;
  };
  const Case cases[] = {
      {true, 33333.9f, 33333},
      {true, -5, 0},
      {true, 1e20f, 4294967295u},
      {true, std::numeric_limits<float>::quiet_NaN(), 0},
      // Also without the 3A interface driving the white balance, every output is written.
      {false, 100.5f, 100},
  };
  for (const Case& c : cases) {
    Database database;
    auto* pInterface = database.query<TDatabase3AInterface_2_t>("3AI_2");
    pInterface->awbEnable = c.awbEnable;
    pInterface->sensorGain = 2.5f;
    pInterface->integrationTime = c.integrationTime;
    AwbCall call;
    call.awbEnable = c.awbEnable ? BOOL_FALSE : BOOL_TRUE;
    ASSERT_EQ(RET_SUCCESS, call.run(database));
    EXPECT_EQ(c.awbEnable ? BOOL_TRUE : BOOL_FALSE, call.awbEnable) << c.integrationTime;
    EXPECT_EQ(2.5f, call.pMeta->metaInfo.analogGain[0]);
    EXPECT_EQ(c.expected, call.pMeta->metaInfo.integrationTime[0]) << c.integrationTime;
    // Only the first of each is the bridge's.
    EXPECT_EQ(bytes(*filledBox<uint32_t>(0xee)), bytes(call.pMeta->metaInfo.integrationTime[1]));
  }
}

TEST(AutoWhiteBalance, TheSetterStoresTheTemperatureWeightsOnly) {
  Database database;
  auto* pRecord = database.query<TDatabaseAutoWhiteBalance_4_t>("AWB_4");
  pRecord->enable = true;
  CamDeviceAwbTemWeight_t weights = {0.5f, 1, 2, 3, 4, 5, 6, 7, 8, 9.25f};
  TDatabaseAutoWhiteBalance_4_t before = *pRecord;
  ASSERT_EQ(RET_SUCCESS, TDatabaseAutoWhiteBalance_4_set(database.handle(), &weights));
  EXPECT_EQ(0, memcmp(weights, pRecord->awbTemWeight, sizeof weights));
  memcpy(before.awbTemWeight, weights, sizeof weights);
  EXPECT_EQ(bytes(before), bytes(*pRecord));
}

TEST(AutoWhiteBalanceCalibData, TheSetMirrorsLimitsAndFadesIntoTheCalibrationLoadedOrNot) {
  for (bool isLoaded : {false, true}) {
    Database database;
    auto* pCalibration = database.query<TDatabaseCalibration_t>("CLB");
    pCalibration->isLoaded = isLoaded;
    pCalibration->sensor.awb.globalNumber = 1;
    pCalibration->sensor.awb.globals[0].kFactor = 3;
    auto pData = zeroedBox<CamDeviceAwbCalibData_t>();
    pData->useManualCalib = static_cast<bool_t>(2);
    pData->rgProjMax = 1.75f;
    pData->rgProjIndoorMin = 0.5f;
    pData->fade1[15] = 6;
    pData->fade2GainDist[0] = 7;
    pData->kFactor = 1.25f;
    pData->expPriorFilterSizeMax = -3;
    ASSERT_EQ(RET_SUCCESS, TDatabaseAutoWhiteBalance_4_CaliData_set(database.handle(), pData.get()));
    auto* pRecord = database.query<TDatabaseAutoWhiteBalance_4_CalibData_t>("AWB_4_CD");
    EXPECT_TRUE(pRecord->useManualCalib);
    EXPECT_EQ(1.75f, pRecord->rgProjMax);
    EXPECT_EQ(-3, pRecord->expPriorFilterSizeMax);
    const TDatabaseCalibrationSensorAwbGlobal_t& global = pCalibration->sensor.awb.globals[0];
    EXPECT_EQ(1.75f, global.fRgProjMax);
    EXPECT_EQ(0.5f, global.fRgProjIndoorMin);
    EXPECT_EQ(6.0f, global.afGlobalFade1[15]);
    EXPECT_EQ(7.0f, global.afGlobalGainDistance2[0]);
    // Only the limits and fades reach the calibration.
    EXPECT_EQ(3.0f, global.kFactor);
    EXPECT_EQ(isLoaded, pCalibration->isLoaded);
    // A get hands the whole record back, always as a manual calibration.
    pData->useManualCalib = BOOL_FALSE;
    ASSERT_EQ(RET_SUCCESS, TDatabaseAutoWhiteBalance_4_CaliData_set(database.handle(), pData.get()));
    auto pOut = filledBox<CamDeviceAwbCalibData_t>(0xee);
    ASSERT_EQ(RET_SUCCESS, TDatabaseAutoWhiteBalance_4_CaliData_get(database.handle(), pOut.get()));
    EXPECT_EQ(BOOL_TRUE, pOut->useManualCalib);
    EXPECT_EQ(1.25f, pOut->kFactor);
    EXPECT_EQ(-3, pOut->expPriorFilterSizeMax);
  }
}

// ---- Green equilibration, compand, digital gain, white balance ------------------------------

TEST(GreenEquilibration, TheTableFollowsHdrAndCountsItsGains) {
  Database database;
  auto* pAuto = database.query<TDatabaseAutoGreenEquilibration_t>("AGE");
  pAuto->enable = true;
  const float gains[] = {1, 2, 0, 4};
  memcpy(pAuto->tables[0].gains, gains, sizeof gains);
  pAuto->tables[0].threshold[0] = 1;
  pAuto->tables[0].threshold[19] = 0.5f;
  pAuto->tables[1].gains[0] = 8;
  pAuto->tables[1].threshold[0] = 0.25f;
  database.query<TDatabaseGreenEquilibration_t>("GE")->threshold = 0.125f;
  struct Case {
    bool_t hdr;
    uint8_t level;
    float firstGain;
  };
  for (const Case& c : {Case{BOOL_FALSE, 3, 1}, Case{BOOL_TRUE, 1, 8}, Case{static_cast<bool_t>(2), 3, 1}}) {
    pAuto->tableIdx = 7;
    bool_t enable = BOOL_TRUE;
    bool_t hdr = c.hdr;
    auto pConfig = filledBox<CamDeviceGeConfig_t>(0xee);
    ASSERT_EQ(RET_SUCCESS, TDatabaseGreenEquilibration_get(database.handle(), &enable, &hdr, pConfig.get()));
    EXPECT_EQ(BOOL_FALSE, enable);
    EXPECT_EQ(0.125f, pConfig->manualCfg.threshold);
    EXPECT_EQ(0u, pAuto->tableIdx);
    EXPECT_EQ(CAMDEV_CFG_MODE_AUTO, pConfig->mode);
    EXPECT_EQ(c.level, pConfig->autoCfg.autoLevel) << c.hdr;
    EXPECT_EQ(c.firstGain, pConfig->autoCfg.gain[0]);
    EXPECT_EQ(c.hdr == BOOL_TRUE ? 0.25f : 1.0f, pConfig->autoCfg.threshold[0]);
    EXPECT_EQ(c.hdr == BOOL_TRUE ? 0.0f : 0.5f, pConfig->autoCfg.threshold[19]);
  }
}

TEST(SmallBlocks, SettersKeepTheEnableFlagAndTheCompandSwitchIsNotStored) {
  Database database;
  database.query<TDatabaseCompand_1_1_t>("CPD_1_1")->enable = true;
  database.query<TDatabaseDigitalGain_t>("DG")->enable = true;
  database.query<TDatabaseWhiteBalance_1_1_t>("WB_1_1")->enable = true;
  database.query<TDatabaseGreenEquilibration_t>("GE")->enable = true;
  auto pExpand = zeroedBox<CamDeviceExpandConfig_t>();
  pExpand->expandCurveX[63] = 31;
  pExpand->expandUseOutYcurve = BOOL_TRUE;
  ASSERT_EQ(RET_SUCCESS, TDatabaseCompand_1_1_set(database.handle(), pExpand.get()));
  CamDeviceDgManualConfig_t gains = {1, 2, 3, 4};
  ASSERT_EQ(RET_SUCCESS, TDatabaseDigitalGain_set(database.handle(), &gains));
  CamDeviceManualWbConfig_t wb = {{1.5f, 1, 1, 2}};
  ASSERT_EQ(RET_SUCCESS, TDatabaseWhiteBalance_1_1_set(database.handle(), &wb));
  CamDeviceGeManualConfig_t ge = {0.5f};
  ASSERT_EQ(RET_SUCCESS, TDatabaseGreenEquilibration_set(database.handle(), &ge));
  EXPECT_TRUE(database.query<TDatabaseCompand_1_1_t>("CPD_1_1")->enable);
  EXPECT_TRUE(database.query<TDatabaseDigitalGain_t>("DG")->enable);
  EXPECT_TRUE(database.query<TDatabaseWhiteBalance_1_1_t>("WB_1_1")->enable);
  EXPECT_TRUE(database.query<TDatabaseGreenEquilibration_t>("GE")->enable);
  EXPECT_EQ(4.0f, database.query<TDatabaseDigitalGain_t>("DG")->digitalGainR);
  bool_t enable = BOOL_FALSE;
  auto pConfig = filledBox<CamDeviceCpdConfig_t>(0xee);
  ASSERT_EQ(RET_SUCCESS, TDatabaseCompand_1_1_get(database.handle(), &enable, pConfig.get()));
  EXPECT_EQ(BOOL_TRUE, enable);
  EXPECT_EQ(31u, pConfig->expandCfg.expandCurveX[63]);
  EXPECT_EQ(0u, pConfig->expandCfg.expandCurveY[0]);
  EXPECT_EQ(BOOL_FALSE, pConfig->expandCfg.expandUseOutYcurve);
}

// ---- The other blocks' worked examples ------------------------------------------------------

TEST(Narrowing, FlagsAndEnumerationsOfTheSetters) {
  Database database;
  auto pDpcc = zeroedBox<CamDeviceDpccManualConfig_t>();
  pDpcc->bptEnable = static_cast<bool_t>(7);
  pDpcc->bptNum = 3;
  pDpcc->bptPosX[2047] = 5;
  ASSERT_EQ(RET_SUCCESS, TDatabaseDefectPixelClusterCorrection_set(database.handle(), pDpcc.get()));
  auto* pDpccRecord = database.query<TDatabaseDefectPixelClusterCorrection_t>("DPCC");
  EXPECT_TRUE(pDpccRecord->bptEnable);
  EXPECT_EQ(5, pDpccRecord->bptPosX[2047]);

  CamDeviceCprocManualConfig_t cproc = {1, 2, 3, 4};
  CamDeviceCprocYuvRangeS_t range = {};
  range.gamut = static_cast<CamDeviceCprocColorGamutType_t>(0x102);
  range.yuvRange = static_cast<CamDeviceCprocYuvRangeType_t>(0x10002);
  ASSERT_EQ(RET_SUCCESS, TDatabaseColorProcess_1_0_set(database.handle(), &cproc, &range));
  auto* pCproc = database.query<TDatabaseColorProcess_1_0_t>("CP_1_0");
  EXPECT_EQ(2, pCproc->gamut);
  EXPECT_EQ(0x10002u, pCproc->yuvRange);

  auto pEe = zeroedBox<CamDeviceEeManualConfig_t>();
  pEe->caCfg.caMode = CAMDEV_EE_CA_MODE2;
  pEe->dciCurveCfg.dciMode = CAMDEV_EE_DCI_CURVE_3SEC_MODE;
  auto* pEeRecord = database.query<TDatabaseEdgeEnhance_2_t>("EE_2");
  pEeRecord->caEnable = true;
  ASSERT_EQ(RET_SUCCESS, TDatabaseEdgeEnhance_2_set(database.handle(), pEe.get()));
  EXPECT_EQ(2, pEeRecord->caMode);
  EXPECT_EQ(2, pEeRecord->dciCurveCfgDciMode);
  EXPECT_TRUE(pEeRecord->caEnable);

  auto pGc = zeroedBox<CamDeviceGcManualConfig_t>();
  pGc->standard = static_cast<bool_t>(5);
  ASSERT_EQ(RET_SUCCESS, TDatabaseGammaCorrection_2_set(database.handle(), pGc.get()));
  EXPECT_TRUE(database.query<TDatabaseGammaCorrection_2_t>("GC_2")->standard);

}

TEST(Demosaic, ModeReachesTheAutoRecordAndAberrationComesFromTheRecord) {
  Database database;
  auto* pRecord = database.query<TDatabaseDeMosaic_2_t>("DMSC_2");
  pRecord->overrideCaliEn = false;
  pRecord->dmscSkinEnable = true;
  auto pManual = zeroedBox<CamDeviceDmscManualConfig_t>();
  pManual->skinCfg.dmscSkinCbThrMin = -100;
  pManual->cacCfg.aBlue = 0.5f;
  bool_t enable = BOOL_FALSE, mode = BOOL_TRUE;
  ASSERT_EQ(RET_SUCCESS, TDatabaseDemosaic_2_set(database.handle(), &enable, &mode, pManual.get()));
  EXPECT_TRUE(database.query<TDatabaseAutoDeMosaic_2_t>("ADMSC_2")->enable);
  EXPECT_TRUE(pRecord->dmscSkinEnable);
  auto* pAuto = database.query<TDatabaseAutoDeMosaic_2_t>("ADMSC_2");
  pAuto->tables[0].dmscDePurpleEnable[0] = true;
  pAuto->tables[0].dmscDePurpleEnable[2] = true;
  bool_t outEnable, hdr = BOOL_FALSE, flags[6];
  auto pConfig = filledBox<CamDeviceDmscConfig_t>(0xee);
  ASSERT_EQ(RET_SUCCESS, TDatabaseDemosaic_2_get(database.handle(), &outEnable, &hdr, pConfig.get(), flags, flags + 1,
                                                 flags + 2, flags + 3, flags + 4, flags + 5));
  EXPECT_EQ(BOOL_FALSE, outEnable);
  EXPECT_EQ(CAMDEV_CFG_MODE_AUTO, pConfig->configMode);
  EXPECT_EQ(BOOL_TRUE, flags[5]);
  EXPECT_EQ(-100, pConfig->manualCfg.skinCfg.dmscSkinCbThrMin);
  // No calibration source exists for the coefficients: the record's, also without override.
  EXPECT_EQ(0.5f, pConfig->manualCfg.cacCfg.aBlue);
  EXPECT_EQ(BOOL_TRUE, pConfig->autoCfg.dmscDepurpleEnable[0]);
  EXPECT_EQ(BOOL_FALSE, pConfig->autoCfg.dmscDepurpleEnable[1]);
  EXPECT_EQ(BOOL_TRUE, pConfig->autoCfg.dmscDepurpleEnable[2]);
}





TEST(Meta, WindowsLandInTheRectanglesMembersAndFlagsNarrow) {
  Database database;
  auto pConfig = zeroedBox<CamDeviceMetadataConfig_t>();
  pConfig->modeAe = static_cast<CamDeviceAeWorkMode_t>(0x101);
  pConfig->metaInfo.ccmConfig.enable = static_cast<bool_t>(5);
  pConfig->metaInfo.meanLuma[3].meanRoiWin[24] = {10, 20, 30, 40};
  ASSERT_EQ(RET_SUCCESS, TDatabaseMeta_set(database.handle(), nullptr, pConfig.get()));
  auto* pRecord = database.query<TDatabaseMeta_t>("MT");
  EXPECT_EQ(1, pRecord->modeAe);
  EXPECT_TRUE(pRecord->ccmConfig.enable);
  const TDatabaseRectangle_t& rectangle = pRecord->meanLuma[3].meanRoiWin[24];
  EXPECT_EQ(10, rectangle.offset.x);
  EXPECT_EQ(20, rectangle.offset.y);
  EXPECT_EQ(30, rectangle.width);
  EXPECT_EQ(40, rectangle.height);
  auto pOut = filledBox<CamDeviceMetadataConfig_t>(0xee);
  ASSERT_EQ(RET_SUCCESS, TDatabaseMeta_get(database.handle(), nullptr, pOut.get()));
  EXPECT_EQ(CAMDEV_AE_WORK_MODE_METADATA_CTRL, pOut->modeAe);
  EXPECT_EQ(BOOL_TRUE, pOut->metaInfo.ccmConfig.enable);
  // What the record does not keep is cleared.
  EXPECT_EQ(CAMDEV_CFG_MODE_MANUAL, pOut->metaInfo.ccmConfig.currentMode);
  EXPECT_EQ(0u, pOut->metaInfo.histBins[3].totalBins[24].bins[255]);
}

TEST(Meta, ASavedFileLoadsIntoAnotherDatabase) {
  char folder[] = "/tmp/tunebankx_metaXXXXXX";
  ASSERT_NE(nullptr, mkdtemp(folder));
  const std::string path = std::string(folder) + "/meta.json";
  auto pConfig = zeroedBox<CamDeviceMetadataConfig_t>();
  pConfig->metaInfo.frameCount = 1234567;
  pConfig->metaInfo.integrationTime[3] = 33333;
  pConfig->metaInfo.digitalGain[1] = 1.5f;
  {
    Database database;
    ASSERT_EQ(RET_SUCCESS, TDatabaseMeta_set(database.handle(), path.c_str(), pConfig.get()));
  }
  Database other;
  auto pOut = zeroedBox<CamDeviceMetadataConfig_t>();
  ASSERT_EQ(RET_SUCCESS, TDatabaseMeta_get(other.handle(), path.c_str(), pOut.get()));
  EXPECT_EQ(1234567u, pOut->metaInfo.frameCount);
  EXPECT_EQ(33333u, pOut->metaInfo.integrationTime[3]);
  EXPECT_EQ(1.5f, pOut->metaInfo.digitalGain[1]);
  unlink(path.c_str());
  rmdir(folder);
}

TEST(Meta, FileErrorsAreAnsweredAndTheSetKeepsTheRecord) {
  Database database;
  auto pConfig = zeroedBox<CamDeviceMetadataConfig_t>();
  pConfig->metaInfo.chipId = 42;
  // A folder that cannot exist: its parent is a plain file.
  char parent[] = "/tmp/tunebankx_metaXXXXXX";
  const int descriptor = mkstemp(parent);
  ASSERT_LE(0, descriptor);
  close(descriptor);
  const std::string path = std::string(parent) + "/meta.json";
  EXPECT_EQ(RET_FAILURE, TDatabaseMeta_set(database.handle(), path.c_str(), pConfig.get()));
  unlink(parent);
  EXPECT_EQ(42u, database.query<TDatabaseMeta_t>("MT")->chipId);
  auto pOut = filledBox<CamDeviceMetadataConfig_t>(0x5a);
  EXPECT_EQ(RET_FAILURE, TDatabaseMeta_get(database.handle(), "", pOut.get()));
  EXPECT_EQ(bytes(*filledBox<CamDeviceMetadataConfig_t>(0x5a)), bytes(*pOut));
}

// ---- Global tone mapping, histograms, RGB-IR -------------------------------------------------

struct GtmCall {
  bool_t enable = static_cast<bool_t>(0xee);
  bool_t hdr = BOOL_FALSE;
  bool_t bwCorEnable = static_cast<bool_t>(0xee);
  Box<CamDeviceGtmConfig_t> pConfig = filledBox<CamDeviceGtmConfig_t>(0xee);
  int run(Database& database) {
    return TDatabaseGlobalToneMapping_get(database.handle(), &enable, &hdr, &bwCorEnable, pConfig.get());
  }
};

TEST(GlobalToneMapping, EdrLevelsComeFromTheLeadingRisingSteps) {
  struct Case {
    const char* pName;
    std::vector<float> edr;  // the rest 0
    uint8_t level;
  };
  std::vector<float> rising(20), allEqual(20, 3.0f);
  for (int i = 0; i < 20; ++i) rising[i] = static_cast<float>(i + 1);
  const float kNaN = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {"three rising steps", {0, 10, 20, 30}, 4},
      {"no rise at the start", {5, 5, 6}, 1},
      {"all twenty rising", rising, 20},
      {"all zero", {}, 0},
      {"all equal, not zero", allEqual, 1},
      {"a NaN ends the run", {1, 2, kNaN, 4}, 2},
  };
  for (const Case& c : cases) {
    Database database;
    auto* pAuto = database.query<TDatabaseAutoGlobalToneMapping_t>("AGTM");
    std::copy(c.edr.begin(), c.edr.end(), pAuto->tables[0].edr);
    pAuto->tables[0].edrLevel = 9;  // plays no part
    GtmCall call;
    ASSERT_EQ(RET_SUCCESS, call.run(database)) << c.pName;
    EXPECT_EQ(c.level, call.pConfig->autoCfg.edrLevel) << c.pName;
    EXPECT_EQ(0, memcmp(pAuto->tables[0].edr, call.pConfig->autoCfg.edr, sizeof pAuto->tables[0].edr)) << c.pName;
  }
  Database database;
  database.query<TDatabaseAutoGlobalToneMapping_t>("AGTM")->tables[0].edr[19] = 7;
  GtmCall call;
  ASSERT_EQ(RET_SUCCESS, call.run(database));
  EXPECT_EQ(1, call.pConfig->autoCfg.edrLevel) << "not all zero, no rise at the start";
}

TEST(GlobalToneMapping, TheCurveInformationIsTheRecordsWhicheverTableIsChosen) {
  Database database;
  auto* pAuto = database.query<TDatabaseAutoGlobalToneMapping_t>("AGTM");
  pAuto->enable = true;
  pAuto->tableIdx = 7;
  pAuto->gtmCurveInfo.gtmCurveMode = 2;
  pAuto->gtmCurveInfo.curveCfgUserCurveEn = true;
  pAuto->gtmCurveInfo.histLumaWeight[3] = 900;
  pAuto->gtmCurveInfo.histDampCoef = 0.75f;
  const float gains[] = {1, 0, 2, 0, 3};
  memcpy(pAuto->tables[0].gain, gains, sizeof gains);
  pAuto->tables[0].curveCfgUserCurve[19][128] = 11;
  pAuto->tables[1].gain[0] = 8;
  pAuto->tables[1].histStrength[19][19] = 0.5f;
  for (bool_t hdr : {BOOL_FALSE, BOOL_TRUE}) {
    pAuto->tableIdx = 7;
    GtmCall call;
    call.hdr = hdr;
    ASSERT_EQ(RET_SUCCESS, call.run(database));
    const CamDeviceGtmAutoConfig_t& config = call.pConfig->autoCfg;
    EXPECT_EQ(0u, pAuto->tableIdx);
    EXPECT_EQ(CAMDEV_CFG_MODE_AUTO, call.pConfig->configMode);
    EXPECT_EQ(hdr == BOOL_TRUE ? 1 : 3, config.autoLevel);
    EXPECT_EQ(hdr == BOOL_TRUE ? 0u : 11u, config.userCurve[19][128]);
    EXPECT_EQ(hdr == BOOL_TRUE ? 0.5f : 0.0f, config.histStrength[19][19]);
    EXPECT_EQ(CAMDEV_GTM_INTERPOLATION_HISTOGRAM_CURVE_MODE, config.gtmCurveInfo.gtmCurveMode);
    EXPECT_EQ(BOOL_TRUE, config.gtmCurveInfo.userCurveEn);
    EXPECT_EQ(900, config.gtmCurveInfo.histLumaWeight[3]);
    EXPECT_EQ(0.75f, config.gtmCurveInfo.histDampCoef);
  }
}

TEST(GlobalToneMapping, TheSetterNarrowsAndLeavesTheEnableAlone) {
  Database database;
  auto* pRecord = database.query<TDatabaseGlobalToneMapping_t>("GTM");
  pRecord->enable = true;
  auto pManual = zeroedBox<CamDeviceGtmManualConfig_t>();
  pManual->curveCfg.gtmCurveSelect = CAMDEV_GTM_USER_CURVE;
  pManual->curveCfg.shiftBit = static_cast<CamDeviceLinearShiftBit_t>(0x10004);
  pManual->blackWhiteCorrectionCfg.bwcorMinLog = -0.123456789;
  bool_t bwCorEnable = static_cast<bool_t>(7);
  ASSERT_EQ(RET_SUCCESS, TDatabaseGlobalToneMapping_set(database.handle(), &bwCorEnable, pManual.get()));
  EXPECT_EQ(3, pRecord->curveCfgGtmCurveSelect);
  EXPECT_EQ(4, pRecord->curveCfgShiftBit);
  EXPECT_EQ(1, reinterpret_cast<const unsigned char&>(pRecord->bwCorEnable));
  EXPECT_EQ(-0.123456789, pRecord->blackWhiteCorCfgMinLog);
  EXPECT_TRUE(pRecord->enable);
  // A record value outside the enumeration reaches the device as it is.
  pRecord->curveCfgGtmCurveSelect = 0x0105;
  GtmCall call;
  ASSERT_EQ(RET_SUCCESS, call.run(database));
  EXPECT_EQ(BOOL_TRUE, call.enable);
  EXPECT_EQ(BOOL_TRUE, call.bwCorEnable);
  EXPECT_EQ(261, static_cast<int>(call.pConfig->manualCfg.curveCfg.gtmCurveSelect));
}

// The histogram records as a test sees them: settings and bins.
template <class Record, class Config, class Bins>
struct HistogramCase {
  const char* pKey;
  int (*pGet)(TDatabaseHandle_t, bool_t*, Config*);
  int (*pSet)(TDatabaseHandle_t, Bins*);
};

template <class Record, class Config, class Bins>
void checkHistogram(const HistogramCase<Record, Config, Bins>& c) {
  SCOPED_TRACE(c.pKey);
  Database database;
  auto* pRecord = database.query<Record>(c.pKey);
  pRecord->enable = true;
  pRecord->mode = 0x0105;
  const uint16_t window[4] = {10, 20, 640, 480};
  memcpy(pRecord->window, window, sizeof window);
  const std::string settings = bytes(*pRecord).substr(0, offsetof(Record, bin));
  auto pBins = zeroedBox<Bins>();
  for (size_t i = 0; i < std::size(pBins->bins); ++i) pBins->bins[i] = static_cast<uint32_t>(i);
  ASSERT_EQ(RET_SUCCESS, c.pSet(database.handle(), pBins.get()));
  EXPECT_EQ(0, memcmp(pBins->bins, pRecord->bin, sizeof pRecord->bin));
  EXPECT_EQ(settings, bytes(*pRecord).substr(0, offsetof(Record, bin))) << "the setter stores bins only";
  bool_t enable = BOOL_FALSE;
  auto pConfig = filledBox<Config>(0xee);
  ASSERT_EQ(RET_SUCCESS, c.pGet(database.handle(), &enable, pConfig.get()));
  EXPECT_EQ(BOOL_TRUE, enable);
  EXPECT_EQ(261, static_cast<int>(pConfig->mode));
  EXPECT_EQ(10, pConfig->window.hOffset);
  EXPECT_EQ(20, pConfig->window.vOffset);
  EXPECT_EQ(640, pConfig->window.width);
  EXPECT_EQ(480, pConfig->window.height);
}

TEST(Histograms, GettersHandOutTheSettingsAndSettersStoreTheBins) {
  checkHistogram(HistogramCase<TDatabaseHistogram_t, CamDeviceHist64Config_t, CamDeviceHist64Bins_t>{
      "HTG", TDatabaseHistogram_get, TDatabaseHistogram_set});
  checkHistogram(HistogramCase<TDatabaseHistogram_2_t, CamDeviceHist256Config_t, CamDeviceHist256Bins_t>{
      "HTG_2", TDatabaseHistogram_2_get, TDatabaseHistogram_2_set});
  Database database;
  auto* pRecord = database.query<TDatabaseHistogram_t>("HTG");
  pRecord->channel = 7;
  pRecord->gCoeff = 0.5f;
  bool_t enable = BOOL_TRUE;
  auto pConfig = filledBox<CamDeviceHist64Config_t>(0xee);
  ASSERT_EQ(RET_SUCCESS, TDatabaseHistogram_get(database.handle(), &enable, pConfig.get()));
  EXPECT_EQ(BOOL_FALSE, enable);
  EXPECT_EQ(CAMDEV_HIST64_CHANNEL_7, pConfig->channel);
  EXPECT_EQ(0.5f, pConfig->gCoeff);
  EXPECT_EQ(0.0f, pConfig->bCoeff);
}

TEST(RgbInfrared, SwitchesNarrowToOneAndTheEnableIsTheDatabases) {
  Database database;
  auto* pRecord = database.query<TDatabaseRgbInfraredRadiation_2_1_t>("RGBIR_2_1");
  pRecord->enable = true;
  pRecord->isAlreadyEnabled = true;
  uint16_t bayer = 0xffff, path = 1, outPattern = 9;
  bool_t raw = static_cast<bool_t>(2), rccc = BOOL_FALSE;
  auto pConfig = zeroedBox<CamDeviceRgbirConfig_t>();
  pConfig->irThreshold = 4294967295u;
  pConfig->ccMatrix[11] = -1.5f;
  ASSERT_EQ(RET_SUCCESS,
            TDatabaseRgbInfraredRadiation_2_1_set(database.handle(), &bayer, &path, &raw, &outPattern, &rccc, pConfig.get()));
  EXPECT_EQ(1, reinterpret_cast<const unsigned char&>(pRecord->irRawEnable));
  EXPECT_TRUE(pRecord->enable);
  EXPECT_TRUE(pRecord->isAlreadyEnabled);
  bool_t enable = BOOL_FALSE;
  bayer = path = outPattern = 0;
  raw = rccc = static_cast<bool_t>(0xee);
  auto pOut = filledBox<CamDeviceRgbirConfig_t>(0xee);
  ASSERT_EQ(RET_SUCCESS,
            TDatabaseRgbInfraredRadiation_2_1_get(database.handle(), &enable, &bayer, &path, &raw, &outPattern, &rccc, pOut.get()));
  EXPECT_EQ(BOOL_TRUE, enable);
  EXPECT_EQ(BOOL_TRUE, raw);
  EXPECT_EQ(BOOL_FALSE, rccc);
  EXPECT_EQ(0xffff, bayer);
  EXPECT_EQ(9, outPattern);
  EXPECT_EQ(4294967295u, pOut->irThreshold);
  EXPECT_EQ(-1.5f, pOut->ccMatrix[11]);
}

// ---- Auto work mode and miscellaneous record -------------------------------------------------

TEST(AutoWorkMode, KeepsTheLowByteAndWidensBack) {
  Database database;
  CamDeviceModuleAutoCtrlConfig_t config = {static_cast<CamDeviceModuleAutoWorkMode_t>(0x101)};
  ASSERT_EQ(RET_SUCCESS, TDatabaseAutoWorkMode_set(database.handle(), &config));
  EXPECT_EQ(1, database.query<TDatabaseAutoWorkMode_t>("AWM")->autoWorkMode);
  config.workMode = CAMDEV_MODULE_AUTO_MODE_MAX;
  ASSERT_EQ(RET_SUCCESS, TDatabaseAutoWorkMode_get(database.handle(), &config));
  EXPECT_EQ(CAMDEV_MODULE_AUTO_LUX_INDEX_MODE, config.workMode);
}

TEST(Misc, HandsOutTheRelocationSwitch) {
  Database database;
  bool_t nrReloc = BOOL_TRUE;
  ASSERT_EQ(RET_SUCCESS, TDatabaseMisc_get(database.handle(), &nrReloc));
  EXPECT_EQ(BOOL_FALSE, nrReloc);
  database.query<TDatabaseMisc_t>("MISC")->nrReloc = true;
  ASSERT_EQ(RET_SUCCESS, TDatabaseMisc_get(database.handle(), &nrReloc));
  EXPECT_EQ(BOOL_TRUE, nrReloc);
}

// ---- Argument checks -------------------------------------------------------------------------

// Every call answers 13 for a zero handle and for each NULL pointer, and writes nothing.
struct ArgumentRow {
  const char* pName;
  std::function<int(TDatabaseHandle_t, int nullIndex)> call;  // nullIndex -1: all present
  int pointers;
};

template <class... Arg>
ArgumentRow arguments(const char* pName, int (*pCall)(TDatabaseHandle_t, Arg*...)) {
  return {pName,
          [pCall](TDatabaseHandle_t handle, int nullIndex) {
            return callWithNull(pCall, handle, nullIndex, std::index_sequence_for<Arg...>{});
          },
          static_cast<int>(sizeof...(Arg))};
}

#define ARGUMENTS(call) arguments(#call, call)

std::vector<ArgumentRow> argumentRows() {
  return {
      ARGUMENTS(TDatabaseBlackLevelSubtraction_get),
      ARGUMENTS(TDatabaseBlackLevelSubtraction_set),
      ARGUMENTS(TDatabase2DNoiseReduction_5_2_get),
      ARGUMENTS(TDatabase2DNoiseReduction_5_2_set),
      ARGUMENTS(TDatabaseAutoExposure_4_get),
      ARGUMENTS(TDatabaseAutoExposure_4_set),
      ARGUMENTS(TDatabaseAutoExposureStatistics_2_get),
      ARGUMENTS(TDatabaseAutoExposureStatistics_2_set),
      ARGUMENTS(TDatabaseAutoWorkMode_get),
      ARGUMENTS(TDatabaseAutoWorkMode_set),
      ARGUMENTS(TDatabaseColorCorrectionMatrix_1_1_get),
      ARGUMENTS(TDatabaseColorCorrectionMatrix_1_1_set),
      ARGUMENTS(TDatabaseColorProcess_1_0_get),
      ARGUMENTS(TDatabaseColorProcess_1_0_set),
      ARGUMENTS(TDatabaseDefectPixelClusterCorrection_get),
      ARGUMENTS(TDatabaseDefectPixelClusterCorrection_set),
      ARGUMENTS(TDatabaseDemosaic_2_get),
      ARGUMENTS(TDatabaseDemosaic_2_set),
      ARGUMENTS(TDatabaseEdgeEnhance_2_get),
      ARGUMENTS(TDatabaseEdgeEnhance_2_set),
      ARGUMENTS(TDatabaseExposureControl_2_get),
      ARGUMENTS(TDatabaseExposureControl_2_set),
      ARGUMENTS(TDatabaseFocusControl_get),
      ARGUMENTS(TDatabaseFocusControl_set),
      ARGUMENTS(TDatabaseGammaCorrection_2_get),
      ARGUMENTS(TDatabaseGammaCorrection_2_set),
      ARGUMENTS(TDatabaseGlobalToneMapping_get),
      ARGUMENTS(TDatabaseGlobalToneMapping_set),
      ARGUMENTS(TDatabaseHistogram_get),
      ARGUMENTS(TDatabaseHistogram_set),
      ARGUMENTS(TDatabaseHistogram_2_get),
      ARGUMENTS(TDatabaseHistogram_2_set),
      ARGUMENTS(TDatabaseRgbInfraredRadiation_2_1_get),
      ARGUMENTS(TDatabaseRgbInfraredRadiation_2_1_set),
      ARGUMENTS(TDatabaseMisc_get),
      ARGUMENTS(TDatabaseLensShadingCorrection_3_get),
      ARGUMENTS(TDatabaseLensShadingCorrection_3_set),
      ARGUMENTS(TDatabaseWideDynamicRange_5_2_get),
      ARGUMENTS(TDatabaseWideDynamicRange_5_2_set),
      ARGUMENTS(TDatabaseAutoWhiteBalance_4_get),
      ARGUMENTS(TDatabaseAutoWhiteBalance_4_set),
      ARGUMENTS(TDatabaseAutoWhiteBalance_4_CaliData_get),
      ARGUMENTS(TDatabaseAutoWhiteBalance_4_CaliData_set),
      ARGUMENTS(TDatabaseCompand_1_1_get),
      ARGUMENTS(TDatabaseCompand_1_1_set),
      ARGUMENTS(TDatabaseDigitalGain_get),
      ARGUMENTS(TDatabaseDigitalGain_set),
      ARGUMENTS(TDatabaseGreenEquilibration_get),
      ARGUMENTS(TDatabaseGreenEquilibration_set),
      ARGUMENTS(TDatabaseWhiteBalance_1_1_get),
      ARGUMENTS(TDatabaseWhiteBalance_1_1_set),
  };
}

// A getter that answers 0 has written every scalar it hands out (flags, bit width, patterns):
// none keeps the pattern its box started with. inputs: the indices of pointers it only reads.
struct OutputRow {
  const char* pName;
  std::function<bool(TDatabaseHandle_t)> call;
};

template <class... Arg>
OutputRow outputs(const char* pName, int (*pCall)(TDatabaseHandle_t, Arg*...), std::vector<int> inputs) {
  return {pName, [pCall, inputs](TDatabaseHandle_t handle) {
            return scalarsWritten(pCall, handle, inputs, std::index_sequence_for<Arg...>{});
          }};
}

#define OUTPUTS(call, ...) outputs(#call, call, {__VA_ARGS__})

std::vector<OutputRow> outputRows() {
  return {
      OUTPUTS(TDatabaseBlackLevelSubtraction_get, 0),
      OUTPUTS(TDatabase2DNoiseReduction_5_2_get, 1),
      OUTPUTS(TDatabaseAutoExposure_4_get),
      OUTPUTS(TDatabaseAutoExposureStatistics_2_get),
      OUTPUTS(TDatabaseColorCorrectionMatrix_1_1_get),
      OUTPUTS(TDatabaseColorProcess_1_0_get, 1),
      OUTPUTS(TDatabaseDefectPixelClusterCorrection_get, 1),
      OUTPUTS(TDatabaseDemosaic_2_get, 1),
      OUTPUTS(TDatabaseEdgeEnhance_2_get, 1),
      OUTPUTS(TDatabaseExposureControl_2_get),
      OUTPUTS(TDatabaseFocusControl_get),
      OUTPUTS(TDatabaseGammaCorrection_2_get, 1),
      OUTPUTS(TDatabaseGlobalToneMapping_get, 1),
      OUTPUTS(TDatabaseHistogram_get),
      OUTPUTS(TDatabaseHistogram_2_get),
      OUTPUTS(TDatabaseRgbInfraredRadiation_2_1_get),
      OUTPUTS(TDatabaseMisc_get),
      OUTPUTS(TDatabaseLensShadingCorrection_3_get, 1),
      OUTPUTS(TDatabaseWideDynamicRange_5_2_get, 1),
      OUTPUTS(TDatabaseAutoWhiteBalance_4_get),
      OUTPUTS(TDatabaseCompand_1_1_get),
      OUTPUTS(TDatabaseDigitalGain_get),
      OUTPUTS(TDatabaseGreenEquilibration_get, 1),
      OUTPUTS(TDatabaseWhiteBalance_1_1_get),
  };
}

TEST(Outputs, AGetterThatAnswers0HasWrittenEveryScalarOutput) {
  Database database;
  // The calibrated blocks take the calibration path, which must write as much as the record's.
  database.query<TDatabaseBlackLevelSubtraction_t>("BLS")->overrideCaliEn = false;
  database.query<TDatabaseLensShadingCorrection_3_t>("LSC_3")->overrideCaliEn = false;
  for (const OutputRow& row : outputRows()) {
    SCOPED_TRACE(row.pName);
    EXPECT_TRUE(row.call(database.handle()));
  }
}

TEST(Arguments, ZeroHandleOrAnyNullPointerAnswers13) {
  Database database;
  for (const ArgumentRow& row : argumentRows()) {
    SCOPED_TRACE(row.pName);
    EXPECT_EQ(RET_INVALID_PARM, row.call(0, -1));
    for (int i = 0; i < row.pointers; ++i) EXPECT_EQ(RET_INVALID_PARM, row.call(database.handle(), i)) << i;
  }
}


TEST(Arguments, MetaNeedsHandleAndStructureButNoFileName) {
  Database database;
  auto pConfig = zeroedBox<CamDeviceMetadataConfig_t>();
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseMeta_get(0, nullptr, pConfig.get()));
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseMeta_get(database.handle(), nullptr, nullptr));
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseMeta_set(0, nullptr, pConfig.get()));
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseMeta_set(database.handle(), "x.json", nullptr));
}

}  // namespace
