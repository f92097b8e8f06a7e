// The cores as processes of their own on one SoC memory file, as on the SoC: four cores racing
// for the MAX9296 board set-up, and the MAX96716 board, where the first core powers the board
// up and each core remaps the deserializers of its own AXI bus and merges them into the
// shared array, with the edge cases of the per-core pass.
#include <algorithm>

#include "link_fixture.h"
#include "max96716.h"

namespace {

using link_test::Core;
using link_test::hex;
using link_test::Link;

const ::testing::Environment *const kModels = link_test::register_models(6, true);

class Max96716 : public Link {
 protected:
  static FmcDesEntry_t shared(unsigned n) {
    FmcDesEntry_t e;
    memcpy(&e, static_cast<const uint8_t *>(SHARED_DES_ARRAY_SRUCT) + n * sizeof e, sizeof e);
    return e;
  }
  static std::string shared_hex() { return hex(SHARED_DES_ARRAY_SRUCT, AMP_SHM_DES_ARRAY_SIZE); }
  // The core's Create of a pipe (or only the board set-up for -1); prints its result and array.
  static void create_and_report(int pipe) {
    current_active_fmc = FMC_BOARD_MAX96716;
    const RESULT r = pipe >= 0 ? create(pipe) : (InitIIC() == RET_SUCCESS ? max96716_Xylon_Fmc_Setup(0) : RET_FAILURE);
    Core::say("result " + std::to_string(r));
    Core::say("array " + hex(max96716_des_arr, sizeof max96716_des_arr));
  }
};

std::string line_after(const std::string &out, const std::string &key) {
  const size_t at = out.find(key);
  if (at == std::string::npos) return "";
  return out.substr(at + key.size(), out.find('\n', at) - at - key.size());
}

using Max9296Cores = Max96716;  // the same fixture, the other board

// Four cores start their first Create at once: one sets the board up, the others wait on the
// lock and copy its array; the board devices see one set-up.
TEST_F(Max9296Cores, FourCoresRaceForTheBoardSetUp) {
  build(board(SOC_I2C_BOARD_MAX9296));
  std::vector<std::unique_ptr<Core>> cores;
  for (unsigned c = 6; c <= 9; c++) {
    const int pipe = static_cast<int>(2 * (c - 6) + 1);  // deserializers 0 to 3, link B
    cores.push_back(std::make_unique<Core>(c, [pipe] {
      glb_level = 0;
      current_active_fmc = FMC_BOARD_MAX9296;
      const RESULT r = create(pipe);
      Core::say("result " + std::to_string(r));
      Core::say("array " + hex(des_arr, sizeof des_arr));
    }, true));
  }
  Core::start_all();
  unsigned setUps = 0;
  for (unsigned n = 0; n < cores.size(); n++) {
    Core &core = *cores[n];
    ASSERT_TRUE(core.finish()) << core.output();
    EXPECT_EQ(line_after(core.output(), "result "), "0") << core.output();
    setUps += soc_testing::count(core.output(), "FMC Init Started...\r\n");
    // Each core's array is the shared copy, but for the table state of its own deserializer
    // (entry 0's table is only its end row, so its state changes on the bus without a write).
    std::string array = line_after(core.output(), "array ");
    array.replace(n * 40 + 8, 2, "00");
    EXPECT_EQ(array, shared_hex()) << n;
  }
  EXPECT_EQ(setUps, 1u);
  EXPECT_EQ(*FMC_INIT_STATUS_REG, 1u);
  EXPECT_TRUE(fmc_lock_free());
  EXPECT_EQ(soc_i2c_collisions(), 0u);
  // The board devices were written once: 0x2f once, 0x4c twice, the expander's configuration once.
  unsigned pot = 0, ldac = 0, config = 0;
  for (const SocI2cLogEntry &e : log()) {
    if (e.read || e.length == 0) continue;
    pot += e.addr == 0x2f;
    ldac += e.addr == 0x4c;
    config += e.addr == 0x20 && e.reg == 0x01;
  }
  EXPECT_EQ(pot, 1u);
  EXPECT_EQ(ldac, 2u);
  EXPECT_EQ(config, 1u);
  for (unsigned d = 0; d < 6; d++)
    EXPECT_EQ(soc_i2c_device_address(devices_.deserializer[d]), des_arr[d].assignedAddr >> 1) << d;
}

// Cores 6, 7 and 8 each remap the pair on their bus; core 9 has none and still publishes.
TEST_F(Max96716, EachCoreRemapsItsPairAndTheArrayAccumulates) {
  build(board(SOC_I2C_BOARD_MAX96716));
  struct Step {
    unsigned core;
    int pipe;           // the Create of this core
    uint32_t remapped;  // DES_REMAPPED_STATUS_REG after it
    unsigned done;      // deserializers remapped so far
  };
  const Step steps[] = {{6, 0, 0x03, 2}, {7, 5, 0x0f, 4}, {8, 9, 0x3f, 6}, {9, -1, 0x3f, 6}};
  for (const Step &s : steps) {
    Core core(s.core, [&] { create_and_report(s.pipe); });
    ASSERT_TRUE(core.finish()) << core.output();
    const std::string &out = core.output();
    EXPECT_EQ(line_after(out, "result "), "0") << out;
    EXPECT_EQ(*DES_REMAPPED_STATUS_REG, s.remapped) << s.core;
    EXPECT_EQ(*FMC_INIT_STATUS_REG, 1u);
    EXPECT_TRUE(fmc_lock_free());
    EXPECT_EQ(soc_testing::count(out, "FMC Init Started...\r\n"), s.core == 6 ? 1u : 0u) << s.core;
    if (s.core == 9) {
      EXPECT_NE(out.find("Warning: No deser mapping found for core 9\r\n"), std::string::npos);
    }
    EXPECT_NE(out.find("Des-arr written to Shared memory for other cores\r\n"), std::string::npos);
    // The core's array holds the results of the cores before it and its own; it is the
    // shared copy (but for the table state of the deserializer it brought up).
    for (unsigned d = 0; d < 6; d++)
      EXPECT_EQ(shared(d).linkStatus, d < s.done ? FMC_LINK_BOTH : FMC_LINK_NONE) << s.core << " des " << d;
    std::string array = line_after(out, "array ");
    if (s.pipe >= 0) array.replace(static_cast<size_t>(s.pipe / 2) * 40 + 8, 2, "00");  // setupState 3 -> 0
    EXPECT_EQ(array, shared_hex()) << s.core;
  }
  // On the buses: every deserializer at its assigned address, every serializer moved.
  const FmcDesEntry_t *array = static_cast<const FmcDesEntry_t *>(SHARED_DES_ARRAY_SRUCT);
  for (unsigned d = 0; d < 6; d++) {
    EXPECT_EQ(soc_i2c_device_address(devices_.deserializer[d]), array[d].assignedAddr >> 1) << d;
    EXPECT_EQ(soc_i2c_device_address(devices_.serializer[2 * d]), array[d].linkA[FMC_LINK_SER_ASSIGNED] >> 1);
    EXPECT_EQ(soc_i2c_device_address(devices_.serializer[2 * d + 1]), array[d].linkB[FMC_LINK_SER_ASSIGNED] >> 1);
  }
  EXPECT_EQ(soc_i2c_collisions(), 0u);
}

// A deserializer another core already marked is left alone; one without a locked link gets
// no serializer moved, keeps status 4 and stays enabled; its pipes are not connected.
TEST_F(Max96716, MarkedAndLinklessDeserializers) {
  SocI2cBoardConfig config = board(SOC_I2C_BOARD_MAX96716);
  config.link[2].scenario = config.link[3].scenario = SOC_I2C_LINK_NO_SERIALIZER;
  build(config);
  // Another core cleared the shared area and remapped deserializer 0.
  *SHARED_MEM_CLEAR_STATUS = AMP_SHM_CLEARED_MARK;
  *DES_REMAPPED_STATUS_REG = 0x01;
  Core core(6, [] {
    create_and_report(3);
    Core::say("records " + std::to_string(accessiic_handle[3] == nullptr && sensor_handle[3] == nullptr));
    Core::say("bus6 " + std::to_string(GetI2cBusIdForDes(6)) + " bus4 " + std::to_string(GetI2cBusIdForDes(4)));
  });
  ASSERT_TRUE(core.finish()) << core.output();
  const std::string &out = core.output();
  EXPECT_EQ(line_after(out, "result "), std::to_string(RET_NOT_SUPPORT));
  EXPECT_EQ(line_after(out, "records "), "1");
  EXPECT_EQ(line_after(out, "bus6 "), "255 bus4 3");
  EXPECT_NE(out.find("Des DS_1 already remapped by another core\r\n"), std::string::npos);
  EXPECT_NE(out.find("No Sensor Available on link a/B on Deserializer- 1"), std::string::npos);
  EXPECT_EQ(*DES_REMAPPED_STATUS_REG, 0x03u);
  EXPECT_EQ(soc_i2c_device_address(devices_.deserializer[0]), 0x28);  // not touched
  EXPECT_EQ(shared(0).linkStatus, FMC_LINK_NONE);
  EXPECT_EQ(shared(1).linkStatus, FMC_LINK_NONE);
  EXPECT_EQ(soc_i2c_device_address(devices_.deserializer[1]), 0x2c);  // moved, still enabled
  uint8_t lines = 0;
  ASSERT_EQ(soc_i2c_device_peek(devices_.expander, 0x04, &lines, 1), 0);
  EXPECT_EQ(lines & 0x02, 0x02);
}

TEST_F(Max96716, ALinkLostAfterTheProbeEndsTheRemappingAndTheSetUpGoesOn) {
  SocI2cBoardConfig config = board(SOC_I2C_BOARD_MAX96716);
  config.link[1] = {SOC_I2C_LINK_LOSES_LOCK, 1};
  build(config);
  Core core(6, [] {
    glb_level = 0;
    create_and_report(0);
    const RESULT r = create(1);
    Core::say("pipe1 " + std::to_string(r) + " alias " + std::to_string(r == RET_SUCCESS ? sensor_handle[1]->aliasAddr : 0));
  });
  ASSERT_TRUE(core.finish()) << core.output();
  EXPECT_EQ(line_after(core.output(), "result "), "0");  // link A was moved before B was lost
  EXPECT_EQ(line_after(core.output(), "pipe1 "), "0 alias 32");  // both pipes on link A (0x20)
  EXPECT_EQ(shared(0).linkStatus, FMC_LINK_A);
  EXPECT_EQ(shared(1).linkStatus, FMC_LINK_BOTH);
  EXPECT_EQ(*DES_REMAPPED_STATUS_REG, 0x03u);
  EXPECT_TRUE(fmc_lock_free());
}

TEST_F(Max96716, AFailedBoardDeviceLeavesTheBoardForTheNextCall) {
  build(board(SOC_I2C_BOARD_MAX96716));
  ASSERT_EQ(soc_i2c_fault(SOC_I2C_PS0, 0x4c, SOC_I2C_FAULT_NACK_ADDRESS, 0, 1), 0);
  Core core(6, [] {
    glb_level = 0;
    create_and_report(0);
    Core::say("fmc " + std::to_string(*FMC_INIT_STATUS_REG) + " remapped " + std::to_string(*DES_REMAPPED_STATUS_REG));
    Core::say("again " + std::to_string(create(0)));
  });
  ASSERT_TRUE(core.finish()) << core.output();
  EXPECT_NE(line_after(core.output(), "result "), "0");
  EXPECT_EQ(line_after(core.output(), "fmc "), "0 remapped 0");
  EXPECT_EQ(line_after(core.output(), "again "), "0");
  EXPECT_EQ(*FMC_INIT_STATUS_REG, 1u);
  EXPECT_EQ(*DES_REMAPPED_STATUS_REG, 0x03u);
  EXPECT_TRUE(fmc_lock_free());
}

// A NACK on each kind of transfer of the first core's first Create, in turn (the first of each
// device and bus in each direction), each in a fresh core: a clear result, never a hang, the
// FMC lock free.
TEST_F(Max96716, EveryBringUpTransferRefusedInTurnEndsInAClearResult) {
  build(board(SOC_I2C_BOARD_MAX96716));
  Core clean(6, [] {
    glb_level = 0;
    create_and_report(0);
  });
  ASSERT_TRUE(clean.finish()) << clean.output();
  ASSERT_EQ(line_after(clean.output(), "result "), "0");
  std::vector<uint32_t> steps, seen;
  const std::vector<SocI2cLogEntry> entries = log();
  for (uint32_t n = 0; n < entries.size(); n++) {
    const SocI2cLogEntry &e = entries[n];
    const uint32_t key = (uint32_t{e.bus} << 16) | (uint32_t{e.addr} << 8) | (e.read << 1) | (e.length > 0);
    if (std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
    seen.push_back(key);
    steps.push_back(n + 1);
  }
  ASSERT_GT(steps.size(), 15u);
  const std::vector<std::string> known = {"0", "1", "2", "9", "15", "16"};
  unsigned failed = 0;
  for (uint32_t step : steps) {
    build(board(SOC_I2C_BOARD_MAX96716));
    soc_i2c_fault_transfer(step);
    Core core(6, [] {
      glb_level = 0;
      create_and_report(0);
    });
    ASSERT_TRUE(core.finish(60)) << "transfer " << step << core.output();
    const std::string result = line_after(core.output(), "result ");
    EXPECT_NE(std::find(known.begin(), known.end(), result), known.end()) << "transfer " << step << ": " << result;
    EXPECT_TRUE(fmc_lock_free()) << "transfer " << step;
    failed += result != "0";
  }
  EXPECT_GT(failed, 3u);
}

}  // namespace
