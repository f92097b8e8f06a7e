// The check over the documents of databases whose records hold random contents: whatever the
// database writes, at any value its fields can hold, the check finds nothing in.
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "record.h"
#include "t_database_calibration.h"
#include "t_database_text.h"
#include "tunebank_check.h"
#include "tunebank_field_testing.h"
#include "tunebank_testing.h"

namespace {

using namespace tunebank;

TEST(CheckFill, FindsNothingInWhatTheDatabaseWritesOfAnyContents) {
  for (const bool isFull : {false, true}) {
    std::mt19937_64 random(isFull ? 30122026 : 4);
    tunebank_test::Database database;
    for (const RecordType* pType : registrations()) {
      if (pType->pTable == nullptr) continue;
      tunebank_test::randomise(*pType->pTable, static_cast<unsigned char*>(database.record(pType->pKey)), random, isFull);
    }
    // The calibration sections are written once a calibration is loaded.
    database.query<TDatabaseCalibration_t>("CLB")->isLoaded = true;
    TCommonBuffer_t buffer = {};
    ASSERT_EQ(RET_SUCCESS, TDatabaseText_serialize(database.handle(), &buffer));
    const CheckReport report = checkDocument(reinterpret_cast<const char*>(buffer.pBegin), buffer.size);
    TCommonBuffer_clear(&buffer);
    EXPECT_EQ("", report.error);
    EXPECT_TRUE(report.tuning && report.database);
    std::string problems;
    for (const CheckProblem& p : report.problems) problems += p.path + ": " + p.what + "\n";
    EXPECT_EQ("", problems) << (isFull ? "full" : "partly filled");
  }
}

}  // namespace
