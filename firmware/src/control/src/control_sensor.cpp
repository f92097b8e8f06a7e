// The sensor rows' own hooks and the sensor wrappers' names.
#include <bit>

#include "control_device.h"
#include "control_sensor.h"
#include "control_sensor_rows.h"
#include "iba_drv.h"
#include "oslayer.h"
#include "trace.h"

USE_TRACER(CTRL_SENSOR_INFO);

namespace control::sensor {

RESULT open(Call &c) {
  const RESULT rc = KvoCamDeviceSensorOpen(c.h, c.word(1));
  if (rc != RET_SUCCESS) return rc;
  const auto *d = static_cast<const CamDeviceCtx_t *>(c.h);
  trace(0, CTRL_SENSOR_INFO, "IBA inputs width %d, input height %d, portid - %d \n", d->inputWidth, d->inputHeight,
        static_cast<int>(d->mcmPortId - 1));
  // The adapter's refusals do not change the open's result.
  (void)iba_set_format(d->ispHwId, d->mcmPortId - 1, d->inputHeight, d->inputWidth);
  return rc;
}

RESULT registerDriver(Call &c) {
  IsiCamDrvConfig_t k = c.at<IsiCamDrvConfig_t>(4);
  trace(0, CTRL_SENSOR_INFO, "RPU pSensorDrv->sensorDevId: %d.\r\n", static_cast<int>(k.sensorDevId));
  trace(0, CTRL_SENSOR_INFO, "RPU pcamcfg->cameraDriverID: %x.\r\n", k.cameraDriverID);
  trace(0, CTRL_SENSOR_INFO, "RPU pcamcfg->pIsiGetSensorIss: %x.\r\n", k.pIsiGetSensorIss);
  // Only one of the firmware's own driver records: its entry is called.
  const SensorDrvEntry_t *e = SensorDrvFindByGetSensor(k.pIsiGetSensorIss);
  if (!e || !e->config || e->config->cameraDriverID != k.cameraDriverID) return RET_INVALID_PARM;
  const RESULT rc = KvoCamDeviceSensorDrvHandleRegister(c.h, &k);
  memset(&k, 0, sizeof k);
  return rc;
}

RESULT mapping(Call &c) {
  SensorDrvMappingReq_t req;
  memcpy(req.name, c.p->payload + 4, kNameSize);
  req.name[kNameSize - 1] = '\0';  // the name as sent need not end inside its field
  req.sensorDevId = c.at<uint32_t>(4 + kNameSize);
  trace(0, CTRL_SENSOR_INFO, "rpu control: sensor_name:%s\r\n", req.name);
  trace(0, CTRL_SENSOR_INFO, "rpu control: sensoDevId:%d\r\n", static_cast<int>(req.sensorDevId));
  auto *k = c.answer<IsiCamDrvConfig_t>();
  const RESULT rc = SensorDrvMapAndCopy(&req, k);
  if (rc != RET_SUCCESS) return rc;
  trace(0, CTRL_SENSOR_INFO, "rpu control: cameraDriverID: %d.\r\n", static_cast<int>(k->cameraDriverID));
  trace(0, CTRL_SENSOR_INFO, "rpu control: pIsiGetSensorIss: %x.\r\n", k->pIsiGetSensorIss);
  trace(0, CTRL_SENSOR_INFO, "rpu control: sensoDevId: %d.\r\n", static_cast<int>(k->sensorDevId));
  return rc;
}

RESULT getRegister(Call &c) {
  auto *r = c.answer<CamDeviceSensorRegister_t>();
  r->value = 0;
  return KvoCamDeviceSensorGetRegister(c.h, r);
}

RESULT setFrameRate(Call &c) {
  const uint32_t w = c.word(1);
  // Linux in compatibility mode sends whole frames per second.
  const float32_t fps = __atomic_load_n(&LinuxCompatFlag, __ATOMIC_RELAXED) == 1 ? static_cast<float32_t>(w)
                                                                                   : std::bit_cast<float32_t>(w);
  return KvoCamDeviceSensorSetFrameRate(c.h, &fps);
}

RESULT getFocus(Call &c) {
  CamDeviceSensorFocusPos_t pos;
  CamDeviceSensorFocusCalib_t cal;
  memcpy(&pos, c.out, sizeof pos);
  memcpy(&cal, c.out + sizeof pos, sizeof cal);
  const RESULT rc = KvoCamDeviceSensorGetFocusPositon(c.h, &pos, &cal);
  memcpy(c.out, &pos, sizeof pos);
  memcpy(c.out + sizeof pos, &cal, sizeof cal);
  return rc;
}

RESULT listInfo(Call &c) {
  const uint16_t n = c.at<uint16_t>(4);
  if (n > SENSOR_DRV_LIST_SIZE) return RET_FAILURE;
  const uint32_t bytes = n * static_cast<uint32_t>(sizeof(CamDeviceSensorListInfo_t));
  if (6 + bytes > c.p->payload_size) return RET_WRONG_CONFIG;
  auto *list = static_cast<CamDeviceSensorListInfo_t *>(osMalloc(bytes ? bytes : 1));
  if (!list) return RET_OUT_OF_MEMORY;
  memset(list, 0, bytes);
  const RESULT rc = KvoCamDeviceSensorGetListInfo(list, n);
  if (rc == RET_SUCCESS) memcpy(c.p->payload + 6, list, bytes);
  (void)osFree(list);
  return rc;
}

}  // namespace control::sensor

extern "C" {

RESULT ControlKvoCamDeviceSensorOpen(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_SENSOR_OPEN); }
RESULT ControlKvoCamDeviceSensorDrvHandleRegister(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_SENSOR_DRV_HANDLE_REG); }
RESULT ControlKvoCamDeviceSensorDrvHandleUnRegister(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_SENSOR_DRV_HANDLE_UNREG); }
RESULT ControlKvoCamDeviceSensorClose(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_SENSOR_CLOSE); }
RESULT ControlKvoCamDeviceSensorMapping(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_SENSOR_MAPPING); }
RESULT ControlKvoCamDeviceSensorQuery(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_SENSOR_QUERY); }
RESULT ControlKvoCamDeviceSensorGetInfo(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_SENSOR_GET_INFO); }
RESULT ControlKvoCamDeviceSensorSetTestPattern(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_SENSOR_SET_TP); }
RESULT ControlKvoCamDeviceSensorSetRegister(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_SENSOR_SET_REG); }
RESULT ControlKvoCamDeviceSensorGetRegister(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_SENSOR_GET_REG); }
RESULT ControlKvoCamDeviceSensorSetFrameRate(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_SENSOR_SET_FRAMERATE); }
RESULT ControlKvoCamDeviceSensorGetFrameRate(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_SENSOR_GET_FRAMERATE); }
RESULT ControlKvoCamDeviceSensorGetModeInfo(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_SENSOR_GET_MODE_INFO); }
RESULT ControlKvoCamDeviceSensorGetStatus(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_SENSOR_GET_STATUS); }
RESULT ControlKvoCamDeviceSensorSetGain(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_SENSOR_SET_GAIN); }
RESULT ControlKvoCamDeviceSensorGetGain(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_SENSOR_GET_GAIN); }
RESULT ControlKvoCamDeviceSensorSetExposureControl(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_SENSOR_SET_EXP_CTL); }
RESULT ControlKvoCamDeviceSensorGetExposureControl(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_SENSOR_GET_EXP_CTL); }
RESULT ControlKvoCamDeviceSensorSetFocusPositon(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_SENSOR_SetFocusPositon); }
RESULT ControlKvoCamDeviceSensorGetFocusPositon(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_SENSOR_GetFocusPositon); }
RESULT ControlKvoCamDeviceSensorSetStreaming(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_SENSOR_SET_STREAMING); }
RESULT ControlKvoCamDeviceSensorGetOtpInfo(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_SENSOR_GET_OPT_INFO); }
RESULT ControlKvoCamDeviceSensorGetMetadataAttr(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_SENSOR_GET_METADATA_ATTR); }
RESULT ControlKvoCamDeviceSensorSetMetadataAttr(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_SENSOR_SET_METADATA_ATTR); }
RESULT ControlKvoCamDeviceSensorGetMetadataWin(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_SENSOR_GET_METADATA_WIN); }
RESULT ControlKvoCamDeviceSensorGetNumber(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_SENSOR_GET_NUMBER); }
RESULT ControlKvoCamDeviceSensorGetListInfo(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_SENSOR_GET_LIST_INFO); }
RESULT ControlKvoCamDeviceSensorGetConnectPortInfo(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_SENSOR_GET_ConnectPortInfo); }

}  // extern "C"
