// The camera of a core process: the board, the scene and the frames on simulated time.
#include "soc_camera.h"

#include <errno.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <mutex>

#include "soc_isp.h"

namespace {

struct Named {
  const char *name;
  int value;
};

// The sensor models with the 7-bit address their drivers use behind a serializer.
struct SensorRow {
  const char *name;
  SocI2cSensorModel model;
  uint8_t addr;
};
constexpr SensorRow kSensors[] = {
    {"imx623", SOC_I2C_SENSOR_IMX623, 0x1b},  {"imx728", SOC_I2C_SENSOR_IMX728, 0x1b},
    {"ox03f10", SOC_I2C_SENSOR_OX03F10, 0x36}, {"ox05b1s", SOC_I2C_SENSOR_OX05B1S, 0x10},
    {"ox08b40", SOC_I2C_SENSOR_OX08B40, 0x36},
};
static_assert(sizeof kSensors / sizeof kSensors[0] == SOC_I2C_SENSOR_MODELS, "a row per sensor model");

constexpr Named kScenes[] = {
    {"grey", SOC_SCENE_FLAT_GREY}, {"gradient", SOC_SCENE_GRADIENT}, {"chart", SOC_SCENE_COLOR_CHART},
    {"dark", SOC_SCENE_DARK},      {"warm", SOC_SCENE_WARM},         {"dark-warm", SOC_SCENE_DARK_WARM},
};

struct Running {
  std::mutex lock;
  bool on = false;
  unsigned isp = 0;
  SocScenePreset scene = SOC_SCENE_FLAT_GREY;
  uint32_t width = 0, height = 0;  // the scene's sensor frame, as the ISP last took it in
  int engine = -1;
  int sensor = -1;
};

Running &running() {
  static Running *r = new Running;  // never destroyed: the frame thread may step during exit
  return *r;
}

constexpr uint32_t kAcqWidth = 0x410, kAcqHeight = 0x414, kAcqMask = 0x3FFF;

// Frame in: the sensor makes the frame this ISP step takes in, and the scene fills the
// sensor's frame as the ISP's acquisition takes it (the modes differ in size).
void sensorFrame(SocIspStep *step, void *arg) {
  auto *r = static_cast<Running *>(arg);
  if (soc_isp_step_isp(step) != r->isp) return;
  (void)soc_i2c_sensor_frame(r->sensor);
  const uint32_t w = soc_isp_step_read(step, kAcqWidth) & kAcqMask, h = soc_isp_step_read(step, kAcqHeight) & kAcqMask;
  if (w == 0 || h == 0 || (w == r->width && h == r->height)) return;
  if (soc_isp_scene_preset(r->isp, r->scene, w, h) == 0) r->width = w, r->height = h;
}

bool number(const char *env, uint32_t lo, uint32_t hi, uint32_t *out) {
  const char *text = getenv(env);
  if (!text || !*text) return true;
  char *end = nullptr;
  const unsigned long v = strtoul(text, &end, 0);
  if (*end != '\0' || text[0] == '-' || v < lo || v > hi) {
    fprintf(stderr, "soc: bad %s value '%s' (%u..%u)\n", env, text, lo, hi);
    return false;
  }
  *out = static_cast<uint32_t>(v);
  return true;
}

}  // namespace

extern "C" int soc_camera_sensor_of(const char *name) {
  for (const SensorRow &s : kSensors)
    if (name && strcmp(name, s.name) == 0) return s.model;
  return -1;
}

extern "C" int soc_camera_scene_of(const char *name) {
  for (const Named &s : kScenes)
    if (name && strcmp(name, s.name) == 0) return s.value;
  return -1;
}

extern "C" uint8_t soc_camera_sensor_address(SocI2cSensorModel model) {
  for (const SensorRow &s : kSensors)
    if (s.model == model) return s.addr;
  return 0;
}

extern "C" int soc_camera_from_env(SocCameraConfig *config) {
  *config = SocCameraConfig{};
  config->scene = SOC_SCENE_FLAT_GREY;
  config->core = 6;
  config->fps = 30;
  config->reference_s = 0.002f;
  const char *sensor = getenv("SOC_CAMERA_SENSOR");
  if (!sensor || !*sensor) return 0;
  const int model = soc_camera_sensor_of(sensor);
  if (model < 0) {
    fprintf(stderr, "soc: bad SOC_CAMERA_SENSOR value '%s'\n", sensor);
    return -EINVAL;
  }
  config->present = 1;
  config->sensor = static_cast<SocI2cSensorModel>(model);
  if (const char *scene = getenv("SOC_CAMERA_SCENE"); scene && *scene) {
    const int p = soc_camera_scene_of(scene);
    if (p < 0) {
      fprintf(stderr, "soc: bad SOC_CAMERA_SCENE value '%s'\n", scene);
      return -EINVAL;
    }
    config->scene = static_cast<SocScenePreset>(p);
  }
  uint32_t isp = config->isp;
  if (!number("SOC_CAMERA_CORE", 6, 9, &config->core) || !number("SOC_CAMERA_ISP", 0, SOC_ISP_COUNT - 1, &isp) ||
      !number("SOC_CAMERA_FPS", 1, 240, &config->fps))
    return -EINVAL;
  config->isp = isp;
  if (const char *ref = getenv("SOC_CAMERA_REFERENCE"); ref && *ref) {
    char *end = nullptr;
    const float v = strtof(ref, &end);
    if (*end != '\0' || !isfinite(v) || v <= 0) {
      fprintf(stderr, "soc: bad SOC_CAMERA_REFERENCE value '%s'\n", ref);
      return -EINVAL;
    }
    config->reference_s = v;
  }
  return 0;
}

extern "C" int soc_camera_start(const SocCameraConfig *config, unsigned core) {
  if (!config->present || core != config->core) return 0;
  Running &r = running();
  std::lock_guard g(r.lock);
  if (r.on) return -EBUSY;
  SocI2cBoardConfig b = {};
  b.kind = SOC_I2C_BOARD_MAX96716;
  b.sensor_addr = soc_camera_sensor_address(config->sensor);
  b.sensor_model = static_cast<uint32_t>(config->sensor) + 1;
  SocI2cBoard board;
  if (const int rc = soc_i2c_board_build(&b, &board); rc != 0) return rc;
  if (board.sensor[0] < 0) return -ENODEV;
  r.isp = config->isp;
  r.sensor = board.sensor[0];
  r.scene = config->scene;
  r.width = r.height = 0;
  int rc = soc_isp_scene_preset(r.isp, config->scene, 0, 0);
  if (rc == 0) rc = soc_isp_scene_follow_sensor(r.isp, r.sensor, config->reference_s);
  if (rc == 0) rc = soc_isp_set_output_mode(r.isp, SOC_ISP_OUTPUT_RENDER);
  if (rc != 0) return rc;
  r.engine = soc_isp_engine_add(SOC_ISP_PHASE_FRAME_IN, sensorFrame, &r);
  if (r.engine < 0) return r.engine;
  if (config->fps != 0 && (rc = soc_isp_run(r.isp, config->fps)) != 0) {
    (void)soc_isp_engine_remove(r.engine);
    return rc;
  }
  r.on = true;
  return 0;
}

extern "C" void soc_camera_stop(void) {
  Running &r = running();
  std::lock_guard g(r.lock);
  if (!r.on) return;
  (void)soc_isp_run(r.isp, 0);
  (void)soc_isp_engine_remove(r.engine);
  r.on = false;
}
