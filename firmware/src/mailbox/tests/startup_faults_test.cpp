// The mailbox start-up of core 9 with the kernel heap refusing one allocation, each in turn,
// one process per case: a refusal ends in a failure result without the channels entered, so
// Linux finds no half-made mailbox, and with every thread, queue and mutex made given back;
// the case past the last allocation starts and answers a command.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "core_models.h"
#include "mbox_hal.h"
#include "FreeRTOS.h"
#include "mbox_interface.h"
#include "postbox_host.h"
#include "rtos_host.h"
#include "soc_testing.h"
#include "trace.h"

namespace {

constexpr unsigned kCore = 9;
constexpr int kAnswerMs = 20000;  // failure guard
// The start-up's allocations: the start gate, per thread its exit event and task (inbound,
// eight instance threads, outbound), per queue one (sixteen instance queues, the outbound one),
// two mutexes and the two channel records.
constexpr uint32_t kStartUpAllocations = 42;

int dispatch(uint32_t id, payload_template *packet, uint32_t, uint32_t core, uint32_t) {
  packet->type = RESP;
  packet->resp_field.processed_cmdid = id;
  packet->resp_field.error_subcode_t = 0;
  return Send_Response(MB_CMD_RES_SUCCESS, packet, packet->payload_size, MBOX_LINUX_PROCESSOR, core);
}

class MailboxStartUp : public testing::TestWithParam<uint32_t> {
 protected:
  void SetUp() override {
    mbox_testing::attachCoreModels(kCore, memory_);
    if (HasFatalFailure()) return;
  }
  soc_testing::ScratchMemoryFile memory_;
};

TEST_P(MailboxStartUp, ARefusedAllocationFailsTheStartUpAndEntersNoChannel) {
  const uint32_t at = GetParam();
  int rc = 0;
  size_t before = 0, after = 0;
  rtosRunAsTask([&] {
    before = xPortGetFreeHeapSize();
    rtos_host_heap_fail(at, 1);
    rc = mbox_interface_init(kCore - 6, dispatch);
    rtos_host_heap_fail(0, 0);
    after = xPortGetFreeHeapSize();
  });
  if (at < kStartUpAllocations) {
    EXPECT_TRUE(rc == -1 || rc == 2 || rc == MBOX_HAL_ERR_NOMEM) << "allocation " << at << ": " << rc;
    EXPECT_EQ(after, before) << "allocation " << at << ": the threads, queues and mutexes made are given back";
    EXPECT_EQ(hal_mbox_get_ctrl(kCore - 6, MBOX_LINUX_PROCESSOR, 0), nullptr) << "allocation " << at;
    EXPECT_EQ(hal_mbox_get_ctrl(kCore - 6, MBOX_LINUX_PROCESSOR, 1), nullptr) << "allocation " << at;
    return;
  }
  ASSERT_EQ(rc, 0);
  std::string error;
  auto box = postbox::Mailbox::open(kCore, &error);
  ASSERT_TRUE(box) << error;
  postbox::Message reply;
  EXPECT_EQ(box->call(postbox::Message::command(APU_2_RPU_MB_CMB_INIT_FIRMWARE, 0, 1), &reply, kAnswerMs),
            postbox::Status::Ok);
}

INSTANTIATE_TEST_SUITE_P(EachAllocation, MailboxStartUp, testing::Range(0u, kStartUpAllocations + 1));

}  // namespace
