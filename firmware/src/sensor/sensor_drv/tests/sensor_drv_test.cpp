// The sensor selection over the test catalogue: the mapping and its prefix rule as a table,
// two threads mapping at once each with its own answer, the sensor number and list, and the
// board selection.
#include <gtest/gtest.h>
#include <string.h>

#include <atomic>
#include <string>

#include "fake_sensor.h"
#include "fw_console_capture.h"
#include "oslayer.h"
#include "rtos_host.h"
#include "sensor_drv.h"
#include "trace.h"

namespace {

using fwtest::kAllLevels;

// Each test starts with a reset catalogue, every trace level on and an empty console capture,
// because the tests check the driver's trace text as well as its result codes. TearDown switches
// the traces off again, so the level does not carry over into the next test.
class SensorDrv : public ::testing::Test {
 protected:
  void SetUp() override {
    fake_sensor::reset();
    glb_level = kAllLevels;
    fwtest::consoleTake();
  }
  void TearDown() override { glb_level = 0; }
};

// Zeroing the record first and copying at most one byte less than the field keeps the last name
// byte zero, so a request built here is always terminated and a longer name is cut. A test that
// wants a full field without terminator has to fill it itself.
SensorDrvMappingReq_t request(const char *name, uint32_t pipe) {
  SensorDrvMappingReq_t r;
  memset(&r, 0, sizeof r);
  strncpy(r.name, name, sizeof r.name - 1);
  r.sensorDevId = pipe;
  return r;
}

TEST_F(SensorDrv, MappingByNameAndPrefix) {
  using fake_sensor::Row;
  struct Case {
    const char *name;
    uint32_t pipe;
    RESULT expect;
    Row record;           // the record answered
    uint32_t driverId;    // its cameraDriverID
  };
  // A prefixed name is looked up by what follows the eight characters of "virtual" and its
  // separator: "virtual_imx623" finds "imx623", answers the kVirtual record and gives it the
  // IMX623's driver ID. A prefix with nothing usable behind it is refused, as are names differing
  // in case, length or a trailing blank. In the refused rows kRows and 0 only fill the columns;
  // the loop moves on before reading them.
  const Case cases[] = {
      {"imx623", 3, RET_SUCCESS, fake_sensor::kImx623, 0x00831101},
      {"ox03f10", 0, RET_SUCCESS, fake_sensor::kOx03f10, 0x00580346},
      {"ox08b40", 11, RET_SUCCESS, fake_sensor::kOx08b40, 0x00580841},
      {"ox05b1s", 5, RET_SUCCESS, fake_sensor::kOx05b1s, 0x00005805},
      {"imx728", 1, RET_SUCCESS, fake_sensor::kImx728, 0x00001801},
      {"semu", 2, RET_SUCCESS, fake_sensor::kSemu, 0x00005801},
      {"virtual_imx623", 4, RET_SUCCESS, fake_sensor::kVirtual, 0x00831101},
      {"virtual#imx623", 6, RET_SUCCESS, fake_sensor::kVirtual, 0x00831101},  // any separator
      {"virtual-semu", 8, RET_SUCCESS, fake_sensor::kVirtual, 0x00005801},
      {"virtual_", 0, RET_NOT_SUPPORT, fake_sensor::kRows, 0},
      {"virtual", 0, RET_NOT_SUPPORT, fake_sensor::kRows, 0},
      {"virtual_virtual", 0, RET_NOT_SUPPORT, fake_sensor::kRows, 0},
      {"virtual_bogus", 0, RET_NOT_SUPPORT, fake_sensor::kRows, 0},
      {"IMX623", 0, RET_NOT_SUPPORT, fake_sensor::kRows, 0},
      {"imx623 ", 0, RET_NOT_SUPPORT, fake_sensor::kRows, 0},
      {"imx62", 0, RET_NOT_SUPPORT, fake_sensor::kRows, 0},
      {"virtualSensor", 0, RET_NOT_SUPPORT, fake_sensor::kRows, 0},  // never matched by name
      {"", 0, RET_NOT_SUPPORT, fake_sensor::kRows, 0},
  };
  rtosRunAsTask([&] {
    for (const Case &c : cases) {
      const SensorDrvMappingReq_t req = request(c.name, c.pipe);
      // A non-null start value that is never followed: only a mapping that clears the answer
      // itself can pass the null check of the refused rows.
      IsiCamDrvConfig_t *out = reinterpret_cast<IsiCamDrvConfig_t *>(uintptr_t{1});
      // Empties the capture before the call, so that the text searched below belongs to this case
      // alone.
      fwtest::consoleTake();
      EXPECT_EQ(KvoCamDeviceSensorMapping(&req, &out), c.expect) << c.name;
      const std::string text = fwtest::consoleTake();
      if (c.expect != RET_SUCCESS) {
        EXPECT_EQ(out, nullptr) << c.name;
        EXPECT_NE(text.find(std::string("SensorDrvConfigMapping: Unsupported sensor ") + c.name + " !\n"),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find("KvoCamDeviceSensorMapping IsiSensorCongigMapping failed:2\n"), std::string::npos);
        // On a refusal the answer is null, so the checks below, which read through it, must not be
        // reached.
        continue;
      }
      // The answer is the address of the catalogue's own record, not a copy. The pipe is stored in
      // that record, so the next mapping to it overwrites the pipe: the three kVirtual rows write
      // 4, 6 and 8 into the same place.
      EXPECT_EQ(out, &fake_sensor::record(c.record)) << c.name;
      EXPECT_EQ(out->cameraDriverID, c.driverId) << c.name;
      EXPECT_EQ(out->sensorDevId, c.pipe) << c.name;
      if (c.record == fake_sensor::kVirtual) {
        EXPECT_NE(text.find("SensorDrvConfigMapping: register sensor driver from APU.\n"), std::string::npos);
      }
    }
  });
}

// A name field without terminator is cut at 49 characters: "virtual_" and 41 characters
// still look up the 41, and a 50th character is never read.
TEST_F(SensorDrv, FiftyByteNameWithoutTerminator) {
  rtosRunAsTask([] {
    SensorDrvMappingReq_t req;
    memset(req.name, 'x', sizeof req.name);
    req.sensorDevId = 1;
    IsiCamDrvConfig_t *out = nullptr;
    EXPECT_EQ(KvoCamDeviceSensorMapping(&req, &out), RET_NOT_SUPPORT);
    EXPECT_NE(fwtest::consoleTake().find("Unsupported sensor " + std::string(49, 'x') + " !\n"), std::string::npos);

    // "imx623" padded to 49 by nothing: a terminated name inside a full field still matches.
    req = request("imx623", 9);
    // The six characters of "imx623" put the terminator at index 6, so the filling starts at index
    // 7 and leaves it intact.
    memset(req.name + 7, 'y', sizeof req.name - 7);  // bytes after the terminator are not read
    EXPECT_EQ(KvoCamDeviceSensorMapping(&req, &out), RET_SUCCESS);
    EXPECT_EQ(out->sensorDevId, 9u);
  });
}

// The checks run over the outer entries and the functions below them, since both can be called
// directly. Their answers are not uniform: for a null list the entry KvoCamDeviceSensorGetListInfo
// gives RET_NULL_POINTER, while CamDeviceSensorIsiGetListInfo gives RET_INVALID_PARM.
TEST_F(SensorDrv, NullArgumentsAnswerNine) {
  rtosRunAsTask([] {
    const SensorDrvMappingReq_t req = request("imx623", 0);
    IsiCamDrvConfig_t *out = nullptr;
    IsiCamDrvConfig_t answer = {};
    EXPECT_EQ(KvoCamDeviceSensorMapping(nullptr, &out), RET_NULL_POINTER);
    EXPECT_EQ(KvoCamDeviceSensorMapping(&req, nullptr), RET_NULL_POINTER);
    EXPECT_EQ(SensorDrvConfigMapping(nullptr, &out), RET_NULL_POINTER);
    // Comes before the first SensorDrvMapAndCopy, here and in the thread test; the plain mapping
    // calls above are made without it.
    ASSERT_EQ(SensorDrvSelectionInit(), RET_SUCCESS);
    EXPECT_EQ(SensorDrvMapAndCopy(&req, nullptr), RET_NULL_POINTER);
    EXPECT_EQ(SensorDrvMapAndCopy(nullptr, &answer), RET_NULL_POINTER);
    EXPECT_EQ(KvoCamDeviceSensorGetNumber(nullptr), RET_NULL_POINTER);
    EXPECT_EQ(SensorDrvGetSensorNumber(nullptr), RET_NULL_POINTER);
    EXPECT_EQ(KvoCamDeviceSensorGetListInfo(nullptr, 5), RET_NULL_POINTER);
    EXPECT_EQ(CamDeviceSensorIsiGetListInfo(nullptr, 5), RET_INVALID_PARM);
    EXPECT_EQ(SensorDrvGetConfigList(5, nullptr), RET_NULL_POINTER);
  });
}

// Two instance threads mapping different pipes through the one-step entry: each answer
// carries its own pipe, although both map into the one shared record.
TEST_F(SensorDrv, TwoThreadsMappingAtOnceEachGetTheirOwnPipe) {
  // No traces here: the two threads make 2 x 2000 x 2 = 8000 mappings.
  glb_level = 0;
  struct Worker {
    uint32_t pipe;
    const char *name;
    std::atomic<unsigned> wrong{0};
    osEvent done;
  };
  // Static storage lets the lambdas below use the array without capturing it, which the thread
  // function needs to convert to a plain function pointer.
  static Worker workers[2];
  workers[0].pipe = 2;
  workers[0].name = "imx623";
  workers[1].pipe = 9;
  workers[1].name = "virtual_imx623";
  rtosRunAsTask([] {
    ASSERT_EQ(SensorDrvSelectionInit(), RET_SUCCESS);
    osThread threads[2] = {};
    for (unsigned i = 0; i < 2; i++) {
      ASSERT_EQ(osEventInit(&workers[i].done, 0, 0), OSLAYER_OK);
      threads[i].name = "mapper";
      threads[i].stackSize = 4096;
      ASSERT_EQ(osThreadCreate(&threads[i], [](void *arg) {
        auto *w = static_cast<Worker *>(arg);
        for (unsigned n = 0; n < 2000; n++) {
          // Both threads write the IMX623 record's pipe; the copy must be the caller's own.
          SensorDrvMappingReq_t req = request(w->name, w->pipe);
          IsiCamDrvConfig_t answer = {};
          // A failed call and an answer with the other thread's pipe count alike. The check sits
          // in a counter instead of an EXPECT, and the test's own thread reads it once both
          // workers are through.
          if (SensorDrvMapAndCopy(&req, &answer) != RET_SUCCESS || answer.sensorDevId != w->pipe) w->wrong++;
          // The second request uses the same name in both threads, so pipes 2 and 9 compete for
          // one record on every round, whatever the first request mapped.
          req = request("imx623", w->pipe);
          if (SensorDrvMapAndCopy(&req, &answer) != RET_SUCCESS || answer.sensorDevId != w->pipe) w->wrong++;
        }
        osEventSignal(&w->done);
      }, &workers[i]), OSLAYER_OK);
    }
    // The bounded wait comes first: if a worker never signals, the ASSERT leaves the task with a
    // failure before osThreadWait is reached. The join is still needed after it, because a worker
    // signals before its thread has ended.
    for (Worker &w : workers) ASSERT_EQ(osEventTimedWait(&w.done, 60000), OSLAYER_OK);
    for (osThread &t : threads) osThreadWait(&t);
  });
  EXPECT_EQ(workers[0].wrong.load(), 0u);
  EXPECT_EQ(workers[1].wrong.load(), 0u);
}

TEST_F(SensorDrv, SensorNumberAndList) {
  rtosRunAsTask([] {
    uint16_t number = 0;
    EXPECT_EQ(KvoCamDeviceSensorGetNumber(&number), RET_SUCCESS);
    // Fewer than can be mapped: "semu" and the virtual record answer a mapping, but they are not
    // among the five sensors counted and listed.
    EXPECT_EQ(number, 5u);

    // One element more than there are sensors, so that the refused count of 6 below still
    // describes memory that exists.
    static CamDeviceSensorListInfo_t list[6];
    memset(list, 0, sizeof list);
    ASSERT_EQ(KvoCamDeviceSensorGetListInfo(list, 5), RET_SUCCESS);
    // The list has its own order, which callers see by index; names and mode counts below are
    // matched position by position.
    const char *names[] = {"ox03f10", "ox05b1s", "ox08b40", "imx728", "imx623"};
    const uint32_t modes[] = {3, 3, 2, 1, 2};
    for (unsigned i = 0; i < 5; i++) {
      EXPECT_STREQ(list[i].name, names[i]);
      EXPECT_EQ(list[i].number, modes[i]) << names[i];
    }
    const CamDeviceSensorDrvModeInfo_t &imx728 = list[3].sensorModeInfo[0];
    EXPECT_EQ(imx728.maxFps, 30u);
    EXPECT_EQ(imx728.width, 3840u);
    EXPECT_EQ(imx728.sensorType, ISI_SENSOR_MODE_HDR_NATIVE);
    EXPECT_FLOAT_EQ(imx728.aeInfo.intTimeRange[0].min, 13.88f);
    EXPECT_FLOAT_EQ(imx728.aeInfo.intTimeRange[0].max, 30000.0f);
    EXPECT_EQ(list[0].sensorModeInfo[1].maxFps, 60u);
    EXPECT_EQ(list[0].sensorModeInfo[2].index, 2u);

    struct Case {
      uint16_t count;
      RESULT inner, entry;
    };
    // The inner function tells a count of 0 from one above the five sensors, while the entry turns
    // both into RET_FAILURE. A caller of the entry cannot tell them apart.
    const Case cases[] = {{6, RET_FAILURE, RET_FAILURE}, {0, RET_OUT_OF_MEMORY, RET_FAILURE}};
    for (const Case &c : cases) {
      memset(list, 0, sizeof list);
      EXPECT_EQ(CamDeviceSensorIsiGetListInfo(list, c.count), c.inner) << c.count;
      EXPECT_EQ(KvoCamDeviceSensorGetListInfo(list, c.count), c.entry) << c.count;
      // Checked after both calls on a zeroed list, so neither of them may have filled in a part
      // before refusing.
      EXPECT_EQ(list[0].number, 0u);
    }
    // A count below the number of sensors is no error: 2 gives the first two entries in the usual
    // order.
    memset(list, 0, sizeof list);
    ASSERT_EQ(KvoCamDeviceSensorGetListInfo(list, 2), RET_SUCCESS);
    EXPECT_STREQ(list[1].name, "ox05b1s");
    EXPECT_EQ(list[2].name[0], '\0');  // past the count nothing is written
  });
}

TEST_F(SensorDrv, BoardSelection) {
  struct Case {
    uint8_t id;
    RESULT expect;
    FmcBoardId after;
  };
  // The rows build on each other, so their order matters. A refused ID keeps the board chosen
  // before it: 2 and 255 leave the MAX96716 that row 1 selected, and 7 leaves the MAX9296 that ID
  // 0 selected.
  const Case cases[] = {
      {1, RET_SUCCESS, FMC_BOARD_MAX96716}, {2, RET_FAILURE, FMC_BOARD_MAX96716},
      {255, RET_FAILURE, FMC_BOARD_MAX96716}, {0, RET_SUCCESS, FMC_BOARD_MAX9296},
      {7, RET_FAILURE, FMC_BOARD_MAX9296},
  };
  rtosRunAsTask([&] {
    EXPECT_EQ(current_active_fmc, FMC_BOARD_MAX9296);  // the MAX9296 board until selected
    for (const Case &c : cases) {
      fwtest::consoleTake();
      // The ID is widened for the message, as a uint8_t would be printed as a character.
      EXPECT_EQ(SelectFMCID(c.id), c.expect) << int{c.id};
      EXPECT_EQ(current_active_fmc, c.after) << int{c.id};
      const std::string out = fwtest::consoleTake();
      if (c.expect != RET_SUCCESS) {
        EXPECT_NE(out.find("INVALID FMC ID Passed\n"), std::string::npos);
      }
      else {
        EXPECT_NE(out.find("FMC ID updated as: " + std::to_string(c.id) + " ----- 583\n"), std::string::npos);
      }
    }
  });
}

}  // namespace
