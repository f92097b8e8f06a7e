/*
 * Runs the firmware's link layer against a modelled SoC, in the test process or in child
 * processes, and gives a test a fresh board. attach_models connects the process to the modelled
 * memory, UART and I2C; build then resets the link state, the shared area, the locks and the bus
 * model before it makes the board, so it has to come before create. A Core works on the same
 * shared memory as its parent, can wait there for a start word, and reports back through printed
 * lines. Link captures standard output, so tests can check the console while failure messages
 * still reach standard error.
 */
#include "link_fixture.h"

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include "brn_intr.h"
#include "soc/gic.h"
#include "soc/timestamp.h"
#include "soc/ttc.h"
#include "soc_cpu.h"
#include "soc_host.h"
#include "soc_memory.h"
#include "soc_testing.h"

namespace link_test {

namespace {
// The models whose threads a process needs of its own (threads do not survive a fork).
void attach_timers() {
  ASSERT_EQ(soc_gic_attach(), 0);
  ASSERT_EQ(soc_ttc_attach(), 0);
  ASSERT_EQ(soc_timestamp_attach(), 0);
}
}  // namespace

void attach_models(unsigned core, bool cores, uint32_t regions) {
  // Static, so the backing file stays in place after this call returns, for as long as the process
  // uses the mapping.
  static soc_testing::ScratchMemoryFile memory;
  setenv("TALVERN_TICK_US", "100", 1);  // the bring-up sleeps for seconds at the nominal tick
  uint32_t cluster = 0, number = 0;
  soc_cpu_default_affinity(core, &cluster, &number);
  soc_cpu_set_affinity(cluster, number);
  ASSERT_EQ(soc_memory_attach(memory.path().c_str(), regions), 0);
  // With cores, Core::main attaches the timers in the child instead, after the fork.
  if (!cores) attach_timers();
  ASSERT_EQ(soc_uart_attach(), 0);
  ASSERT_EQ(soc_i2c_attach_controllers(), 0);
  cpu_id = static_cast<uint8_t>(core);
  amp_core_data_init();
}

::testing::Environment *register_models(unsigned core, bool cores, uint32_t regions) {
  struct Env : ::testing::Environment {
    unsigned core;
    bool cores;
    uint32_t regions;
    Env(unsigned c, bool k, uint32_t r) : core(c), cores(k), regions(r) {}
    void SetUp() override { attach_models(core, cores, regions); }
  };
  // GoogleTest takes ownership of the environment and deletes it, so nothing here frees it.
  return ::testing::AddGlobalTestEnvironment(new Env(core, cores, regions));
}

void Link::SetUp() {
  glb_level = kAllLevels;
  if (!getenv("LINK_TEST_NO_CAPTURE")) capture_ = std::make_unique<soc_testing::StdoutCapture>();
}

// Test output caught with the console's (a failure message) goes on to standard error.
static void relay(const std::string &text) {
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    if (line.rfind("{ R", 0) != 0) fprintf(stderr, "%s\n", line.c_str());
    at = end + 1;
  }
}

std::string Link::console() {
  soc_uart_flush();
  if (!capture_) return "";
  const std::string text = capture_->text();
  // A new capture replaces the old one, so the next call returns only what is printed after this
  // point.
  capture_.reset();
  relay(text);
  capture_ = std::make_unique<soc_testing::StdoutCapture>();
  return text;
}

void Link::TearDown() {
  soc_uart_flush();
  const std::string text = capture_ ? capture_->text() : "";
  capture_.reset();
  if (HasFailure()) fprintf(stderr, "%s", text.c_str());
  glb_level = 0;
}

void Link::quiet_interrupts() {
  rtosRunAsTask([] {
    for (uint32_t id : {0x405Au, 0x4058u, 0x4059u}) BnDisableIntrId(id, BN_INTR_PARENT_GIC);
  });
}

namespace {
constexpr uint32_t kStartWord = 0x3FF04;  // beyond the cleared part of the shared area
volatile uint32_t &start_word() {
  return *reinterpret_cast<volatile uint32_t *>(uintptr_t{AMP_SHM_START_ADDR + kStartWord});
}
}  // namespace

Core::Core(unsigned core, std::function<void()> body, bool wait) : core_(core), body_(std::move(body)), wait_(wait) {
  if (!wait) start_word() = 0;
  // Started last: main reads core_, body_ and wait_ through this pointer, so they must already be
  // set.
  child_ = std::make_unique<soc_testing::Child>(&Core::main, this);
}

void Core::main(void *arg) {
  Core *self = static_cast<Core *>(arg);
  attach_timers();
  uint32_t cluster = 0, number = 0;
  soc_cpu_default_affinity(self->core_, &cluster, &number);
  soc_cpu_set_affinity(cluster, number);
  cpu_id = static_cast<uint8_t>(self->core_);
  amp_core_data_init();
  rtosRunAsTask([self] {
    if (self->wait_)
      while (__atomic_load_n(&start_word(), __ATOMIC_SEQ_CST) != 1) osTaskYield();
    self->body_();
  });
  say("core done");
  // _exit skips the exit handlers and static destructors inherited from the parent, which still
  // uses what they would tear down.
  _exit(0);
}

bool Core::finish(int guardSeconds) { return child_->wait_for("core done\n", 1, guardSeconds); }

void Core::start_all() { __atomic_store_n(&start_word(), 1, __ATOMIC_SEQ_CST); }

void Core::say(const std::string &line) {
  // The UART is drained first, so console output made before this line also appears before it.
  soc_uart_flush();
  printf("%s\n", line.c_str());
  fflush(stdout);
}

std::string hex(const void *data, size_t n) {
  std::string out;
  char b[4];
  for (size_t i = 0; i < n; i++) {
    snprintf(b, sizeof b, "%02x", static_cast<const uint8_t *>(data)[i]);
    out += b;
  }
  return out;
}

void Link::build(const SocI2cBoardConfig &config) {
  ms_fw::restart();
  // The memset of the shared area below does not reach this word, so it is reset on its own; a
  // leftover 1 would release waiting cores at once.
  __atomic_store_n(&start_word(), 0, __ATOMIC_SEQ_CST);
  memset(HalI2cInstance, 0, sizeof HalI2cInstance);
  memset(reinterpret_cast<void *>(uintptr_t{AMP_SHM_START_ADDR}), 0, AMP_SHM_END_OFFSET);
  clearmem_access_lock = I2c0_access_lock = fmcinit_access_lock = osSpinLock{};
  current_active_fmc = config.kind == SOC_I2C_BOARD_MAX96716 ? FMC_BOARD_MAX96716 : FMC_BOARD_MAX9296;
  soc_i2c_reset();
  ASSERT_EQ(soc_i2c_board_build(&config, &devices_), 0);
}

RESULT Link::create(int pipe, int sensorAddr) {
  // Two pipes share a deserializer: pipes 4 and 5 both give 2.
  const int des = pipe / 2;
  const uint8_t bus = GetI2cBusIdForDes(static_cast<uint8_t>(des));
  if (bus == FMC_NO_BUS) return RET_FAILURE;
  if (const RESULT r = init_iic_access(bus, pipe); r != RET_SUCCESS) return r;
  if (const RESULT r = init_des(des); r != RET_SUCCESS) return r;
  return init_sensor(pipe, des, sensorAddr);
}

std::vector<SocI2cLogEntry> Link::log() {
  // The first call only asks for the count; the vector is capped at SOC_I2C_LOG_ENTRIES even if
  // more transfers were made.
  const uint32_t n = soc_i2c_log_read(nullptr, 0, 0);
  std::vector<SocI2cLogEntry> v(n < SOC_I2C_LOG_ENTRIES ? n : SOC_I2C_LOG_ENTRIES);
  soc_i2c_log_read(v.data(), 0, static_cast<uint32_t>(v.size()));
  return v;
}

}  // namespace link_test
