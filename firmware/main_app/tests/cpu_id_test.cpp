#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <string>

#include "control.h"
#include "main_app.h"
#include "mbox_interface.h"
#include "soc_cpu.h"
#include "soc_host.h"
#include "soc_testing.h"
#include "trace.h"

// The command server and its mailbox are not part of these tests: start-up's call to open
// the mailbox is recorded instead, and the dispatcher it hands over is this stand-in.
extern "C" int ParseControlCommand(uint32_t, payload_template *, uint32_t, uint32_t, uint32_t) { return 0; }
static int opened_mailbox = -1;
static MboxDispatcher opened_with = nullptr;
extern "C" int mbox_interface_init(uint32_t index, MboxDispatcher dispatcher) {
  opened_mailbox = static_cast<int>(index);
  opened_with = dispatcher;
  return 0;
}

namespace {

// One-second waits of the stuck loop pass ten times faster.
const bool fast_clock = (setenv("TALVERN_TICK_US", "1000", 0), true);

class StartUp : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(soc_uart_attach(), 0); }
  void SetUp() override {
    soc_cpu_reset();
    saved_level_ = glb_level;
    saved_cpu_ = cpu_id;
  }
  void TearDown() override {
    glb_level = saved_level_;
    cpu_id = saved_cpu_;
  }
  uint32_t saved_level_ = 0;
  uint8_t saved_cpu_ = 0;
};

TEST_F(StartUp, CoreNumberAndMailboxOfEachClusterAndCore) {
  struct Case {
    uint32_t cluster, core, number;
    int mailbox;
  };
  for (const Case &c : {Case{3, 0, 6, 0}, Case{3, 1, 7, 1}, Case{4, 0, 8, 2}, Case{4, 1, 9, 3}, Case{0, 0, 0, -1},
                        Case{0, 1, 1, -1}, Case{1, 0, 2, -1}, Case{2, 5, 5, -1}}) {
    soc_cpu_set_affinity(c.cluster, c.core);
    const uint32_t number = get_cpu_id();
    EXPECT_EQ(number, c.number) << c.cluster << "/" << c.core;
    EXPECT_EQ(mailbox_index_of_core(number), c.mailbox) << c.cluster << "/" << c.core;
  }
  EXPECT_EQ(mailbox_index_of_core(10), -1);
}

// Only the cores 6 to 9 have a mailbox; the others report it on an ERROR record, which the
// shipped level mask keeps quiet. The tasks line prints in every case.
TEST_F(StartUp, ControlInitReportsACoreWithoutMailbox) {
  struct Case {
    uint8_t core;
    uint32_t level;
    const char *output;
    int mailbox;
  };
  for (const Case &c : {Case{7, TRACE_LEVEL_ERROR, "{ R7 } =====TASKS CREATION DONE=====\n", 1},
                        Case{9, 0, "{ R9 } =====TASKS CREATION DONE=====\n", 3},
                        Case{6, 0, "{ R6 } =====TASKS CREATION DONE=====\n", 0},
                        Case{0, 0, "{ R0 } =====TASKS CREATION DONE=====\n", -1},
                        Case{1, TRACE_LEVEL_ERROR, "{ R1 } Error: Invalid Core id\n{ R1 } =====TASKS CREATION DONE=====\n", -1},
                        Case{10, TRACE_LEVEL_ERROR, "{ RA } Error: Invalid Core id\n{ RA } =====TASKS CREATION DONE=====\n", -1}}) {
    cpu_id = c.core;
    opened_mailbox = -1;
    opened_with = nullptr;
    glb_level = c.level;
    dest_cpu_id = 0;
    int result;
    std::string output;
    {
      soc_testing::StdoutCapture capture;
      result = control_init();
      output = capture.text();
    }
    EXPECT_EQ(result, 0);
    EXPECT_EQ(output, c.output) << "core " << int{c.core};
    EXPECT_EQ(dest_cpu_id, 4u);
    EXPECT_EQ(opened_mailbox, c.mailbox) << "core " << int{c.core};
    // The instance threads run the command server's dispatcher.
    EXPECT_EQ(opened_with, c.mailbox < 0 ? nullptr : &ParseControlCommand) << "core " << int{c.core};
  }
}

struct Affinity {
  uint32_t cluster, core;
};

void identify_unsupported(void *arg) {
  const auto *a = static_cast<const Affinity *>(arg);
  soc_cpu_set_affinity(a->cluster, a->core);
  glb_level = TRACE_LEVEL_ERROR;  // let the ERROR lines through
  reset_pmu_counter();
  get_cpu_id();
}

// A cluster above 4 never gets a core number: one line naming it, then the stuck line once
// a second, forever.
TEST_F(StartUp, UnsupportedClusterStaysInTheStuckLoop) {
  struct Case {
    Affinity affinity;
    const char *first, *stuck;
  };
  for (const Case &c : {Case{{5, 1}, "{ R0 } Not Supported Cluster [cluster_id=5, hw_cpu_id=1] \n\r",
                             "{ R0 } ERROR: Stuck in infinite loop - Unsupported cluster [cluster_id=5, hw_cpu_id=1]\r\n"},
                        Case{{0xAB, 0}, "{ R0 } Not Supported Cluster [cluster_id=AB, hw_cpu_id=0] \n\r",
                             "{ R0 } ERROR: Stuck in infinite loop - Unsupported cluster [cluster_id=AB, hw_cpu_id=0]\r\n"}}) {
    Affinity a = c.affinity;
    soc_testing::Child child(identify_unsupported, &a);
    ASSERT_TRUE(child.wait_for("ERROR: Stuck", 3)) << child.output();
    EXPECT_EQ(child.output().substr(0, std::string(c.first).size() + 2 * std::string(c.stuck).size()),
              std::string(c.first) + c.stuck + c.stuck);
    const int status = child.stop(SIGKILL);
    EXPECT_TRUE(WIFSIGNALED(status));  // it was still looping
  }
}

}  // namespace
