// Sensor selection and the sensor list, both read from the driver catalogue.
#include <string.h>

#include "fw_addr.h"
#include "oslayer.h"
#include "sensor_drv.h"
#include "trace.h"

CREATE_SHORT_TRACER(SENSOR_DRV_INFO, "SENSOR_DRV_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_SHORT_TRACER(SENSOR_DRV_ERROR, "SENSOR_DRV_ERROR: ", TRACE_LEVEL_ERROR, 1);

extern "C" {
FmcBoardId current_active_fmc = FMC_BOARD_MAX9296;
}

namespace {

constexpr char kVirtualPrefix[] = "virtual";
constexpr size_t kPrefixLength = sizeof kVirtualPrefix - 1;

osMutex g_mappingMutex = {};
bool g_mappingMutexReady = false;

const SensorDrvEntry_t *virtual_row() {
  for (uint32_t i = 0; i < SensorDrvCatalogueSize; i++)
    if (SensorDrvCatalogue[i].mapName == nullptr) return &SensorDrvCatalogue[i];
  return nullptr;
}

// The row at list position `position`, or null.
const SensorDrvEntry_t *listed_row(uint32_t position) {
  for (uint32_t i = 0; i < SensorDrvCatalogueSize; i++)
    if (SensorDrvCatalogue[i].listPosition == static_cast<int32_t>(position)) return &SensorDrvCatalogue[i];
  return nullptr;
}

void copy_name(char (&to)[20], const char *from) {
  memset(to, 0, sizeof to);
  if (from != nullptr) strncpy(to, from, sizeof to - 1);
}

void fill_mode(CamDeviceSensorDrvModeInfo_t &out, const IsiSensorMode_t &m) {
  out.index = m.index;
  out.width = m.width;
  out.height = m.height;
  out.sensorType = m.hdrMode;
  out.stitchingMode = m.stitchingMode;
  out.nativeMode = m.nativeMode;
  out.bitWidth = m.bitWidth;
  out.bayerPattern = m.bayerPattern;
  out.maxFps = m.fps / 1000;
  out.afMode = m.afMode;
  out.dataType = m.dataType;
  out.itfType = m.itfType;
  out.aeInfo = m.aeInfo;
}

uint32_t mode_count_of(const SensorDrvEntry_t *row, const IsiSensorMode_t *modes) {
  if (row == nullptr || row->modes != modes) return 0;
  return row->modeCount;
}

}  // namespace

extern "C" {

const SensorDrvEntry_t *SensorDrvFindByGetSensor(uint32_t fwAddr) {
  if (fwAddr == 0) return nullptr;
  for (uint32_t i = 0; i < SensorDrvCatalogueSize; i++) {
    const SensorDrvEntry_t &row = SensorDrvCatalogue[i];
    if (row.getSensor != nullptr && fw_addr_from_ptr(reinterpret_cast<const void *>(row.getSensor)) == fwAddr)
      return &row;
  }
  return nullptr;
}

RESULT SensorDrvConfigMapping(const SensorDrvMappingReq_t *req, IsiCamDrvConfig_t **out) {
  trace(0, SENSOR_DRV_INFO, "%s: (enter)\n", __func__);
  if (req == nullptr || out == nullptr) {
    trace(0, SENSOR_DRV_ERROR, "%s: NULL pointer detected\n", __func__);
    return RET_NULL_POINTER;
  }
  char name[SENSOR_DRV_NAME_SIZE];
  memcpy(name, req->name, sizeof name - 1);
  name[sizeof name - 1] = '\0';  // a name without terminator is cut at 49 characters
  const char *lookup = name;
  bool isVirtual = false;
  if (strlen(name) > kPrefixLength + 1 && strncmp(name, kVirtualPrefix, kPrefixLength) == 0) {
    trace(0, SENSOR_DRV_INFO, "%s: register sensor driver from APU.\n", __func__);
    lookup = name + kPrefixLength + 1;  // the eighth character is a separator of any value
    isVirtual = true;
  }
  for (uint32_t i = 0; i < SensorDrvCatalogueSize; i++) {
    const SensorDrvEntry_t &row = SensorDrvCatalogue[i];
    if (row.mapName == nullptr || strcmp(row.mapName, lookup) != 0) continue;
    IsiCamDrvConfig_t *chosen = row.config;
    if (isVirtual) {
      const SensorDrvEntry_t *v = virtual_row();
      if (v == nullptr) break;
      chosen = v->config;
      chosen->cameraDriverID = row.config->cameraDriverID;
    }
    chosen->sensorDevId = req->sensorDevId;
    *out = chosen;
    trace(0, SENSOR_DRV_INFO, "%s: cfg_idx=%d, match: %s success!!\n", __func__, static_cast<int>(i), row.mapName);
    return RET_SUCCESS;
  }
  trace(0, SENSOR_DRV_ERROR, "%s: Unsupported sensor %s !\n", __func__, name);
  return RET_NOT_SUPPORT;
}

RESULT KvoCamDeviceSensorMapping(const SensorDrvMappingReq_t *req, IsiCamDrvConfig_t **out) {
  trace(0, SENSOR_DRV_INFO, "%s (enter)\n", __func__);
  if (req == nullptr || out == nullptr) {
    trace(0, SENSOR_DRV_ERROR, "%s: NULL pointer detected\n", __func__);
    return RET_NULL_POINTER;
  }
  *out = nullptr;
  if (const RESULT r = SensorDrvConfigMapping(req, out); r != RET_SUCCESS) {
    trace(0, SENSOR_DRV_ERROR, "%s IsiSensorCongigMapping failed:%d\n", __func__, r);
    return r;
  }
  trace(0, SENSOR_DRV_INFO, "%s (exit)\n", __func__);
  return RET_SUCCESS;
}

RESULT SensorDrvSelectionInit(void) {
  if (g_mappingMutexReady) return RET_SUCCESS;
  if (osMutexInit(&g_mappingMutex) != OSLAYER_OK) return RET_FAILURE;
  g_mappingMutexReady = true;
  return RET_SUCCESS;
}

RESULT SensorDrvMapAndCopy(const SensorDrvMappingReq_t *req, IsiCamDrvConfig_t *answer) {
  if (!g_mappingMutexReady) return RET_WRONG_STATE;
  if (answer == nullptr) return RET_NULL_POINTER;
  osMutexGuard guard(&g_mappingMutex);
  if (!guard.ok()) return RET_FAILURE;
  IsiCamDrvConfig_t *chosen = nullptr;
  const RESULT r = KvoCamDeviceSensorMapping(req, &chosen);
  if (r == RET_SUCCESS) *answer = *chosen;
  return r;
}

RESULT SensorDrvGetSensorNumber(uint16_t *number) {
  trace(0, SENSOR_DRV_INFO, "%s: (enter)\n", __func__);
  if (number == nullptr) {
    trace(0, SENSOR_DRV_ERROR, "%s: NULL pointer detected\n", __func__);
    return RET_NULL_POINTER;
  }
  *number = SENSOR_DRV_LIST_SIZE;
  trace(0, SENSOR_DRV_INFO, "%s: (exit)\n", __func__);
  return RET_SUCCESS;
}

RESULT KvoCamDeviceSensorGetNumber(uint16_t *number) {
  trace(0, SENSOR_DRV_INFO, "%s (enter)\n", __func__);
  if (number == nullptr) {
    trace(0, SENSOR_DRV_ERROR, "%s: pNumber is NULL\n", __func__);
    return RET_NULL_POINTER;
  }
  if (const RESULT r = SensorDrvGetSensorNumber(number); r != RET_SUCCESS) {
    trace(0, SENSOR_DRV_ERROR, "%s CamDeviceSensorIsiGetNumber failed:%d\n", __func__, r);
    return RET_FAILURE;
  }
  trace(0, SENSOR_DRV_INFO, "%s (exit)\n", __func__);
  return RET_SUCCESS;
}

RESULT SensorDrvGetConfigList(uint16_t count, SensorDrvListEntry_t *list) {
  trace(0, SENSOR_DRV_INFO, "%s: (enter)\n", __func__);
  if (list == nullptr) {
    trace(0, SENSOR_DRV_ERROR, "%s: NULL pointer detected\n", __func__);
    return RET_NULL_POINTER;
  }
  if (count > SENSOR_DRV_LIST_SIZE) {
    trace(0, SENSOR_DRV_ERROR, "%s sensorNum is bigger than supported sensor number!\n", __func__);
    return RET_FAILURE;
  }
  for (uint16_t i = 0; i < count; i++) {
    const SensorDrvEntry_t *row = listed_row(i);
    copy_name(list[i].name, row != nullptr ? row->listName : nullptr);
    list[i].modes = row != nullptr ? row->modes : nullptr;
  }
  trace(0, SENSOR_DRV_INFO, "%s: (exit)\n", __func__);
  return RET_SUCCESS;
}

RESULT CamDeviceSensorIsiGetListInfo(CamDeviceSensorListInfo_t *list, uint16_t count) {
  if (list == nullptr) {
    trace(0, SENSOR_DRV_ERROR, "%s: NULL pointer detected\n", __func__);
    return RET_INVALID_PARM;
  }
  auto *copy = static_cast<SensorDrvListEntry_t *>(osMalloc(uint32_t{count} * sizeof(SensorDrvListEntry_t)));
  if (copy == nullptr) {
    trace(0, SENSOR_DRV_ERROR, "%s (allocating sensor driver list failed)\n", __func__);
    return RET_OUT_OF_MEMORY;
  }
  memset(copy, 0, uint32_t{count} * sizeof(SensorDrvListEntry_t));
  if (const RESULT r = SensorDrvGetConfigList(count, copy); r != RET_SUCCESS) {
    trace(0, SENSOR_DRV_ERROR, "%s SensorDrvGetConfigList failed:%d\n", __func__, r);
    osFree(copy);
    return r;
  }
  for (uint16_t i = 0; i < count; i++) {
    CamDeviceSensorListInfo_t &entry = list[i];
    copy_name(entry.name, copy[i].name);
    const uint32_t modes = mode_count_of(listed_row(i), copy[i].modes);
    const uint32_t limit = modes < 12 ? modes : 12;
    for (uint32_t j = 0; j < limit; j++) {
      const IsiSensorMode_t &m = copy[i].modes[j];
      if (j > 0 && m.index == 0) break;  // the end of a table without a count
      fill_mode(entry.sensorModeInfo[j], m);
      entry.number++;
    }
  }
  osFree(copy);
  return RET_SUCCESS;
}

RESULT KvoCamDeviceSensorGetListInfo(CamDeviceSensorListInfo_t *list, uint16_t count) {
  trace(0, SENSOR_DRV_INFO, "%s (enter)\n", __func__);
  if (list == nullptr) {
    trace(0, SENSOR_DRV_ERROR, "%s: pSensorListInfo is NULL\n", __func__);
    return RET_NULL_POINTER;
  }
  if (const RESULT r = CamDeviceSensorIsiGetListInfo(list, count); r != RET_SUCCESS) {
    trace(0, SENSOR_DRV_ERROR, "%s CamDeviceSensorIsiGetListInfo failed:%d\n", __func__, r);
    return RET_FAILURE;
  }
  trace(0, SENSOR_DRV_INFO, "%s (exit)\n", __func__);
  return RET_SUCCESS;
}

RESULT SelectFMCID(uint8_t id) {
  trace(0, SENSOR_DRV_INFO, "%s (enter)\n", __func__);
  trace(0, SENSOR_DRV_INFO, "FMC ID Passed: %d\n", id);
  if (id != FMC_BOARD_MAX9296 && id != FMC_BOARD_MAX96716) {
    trace(0, SENSOR_DRV_ERROR, "INVALID FMC ID Passed\n");
    return RET_FAILURE;
  }
  current_active_fmc = id;
  trace(0, SENSOR_DRV_INFO, "FMC ID updated as: %d ----- %d\n", id, 583);
  trace(0, SENSOR_DRV_INFO, "%s (exit)\n", __func__);
  return RET_SUCCESS;
}

}  // extern "C"
