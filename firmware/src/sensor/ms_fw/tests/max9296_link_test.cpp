// The link core on the MAX9296 board model, called as a sensor driver's Create calls it:
// the board set-up, the serializer table played once, the translation, the pipe records and
// their clean-up, the status report, bounded lock polls, and the mends of the bring-up.
#include <algorithm>

#include "link_fixture.h"
#include "max9296.h"
#include "soc_i2c_testing.h"

namespace {

using link_test::kSensor;
using link_test::Link;

const ::testing::Environment *const kModels = link_test::register_models(6);

using Max9296 = link_test::InProcess;

unsigned writes_to(const std::vector<SocI2cLogEntry> &log, uint8_t addr) {
  return static_cast<unsigned>(std::count_if(log.begin(), log.end(), [&](const SocI2cLogEntry &e) {
    return e.addr == addr && !e.read && e.length > 0;
  }));
}

TEST_F(Max9296, FirstCreateSetsTheBoardUpAndTranslatesTheSensor) {
  build(board(SOC_I2C_BOARD_MAX9296));
  rtosRunAsTask([&] {
    soc_i2c_log_clear();
    ASSERT_EQ(create(1), RET_SUCCESS);
    EXPECT_EQ(*FMC_INIT_STATUS_REG, 1u);
    EXPECT_EQ(*I2C_INIT_STATUS_REG, 1u);
    EXPECT_TRUE(fmc_lock_free());
    EXPECT_EQ(soc_i2c_collisions(), 0u);
    // Every deserializer at its assigned address, both links found, every serializer moved.
    for (unsigned d = 0; d < 6; d++) {
      EXPECT_EQ(soc_i2c_device_address(devices_.deserializer[d]), des_arr[d].assignedAddr >> 1) << d;
      EXPECT_EQ(des_arr[d].linkStatus, FMC_LINK_BOTH) << d;
      EXPECT_EQ(soc_i2c_device_address(devices_.serializer[2 * d]), des_arr[d].linkA[FMC_LINK_SER_ASSIGNED] >> 1);
      EXPECT_EQ(soc_i2c_device_address(devices_.serializer[2 * d + 1]), des_arr[d].linkB[FMC_LINK_SER_ASSIGNED] >> 1);
    }
    // The shared copy is taken before any deserializer table is played.
    EXPECT_EQ(des_arr[0].setupState, FMC_STATE_RUNNING);  // the table is only its end row
    FmcDesEntry_t published[FMC_DES_ENTRIES];
    memcpy(published, des_arr, sizeof published);
    published[0].setupState = FMC_STATE_IDLE;
    EXPECT_EQ(memcmp(SHARED_DES_ARRAY_SRUCT, published, AMP_SHM_DES_ARRAY_SIZE), 0);
    EXPECT_EQ(des_arr[1].setupState, FMC_STATE_IDLE);
    EXPECT_EQ(max9295_instance[1].state, FMC_STATE_RUNNING);
    EXPECT_EQ(max9295_instance[1].address, 0xc6u);
    ASSERT_NE(sensor_handle[1], nullptr);
    EXPECT_EQ(sensor_handle[1]->aliasAddr, 0x30);
    EXPECT_EQ(g_fmc_max9296.sensor[1], sensor_handle[1]);
    EXPECT_EQ(g_fmc_max9296.iic[1], accessiic_handle[1]);
    EXPECT_EQ(accessiic_handle[1]->read, access_iic_read);

    // The serializer's table went to it once: 26 writes, then the pointer set-up and the two
    // translation writes of the remapping and of the bring-up.
    const auto entries = log();
    EXPECT_EQ(writes_to(entries, 0xc6 >> 1), 26u + 2u + 2u);
    // The sensor answers at the alias its serializer translates: I2C_3 holds 0x20 unchanged.
    uint8_t i2c[2] = {};
    ASSERT_EQ(soc_i2c_device_peek(devices_.serializer[1], 0x0042, i2c, 2), 0);
    EXPECT_EQ(i2c[0], 0x30);
    EXPECT_EQ(i2c[1], kSensor << 1);
    uint8_t value = 0x5c;
    ASSERT_EQ(accessiic_handle[1]->write(0, sensor_handle[1]->aliasAddr >> 1, 0x3012, 2, &value, 1), RET_SUCCESS);
    uint8_t seen = 0;
    ASSERT_EQ(soc_i2c_device_peek(devices_.sensor[1], 0x3012, &seen, 1), 0);
    EXPECT_EQ(seen, 0x5c);

    // A second Create of the pipe: the board and serializer are left alone, only I2C_2 and
    // I2C_3 are written again.
    soc_i2c_log_clear();
    console();
    ASSERT_EQ(create(1), RET_SUCCESS);
    const auto again = log();
    std::vector<uint16_t> written;
    for (const SocI2cLogEntry &e : again)
      if (!e.read && e.length > 0) written.push_back(e.reg);
    EXPECT_EQ(written, (std::vector<uint16_t>{0x0042, 0x0043}));
    const std::string out = console();
    EXPECT_NE(out.find("Serializer Already in Running state(3)\n\r"), std::string::npos);
    EXPECT_NE(out.find("Des-arr structurealready loaded for Core-6 \r\n"), std::string::npos);
    EXPECT_NE(out.find("De-Serializer Already in Running state(3)\n\r"), std::string::npos);
  });
}

// A Create again and again keeps the pipe's records: the heap stays as it was.
TEST_F(Max9296, RecreatesLeaveTheHeapAsItWas) {
  build(board(SOC_I2C_BOARD_MAX9296));
  glb_level = 0;
  rtosRunAsTask([] {
    ASSERT_EQ(create(3), RET_SUCCESS);
    const size_t free = xPortGetFreeHeapSize();
    IicAccess_t *access = accessiic_handle[3];
    for (int n = 0; n < 100; n++) ASSERT_EQ(create(3), RET_SUCCESS);
    EXPECT_EQ(xPortGetFreeHeapSize(), free);
    EXPECT_EQ(accessiic_handle[3], access);
  });
}

TEST_F(Max9296, ALinklessDeserializerFailsTheSensorAndFreesBothRecords) {
  SocI2cBoardConfig config = board(SOC_I2C_BOARD_MAX9296);
  config.link[2].scenario = config.link[3].scenario = SOC_I2C_LINK_NO_SERIALIZER;
  build(config);
  rtosRunAsTask([&] {
    ASSERT_EQ(create(0), RET_SUCCESS);  // the bus and the board are set up
    const size_t free = xPortGetFreeHeapSize();
    console();
    EXPECT_EQ(create(2), RET_NOT_SUPPORT);
    EXPECT_NE(console().find("init_sensor: Sensor Not Connected,please connect the sensor\r\n"),
              std::string::npos);
    EXPECT_EQ(des_arr[1].linkStatus, FMC_LINK_NONE);
    EXPECT_EQ(sensor_handle[2], nullptr);
    EXPECT_EQ(accessiic_handle[2], nullptr);
    EXPECT_EQ(g_fmc_max9296.sensor[2], nullptr);
    EXPECT_EQ(g_fmc_max9296.iic[2], nullptr);
    EXPECT_EQ(xPortGetFreeHeapSize(), free);
    // A deserializer without links is disabled again: its line is low.
    uint8_t lines = 0;
    ASSERT_EQ(soc_i2c_device_peek(devices_.expander, 0x15, &lines, 1), 0);
    EXPECT_EQ(lines & 0x02, 0);
    EXPECT_EQ(lines & 0x3d, 0x3d);
  });
}

// With one link up, both pipes of the deserializer use it.
TEST_F(Max9296, OneLinkServesBothPipes) {
  struct Case {
    const char *name;
    unsigned missing;  // pipe whose link has no serializer
    uint8_t status, serializer, alias;
  };
  const Case cases[] = {{"only link A", 5, FMC_LINK_A, 0xcc, 0x26}, {"only link B", 4, FMC_LINK_B, 0xce, 0x38}};
  for (const Case &c : cases) {
    SocI2cBoardConfig config = board(SOC_I2C_BOARD_MAX9296);
    config.link[c.missing].scenario = SOC_I2C_LINK_NO_SERIALIZER;
    build(config);
    rtosRunAsTask([&] {
      ASSERT_EQ(create(4), RET_SUCCESS) << c.name;
      ASSERT_EQ(create(5), RET_SUCCESS) << c.name;
      EXPECT_EQ(des_arr[2].linkStatus, c.status) << c.name;
      for (int pipe : {4, 5}) {
        EXPECT_EQ(max9295_instance[pipe].address, c.serializer) << c.name;
        EXPECT_EQ(sensor_handle[pipe]->aliasAddr, c.alias) << c.name;
      }
      const int present = c.missing == 5 ? 4 : 5;
      EXPECT_EQ(soc_i2c_device_address(devices_.serializer[present]), c.serializer >> 1) << c.name;
    });
  }
}

// The status report reads four registers of each running deserializer and serializer.
TEST_F(Max9296, TheStatusReportReadsFourRegistersPerRunningDevice) {
  build(board(SOC_I2C_BOARD_MAX9296));
  rtosRunAsTask([&] {
    ASSERT_EQ(create(1), RET_SUCCESS);
    ASSERT_EQ(create(6), RET_SUCCESS);
    soc_i2c_log_clear();
    Fmc_Sensor_Statustask(0);
    std::vector<std::pair<uint8_t, uint16_t>> reads;
    for (const SocI2cLogEntry &e : log())
      if (e.read) reads.push_back({e.addr, e.reg});
    const std::vector<std::pair<uint8_t, uint16_t>> expected = {
        {0xd2 >> 1, 0x0108}, {0xd2 >> 1, 0x011a}, {0xd2 >> 1, 0x012c}, {0xd2 >> 1, 0x013e},  // deserializer 0
        {0x94 >> 1, 0x0108}, {0x94 >> 1, 0x011a}, {0x94 >> 1, 0x012c}, {0x94 >> 1, 0x013e},  // deserializer 3
        {0xc6 >> 1, 0x0102}, {0xc6 >> 1, 0x010a}, {0xc6 >> 1, 0x0112}, {0xc6 >> 1, 0x011a},  // serializer 1
        {0x80 >> 1, 0x0102}, {0x80 >> 1, 0x010a}, {0x80 >> 1, 0x0112}, {0x80 >> 1, 0x011a},  // serializer 6
    };
    EXPECT_EQ(reads, expected);
  });
}

TEST_F(Max9296, OutOfRangePipesAndDeserializersAreRefused) {
  build(board(SOC_I2C_BOARD_MAX9296));
  rtosRunAsTask([] {
    EXPECT_EQ(init_iic_access(0, 12), RET_INVALID_PARM);
    EXPECT_EQ(init_iic_access(0, -1), RET_INVALID_PARM);
    EXPECT_EQ(init_des(6), RET_INVALID_PARM);
    EXPECT_EQ(init_des(-1), RET_INVALID_PARM);
    EXPECT_EQ(init_sensor(12, 5, 0x20), RET_INVALID_PARM);
    EXPECT_EQ(init_sensor(11, 6, 0x20), RET_INVALID_PARM);
    EXPECT_EQ(soc_i2c_log_read(nullptr, 0, 0), 0u);  // nothing reached the bus
    for (IicAccess_t *a : accessiic_handle) EXPECT_EQ(a, nullptr);
  });
}

// A link that locked for the probe and never again: the poll gives up, the links not moved
// are dropped, the set-up goes on and the lock is free.
TEST_F(Max9296, LockPollsGiveUp) {
  struct Case {
    const char *name;
    unsigned pipe;         // the link that loses its lock after the probe
    uint8_t status;        // what stays of deserializer 3
    RESULT pipe6, pipe7;   // Creates of its pipes
  };
  const Case cases[] = {
      {"link A lost", 6, FMC_LINK_NONE, RET_NOT_SUPPORT, RET_NOT_SUPPORT},
      {"link B lost", 7, FMC_LINK_A, RET_SUCCESS, RET_SUCCESS},
  };
  for (const Case &c : cases) {
    SocI2cBoardConfig config = board(SOC_I2C_BOARD_MAX9296);
    config.link[c.pipe] = {SOC_I2C_LINK_LOSES_LOCK, 1};  // the probe's one read sees it locked
    build(config);
    glb_level = 0;
    rtosRunAsTask([&] {
      EXPECT_EQ(create(6), c.pipe6) << c.name;
      EXPECT_EQ(des_arr[3].linkStatus, c.status) << c.name;
      EXPECT_EQ(create(7), c.pipe7) << c.name;
      EXPECT_TRUE(fmc_lock_free()) << c.name;
      EXPECT_EQ(*FMC_INIT_STATUS_REG, 1u) << c.name;
      EXPECT_EQ(des_arr[4].linkStatus, FMC_LINK_BOTH) << c.name;  // the set-up went on
      EXPECT_EQ(soc_i2c_device_address(devices_.serializer[8]), 0x84 >> 1) << c.name;
    });
  }
}

// A NACK from the board device 0x4c: the lock is free, the board not set up, and the next
// call does the whole set-up.
TEST_F(Max9296, AFailedBoardDeviceLeavesTheBoardForTheNextCall) {
  build(board(SOC_I2C_BOARD_MAX9296));
  rtosRunAsTask([&] {
    ASSERT_EQ(soc_i2c_fault(SOC_I2C_PS0, 0x4c, SOC_I2C_FAULT_NACK_ADDRESS, 0, 1), 0);
    console();
    EXPECT_NE(create(0), RET_SUCCESS);
    EXPECT_NE(console().find("init_des: FMC Setup Failed for des_index 0"), std::string::npos);
    EXPECT_TRUE(fmc_lock_free());
    EXPECT_EQ(*FMC_INIT_STATUS_REG, 0u);
    EXPECT_EQ(soc_i2c_device_address(devices_.deserializer[0]), 0x68);
    ASSERT_EQ(create(0), RET_SUCCESS);
    EXPECT_EQ(*FMC_INIT_STATUS_REG, 1u);
    EXPECT_EQ(soc_i2c_device_address(devices_.deserializer[0]), 0x69);
  });
}

}  // namespace
