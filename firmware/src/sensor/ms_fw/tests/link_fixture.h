// A firmware core on the SoC model with an FMC board on its buses: the fixture of the camera
// link tests. Each test starts a new run: no bus open, the shared area never cleared, the link
// layer as at power-up, a fresh board built from the test's configuration.
#pragma once

#include <gtest/gtest.h>
#include <string.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FreeRTOS.h"
#include "amp_core_data.h"
#include "brn_spinlock.h"
#include "hal_i2c.h"
#include "soc_memory.h"
#include "ms_fw.h"
#include "ms_fw_private.h"
#include "rtos_host.h"
#include "soc/i2c.h"
#include "soc_testing.h"
#include "trace.h"

namespace link_test {

constexpr uint32_t kAllLevels = TRACE_LEVEL_INFO | TRACE_LEVEL_WARN | TRACE_LEVEL_ERROR;
constexpr uint8_t kSensor = 0x10;  // 7-bit address of the device behind each serializer

// The model's bus by HAL bus number.
constexpr unsigned kModelBus[4] = {SOC_I2C_PS0, SOC_I2C_AXI0, SOC_I2C_AXI1, SOC_I2C_AXI2};

// Sets the SoC model up once per test program, as core `core` of the SoC. With `cores` the
// firmware runs only in core processes (Core), which start their own timers. `memory`: the
// regions mapped, the shared memory alone unless a test needs a core's as well.
void attach_models(unsigned core, bool cores = false, uint32_t memory = SOC_MEM_MASK(SOC_MEM_SHM));
// The same as the test program's environment.
::testing::Environment *register_models(unsigned core, bool cores = false,
                                        uint32_t memory = SOC_MEM_MASK(SOC_MEM_SHM));

// A firmware core in a process of its own on the shared SoC memory file, as on the SoC: its
// own link state, buses and lock records at power-up. The body runs as a kernel task once the
// start word is set (at once when `wait` is false); what it prints with say() and the core's
// console reach the test through the child's output, which ends with "core done".
class Core {
 public:
  Core(unsigned core, std::function<void()> body, bool wait = false);
  bool finish(int guardSeconds = 120);  // waits for "core done"
  const std::string &output() const { return child_->output(); }
  static void start_all();  // sets the start word for waiting cores
  static void say(const std::string &line);

 private:
  static void main(void *self);
  unsigned core_;
  std::function<void()> body_;
  bool wait_;
  std::unique_ptr<soc_testing::Child> child_;
};

// Results of a core's body, as lines the parent reads back.
std::string hex(const void *data, size_t n);

class Link : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A new board; the link layer and the shared area as at power-up.
  void build(const SocI2cBoardConfig &config);
  static SocI2cBoardConfig board(SocI2cBoardKind kind) {
    SocI2cBoardConfig c = {};
    c.kind = kind;
    c.sensor_addr = kSensor;
    return c;
  }
  // The bring-up of a sensor driver's Create for a pipe.
  static RESULT create(int pipe, int sensorAddr = kSensor << 1);
  static std::vector<SocI2cLogEntry> log();
  static bool fmc_lock_free() {
    const auto *word = reinterpret_cast<volatile uint32_t *>(uintptr_t{AMP_SHM_START_ADDR + AMP_SHM_FMCINIT_LOCK_OFFSET});
    return *word != BRN_SPINLOCK_TAKEN;
  }
  // The AXI controllers' interrupts off again, for a test that ran the firmware in this process.
  static void quiet_interrupts();
  // What the core printed since the last call.
  std::string console();
  SocI2cBoard devices_ = {};
  std::unique_ptr<soc_testing::StdoutCapture> capture_;
};

// The firmware of one core run in this process (the AXI interrupts off again after each test).
class InProcess : public Link {
 protected:
  void TearDown() override {
    quiet_interrupts();
    Link::TearDown();
  }
};

}  // namespace link_test
