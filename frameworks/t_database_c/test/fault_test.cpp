// Allocation failure at each allocation of the database's open, load and save paths: every
// failing allocation gives a clear error (or an outcome no different from an undisturbed
// call), nothing is left allocated, a failed open hands out no handle, a failed load leaves a
// database that still loads, and a failed save leaves the file it was to replace whole.
#include <gtest/gtest.h>

#include <string.h>

#include <functional>
#include <string>
#include <vector>

#include "alloc_failure.h"
#include "basekit_testing.h"
#include "result_codes.h"
#include "t_database.h"

namespace {

using alloc_failure::Failure;

const char kStandard[] =
    "{\"tuning\": {\"BLS\": {\"overrideCaliEn\": true, \"bls\": [1, 2, 3, 4], \"bitWidth\": 10},"
    " \"2DNR_5_2\": {\"enable\": true, \"strength\": 5, \"lumaCurveX\": [1, 2, 3]}}}";
const char kSimulator[] =
    "{\"root\": [{\"classname\": \"ABls\", \"enable\": true, \"tables\": []},"
    " {\"classname\": \"A2dnrv5_1\", \"enable\": true, \"tables\": []}]}";
const char kIni[] = "[C_MODEL]\n_2dnr.bit=14\n_2dnr.enable=true\n\n[DEVICE]\noperation=2\n";
const char kMeta[] = "{\"bufChainId\": 3, \"frameCount\": 7, \"integrationTime\": [1, 2, 3, 4]}";

// A view of the bytes, which must outlive the buffer.
TCommonBuffer_t textBuffer(const char* pText, size_t size) {
  TCommonBuffer_t buffer = {};
  buffer.pBegin = reinterpret_cast<unsigned char*>(const_cast<char*>(pText));
  buffer.size = size;
  return buffer;
}
TCommonBuffer_t textBuffer(const char* pText) { return textBuffer(pText, strlen(pText)); }
TCommonBuffer_t textBuffer(const std::string& text) { return textBuffer(text.data(), text.size()); }

std::string image(TDatabaseHandle_t handle) {
  size_t size = 0;
  EXPECT_EQ(TDatabaseBinary_serialize(handle, nullptr, &size), RET_SUCCESS);
  std::string bytes(size, '\0');
  TCommonBuffer_t buffer = textBuffer(bytes);
  EXPECT_EQ(TDatabaseBinary_serialize(handle, &buffer, nullptr), RET_SUCCESS);
  return bytes;
}

TDatabaseHandle_t openDatabase() {
  TDatabaseOpenParam_t param = {};
  TDatabaseHandle_t handle = 0;
  EXPECT_EQ(TDatabase_open(&param, &handle), RET_SUCCESS);
  return handle;
}

// The allocations to fail, of `count` a call makes: each of the first 192, then 64 spread evenly
// over the rest (a whole-database document takes thousands; their failures all end alike).
std::vector<long> allocationsToFail(long count) {
  std::vector<long> at;
  for (long i = 0; i < count && i < 192; i++) at.push_back(i);
  for (long k = 1; count > 192 && k <= 64; k++) at.push_back(192 + (count - 193) * k / 64);
  return at;
}

// How many allocations fn makes, undisturbed.
long allocationsOf(const std::function<void()>& fn) {
  Failure counting(-1);
  fn();
  return counting.count();
}

// One load path: what it reads, into an open database.
struct LoadCase {
  const char* pName;
  bool allocates;  // the binary image is copied in place
  std::function<int(TDatabaseHandle_t)> load;
};

class AllocationFailure : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only what the call under test takes is tracked.
    alloc_failure::forget();
    hTracer = 0;  // traces allocate too: quiet, so that every failure lands in the database
  }
  void TearDown() override { hTracer = saved_; }

  basekit_test::ScratchDir dir_;
  TCommonTracerHandle_t saved_ = hTracer;
};

TEST_F(AllocationFailure, EveryAllocationOfAnOpenFailsCleanly) {
  long at = 0;
  for (;; at++) {
    TDatabaseOpenParam_t param = {};
    TDatabaseHandle_t handle = 0;
    int result;
    bool hit;
    {
      Failure failure(at);
      result = TDatabase_open(&param, &handle);
      hit = failure.hit();
    }
    if (!hit) {
      ASSERT_EQ(result, RET_SUCCESS);
      EXPECT_EQ(TDatabase_close(&handle), RET_SUCCESS);
      break;
    }
    EXPECT_NE(result, RET_SUCCESS) << "allocation " << at;
    EXPECT_EQ(handle, 0u) << "allocation " << at;
    EXPECT_EQ(alloc_failure::outstanding(), 0u) << "allocation " << at;
    alloc_failure::forget();
  }
  EXPECT_GT(at, 0);
}

TEST_F(AllocationFailure, EveryAllocationOfALoadFailsCleanlyAndTheDatabaseStillLoads) {
  const std::string meta = dir_ / "meta.json";
  basekit_test::writeFile(meta, kMeta);
  std::string binary;
  {
    TDatabaseHandle_t handle = openDatabase();
    TCommonBuffer_t buffer = textBuffer(kStandard);
    ASSERT_EQ(TDatabaseText_parse(handle, &buffer), RET_SUCCESS);
    binary = image(handle);
    TDatabase_close(&handle);
  }
  const LoadCase cases[] = {
      {"JSON, standard layout", true, [](TDatabaseHandle_t h) { auto b = textBuffer(kStandard); return TDatabaseText_parse(h, &b); }},
      {"JSON, simulator layout", true, [](TDatabaseHandle_t h) { auto b = textBuffer(kSimulator); return TDatabaseText_parse(h, &b); }},
      {"ini sections", true, [](TDatabaseHandle_t h) { auto b = textBuffer(kIni); return TDatabaseInitialization_parse(h, &b); }},
      {"binary image", false, [&](TDatabaseHandle_t h) { auto b = textBuffer(binary); return TDatabaseBinary_parse(h, &b); }},
      {"metadata file", true, [&](TDatabaseHandle_t h) { return TDatabase_metaLoad(h, meta.c_str()); }},
      {"calibration file", true, [](TDatabaseHandle_t h) { return TDatabase_load(h, TUNEBANK_TEST_DATA "/calibration.json"); }},
  };
  for (const LoadCase& c : cases) {
    // The image an undisturbed load gives.
    TDatabaseHandle_t reference = openDatabase();
    ASSERT_EQ(c.load(reference), RET_SUCCESS) << c.pName;
    const std::string loaded = image(reference);
    TDatabase_close(&reference);
    TDatabaseHandle_t counted = openDatabase();
    const long count = allocationsOf([&] { c.load(counted); });
    TDatabase_close(&counted);
    for (long at : allocationsToFail(count)) {
      TDatabaseHandle_t handle = openDatabase();
      alloc_failure::forget();
      int result;
      bool hit;
      {
        Failure failure(at);
        result = c.load(handle);
        hit = failure.hit();
      }
      EXPECT_TRUE(hit) << c.pName << ", allocation " << at;
      // A failure that was absorbed must not show: the load is then whole.
      if (result == RET_SUCCESS) {
        EXPECT_TRUE(image(handle) == loaded) << c.pName << ", allocation " << at << ": absorbed, but not whole";
      }
      // The database is sound: the same load, undisturbed, gives the same records.
      EXPECT_EQ(c.load(handle), RET_SUCCESS) << c.pName << ", allocation " << at;
      EXPECT_TRUE(image(handle) == loaded) << c.pName << ", allocation " << at << ": the load again differs";
      TDatabase_close(&handle);
      // What the failed load kept is the database's, and went with it.
      EXPECT_EQ(alloc_failure::outstanding(), 0u) << c.pName << ", allocation " << at;
    }
    EXPECT_EQ(count > 0, c.allocates) << c.pName;
  }
}

TEST_F(AllocationFailure, EveryAllocationOfASaveLeavesTheOldFileWhole) {
  const char* const names[] = {"saved.json", "saved.ini", "saved.bin"};
  TDatabaseHandle_t handle = openDatabase();
  TCommonBuffer_t buffer = textBuffer(kStandard);
  ASSERT_EQ(TDatabaseText_parse(handle, &buffer), RET_SUCCESS);
  for (const char* pName : names) {
    const std::string file = dir_ / pName;
    const long count = allocationsOf([&] { TDatabase_save(handle, file.c_str()); });
    EXPECT_GT(count, 0) << pName;
    for (long at : allocationsToFail(count)) {
      basekit_test::writeFile(file, "old contents");
      alloc_failure::forget();
      int result;
      bool hit;
      {
        Failure failure(at);
        result = TDatabase_save(handle, file.c_str());
        hit = failure.hit();
      }
      // The last allocations of a save may be the C library's own (the time stamp's).
      if (!hit) continue;
      EXPECT_EQ(alloc_failure::outstanding(), 0u) << pName << ", allocation " << at;
      if (result != RET_SUCCESS) {
        EXPECT_EQ(basekit_test::readFile(file), "old contents") << pName << ", allocation " << at;
      }
    }
  }
  TDatabase_close(&handle);
}

}  // namespace
