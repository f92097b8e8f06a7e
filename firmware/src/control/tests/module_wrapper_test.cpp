// The module wrappers on a connected test-pattern device over the real engine: per command the
// payload sent, the result, and which bytes of the reply changed; the copy rules' edge cases.
#include <string.h>

#include <vector>

#include "module_wrapper_fixture.h"

namespace {

using namespace wrappertest;
using control::module::Copy;

const uint32_t kRecordPayload = 4 + control::module::kMaxRecord;

// Failing calls, by rule: the generic gets copy whatever, the version and special gets leave
// the data as sent.
TEST_F(ModuleWrappers, WithoutADeviceEachRuleCopiesAsItsWrapperDoes) {
  for (const control::module::Row &r : control::module::kRows) {
    Packet k(1, kRecordPayload);
    const RESULT rc = dispatch(k, r.id);
    if (r.copy == Copy::Zero) {
      EXPECT_EQ(rc, RET_SUCCESS) << r.id;
      EXPECT_TRUE(k.changed().empty()) << r.id;
      continue;
    }
    // The auto-focus placeholders answer 0 whatever the handle; their copies are the zeroed record.
    const IspBlockId_t block = control::cmdEntry(r.id).block;
    const bool placeholder = block == ISP_BLOCK_AF || block == ISP_BLOCK_AFM;
    // FuSa's reset has nothing to reset and answers 0 whatever the handle.
    const bool noDevice = placeholder || r.id == APU_2_RPU_MB_CMD_Fusa_RESET;
    EXPECT_EQ(rc, noDevice ? RET_SUCCESS : RET_WRONG_HANDLE) << r.id;
    const bool copies = r.copy == Copy::Get || r.copy == Copy::Status || (placeholder && r.copy == Copy::Version);
    const std::vector<uint32_t> ch = k.changed();
    if (!copies) {
      EXPECT_TRUE(ch.empty()) << r.id;
    } else {
      // Zeros, not the wrapper's stack, over the record and nothing beyond it; what the call
      // took in comes back as sent.
      ASSERT_FALSE(ch.empty()) << r.id;
      EXPECT_GE(ch.front(), 4u + r.takes) << r.id;
      EXPECT_LT(ch.back(), 4 + r.size) << r.id;
      for (uint32_t i = 4; i < 4 + r.size; i++)
        ASSERT_EQ(k.p->payload[i], i < 4 + r.takes ? kSent : 0) << r.id << " at " << i;
    }
  }
}

TEST_F(ModuleWrappers, VersionsWrittenOnSuccessAtOffsetFour) {
  const struct {
    uint32_t id, version;
  } kCases[] = {{APU_2_RPU_MB_CMD_2DNR_GET_VERSION, 0x50200u},
                {APU_2_RPU_MB_CMD_DG_GET_VERSION, 0x10000u},
                {APU_2_RPU_MB_CMD_DPCC_GET_VERSION, 0x10000u},
                {APU_2_RPU_MB_CMD_GE_GET_VERSION, 0x20000u}};
  for (const auto &c : kCases) expectVersion(c.id, c.version);
}

// Each block's answer to its get taken back by its set.
TEST_F(ModuleWrappers, SetConfigTakesWhatGetConfigAnswered) {
  const struct {
    uint32_t get, set;
  } kCases[] = {{APU_2_RPU_MB_CMD_2DNR_GET_CONFIG, APU_2_RPU_MB_CMD_2DNR_SET_CONFIG},
                {APU_2_RPU_MB_CMD_DG_GET_CONFIG, APU_2_RPU_MB_CMD_DG_SET_CONFIG},
                {APU_2_RPU_MB_CMD_DPCC_GET_CONFIG, APU_2_RPU_MB_CMD_DPCC_SET_CONFIG},
                {APU_2_RPU_MB_CMD_GE_GET_CONFIG, APU_2_RPU_MB_CMD_GE_SET_CONFIG}};
  for (const auto &c : kCases) expectRoundTrip(c.get, c.set);
}

TEST_F(ModuleWrappers, SwitchesStatusAndResetOnTheDevice) {
  for (uint32_t id : {APU_2_RPU_MB_CMD_2DNR_ENABLE, APU_2_RPU_MB_CMD_2DNR_LUMA_ENABLE,
                      APU_2_RPU_MB_CMD_2DNR_LUMA_DISABLE, APU_2_RPU_MB_CMD_2DNR_DISABLE,
                      APU_2_RPU_MB_CMD_2DNR_RESET, APU_2_RPU_MB_CMD_DG_ENABLE, APU_2_RPU_MB_CMD_DG_DISABLE,
                      APU_2_RPU_MB_CMD_GE_RESET}) {
    Packet k(0, 4);
    EXPECT_EQ(dispatch(k, id), RET_SUCCESS) << id;
    EXPECT_TRUE(k.changed().empty()) << id;
  }
  Packet k(0, 4 + sizeof(CamDeviceDgStatus_t));
  EXPECT_EQ(dispatch(k, APU_2_RPU_MB_CMD_DG_GET_STATUS), RET_SUCCESS);
  EXPECT_LT(k.changed().back(), 4 + sizeof(CamDeviceDgStatus_t));
}

// A record past the payload the sender gave: refused, the device not called, nothing written.
TEST_F(ModuleWrappers, RecordPastThePayloadIsRefused) {
  for (const control::module::Row &r : control::module::kRows) {
    if (!copiesIn(r.copy) && !copiesOut(r.copy)) continue;
    Packet k(0, r.offset + r.size - 1);
    EXPECT_EQ(dispatch(k, r.id), RET_WRONG_CONFIG) << r.id;
    EXPECT_TRUE(k.changed().empty()) << r.id;
  }
}

// The named generic wrappers serve only their own rule's identifiers; others answer 0 untouched.
TEST_F(ModuleWrappers, GenericWrapperWithAnotherRulesIdentifierDoesNothing) {
  Packet k(0, kRecordPayload);
  EXPECT_EQ(inTask([&] {
              return ControlKvoCamDeviceSubModuleSetConfig(k.p.get(), APU_2_RPU_MB_CMD_2DNR_GET_CONFIG);
            }),
            RET_SUCCESS);
  EXPECT_EQ(inTask([&] { return ControlKvoCamDeviceSubModuleGetVersion(k.p.get(), APU_2_RPU_MB_CMD_2DNR_RESET); }),
            RET_SUCCESS);
  EXPECT_TRUE(k.changed().empty());
  EXPECT_EQ(inTask([&] { return ControlKvoCamDeviceSubModuleGetVersion(k.p.get(), APU_2_RPU_MB_CMD_DG_GET_VERSION); }),
            RET_SUCCESS);
  EXPECT_EQ(k.word(4), 0x10000u);
  EXPECT_EQ(ControlKvoCamDeviceSubModuleGetConfig(nullptr, APU_2_RPU_MB_CMD_DG_GET_CONFIG), RET_NULL_POINTER);
}

// Every row is the dispatcher's handler of its command; a block's command without one is not.
TEST(ModuleRows, TheTableServesExactlyTheRows) {
  for (uint32_t id = 0; id < control::kCmdCount; id++) {
    const control::CmdEntry &e = control::cmdEntry(id);
    if (e.block == ISP_BLOCK_COUNT) continue;
    EXPECT_EQ(e.handler != nullptr, control::module::rowOf(id) != nullptr) << id;
  }
}

// Three connected devices at once: a module command reaches its own instance's device only
// (and the fixture takes all three down).
TEST_F(ModuleWrappers, ThreeDevicesEachTakeTheirOwnCommands) {
  gInst[1] = connectedTpg();
  gInst[2] = connectedTpg();
  ASSERT_NE(gInst[2], nullptr);
  const uint32_t status = control::module::rowOf(APU_2_RPU_MB_CMD_CCM_GET_STATUS)->size;
  for (uint32_t on = 0; on < 3; on++) {
    for (uint32_t i = 0; i < 3; i++) {
      Packet k(i, 4);
      ASSERT_EQ(dispatch(k, i == on ? APU_2_RPU_MB_CMD_CCM_ENABLE : APU_2_RPU_MB_CMD_CCM_DISABLE), RET_SUCCESS);
    }
    for (uint32_t i = 0; i < 3; i++) {
      Packet k(i, 4 + status);
      ASSERT_EQ(dispatch(k, APU_2_RPU_MB_CMD_CCM_GET_STATUS), RET_SUCCESS);
      EXPECT_EQ(k.word(4), i == on ? 1u : 0u) << "instance " << i << ", enabled on " << on;
    }
  }
  gInst[1] = gInst[2] = nullptr;
}

}  // namespace
