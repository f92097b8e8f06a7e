// The fuzz sequence runner over a fixed set of pseudo-random inputs, so that the ordinary test
// build exercises it as well.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "calib_store_sequences.h"

namespace {

TEST(CalibStoreSequences, RandomSequencesMatchTheModel) {
  std::mt19937 random(20241217);
  CalibStoreFuzzStats stats;
  for (int run = 0; run < 1000; ++run) {
    std::vector<uint8_t> input(std::uniform_int_distribution<size_t>(0, 1500)(random));
    for (uint8_t &b : input) b = static_cast<uint8_t>(random());
    ASSERT_EQ(calibStoreFuzzRun(input.data(), input.size(), &stats), "") << "run " << run;
  }
  // The sequences reach every outcome, so the model's verdicts are not vacuous.

  EXPECT_GT(stats.added, 1000u);
  EXPECT_GT(stats.refused, 1000u);
  EXPECT_GT(stats.outOfMemory, 50u);
  EXPECT_GT(stats.found, 100u);
}

TEST(CalibStoreSequences, HandMadeSequencesMatchTheModel) {
  const std::vector<std::vector<uint8_t>> inputs = {
      {},                                 // create and release only
      {12, 12, 13},                       // release twice, then a new store
      {14, 0, 13},                        // create runs out of memory
      {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // an illumination of an empty name
  };
  for (const auto &in : inputs) EXPECT_EQ(calibStoreFuzzRun(in.data(), in.size()), "");
}

}  // namespace
