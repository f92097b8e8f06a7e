// The bridge calls through the shared library: auto work mode, the miscellaneous record and the
// argument checks of every call.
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
