// The image-sensor drivers under what reaches them from outside: the requests the camera
// device and AE pass on from Linux (times, gains, frame rates, white balance, black level,
// test pattern, strobe, raw register access, modes) and the bytes the sensor and the board's
// link devices answer with. One program per driver (FUZZ_SENSOR_DRIVER, an index of kDrivers):
// its sensor model sits behind a MAX96716 board in this process, whose link is brought up once;
// each input creates and opens the driver, runs its operations through the ISI driver table,
// and the board's registers are put back as they were after the bring-up for the next input.
// Whatever the operations, every call answers a result code and the driver's current times,
// gains and ratios stay numbers (no NaN, no infinity).
#include <fcntl.h>
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>
#include <string.h>

#include <vector>

#include "amp_core_data.h"
#include "fuzz_support.h"
#include "hal_i2c.h"
#include "imx623.h"
#include "imx728.h"
#include "ms_fw.h"
#include "ms_fw_private.h"
#include "ox03f10.h"
#include "ox05b1s.h"
#include "ox08b40.h"
#include "rtos_host.h"
#include "soc/gic.h"
#include "soc/i2c.h"
#include "soc/timestamp.h"
#include "soc/ttc.h"
#include "soc_cpu.h"
#include "soc_host.h"
#include "soc_memory.h"
#include "soc_testing.h"
#include "trace.h"

namespace {

struct Driver {
  IsiGetSensorIss_t getSensor;
  SocI2cSensorModel model;
  uint8_t sensorAddr;  // 8-bit form
  uint32_t modes;
};
const Driver kDrivers[] = {{Ox03f10_IsiGetSensorIss, SOC_I2C_SENSOR_OX03F10, 0x6c, OX03F10_MODES},
                           {Ox05b1s_IsiGetSensorIss, SOC_I2C_SENSOR_OX05B1S, 0x20, OX05B1S_MODES},
                           {Ox08b40_IsiGetSensorIss, SOC_I2C_SENSOR_OX08B40, 0x6c, OX08B40_MODES},
                           {IMX623_IsiGetSensorIss, SOC_I2C_SENSOR_IMX623, 0x36, IMX623_MODES},
                           {IMX728_IsiGetSensorIss, SOC_I2C_SENSOR_IMX728, 0x36, IMX728_MODES}};
static_assert(FUZZ_SENSOR_DRIVER < sizeof kDrivers / sizeof kDrivers[0]);
const Driver &kDriver = kDrivers[FUZZ_SENSOR_DRIVER];

SocI2cBoard g_board = {};

// Every register-map device of the board, its registers as after the link's bring-up.
struct Saved {
  int device;
  std::vector<uint8_t> regs;
};
std::vector<Saved> g_saved;
std::vector<int> g_linkDevices;  // the board's devices other than the sensors, for the input to poke

void attach_once() {
  static bool done = [] {
    // The link layer's console lines only slow the run.
    const int devNull = open("/dev/null", O_WRONLY);
    if (devNull >= 0) dup2(devNull, STDOUT_FILENO);
    static soc_testing::ScratchMemoryFile memory;
    setenv("TALVERN_TICK_US", "100", 1);  // the bring-up and the lists sleep at the nominal tick
    uint32_t cluster = 0, number = 0;
    soc_cpu_default_affinity(6, &cluster, &number);
    soc_cpu_set_affinity(cluster, number);
    FUZZ_CHECK(soc_memory_attach(memory.path().c_str(), SOC_MEM_MASK(SOC_MEM_SHM)) == 0);
    FUZZ_CHECK(soc_gic_attach() == 0 && soc_ttc_attach() == 0 && soc_timestamp_attach() == 0);
    FUZZ_CHECK(soc_uart_attach() == 0 && soc_i2c_attach_controllers() == 0);
    cpu_id = 6;
    amp_core_data_init();
    glb_level = 0;  // the drivers trace every refusal; quiet
    return true;
  }();
  (void)done;
}

// A fresh board with the driver's sensor behind every link, the link layer as at power-up.
void build() {
  ms_fw::restart();
  memset(HalI2cInstance, 0, sizeof HalI2cInstance);
  memset(reinterpret_cast<void *>(uintptr_t{AMP_SHM_START_ADDR}), 0, AMP_SHM_END_OFFSET);
  clearmem_access_lock = I2c0_access_lock = fmcinit_access_lock = osSpinLock{};
  current_active_fmc = FMC_BOARD_MAX96716;
  soc_i2c_reset();
  SocI2cBoardConfig c = {};
  c.kind = SOC_I2C_BOARD_MAX96716;
  c.sensor_addr = static_cast<uint8_t>(kDriver.sensorAddr >> 1);
  c.sensor_model = static_cast<uint32_t>(kDriver.model) + 1;
  FUZZ_CHECK(soc_i2c_board_build(&c, &g_board) == 0);
}

void save(int device, bool link) {
  if (device < 0) return;
  // The register space: 2-byte addresses, or 1-byte ones.
  for (uint32_t size : {0x10000u, 0x100u}) {
    std::vector<uint8_t> regs(size);
    if (soc_i2c_device_peek(device, 0, regs.data(), size) == 0) {
      g_saved.push_back({device, std::move(regs)});
      if (link) g_linkDevices.push_back(device);
      return;
    }
  }
}

// Each input finds the board as after the bring-up.
void restore() {
  for (const Saved &s : g_saved)
    FUZZ_CHECK(soc_i2c_device_poke(s.device, 0, s.regs.data(), static_cast<uint32_t>(s.regs.size())) == 0);
}

// A driver's Open writes the mode's whole table (7,925 registers for the IMX728, 912 for the
// IMX623), each a transfer of two controller interrupts taken on the kernel's interrupt
// thread: most of a second an Open. Opens run with the AXI kind's frames moved on the bus
// model at once (soc_i2c_transfer as the kind's link): the driver's code and the HAL's
// register framing are the same, the devices answer the same bytes, and every other request
// of the input goes through the controller model and its interrupts.
RESULT answered(SocI2cAnswer a) { return a == SOC_I2C_ACK ? RET_SUCCESS : RET_FAILURE; }
const HalAxiI2cLink_t kBusLink = {
    [](uint8_t bus, uint8_t dev, uint8_t *frame, uint16_t n) {
      return answered(soc_i2c_transfer(SOC_I2C_AXI0 + bus - 1u, dev, 0, frame, n));
    },
    [](uint8_t bus, uint8_t dev, uint8_t *data, uint16_t n) {
      return answered(soc_i2c_transfer(SOC_I2C_AXI0 + bus - 1u, dev, 1, data, n));
    }};

// An Open with the controller buses direct (in the calling kernel task).
RESULT openDirect(const IsiSensor_t &t, IsiSensorHandle_t h, uint32_t mode) {
  const HalAxiI2cLink_t *before = HalAxiI2cSetLink(&kBusLink);
  const RESULT r = t.pIsiOpenIss(h, mode);
  HalAxiI2cSetLink(before);
  return r;
}

// Every saved device's registers now.
std::vector<std::vector<uint8_t>> snapshot() {
  std::vector<std::vector<uint8_t>> all;
  for (const Saved &s : g_saved) {
    std::vector<uint8_t> regs(s.regs.size());
    FUZZ_CHECK(soc_i2c_device_peek(s.device, 0, regs.data(), static_cast<uint32_t>(regs.size())) == 0);
    all.push_back(std::move(regs));
  }
  return all;
}

// With FUZZ_SENSOR_OPEN_BOTH_WAYS set (the test fuzz_sensor_open.NAME), each input's first
// Open runs through the controller model as well, from the same board: the result and every
// device's registers after it must be those of the direct Open.
bool bothWays() {
  static const bool on = getenv("FUZZ_SENSOR_OPEN_BOTH_WAYS") != nullptr;
  return on;
}
struct Opened {
  RESULT result;
  std::vector<std::vector<uint8_t>> regs;
};

// The input, read front to back; past its end everything reads 0.
struct Input {
  const uint8_t *data;
  size_t size, at = 0;
  bool more() const { return at < size; }
  template <class T>
  T take() {
    T v;
    uint8_t b[sizeof(T)] = {};
    for (size_t i = 0; i < sizeof(T); i++) b[i] = at < size ? data[at++] : 0;
    memcpy(&v, b, sizeof v);
    return v;
  }
};

bool valid(RESULT r) { return r >= 0 && r <= 0xffff; }

void check_numbers(const IsiSensor_t &t, IsiSensorHandle_t h) {
  float v[4] = {};
  // A driver with no mode may refuse the reads (the IMX drivers do); what it answers is a number.
  for (auto get : {t.pIsiGetIntTimeIss, t.pIsiGetAGainIss, t.pIsiGetDGainIss}) {
    const RESULT r = get(h, v);
    FUZZ_CHECK(valid(r));
    if (r == RET_SUCCESS)
      for (float x : v) FUZZ_CHECK(isfinite(x) && x >= 0.0f);
  }
  IsiSensorAeBaseInfo_t info = {};
  const RESULT r = t.pIsiGetAeBaseInfoIss(h, &info);
  FUZZ_CHECK(valid(r));
  if (r != RET_SUCCESS) return;
  for (float x : info.curRatio) FUZZ_CHECK(isfinite(x));
  FUZZ_CHECK(isfinite(info.curGain) && isfinite(info.curIntTime));
}

enum Op : uint8_t {
  kIntTime, kAGain, kDGain, kFps, kWb, kBlc, kTpg, kGetTpg, kExposure, kIrLight, kSensorAnswer, kRegister,
  kOpen, kStreaming, kGetFps, kBoardAnswer, kOps
};

// Two reopens an input, as each writes the mode's whole table.
constexpr unsigned kReopens = 2;

void run(const IsiSensor_t &t, IsiSensorHandle_t h, Input &in, const Driver &d) {
  unsigned reopens = 0;
  for (unsigned n = 0; in.more() && n < 64; n++) {
    RESULT r = RET_SUCCESS;
    switch (in.take<uint8_t>() % kOps) {
      case kIntTime: case kAGain: case kDGain: {
        const uint8_t which = in.data[in.at - 1] % kOps;
        float v[4];
        for (float &x : v) x = in.take<float>();
        r = (which == kIntTime ? t.pIsiSetIntTimeIss : which == kAGain ? t.pIsiSetAGainIss : t.pIsiSetDGainIss)(h, v);
        break;
      }
      case kFps: r = t.pIsiSetFpsIss(h, in.take<uint32_t>()); break;
      case kWb: {
        IsiSensorWb_t wb = {in.take<float>(), in.take<float>(), in.take<float>(), in.take<float>()};
        if (t.pIsiSetWBIss) r = t.pIsiSetWBIss(h, &wb);
        break;
      }
      case kBlc: {
        IsiSensorBlc_t blc = {{in.take<uint32_t>(), in.take<uint32_t>(), in.take<uint32_t>(), in.take<uint32_t>()}};
        if (t.pIsiSetBlcIss) r = t.pIsiSetBlcIss(h, &blc);
        break;
      }
      case kTpg: r = t.pIsiSetTpgIss(h, IsiSensorTpg_t{in.take<uint32_t>(), in.take<uint32_t>()}); break;
      case kGetTpg: {
        IsiSensorTpg_t tpg = {};
        r = t.pIsiGetTpgIss(h, &tpg);
        break;
      }
      case kExposure: {
        IsiSensorExpParam_t p = in.take<IsiSensorExpParam_t>(), out = {};
        if (t.pIsiExcuteExpControlIss) {
          r = t.pIsiExcuteExpControlIss(h, &p, &out);
          if (r == RET_SUCCESS)
            for (unsigned e = 0; e < 4; e++)
              FUZZ_CHECK(isfinite(out.intTime[e]) && isfinite(out.aGain[e]) && isfinite(out.dGain[e]));
        }
        break;
      }
      case kIrLight: {
        IsiInfraredLightExpParam_t ir = {in.take<uint32_t>(), in.take<uint8_t>(), {}};
        if (t.pIsiSetIRLightExpIss) r = t.pIsiSetIRLightExpIss(h, &ir);
        break;
      }
      case kSensorAnswer: {  // the sensor's registers as it would answer them
        const uint16_t reg = in.take<uint16_t>();
        const uint8_t value = in.take<uint8_t>();
        FUZZ_CHECK(soc_i2c_device_poke(g_board.sensor[0], reg, &value, 1) == 0);
        break;
      }
      case kBoardAnswer: {  // a register of the board's link devices (deserializers, serializers, expander)
        const int device = g_linkDevices[in.take<uint8_t>() % g_linkDevices.size()];
        const uint16_t reg = in.take<uint16_t>();
        const uint8_t value = in.take<uint8_t>();
        (void)soc_i2c_device_poke(device, reg, &value, 1);  // past a 1-byte device's registers: refused
        break;
      }
      case kRegister: {
        const uint16_t reg = in.take<uint16_t>(), value = in.take<uint16_t>();
        uint16_t got = 0;
        r = in.take<uint8_t>() & 1 ? t.pIsiWriteRegIss(h, reg, value) : t.pIsiReadRegIss(h, reg, &got);
        FUZZ_CHECK(got <= 0xff);
        break;
      }
      case kOpen: {
        const uint8_t mode = in.take<uint8_t>();
        if (reopens == kReopens) break;
        reopens++;
        (void)t.pIsiSetStreamingIss(h, 0);
        r = openDirect(t, h, mode % (d.modes + 1));
        break;
      }
      case kStreaming: r = t.pIsiSetStreamingIss(h, in.take<uint8_t>() & 1); break;
      case kGetFps: {
        uint32_t fps = 0;
        r = t.pIsiGetFpsIss(h, &fps);
        break;
      }
      default: break;
    }
    FUZZ_CHECK(valid(r));
    check_numbers(t, h);
  }
}

// A driver's create and release with no request between.
void createAndRelease() {
  rtosRunAsTask([&] {
    IsiSensor_t table = {};
    FUZZ_CHECK(kDriver.getSensor(&table) == RET_SUCCESS);
    IsiSensorInstanceConfig_t config = {};
    config.pSensor = &table;
    IsiSensorHandle_t h = nullptr;
    FUZZ_CHECK(table.pIsiCreateIss(&config, &h) == RET_SUCCESS && h != nullptr);
    FUZZ_CHECK(table.pIsiReleaseIss(h) == RET_SUCCESS);
  });
}

// The board with its link brought up by a first create (the bring-up sleeps through hundreds
// of kernel ticks, each ten timer interrupts through the interrupt-controller model; once per
// input it took most of a second) and its registers saved.
void bringUp() {
  attach_once();
  g_saved.clear();
  g_linkDevices.clear();
  build();
  createAndRelease();
  save(g_board.potentiometer, true);
  save(g_board.ldac, true);
  save(g_board.expander, true);
  for (int d : g_board.deserializer) save(d, true);
  for (int d : g_board.serializer) save(d, true);
  for (int d : g_board.sensor) save(d, false);
  for (int d : g_board.ir_light) save(d, true);
  FUZZ_CHECK(!g_linkDevices.empty());
}

void setUp() {
  static const bool done = [] {
    bringUp();
    return true;
  }();
  (void)done;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  setUp();
  Input in{data, size};
  const Driver &d = kDriver;
  const uint8_t mode = in.take<uint8_t>();
  IsiSensor_t table = {};
  IsiSensorInstanceConfig_t config = {};
  IsiSensorHandle_t h = nullptr;
  auto create = [&] {
    RESULT rc = RET_FAILURE;
    rtosRunAsTask([&] {
      FUZZ_CHECK(d.getSensor(&table) == RET_SUCCESS);
      config.pSensor = &table;
      rc = table.pIsiCreateIss(&config, &h);
    });
    return rc == RET_SUCCESS && h != nullptr;
  };
  // The registers are put back, not what the link layer concluded from them (a link an input's
  // answers showed lost stays lost, as on the board): then the board is brought up anew.
  auto createOrBringUp = [&] {
    if (!create()) {
      bringUp();
      FUZZ_CHECK(create());
    }
  };
  Opened controller = {};
  if (bothWays()) {
    createOrBringUp();
    rtosRunAsTask([&] {
      controller.result = table.pIsiOpenIss(h, mode % (d.modes + 1));
      controller.regs = snapshot();
      (void)table.pIsiCloseIss(h);
      FUZZ_CHECK(table.pIsiReleaseIss(h) == RET_SUCCESS);
    });
    restore();
  }
  createOrBringUp();
  rtosRunAsTask([&] {
    // Mode past the table now and then: the driver refuses it and stays unconfigured.
    const RESULT opened = openDirect(table, h, mode % (d.modes + 1));
    FUZZ_CHECK(valid(opened));
    if (bothWays()) {
      FUZZ_CHECK(opened == controller.result);
      const auto direct = snapshot();
      FUZZ_CHECK(direct.size() == controller.regs.size());
      for (size_t i = 0; i < direct.size(); i++)
        if (direct[i] != controller.regs[i]) {
          size_t at = 0;
          while (direct[i][at] == controller.regs[i][at]) at++;
          fprintf(stderr, "device %d: register 0x%zx is 0x%02x after the direct Open, 0x%02x through the controller\n",
                  g_saved[i].device, at, direct[i][at], controller.regs[i][at]);
          FUZZ_CHECK(false);
        }
    }
    run(table, h, in, d);
    (void)table.pIsiCloseIss(h);
    FUZZ_CHECK(table.pIsiReleaseIss(h) == RET_SUCCESS);
  });
  restore();
  return 0;
}
