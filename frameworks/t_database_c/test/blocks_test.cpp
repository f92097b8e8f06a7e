// What every ISP block record does, one parameterised case per record: the records are those of
// the registry that have a case in the one list of block records (tunebank_block_testing.h).
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "record.h"
#include "tunebank_block_testing.h"
#include "tunebank_testing.h"

namespace {

using tunebank_test::bytesAt;
using tunebank_test::Database;
using tunebank_test::RecordCase;

// The registered record under key (nullptr when none is).
const tunebank::RecordType* registered(const char* pKey) {
  for (const tunebank::RecordType* pType : tunebank::registrations()) {
    if (strcmp(pType->pKey, pKey) == 0) return pType;
  }
  return nullptr;
}

// The block records' cases in registration order, a key registered twice once.
std::vector<RecordCase> registeredCases() {
  const std::vector<RecordCase> all = tunebank_test::blockRecordCases();
  std::vector<RecordCase> cases;
  for (const tunebank::RecordType* pType : tunebank::registrations()) {
    for (const RecordCase& c : all) {
      if (strcmp(c.pKey, pType->pKey) != 0) continue;
      bool isListed = false;
      for (const RecordCase& listed : cases) isListed = isListed || strcmp(listed.pKey, c.pKey) == 0;
      if (!isListed) cases.push_back(c);
    }
  }
  return cases;
}

TEST(BlockRecordCases, EachNamesARegisteredRecordOfItsSize) {
  const std::vector<RecordCase> all = tunebank_test::blockRecordCases();
  for (const RecordCase& c : all) {
    const tunebank::RecordType* pType = registered(c.pKey);
    ASSERT_NE(nullptr, pType) << c.pKey;
    EXPECT_EQ(c.defaults.size(), pType->size) << c.pKey;
  }
  EXPECT_EQ(all.size(), registeredCases().size());
}

// The reset of all records restores the records of its list and leaves the others, all of them
// spoiled at once.
TEST(BlockRecordCases, TheResetOfAllRecordsRestoresItsListAndLeavesTheOthers) {
  tunebank_test::expectResetOfAllRecords(registeredCases());
}

class BlockRecord : public ::testing::TestWithParam<RecordCase> {};

TEST_P(BlockRecord, HoldsItsDefaultsAfterOpenAndAfterItsReset) {
  tunebank_test::expectDefaultsAfterOpenAndReset({GetParam()});
}

TEST_P(BlockRecord, TheResetOfAllRecordsRestoresItWhenInItsListAndLeavesItOtherwise) {
  tunebank_test::expectResetOfAllRecords({GetParam()});
}

TEST_P(BlockRecord, RefusesMissingArgumentsAndKeepsItsDefaults) {
  Database database;
  tunebank_test::expectMissingArgumentsRefused(database, {GetParam()});
  EXPECT_EQ(GetParam().defaults, bytesAt(database, GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Registry, BlockRecord, ::testing::ValuesIn(registeredCases()),
                         [](const ::testing::TestParamInfo<RecordCase>& info) {
                           std::string name = info.param.pKey;
                           for (char& c : name) c = c == '_' ? 'v' : c;  // gtest names take no '_'
                           return "k" + name;
                         });

}  // namespace
