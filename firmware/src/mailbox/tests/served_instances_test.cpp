// Core 6 as a process with this process as its Linux end: every camera device a pipe holds is
// served, one create more than the pipe has slots is refused with the firmware's own result,
// and the core goes on serving every device afterwards.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "cam_device_api.h"
#include "core_process.h"
#include "mbox_cmd_list.h"
#include "result_codes.h"

namespace {

using coretest::CoreProcess;
using postbox::Message;
using postbox::Status;

constexpr int kAnswerMs = 20000;  // failure guard for an answer that must come
constexpr uint32_t kSlots = 16;   // devices per pipe

// A create configuration as the kernel driver sends it, for pipe `pipe` with a sensor input.
std::vector<uint8_t> createConfig(uint32_t pipe) {
  CamDeviceCreateConfig k{};
  k.ispHwId = pipe;
  k.inputType = CAMDEV_INPUT_TYPE_SENSOR;
  k.workMode = 1;
  k.mcmPortId = 1;
  k.outputType = 2;
  const auto *b = reinterpret_cast<const uint8_t *>(&k);
  return std::vector<uint8_t>(b, b + sizeof k);
}

class ServedInstances : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(core_.init(), Status::Ok) << core_.console(); }

  // The command's result word, or ~0u when no answer came.
  uint32_t call(uint32_t id, uint32_t instance, const std::vector<uint8_t> &args = {}, uint32_t size = 4) {
    Message reply;
    if (core_.box().call(Message::command(id, instance, ++cookie_, args, size), &reply, kAnswerMs) != Status::Ok)
      return ~0u;
    return reply.result;
  }
  uint32_t create(uint32_t instance, uint32_t pipe) {
    return call(APU_2_RPU_MB_CMD_CREATE_INSTANCE, instance, createConfig(pipe), 4 + sizeof(CamDeviceCreateConfig));
  }
  // The path-streaming query: 8 where no device is, 12 on a created, unconnected one.
  uint32_t query(uint32_t instance) { return call(APU_2_RPU_MB_CMD_GET_PATH_STREAMING, instance, {}, 5); }

  CoreProcess core_{6};
  uint32_t cookie_ = 0;
};

TEST_F(ServedInstances, AFullPipeRefusesTheNextCreateAndEveryDeviceStaysServed) {
  for (uint32_t slot = 0; slot < kSlots; slot++) {
    ASSERT_EQ(create(slot, 0), uint32_t{RET_SUCCESS}) << slot << "\n" << core_.console();
    EXPECT_EQ(query(slot), uint32_t{RET_WRONG_STATE}) << slot;
  }
  // Past the pipe's slots (under identifiers the pipe's next row would use): the firmware's
  // refusal, every time, and nothing held for it.
  for (uint32_t instance : {16u, 17u, 31u}) {
    EXPECT_EQ(create(instance, 0), uint32_t{RET_FAILURE}) << instance;
    EXPECT_EQ(query(instance), uint32_t{RET_WRONG_HANDLE}) << instance;
  }
  // The other pipe of the core takes devices meanwhile.
  EXPECT_EQ(create(16, 1), uint32_t{RET_SUCCESS});
  EXPECT_EQ(query(16), uint32_t{RET_WRONG_STATE});
  for (uint32_t slot = 0; slot < kSlots; slot++) EXPECT_EQ(query(slot), uint32_t{RET_WRONG_STATE}) << slot;
  // Destroyed, a slot takes the next create again; then everything goes.
  EXPECT_EQ(call(APU_2_RPU_MB_CMD_DESTORY, 9), uint32_t{RET_SUCCESS});
  EXPECT_EQ(query(9), uint32_t{RET_WRONG_HANDLE});
  EXPECT_EQ(create(9, 0), uint32_t{RET_SUCCESS});
  for (uint32_t instance = 0; instance <= kSlots; instance++) {
    EXPECT_EQ(call(APU_2_RPU_MB_CMD_DESTORY, instance), uint32_t{RET_SUCCESS}) << instance;
    EXPECT_EQ(query(instance), uint32_t{RET_WRONG_HANDLE}) << instance;
  }
}

}  // namespace
