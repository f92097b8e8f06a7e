// The sensor selection over the firmware's own catalogue, every driver in it: each name maps to
// its driver's record (the virtual prefix to the virtual record carrying the named driver's
// identifier), and the list offers the five sensors with their mode tables.
#include <gtest/gtest.h>
#include <string.h>

#include "imx623.h"
#include "imx728.h"
#include "ox03f10.h"
#include "ox05b1s.h"
#include "ox08b40.h"
#include "rtos_host.h"
#include "sensor_drv.h"
#include "sensor_emu.h"
#include "virtual_sensor.h"

namespace {

SensorDrvMappingReq_t request(const char *name, uint32_t pipe) {
  SensorDrvMappingReq_t r;
  memset(&r, 0, sizeof r);
  strncpy(r.name, name, sizeof r.name - 1);
  r.sensorDevId = pipe;
  return r;
}

TEST(Catalogue, EveryNameMapsToItsDriver) {
  struct Case {
    const char *name;
    uint32_t pipe;
    const IsiCamDrvConfig_t *record;
    uint32_t driverId;
  } cases[] = {{"ox03f10", 0, &Ox03f10_IsiCamDrvConfig, 0x00580346},
               {"ox08b40", 11, &Ox08b40_IsiCamDrvConfig, 0x00580841},
               {"ox05b1s", 5, &Ox05b1s_IsiCamDrvConfig, 0x00005805},
               {"imx728", 1, &IMX728_IsiCamDrvConfig, 0x00001801},
               {"imx623", 3, &IMX623_IsiCamDrvConfig, 0x00831101},
               {"semu", 2, &Semu_IsiCamDrvConfig, 0x00005801},
               {"virtual_ox05b1s", 4, &virtualSensor_IsiCamDrvConfig, 0x00005805},
               {"virtual-semu", 8, &virtualSensor_IsiCamDrvConfig, 0x00005801}};
  rtosRunAsTask([&] {
    ASSERT_EQ(SensorDrvSelectionInit(), RET_SUCCESS);
    for (const Case &c : cases) {
      const SensorDrvMappingReq_t req = request(c.name, c.pipe);
      IsiCamDrvConfig_t answer = {};
      ASSERT_EQ(SensorDrvMapAndCopy(&req, &answer), RET_SUCCESS) << c.name;
      EXPECT_EQ(answer.pIsiGetSensorIss, c.record->pIsiGetSensorIss) << c.name;
      EXPECT_EQ(answer.cameraDriverID, c.driverId) << c.name;
      EXPECT_EQ(answer.sensorDevId, c.pipe) << c.name;
      EXPECT_NE(SensorDrvFindByGetSensor(answer.pIsiGetSensorIss), nullptr) << c.name;
    }
    const SensorDrvMappingReq_t req = request("ox05b1", 0);
    IsiCamDrvConfig_t answer = {};
    EXPECT_EQ(SensorDrvMapAndCopy(&req, &answer), RET_NOT_SUPPORT);
  });
}

TEST(Catalogue, TheListOffersTheFiveSensors) {
  rtosRunAsTask([] {
    uint16_t number = 0;
    ASSERT_EQ(KvoCamDeviceSensorGetNumber(&number), RET_SUCCESS);
    EXPECT_EQ(number, 5u);
    static CamDeviceSensorListInfo_t list[5];
    memset(list, 0, sizeof list);
    ASSERT_EQ(KvoCamDeviceSensorGetListInfo(list, 5), RET_SUCCESS);
    const struct {
      const char *name;
      uint32_t modes, firstWidth, maxFps;
    } want[] = {{"ox03f10", 3, 1920, 30}, {"ox05b1s", 3, 2592, 30}, {"ox08b40", 2, 3840, 30},
                {"imx728", 1, 3840, 30},  {"imx623", 2, 1920, 30}};
    for (unsigned i = 0; i < 5; i++) {
      EXPECT_STREQ(list[i].name, want[i].name);
      EXPECT_EQ(list[i].number, want[i].modes) << want[i].name;
      EXPECT_EQ(list[i].sensorModeInfo[0].width, want[i].firstWidth) << want[i].name;
      EXPECT_EQ(list[i].sensorModeInfo[0].maxFps, want[i].maxFps) << want[i].name;
    }
    EXPECT_FLOAT_EQ(list[3].sensorModeInfo[0].aeInfo.intTimeRange[0].min, 13.88f);
    EXPECT_FLOAT_EQ(list[3].sensorModeInfo[0].aeInfo.intTimeRange[0].max, 30000.0f);
    EXPECT_EQ(list[2].sensorModeInfo[1].maxFps, 1u);  // the OX08B40 binning mode
  });
}

}  // namespace
