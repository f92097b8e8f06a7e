// The bridge calls of every block through the shared library: set -> get round trips as one
// table.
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
  // Shown in the trace and used as the name of the test instance, so it must be unique in the
  // table and made of letters, digits and underscores only, as GoogleTest requires.
  const char* pName;
  std::function<void(Database&)> run;
};

// The database's binary image: every record it carries, byte for byte.
std::string image(Database& database) {
  // The first call has no buffer and only reports the size needed; the second fills a buffer of
  // that size. The checks are EXPECT and not ASSERT because ASSERT can only be used in functions
  // that return void.
  size_t size = 0;
  EXPECT_EQ(RET_SUCCESS, TDatabaseBinary_serialize(database.handle(), nullptr, &size));
  std::string bytes(size, '\0');
  // The buffer points into the string, so the string must have its full size beforehand and must
  // not be resized until the call is done.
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
  // Everything is captured by value: the row runs long after roundTrip has returned, when
  // references to its parameters would dangle.
  return {pName, [=](Database& database) {
            auto pIn = zeroedBox<In>();
            fillByMap(map, *pIn);
            ASSERT_EQ(RET_SUCCESS, set(database.handle(), pIn.get()));
            auto pOut = zeroedBox<Out>();
            ASSERT_EQ(RET_SUCCESS, get(database.handle(), pOut.get()));
            // The comparison covers gaps between members as well, which is why both boxes start
            // zeroed.
            EXPECT_EQ(bytes(*pIn), bytes(part(*pOut)));
            std::string images[2];
            for (int k = 0; k < 2; ++k) {
              // A field the getter skips stays 0x00 in the first round and 0xff in the second.
              // Stored back, it makes the two images differ.
              auto pPrefilled = filledBox<Out>(k == 0 ? 0x00 : 0xff);
              ASSERT_EQ(RET_SUCCESS, get(database.handle(), pPrefilled.get()));
              auto pBack = zeroedBox<In>();
              // Some rows return a reference into the output, others a structure put together on
              // the spot. Binding to a const reference serves both, since it keeps a temporary
              // alive to the end of the round.
              const In& got = part(*pPrefilled);
              memcpy(static_cast<void*>(pBack.get()), &got, sizeof(In));
              ASSERT_EQ(RET_SUCCESS, set(database.handle(), pBack.get()));
              // Taken after the set. Both rounds write the same records of the same database, so
              // only what came through the prefilled output can differ.
              images[k] = image(database);
            }
            // Compares with == inside EXPECT_TRUE, which keeps two whole binary images out of the
            // failure message.
            EXPECT_TRUE(images[0] == images[1]) << "get leaves a field that set stores unwritten";
          }};
}

template <class T>
T& itself(T& value) {
  return value;
}

// Setter inputs and getter outputs of the blocks whose calls take several structures.
struct CprocIn {
  // The manual values and the range go to the setter as two pointers but are filled, stored and
  // compared as one input.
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
  // Stored as the enable of the automatic record and handed out as the configuration mode, not as
  // a flag of its own.
  bool_t mode;
  CamDeviceDmscManualConfig_t manual;
};
struct DmscOut {
  bool_t enable;
  // Written by the getter but not part of DmscIn, so they are not compared.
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
  // The part for this block builds a new GtmIn with this word set to 0. A gap without a name would
  // hold undefined bytes there, and the byte comparison could fail at random.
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
  // Completes the three 16-bit words to a multiple of four bytes.
  uint16_t padding;
  CamDeviceRgbirConfig_t config;
};
struct RgbirOut {
  bool_t enable;
  // Nested as a whole, so the getter writes straight into it and the part is a plain reference,
  // with no structure to rebuild.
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
  // Adapts the getter to the two-argument form that roundTrip calls. The enable flag is received
  // and dropped: it is not something these setters store.
  return [pGet](TDatabaseHandle_t handle, Config* pConfig) {
    bool_t enable = BOOL_FALSE;
    return pGet(handle, &enable, pConfig);
  };
}

template <class Config>
auto hdrGetter(int (*pGet)(TDatabaseHandle_t, bool_t*, bool_t*, Config*)) {
  return [pGet](TDatabaseHandle_t handle, Config* pConfig) {
    bool_t enable = BOOL_FALSE;
    // HDR stays off, which decides the automatic table only; the round trip compares the manual
    // configuration.
    bool_t hdr = BOOL_FALSE;
    return pGet(handle, &enable, &hdr, pConfig);
  };
}

// The trailing auto& makes the lambda return the member itself. Without it the member would be
// copied on each call.
#define PART(member) [](auto& out) -> auto& { return out.member; }

// Builds the whole table anew on each call. Building a row only packs functions together; no
// database is touched before its run is called. Each row gives a name, a map that pairs record
// fields with input fields, the set, the get and the part of the output to compare.
std::vector<RoundTrip> roundTrips() {
  using namespace tunebankx::maps;
  const bool_t kLinear = BOOL_FALSE;
  return {
      roundTrip<CamDeviceBlsManualConfig_t, CamDeviceBlsConfig_t>(
          "BlackLevelSubtraction", MAP_OF(blackLevel, TDatabaseBlackLevelSubtraction_t),
          TDatabaseBlackLevelSubtraction_set,
          [=](TDatabaseHandle_t handle, CamDeviceBlsConfig_t* pConfig) {
            // The getter takes a pointer to a flag that is not const, so the constant is copied
            // into a local first.
            bool_t hdr = kLinear;
            uint8_t bitWidth = 0;
            return TDatabaseBlackLevelSubtraction_get(handle, &hdr, pConfig, &bitWidth);
          },
          PART(manualCfg)),
      roundTrip<CamDevice2DnrManualConfig_t, CamDevice2DnrConfig_t>(
          "NoiseReduction", MAP_OF(noiseReduction, TDatabase2DNoiseReduction_5_2_t), TDatabase2DNoiseReduction_5_2_set,
          [](TDatabaseHandle_t handle, CamDevice2DnrConfig_t* pConfig) {
            // enable and luma are outputs and may start undefined; hdr is read by the call and
            // needs its value.
            bool_t enable, hdr = BOOL_FALSE, luma;
            return TDatabase2DNoiseReduction_5_2_get(handle, &enable, &hdr, &luma, pConfig);
          },
          PART(manualCfg)),
      // The statistics words are stored but not handed out: only the window travels back.
      roundTrip<CamDeviceWindow_t, AesOut>(
          "AutoExposureStatistics",
          [](auto move, CamDeviceWindow_t& window) {
            // The map needs a record to pair the window's fields with. This one is scratch, thrown
            // away once the input is filled; the other maps written out as lambdas do the same.
            auto pRecord = zeroedBox<TDatabaseAutoExposureStatistics_2_t>();
            rectangleWindow(move, pRecord->rectangle, window);
          },
          [](TDatabaseHandle_t handle, CamDeviceWindow_t* pWindow) {
            // The setter takes the statistics along with the window. Zeros are passed each time,
            // so they are equal in both images.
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
            // Both structures live in one record, so two maps run over the same scratch record to
            // fill the one input.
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
            // The flags belong to two records, the manual and the automatic one, so the map spans
            // both.
            auto pRecord = zeroedBox<TDatabaseDeMosaic_2_t>();
            auto pAuto = zeroedBox<TDatabaseAutoDeMosaic_2_t>();
            move(pRecord->enable, in.enable);
            move(pAuto->enable, in.mode);
            demosaic(move, *pRecord, in.manual);
            // The aberration coefficients have a map of their own, which has to run as well for
            // cacCfg to be filled.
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
            // Turns the configuration mode back into the flag it came from. This works because
            // manual and automatic have the same numbers as BOOL_FALSE and BOOL_TRUE.
            return DmscIn{out.enable, static_cast<bool_t>(out.config.configMode), out.config.manualCfg};
          }),
      roundTrip<CamDeviceEeManualConfig_t, CamDeviceEeConfig_t>(
          "EdgeEnhance", MAP_OF(edgeEnhance, TDatabaseEdgeEnhance_2_t), TDatabaseEdgeEnhance_2_set,
          [](TDatabaseHandle_t handle, CamDeviceEeConfig_t* pConfig) {
            // Only hdr is an input here. The other flags are outputs that the row ignores, as the
            // setter does not store them.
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
            // The setter takes the integration times from the sensor status, while the getter
            // hands them out in the exposure structure. Copying them across lets one EcGains serve
            // as input and output.
            memcpy(pStatus->currIntTime, pIn->exposure.integrationTime, sizeof pStatus->currIntTime);
            // The digital gain here and the time range below are the same in every set, so the two
            // images can differ only in what travels through EcGains.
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
            // The manual values and the gamma-up curve come from one record, each through its own
            // map.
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
            // The switch is an argument of its own in both calls, so it is moved separately from
            // the manual values. The padding word is left at zero.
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
            // The switches and patterns are separate arguments of the calls, while the
            // configuration has its own map. Both work on the same scratch record.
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
            // Works on a copy, since the flag has to be changed before the comparison. roundTrip
            // calls this once for the first output and once per prefilled output, so BOOL_TRUE is
            // checked each time, and both sets that store the result back store BOOL_FALSE.
            CamDeviceAwbCalibData_t data = out;
            EXPECT_EQ(BOOL_TRUE, data.useManualCalib);
            data.useManualCalib = BOOL_FALSE;
            return data;
          }),
  };
}

// The parameter is the row's index and not the row itself: it is cheap to copy and prints as a
// number.
class RoundTripTest : public ::testing::TestWithParam<size_t> {};

TEST_P(RoundTripTest, SetThenGetGivesTheValuesBack) {
  // A copy of the row, because the table it is taken from is a temporary that ends with this
  // statement.
  const RoundTrip row = roundTrips()[GetParam()];
  SCOPED_TRACE(row.pName);
  // Each row starts from a new database, so no block sees what another one stored.
  Database database;
  row.run(database);
}

// The range follows the size of the table, so a new row gets its test without a change here. The
// table is built while the tests are registered, before any of them runs.
INSTANTIATE_TEST_SUITE_P(EveryBlock, RoundTripTest, ::testing::Range<size_t>(0, roundTrips().size()),
                         [](const auto& info) { return std::string(roundTrips()[info.param].pName); });

// The blocks whose setter stores what its getter does not hand out: the record holds it.

}  // namespace
