// The 3A instance layer: instances by index with their user count, the dispatch by type word,
// NULL instances, the block setters and getters, and creation running out of memory.
#include <gtest/gtest.h>

#include <string.h>

#include <functional>
#include <string>
#include <vector>

#include "aaa_test_support.h"
#include "aec.h"
#include "awb.h"
#include "kvo3a.h"

namespace {

using aaatest::HeapChecked;

// Drives the instance layer through its public calls: creating and releasing shared instances by
// index, routing operations by type word to the algorithm, and copying parameters and results
// through the controller blocks. The instance table belongs to the layer and outlives a single
// test, so a test has to release every user it took, or a later one using the same index would get
// the old instance. Console text is read after the call that prints it, and white-box checks cast
// the instance's handles to the algorithm's own types.
class Kvo3A : public HeapChecked {};

TEST_F(Kvo3A, AnIndexIsSharedAndTheLastUserDestroysIt) {
  Kvo3AInstance_t *first = KvoAeCreateInstance(5);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first->hAlgorithm, nullptr);
  auto *alg = static_cast<AecContext_t *>(first->hAlgorithm);
  EXPECT_EQ(alg->hController, first->hController);
  EXPECT_EQ(alg->hMetaDataController, first->hMetaDataController);
  // 80 differs from the default of 50, so the value tells this instance from a newly built one
  // even where the heap hands out the same address again.
  alg->setPoint = 80;  // marks this instance

  Kvo3AInstance_t *second = KvoAeCreateInstance(5);
  EXPECT_EQ(second, first) << "a second adapter of the index shares the instance";
  EXPECT_EQ(first->users, 2u);

  // The user count goes from 2 to 1 here and back to 2 with the creation below, which is why two
  // more releases follow before the slot is empty.
  Kvo3ADestroyAeInstance(first, 5);
  EXPECT_EQ(KvoAeCreateInstance(5), first) << "an earlier release leaves the instance intact";
  EXPECT_EQ(alg->setPoint, 80);
  Kvo3ADestroyAeInstance(first, 5);
  Kvo3ADestroyAeInstance(first, 5);  // the last of its users

  Kvo3AInstance_t *fresh = KvoAeCreateInstance(5);
  ASSERT_NE(fresh, nullptr);
  // The set point is checked and not the pointer, because a freed block may be reused at the same
  // address.
  EXPECT_EQ(static_cast<AecContext_t *>(fresh->hAlgorithm)->setPoint, 50) << "a fresh instance has the defaults";
  Kvo3ADestroyAeInstance(fresh, 5);
}

TEST_F(Kvo3A, IndexesAndPointersOutsideTheTableChangeNothing) {
  Kvo3AInstance_t *last = KvoAeCreateInstance(95);
  ASSERT_NE(last, nullptr) << "index 95 is the last one";
  // 96 is the first index past the table and 255 the largest a uint8_t holds, so both edges of the
  // refused range are covered.
  for (unsigned index : {96u, 200u, 255u}) {
    EXPECT_EQ(KvoAeCreateInstance(static_cast<uint8_t>(index)), nullptr) << index;
    EXPECT_TRUE(printed(fwtest::consoleTake(), "ae ispId number over range\n"));
  }
  // A release has to name the pointer held in the slot of the given index. This one is on the
  // stack, so freeing it or counting it as a user would show up here.
  Kvo3AInstance_t other{};
  Kvo3ADestroyAeInstance(&other, 95);   // not the one in the slot
  Kvo3ADestroyAeInstance(last, 94);     // not its slot
  Kvo3ADestroyAeInstance(last, 200);    // no slot at all
  Kvo3ADestroyAeInstance(nullptr, 95);
  EXPECT_TRUE(printed(fwtest::consoleTake(), "Kvo3ADestroyAeInstance handle is NULL.\n"));
  // None of the four mismatched releases was counted. The creation below makes it two users, hence
  // the two releases at the end.
  EXPECT_EQ(last->users, 1u);
  EXPECT_EQ(KvoAeCreateInstance(95), last);
  Kvo3ADestroyAeInstance(last, 95);
  Kvo3ADestroyAeInstance(last, 95);
}

TEST_F(Kvo3A, CreationOutOfMemoryLeavesNothingBehind) {
  // Record, algorithm context, controller block, metadata block.
  for (uint32_t after = 0; after < 4; ++after) {
    // The first argument is how many allocations succeed before one fails. With after = 3 the
    // record, the context and the controller block are obtained and the metadata block is not, so
    // three blocks must be given back.
    rtos_host_heap_fail(after, 1);
    EXPECT_EQ(KvoAeCreateInstance(7), nullptr) << "allocation " << after;
    // Disarms the failure, so that one left unused in this round cannot hit a later allocation.
    rtos_host_heap_fail(0, 0);
  }
  Kvo3AInstance_t *ok = KvoAeCreateInstance(7);
  ASSERT_NE(ok, nullptr) << "the slot stayed empty";
  Kvo3ADestroyAeInstance(ok, 7);
}

TEST_F(Kvo3A, NullInstancesAnswerThreeWithTheOperationsName) {
  // The payloads are valid objects, so the answer 3 can only come from the null instance.
  KvoAeAttributePar_t attr{};
  KvoAeFramePar_t frame{};
  KvoAeResult_t result{};
  KvoAeMetaDataResult_t meta{};
  Kvo3AEventData_t ev{};
  Kvo3AMetaDataEvent_t metaEvent{};
  KvoAeMode_t mode{};
  Kvo3ARoi_t roi{};
  uint32_t status = 0;
  // The name is also the start of the expected console line, so its spelling has to match the
  // printed text exactly, including that of KvoAeSetAtrributionPar.
  const std::vector<std::pair<const char *, std::function<uint32_t()>>> calls = {
      {"Kvo3APostEvent", [&] { return Kvo3APostEvent(nullptr, 0, &ev); }},
      {"Kvo3AMetaDataEvent", [&] { return Kvo3AMetaDataEvent(nullptr, 0, &metaEvent); }},
      {"Kvo3ASetConfig", [&] { return Kvo3ASetConfig(nullptr, 0, &mode); }},
      {"Kvo3ASetMode", [&] { return Kvo3ASetMode(nullptr, 0, &mode); }},
      {"Kvo3ASetROI", [&] { return Kvo3ASetROI(nullptr, 0, &roi); }},
      {"Kvo3AGetStatus", [&] { return Kvo3AGetStatus(nullptr, 0, &status); }},
      {"Kvo3AReset", [&] { return Kvo3AReset(nullptr, 0); }},
      {"KvoAeSetAtrributionPar", [&] { return KvoAeSetAtrributionPar(nullptr, &attr); }},
      {"KvoAeSetFramePar", [&] { return KvoAeSetFramePar(nullptr, &frame); }},
      {"KvoAeGetResult", [&] { return KvoAeGetResult(nullptr, &result); }},
      {"KvoAeGetMetaDataResult", [&] { return KvoAeGetMetaDataResult(nullptr, &meta); }},
  };
  for (const auto &[name, call] : calls) {
    EXPECT_EQ(call(), 3u) << name;
    EXPECT_TRUE(printed(fwtest::consoleTake(), std::string(name) + " handle is NULL.\n")) << name;
  }
}

TEST_F(Kvo3A, DispatchesByTypeWord) {
  Kvo3AInstance_t *inst = KvoAeCreateInstance(3);
  ASSERT_NE(inst, nullptr);
  aaatest::Stats stats;
  stats.fill(50);
  Kvo3AEventData_t ev = aaatest::event(stats);
  Kvo3AMetaDataEvent_t metaEvent{};
  KvoAeMode_t mode{};
  KvoAeConfig_t config{};
  Kvo3ARoi_t roi{};
  // A value the status call would overwrite, so it shows later whether a refused call wrote to it.
  uint32_t status = 99;
  struct Case {
    const char *op;
    uint32_t type;
    uint32_t expected;
  };
  // Maps the operation names of the tables below to calls; a name that matches none of the
  // comparisons runs the reset.
  const auto run = [&](const char *op, uint32_t type) -> uint32_t {
    const std::string o = op;
    if (o == "post") return Kvo3APostEvent(inst, type, &ev);
    if (o == "meta") return Kvo3AMetaDataEvent(inst, type, &metaEvent);
    if (o == "config") return Kvo3ASetConfig(inst, type, &config);
    if (o == "mode") return Kvo3ASetMode(inst, type, &mode);
    if (o == "roi") return Kvo3ASetROI(inst, type, &roi);
    if (o == "status") return Kvo3AGetStatus(inst, type, &status);
    return Kvo3AReset(inst, type);
  };
  // Other type words first, while the blocks are still as created.
  const Case others[] = {{"post", 1, 0}, {"meta", 1, 2}, {"config", 1, 4}, {"mode", 1, 4}, {"roi", 1, 4},
                         {"status", 1, 4}, {"reset", 1, 4}, {"post", 2, 0}, {"meta", 2, 2}, {"mode", 2, 4},
                         {"status", 7, 4}, {"post", 0xffffffff, 0}};
  // The answer depends on the operation and not on which foreign type is given: post answers 0,
  // meta 2 and the rest 4.
  for (const Case &c : others) EXPECT_EQ(run(c.op, c.type), c.expected) << c.op << " type " << c.type;
  // A foreign post answers 0 just like a successful one, so the return value cannot show that it
  // was ignored. The controller block can: it is all zeros after creation, and a frame that ran
  // would have written to it. This holds only while no type 0 call has come before.
  Kvo3AAeController_t zero{};
  EXPECT_EQ(memcmp(inst->hController, &zero, sizeof zero), 0) << "nothing ran for another type";
  EXPECT_EQ(status, 99u);

  const Case ae[] = {{"status", 0, 0}, {"mode", 0, 0}, {"roi", 0, 0}, {"reset", 0, 0}, {"meta", 0, 0}};
  // Type 0 is the AE word, so the same operations now reach the algorithm, and the status changes
  // from 99 to 0.
  for (const Case &c : ae) EXPECT_EQ(run(c.op, c.type), c.expected) << c.op;
  EXPECT_EQ(status, 0u) << "never run";
  // 3 and not 4: the type word was accepted and the algorithm refused the null payload.
  EXPECT_EQ(Kvo3ASetConfig(inst, 0, nullptr), 3u) << "the algorithm's own answer passes through";
  EXPECT_EQ(Kvo3APostEvent(inst, 0, nullptr), 3u);
  EXPECT_TRUE(printed(fwtest::consoleTake(), "can not run ae lib calculating process\n"));
  Kvo3ADestroyAeInstance(inst, 3);
}

TEST_F(Kvo3A, SettersAndGettersCopyTheirFields) {
  Kvo3AInstance_t *inst = KvoAeCreateInstance(9);
  ASSERT_NE(inst, nullptr);
  KvoAeResult_t result;
  // The non-zero fill makes sure the zeros checked below were written by the getter and were not
  // there before.
  memset(&result, 0x55, sizeof result);
  ASSERT_EQ(KvoAeGetResult(inst, &result), 0u);
  EXPECT_EQ(result.intTime, 0);
  EXPECT_EQ(result.meanLuma, 0);
  EXPECT_EQ(result.irState, 0u) << "right after creation the result is all zeros";

  // The initialisers are positional, so they follow the declaration order of the struct. The
  // checks below pick values from the start, middle and end, such as the 6th (16), the 15th (7)
  // and the 18th (3), so that a shifted or missing field is noticed.
  const KvoAeAttributePar_t attr{1e-5f, 0.1f, 0.25f, 0.03f, 1e-4f, 16, 1, 8, 1, 255, 1, 1, 1e-4f, 1, 7, 10, 200, 3};
  ASSERT_EQ(KvoAeSetAtrributionPar(inst, &attr), 0u);
  const KvoAeFramePar_t frame{0.01f, 2, 1.5f, 1, 40};
  ASSERT_EQ(KvoAeSetFramePar(inst, &frame), 0u);
  const auto *b = static_cast<const Kvo3AAeController_t *>(inst->hController);
  EXPECT_EQ(b->intTimeStep, 1e-5f);
  EXPECT_EQ(b->maxAGain, 16);
  EXPECT_EQ(b->minIntTimeRef, 1e-4f);
  EXPECT_EQ(b->irParam, 7);
  EXPECT_EQ(b->irMaxStrength, 200);
  EXPECT_EQ(b->framesPerCycle, 3);
  EXPECT_EQ(b->intTime, 0.01f);
  EXPECT_EQ(b->sensorGain, 2);
  EXPECT_EQ(b->ispGain, 1.5f);
  EXPECT_EQ(b->irOn, 1);
  EXPECT_EQ(b->irStrength, 40);
  // No frame has run since the setter, so the result reads back the very fields of the controller
  // block that the frame parameters were written to.
  ASSERT_EQ(KvoAeGetResult(inst, &result), 0u);
  EXPECT_EQ(result.intTime, 0.01f);
  EXPECT_EQ(result.ispGain, 1.5f);
  EXPECT_EQ(result.irStrength, 40);

  // Written straight into the metadata block in place of a metadata run, so the getter is tested
  // without the algorithm.
  auto *meta = static_cast<Kvo3AAeMetaDataController_t *>(inst->hMetaDataController);
  meta->totalGain = 3;
  meta->luxIndex = 4;
  KvoAeMetaDataResult_t metaResult{};
  ASSERT_EQ(KvoAeGetMetaDataResult(inst, &metaResult), 0u);
  EXPECT_EQ(metaResult.totalGain, 3);
  EXPECT_EQ(metaResult.luxIndex, 4);
  Kvo3ADestroyAeInstance(inst, 9);
}

// The AWB instance of an index is apart from the AE one: its own context and blocks, its own
// type word, its own setters and getters.
TEST_F(Kvo3A, AwbInstancesAndTheirBlocks) {
  // Both kinds use index 4 on purpose: the two tables are separate, so neither creation may return
  // the other's instance.
  Kvo3AInstance_t *ae = KvoAeCreateInstance(4);
  Kvo3AInstance_t *awb = KvoAwbCreateInstance(4);
  ASSERT_NE(ae, nullptr);
  ASSERT_NE(awb, nullptr);
  EXPECT_NE(ae, awb);
  // This call adds a second user, which the two matching releases at the end of the test balance.
  EXPECT_EQ(KvoAwbCreateInstance(4), awb);
  auto *alg = static_cast<AwbContext_t *>(awb->hAlgorithm);
  EXPECT_EQ(alg->hController, awb->hController);
  EXPECT_EQ(alg->hMetaDataController, awb->hMetaDataController);
  EXPECT_EQ(KvoAwbCreateInstance(96), nullptr);
  EXPECT_TRUE(printed(fwtest::consoleTake(), "awb ispId number over range\n"));

  uint32_t status = 9;
  KvoAwbMode_t mode{1};
  EXPECT_EQ(Kvo3ASetMode(awb, KVO3A_TYPE_AWB, &mode), 0u);
  EXPECT_EQ(alg->mode, 1u);
  // The type word has to fit the kind of instance; a mismatch answers 4 in both directions, as the
  // AE instance shows on the next line.
  EXPECT_EQ(Kvo3ASetMode(awb, KVO3A_TYPE_AE, &mode), 4u) << "the AE type word is not this instance's";
  EXPECT_EQ(Kvo3AGetStatus(ae, KVO3A_TYPE_AWB, &status), 4u);
  EXPECT_EQ(Kvo3AGetStatus(awb, KVO3A_TYPE_AWB, &status), 0u);
  EXPECT_EQ(status, 0u);
  EXPECT_EQ(Kvo3APostEvent(awb, KVO3A_TYPE_AWB, nullptr), 3u);
  EXPECT_TRUE(printed(fwtest::consoleTake(), "can not run awb lib calculating process\n"));

  const KvoAwbFramePar_t frame{0.01f, 4, 2, 64};
  ASSERT_EQ(KvoAwbSetFramePar(awb, &frame), 0u);
  auto *b = static_cast<Kvo3AAwbController_t *>(awb->hController);
  EXPECT_EQ(b->intTime, 0.01f);
  EXPECT_EQ(b->totalGain, 4);
  EXPECT_EQ(b->ispGain, 2);
  EXPECT_EQ(b->blackLevel, 64);
  // The block is filled by hand as a finished frame would leave it. The fourth gain and the tenth
  // weight are used so that a getter copying only the first elements fails.
  b->wbGain[3] = 1.5f;
  b->illuWeight[9] = 0.25f;
  b->whitePixel[0] = 12;
  b->cct = 5000;
  KvoAwbResult_t result{};
  ASSERT_EQ(KvoAwbGetResult(awb, &result), 0u);
  EXPECT_EQ(result.wbGain[3], 1.5f);
  EXPECT_EQ(result.illuWeight[9], 0.25f);
  EXPECT_EQ(result.whitePixel[0], 12);
  EXPECT_EQ(result.cct, 5000);
  static_cast<Kvo3AAwbMetaDataController_t *>(awb->hMetaDataController)->ccOffset[2] = 3;
  KvoAwbMetaDataResult_t metaResult{};
  ASSERT_EQ(KvoAwbGetMetaDataResult(awb, &metaResult), 0u);
  EXPECT_EQ(metaResult.ccOffset[2], 3);
  // The middle call passes a valid instance with a null result, which gives the same answer and
  // the same text as a null instance.
  const std::vector<std::pair<const char *, std::function<uint32_t()>>> nulls = {
      {"KvoAwbSetFramePar", [&] { return KvoAwbSetFramePar(nullptr, &frame); }},
      {"KvoAwbGetResult", [&] { return KvoAwbGetResult(awb, nullptr); }},
      {"KvoAwbGetMetaDataResult", [&] { return KvoAwbGetMetaDataResult(nullptr, &metaResult); }},
  };
  for (const auto &[name, call] : nulls) {
    EXPECT_EQ(call(), 3u) << name;
    EXPECT_TRUE(printed(fwtest::consoleTake(), std::string(name) + " handle is NULL.\n")) << name;
  }
  Kvo3ADestroyAwbInstance(awb, 4);
  // The AE instance has index 4 too, but the AWB slot holds another pointer, so nothing is
  // released and ae stays valid for its own release below.
  Kvo3ADestroyAwbInstance(ae, 4);  // not the AWB slot's
  Kvo3ADestroyAwbInstance(nullptr, 4);
  EXPECT_TRUE(printed(fwtest::consoleTake(), "Kvo3ADestroyAwbInstance handle is NULL.\n"));
  Kvo3ADestroyAwbInstance(awb, 4);
  Kvo3ADestroyAeInstance(ae, 4);
  for (uint32_t after = 0; after < 4; ++after) {
    rtos_host_heap_fail(after, 1);
    // An instance left in slot 7 by a failed round would be shared with the next one and returned
    // as non-null, so rounds after the first also check the cleanup of the one before.
    EXPECT_EQ(KvoAwbCreateInstance(7), nullptr) << "allocation " << after;
    rtos_host_heap_fail(0, 0);
  }
}

}  // namespace
