// The virtual sensor: the 29 operations as one table of commands, request and answer layouts
// over one send-and-wait routine.
#include "virtual_sensor.h"

#include <stddef.h>
#include <string.h>

#include "fw_addr.h"
#include "isi_virtual_cmds.h"
#include "mbox_interface.h"

CREATE_SHORT_TRACER(VIRTUAL_SENSOR_INFO, "VIRTUAL_SENSOR_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_SHORT_TRACER(VIRTUAL_SENSOR_ERROR, "VIRTUAL_SENSOR_ERROR: ", TRACE_LEVEL_ERROR, 1);

#define ERR(...) trace(0, VIRTUAL_SENSOR_ERROR, __VA_ARGS__)
#define INFO(...) trace(0, VIRTUAL_SENSOR_INFO, __VA_ARGS__)

namespace {

constexpr uint32_t kFirst = ISI_VIRTUAL_CMD_FIRST;
constexpr uint32_t kIdBytes = 4;

// One operation: its command, request and answer layout (isi_virtual_cmds.h).
struct Row {
  const char *name;
  uint32_t command;
  uint16_t request;
  uint16_t payload;
  bool data;
  uint16_t copyFrom, copyLen;
};

#define VS_ROW(op, request, payload, kind, from, len) \
  {"virtualSensor_" #op, RPU_2_APU_MB_CMD_##op, request, payload, (kind) == MB_CMD_GET_SUCCESS, from, len},
constexpr Row kRows[] = {ISI_VIRTUAL_CMD_LIST(VS_ROW)};
#undef VS_ROW
constexpr uint32_t kOps = sizeof kRows / sizeof kRows[0];
static_assert(kOps == ISI_VIRTUAL_CMD_COUNT && kOps == RPU_2_APU_MB_CMD_IsiReadRegIss - kFirst + 1,
              "one row per sensor command");

constexpr bool rows_in_order() {
  for (uint32_t i = 0; i < kOps; i++) {
    const Row &r = kRows[i];
    if (r.command != kFirst + i || kIdBytes + r.request > r.payload) return false;
    if (r.data && (r.copyLen == 0 || r.copyFrom + r.copyLen > r.payload)) return false;
  }
  return true;
}
static_assert(rows_in_order(), "rows in command order, requests and copies inside their payloads");

const Row &row(uint32_t command) { return kRows[command - kFirst]; }

VirtualSensorCtx_t *ctx_of(IsiSensorHandle_t h) { return static_cast<VirtualSensorCtx_t *>(h); }

// One command and its answer under the sensor's lock: the send's result, 16 without the
// answer, else what the answer gives.
RESULT exchange(VirtualSensorCtx_t &c, const Row &r, const void *in, void *out) {
  osMutexGuard guard(&c.lock);
  if (!guard.ok()) return RET_FAILURE;
  payload_template &p = c.packet;
  memset(&p, 0, offsetof(payload_template, payload) + r.payload);
  p.type = CMD;
  p.cookie = mbox_next_cookie();
  p.payload_size = r.payload;
  memcpy(p.payload, &c.instanceId, kIdBytes);
  if (r.request != 0 && in != nullptr) memcpy(p.payload + kIdBytes, in, r.request);
  const uint32_t cookie = p.cookie;
  if (const int sent = Send_Command(r.command, &p, r.payload, MBOX_LINUX_PROCESSOR, 0); sent != 0) {
    ERR("%s: send failed (err=%d)\n", r.name, sent);
    return static_cast<RESULT>(sent);
  }
  if (const int rc = rpu_wait_for_reply(c.instanceId, r.command, cookie, &p, r.data ? 1u : 0u); rc != 0)
    return static_cast<RESULT>(rc);
  return virtualSensor_TakeAnswer(r.command, &p, out);
}

// An operation of the table: the handle and pointer checks, the exchange, the traces.
RESULT run(IsiSensorHandle_t h, uint32_t command, const void *in, void *out) {
  const Row &r = row(command);
  INFO("%s (enter)\n", r.name);
  if (h == nullptr) return RET_WRONG_HANDLE;
  if ((r.request != 0 && in == nullptr) || (r.data && out == nullptr)) {
    ERR("%s: NULL pointer detected\n", r.name);
    return RET_NULL_POINTER;
  }
  const RESULT result = exchange(*ctx_of(h), r, in, out);
  INFO("%s (exit)\n", r.name);
  return result;
}

}  // namespace

extern "C" {

RESULT virtualSensor_TakeAnswer(uint32_t command, const payload_template *answer, void *out) {
  if (command < kFirst || command >= kFirst + kOps || answer == nullptr) return RET_INVALID_PARM;
  const Row &r = row(command);
  if (const uint32_t sub = answer->resp_field.error_subcode_t; sub != 0) {
    ERR("%s: Linux answered error %u\n", r.name, sub);
    return static_cast<RESULT>(sub);
  }
  if (!r.data || out == nullptr) return RET_SUCCESS;
  if (answer->payload_size < uint32_t{r.copyFrom} + r.copyLen) {
    ERR("%s: short answer (%u bytes)\n", r.name, answer->payload_size);
    return RET_FAILURE;
  }
  memcpy(out, answer->payload + r.copyFrom, r.copyLen);
  return RET_SUCCESS;
}

IsiCamDrvConfig_t virtualSensor_IsiCamDrvConfig = {
    VIRTUAL_SENSOR_DRIVER_ID,
    fw_addr_from_ptr(reinterpret_cast<const void *>(&virtualSensor_IsiGetSensorIss)),
    0,
    {},
    0,
    0};

RESULT virtualSensor_IsiGetSensorIss(IsiSensor_t *s) {
  if (s == nullptr) return RET_NULL_POINTER;
  s->pszName = "virtualSensor";
  s->pIsiCreateIss = virtualSensor_IsiCreateIss;
  s->pIsiOpenIss = virtualSensor_IsiOpenIss;
  s->pIsiCloseIss = virtualSensor_IsiCloseIss;
  s->pIsiReleaseIss = virtualSensor_IsiReleaseIss;
  s->pIsiReadRegIss = virtualSensor_IsiReadRegIss;
  s->pIsiWriteRegIss = virtualSensor_IsiWriteRegIss;
  s->pIsiGetModeIss = virtualSensor_IsiGetModeIss;
  s->pIsiEnumModeIss = virtualSensor_IsiEnumModeIss;
  s->pIsiGetCapsIss = virtualSensor_IsiGetCapsIss;
  s->pIsiCheckConnectionIss = virtualSensor_IsiCheckConnectionIss;
  s->pIsiGetRevisionIss = virtualSensor_IsiGetRevisionIss;
  s->pIsiSetStreamingIss = virtualSensor_IsiSetStreamingIss;
  s->pIsiGetAeBaseInfoIss = virtualSensor_pIsiGetAeBaseInfoIss;
  s->pIsiGetAGainIss = virtualSensor_IsiGetAGainIss;
  s->pIsiSetAGainIss = virtualSensor_IsiSetAGainIss;
  s->pIsiGetDGainIss = virtualSensor_IsiGetDGainIss;
  s->pIsiSetDGainIss = virtualSensor_IsiSetDGainIss;
  s->pIsiGetIntTimeIss = virtualSensor_IsiGetIntTimeIss;
  s->pIsiSetIntTimeIss = virtualSensor_IsiSetIntTimeIss;
  s->pIsiGetFpsIss = virtualSensor_IsiGetFpsIss;
  s->pIsiSetFpsIss = virtualSensor_IsiSetFpsIss;
  s->pIsiGetIspStatusIss = virtualSensor_IsiGetIspStatusIss;
  s->pIsiSetBlcIss = virtualSensor_IsiSetBlcIss;
  s->pIsiGetBlcIss = virtualSensor_IsiGetBlcIss;
  s->pIsiSetWBIss = virtualSensor_IsiSetWBIss;
  s->pIsiGetWBIss = virtualSensor_IsiGetWBIss;
  s->pIsiSetTpgIss = virtualSensor_IsiSetTpgIss;
  s->pIsiGetTpgIss = virtualSensor_IsiGetTpgIss;
  s->pIsiGetExpandCurveIss = virtualSensor_IsiGetExpandCurveIss;
  s->pIsiFocusCreateIss = nullptr;
  s->pIsiFocusReleaseIss = nullptr;
  s->pIsiFocusGetCalibrateIss = nullptr;
  s->pIsiFocusSetIss = nullptr;
  s->pIsiFocusGetIss = nullptr;
  s->pIsiSetIRLightExpIss = nullptr;
  s->pIsiGetIRLightExpIss = nullptr;
  return RET_SUCCESS;
}

RESULT virtualSensor_IsiCreateIss(IsiSensorInstanceConfig_t *config, IsiSensorHandle_t *handle) {
  const Row &r = row(RPU_2_APU_MB_CMD_IsiCreateIss);
  INFO("%s (enter)\n", r.name);
  if (config == nullptr || handle == nullptr) return RET_NULL_POINTER;
  auto *c = static_cast<VirtualSensorCtx_t *>(osMalloc(sizeof(VirtualSensorCtx_t)));
  if (c == nullptr) {
    ERR("%s: Can't allocate virtual sensor context\n", r.name);
    return RET_OUT_OF_MEMORY;
  }
  memset(static_cast<void *>(c), 0, sizeof *c);
  c->pSensor = config->pSensor;
  c->instanceId = config->instanceId;
  if (osMutexInit(&c->lock) != OSLAYER_OK) {
    osFree(c);
    return RET_FAILURE;
  }
  // Field by field in the target's layout: the host's configuration holds a wider pointer.
  uint8_t request[28] = {};
  memcpy(request + 0, &config->sensorDevId, 4);
  memcpy(request + 4, &config->reserved0, 2);
  request[6] = config->drvConfigByte;
  request[7] = config->reserved1;
  memcpy(request + 8, config->reserved2, sizeof config->reserved2);
  memcpy(request + 20, &config->instanceId, 4);
  const RESULT result = exchange(*c, r, request, nullptr);
  if (result != RET_SUCCESS) {
    osMutexDestroy(&c->lock);
    osFree(c);
    return result;
  }
  *handle = c;
  INFO("%s (exit)\n", r.name);
  return RET_SUCCESS;
}

RESULT virtualSensor_IsiReleaseIss(IsiSensorHandle_t h) {
  const Row &r = row(RPU_2_APU_MB_CMD_IsiReleaseIss);
  INFO("%s (enter)\n", r.name);
  if (h == nullptr) return RET_WRONG_HANDLE;
  VirtualSensorCtx_t *c = ctx_of(h);
  const RESULT result = exchange(*c, r, nullptr, nullptr);
  osMutexDestroy(&c->lock);
  memset(static_cast<void *>(c), 0, sizeof *c);
  osFree(c);
  INFO("%s (exit)\n", r.name);
  return result;
}

RESULT virtualSensor_IsiEnumModeIss(IsiSensorHandle_t h, IsiSensorEnumMode_t *e) {
  if (e != nullptr) INFO("RPU pEnumMode->index: %d \r\n", e->index);
  const RESULT result = run(h, RPU_2_APU_MB_CMD_IsiEnumModeIss, e, e);
  if (result == RET_SUCCESS) {
    INFO("RPU return pEnumMode->index: %d \r\n", e->index);
    INFO("RPU return pEnumMode->mode.fps: %d \r\n", e->mode.fps);
  }
  return result;
}

RESULT virtualSensor_IsiReadRegIss(IsiSensorHandle_t h, uint16_t reg, uint16_t *value) {
  const uint16_t request[2] = {reg, 0};
  return run(h, RPU_2_APU_MB_CMD_IsiReadRegIss, request, value);
}
RESULT virtualSensor_IsiWriteRegIss(IsiSensorHandle_t h, uint16_t reg, uint16_t value) {
  const uint16_t request[2] = {reg, value};
  return run(h, RPU_2_APU_MB_CMD_IsiWriteRegIss, request, nullptr);
}
RESULT virtualSensor_IsiOpenIss(IsiSensorHandle_t h, uint32_t mode) {
  return run(h, RPU_2_APU_MB_CMD_IsiOpenIss, &mode, nullptr);
}
RESULT virtualSensor_IsiCloseIss(IsiSensorHandle_t h) { return run(h, RPU_2_APU_MB_CMD_IsiCloseIss, nullptr, nullptr); }
RESULT virtualSensor_IsiCheckConnectionIss(IsiSensorHandle_t h) {
  return run(h, RPU_2_APU_MB_CMD_IsiCheckConnectionIss, nullptr, nullptr);
}
RESULT virtualSensor_IsiGetModeIss(IsiSensorHandle_t h, IsiSensorMode_t *m) {
  return run(h, RPU_2_APU_MB_CMD_IsiGetModeIss, m, m);
}
RESULT virtualSensor_IsiGetCapsIss(IsiSensorHandle_t h, IsiSensorCaps_t *c) {
  return run(h, RPU_2_APU_MB_CMD_IsiGetCapsIss, nullptr, c);
}
RESULT virtualSensor_IsiGetRevisionIss(IsiSensorHandle_t h, uint32_t *v) {
  return run(h, RPU_2_APU_MB_CMD_IsiGetRevisionIss, nullptr, v);
}
RESULT virtualSensor_IsiSetStreamingIss(IsiSensorHandle_t h, uint32_t on) {
  return run(h, RPU_2_APU_MB_CMD_IsiSetStreamingIss, &on, nullptr);
}
RESULT virtualSensor_pIsiGetAeBaseInfoIss(IsiSensorHandle_t h, IsiSensorAeBaseInfo_t *i) {
  return run(h, RPU_2_APU_MB_CMD_IsiGetAeBaseInfoIss, nullptr, i);
}
RESULT virtualSensor_IsiGetAGainIss(IsiSensorHandle_t h, float32_t *g) {
  return run(h, RPU_2_APU_MB_CMD_IsiGetAGainIss, nullptr, g);
}
RESULT virtualSensor_IsiGetDGainIss(IsiSensorHandle_t h, float32_t *g) {
  return run(h, RPU_2_APU_MB_CMD_IsiGetDGainIss, nullptr, g);
}
RESULT virtualSensor_IsiSetAGainIss(IsiSensorHandle_t h, float32_t *g) {
  return run(h, RPU_2_APU_MB_CMD_IsiSetAGainIss, g, nullptr);
}
RESULT virtualSensor_IsiSetDGainIss(IsiSensorHandle_t h, float32_t *g) {
  return run(h, RPU_2_APU_MB_CMD_IsiSetDGainIss, g, nullptr);
}
RESULT virtualSensor_IsiGetIntTimeIss(IsiSensorHandle_t h, float32_t *t) {
  return run(h, RPU_2_APU_MB_CMD_IsiGetIntTimeIss, nullptr, t);
}
RESULT virtualSensor_IsiSetIntTimeIss(IsiSensorHandle_t h, float32_t *t) {
  return run(h, RPU_2_APU_MB_CMD_IsiSetIntTimeIss, t, nullptr);
}
RESULT virtualSensor_IsiGetFpsIss(IsiSensorHandle_t h, uint32_t *f) {
  return run(h, RPU_2_APU_MB_CMD_IsiGetFpsIss, nullptr, f);
}
RESULT virtualSensor_IsiSetFpsIss(IsiSensorHandle_t h, uint32_t f) {
  return run(h, RPU_2_APU_MB_CMD_IsiSetFpsIss, &f, nullptr);
}
RESULT virtualSensor_IsiGetIspStatusIss(IsiSensorHandle_t h, IsiSensorIspStatus_t *s) {
  return run(h, RPU_2_APU_MB_CMD_IsiGetIspStatusIss, nullptr, s);
}
RESULT virtualSensor_IsiSetWBIss(IsiSensorHandle_t h, const IsiSensorWb_t *w) {
  return run(h, RPU_2_APU_MB_CMD_IsiSetWBIss, w, nullptr);
}
RESULT virtualSensor_IsiGetWBIss(IsiSensorHandle_t h, IsiSensorWb_t *w) {
  return run(h, RPU_2_APU_MB_CMD_IsiGetWBIss, nullptr, w);
}
RESULT virtualSensor_IsiSetBlcIss(IsiSensorHandle_t h, const IsiSensorBlc_t *b) {
  return run(h, RPU_2_APU_MB_CMD_IsiSetBlcIss, b, nullptr);
}
RESULT virtualSensor_IsiGetBlcIss(IsiSensorHandle_t h, IsiSensorBlc_t *b) {
  return run(h, RPU_2_APU_MB_CMD_IsiGetBlcIss, nullptr, b);
}
RESULT virtualSensor_IsiSetTpgIss(IsiSensorHandle_t h, IsiSensorTpg_t t) {
  return run(h, RPU_2_APU_MB_CMD_IsiSetTpgIss, &t, nullptr);
}
RESULT virtualSensor_IsiGetTpgIss(IsiSensorHandle_t h, IsiSensorTpg_t *t) {
  return run(h, RPU_2_APU_MB_CMD_IsiGetTpgIss, nullptr, t);
}
RESULT virtualSensor_IsiGetExpandCurveIss(IsiSensorHandle_t h, IsiSensorExpandCurve_t *c) {
  return run(h, RPU_2_APU_MB_CMD_IsiGetExpandCurveIss, nullptr, c);
}

}  // extern "C"
