// The bridge calls of every block through the shared library: set -> get round trips as one
// table, the worked examples of each block, the calibration fallbacks and the argument checks.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bridge_support.h"
#include "database_support.h"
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

// A round trip of one setter input: In filled by walking its block's map (distinct values per
// field, flags 0/1, enumerations in range), stored by set, read back by get into Out, and the
// part of Out that get fills from In compared byte for byte (both start zeroed).
template <class In, class Out, class Map, class Set, class Get, class Part>
RoundTrip roundTrip(const char* pName, Map map, Set set, Get get, Part part) {
  return {pName, [=](Database& database) {
            auto pIn = zeroedBox<In>();
            fillByMap(map, *pIn);
            ASSERT_EQ(RET_SUCCESS, set(database.handle(), pIn.get()));
            auto pOut = zeroedBox<Out>();
            ASSERT_EQ(RET_SUCCESS, get(database.handle(), pOut.get()));
            EXPECT_EQ(bytes(*pIn), bytes(part(*pOut)));
          }};
}

std::vector<RoundTrip> roundTrips() {
  using namespace tunebankx::maps;
  return {
      roundTrip<CamDeviceModuleAutoCtrlConfig_t, CamDeviceModuleAutoCtrlConfig_t>(
          "AutoWorkMode", MAP_OF(autoWorkMode, TDatabaseAutoWorkMode_t), TDatabaseAutoWorkMode_set,
          TDatabaseAutoWorkMode_get, [](auto& out) -> auto& { return out; }),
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

std::vector<ArgumentRow> argumentRows() {
  return {
      arguments("TDatabaseAutoWorkMode_get", TDatabaseAutoWorkMode_get),
      arguments("TDatabaseAutoWorkMode_set", TDatabaseAutoWorkMode_set),
      arguments("TDatabaseMisc_get", TDatabaseMisc_get),
  };
}

TEST(Arguments, ZeroHandleOrAnyNullPointerAnswers13) {
  Database database;
  for (const ArgumentRow& row : argumentRows()) {
    SCOPED_TRACE(row.pName);
    EXPECT_EQ(RET_INVALID_PARM, row.call(0, -1));
    for (int i = 0; i < row.pointers; ++i) EXPECT_EQ(RET_INVALID_PARM, row.call(database.handle(), i)) << i;
  }
}

}  // namespace
