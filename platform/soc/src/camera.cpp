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
// Checks only the number of rows; a model without a row would get address 0 from
// soc_camera_sensor_address.
static_assert(sizeof kSensors / sizeof kSensors[0] == SOC_I2C_SENSOR_MODELS, "a row per sensor model");

constexpr Named kScenes[] = {
    {"grey", SOC_SCENE_FLAT_GREY}, {"gradient", SOC_SCENE_GRADIENT}, {"chart", SOC_SCENE_COLOR_CHART},
    {"dark", SOC_SCENE_DARK},      {"warm", SOC_SCENE_WARM},         {"dark-warm", SOC_SCENE_DARK_WARM},
};

constexpr Named kBoards[] = {{"max96716", SOC_I2C_BOARD_MAX96716}, {"max9296", SOC_I2C_BOARD_MAX9296}};

// What one ISP of the camera sees: its pipe's sensor and the frame size it last took in.
struct View {
  int sensor = -1;
  uint32_t width = 0, height = 0;
};

// The lock orders start and stop. The frame callback reads isps, scene and view without it, so
// these must be complete before the engine is added.
struct Running {
  std::mutex lock;
  bool on = false;
  unsigned isps = 0;
  SocScenePreset scene = SOC_SCENE_FLAT_GREY;
  View view[SOC_ISP_COUNT];
  int engine = -1;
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
  const unsigned isp = soc_isp_step_isp(step);
  if (isp >= SOC_ISP_COUNT || !(r->isps & (1u << isp))) return;
  // The sensor makes its frame on every step of a chosen ISP, even when the size below is zero or
  // unchanged.
  View &v = r->view[isp];
  (void)soc_i2c_sensor_frame(v.sensor);
  const uint32_t w = soc_isp_step_read(step, kAcqWidth) & kAcqMask, h = soc_isp_step_read(step, kAcqHeight) & kAcqMask;
  if (w == 0 || h == 0 || (w == v.width && h == v.height)) return;
  // The size is remembered only when the scene accepts it, so a refused size is tried again at the
  // next frame.
  if (soc_isp_scene_preset(isp, r->scene, w, h) == 0) v.width = w, v.height = h;
}

// The sensors of the board on the buses, pipe by pipe: the builder attaches them in pipe
// order into the device slots, which nothing frees but a reset of the buses.
int boardSensors(SocI2cBoard *board) {
  unsigned n = 0;
  SocI2cSensorExposure e;
  // A slot counts as a sensor when its exposure can be read; other devices are skipped. With
  // sensors in slots 2 and 5, sensor[0] becomes 2 and sensor[1] becomes 5, and the remaining
  // entries keep what the caller put there.
  for (int d = 0; d < static_cast<int>(SOC_I2C_DEVICES) && n < 12; d++)
    if (soc_i2c_sensor_exposure(d, &e) == 0) board->sensor[n++] = d;
  return n ? 0 : -ENODEV;
}

// "0,1": a bit per ISP.
bool ispList(const char *text, unsigned *out) {
  unsigned mask = 0;
  for (const char *p = text;; p++) {
    // A digit must start each item, which refuses signs, blanks, an empty text and a trailing
    // comma. "0,2" gives 1 | 4 = 5, and a repeated ISP sets the same bit again.
    if (*p < '0' || *p > '9') return false;
    char *end = nullptr;
    const unsigned long v = strtoul(p, &end, 10);
    if (v >= SOC_ISP_COUNT || (*end != ',' && *end != '\0')) return false;
    mask |= 1u << v;
    if (*end == '\0') break;
    // Leaves p on the comma; the loop's increment then steps to the next item.
    p = end;
  }
  *out = mask;
  return true;
}

bool number(const char *env, uint32_t lo, uint32_t hi, uint32_t *out) {
  const char *text = getenv(env);
  // Unset or empty keeps the default that the caller has already stored in out.
  if (!text || !*text) return true;
  char *end = nullptr;
  const unsigned long v = strtoul(text, &end, 0);
  // The minus sign needs its own test because strtoul accepts it and wraps the value. Base 0 also
  // takes hexadecimal, so 0x1E is 30, and reads a leading 0 as octal.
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

// Fills in the defaults first, then reads the environment. Without a sensor name the result is 0
// with present left at 0, and the other variables are not even checked. After -EINVAL the config
// may be partly filled, with present already 1.
extern "C" int soc_camera_from_env(SocCameraConfig *config) {
  *config = SocCameraConfig{};
  config->scene = SOC_SCENE_FLAT_GREY;
  config->board = SOC_I2C_BOARD_MAX96716;
  config->isps = 1;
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
  if (const char *board = getenv("SOC_CAMERA_BOARD"); board && *board) {
    const Named *b = nullptr;
    for (const Named &n : kBoards)
      if (strcmp(board, n.name) == 0) b = &n;
    if (!b) {
      fprintf(stderr, "soc: bad SOC_CAMERA_BOARD value '%s'\n", board);
      return -EINVAL;
    }
    config->board = static_cast<SocI2cBoardKind>(b->value);
  }
  if (const char *isps = getenv("SOC_CAMERA_ISP"); isps && *isps && !ispList(isps, &config->isps)) {
    fprintf(stderr, "soc: bad SOC_CAMERA_ISP value '%s' (ISPs 0..%u, comma-separated)\n", isps, SOC_ISP_COUNT - 1);
    return -EINVAL;
  }
  if (!number("SOC_CAMERA_CORE", 6, 9, &config->core) || !number("SOC_CAMERA_FPS", 1, 240, &config->fps))
    return -EINVAL;
  if (const char *ref = getenv("SOC_CAMERA_REFERENCE"); ref && *ref) {
    char *end = nullptr;
    const float v = strtof(ref, &end);
    // strtof also accepts "inf" and "nan", hence the finite test; the reference must be positive
    // because the sensor's exposure is divided by it.
    if (*end != '\0' || !isfinite(v) || v <= 0) {
      fprintf(stderr, "soc: bad SOC_CAMERA_REFERENCE value '%s'\n", ref);
      return -EINVAL;
    }
    config->reference_s = v;
  }
  return 0;
}

extern "C" int soc_camera_board_build(const SocCameraConfig *config, SocI2cBoard *board) {
  SocI2cBoardConfig b = {};
  b.kind = config->board;
  b.sensor_addr = soc_camera_sensor_address(config->sensor);
  b.sensor_model = static_cast<uint32_t>(config->sensor) + 1;
  return soc_i2c_board_build(&b, board);
}

extern "C" int soc_camera_start(const SocCameraConfig *config, unsigned core) {
  // Success, not an error, when there is no camera or another core is to run it, so every core can
  // make this call with the same config.
  if (!config->present || core != config->core) return 0;
  // Refuses an empty mask and any bit beyond the last ISP.
  if (!config->isps || config->isps >> SOC_ISP_COUNT) return -EINVAL;
  Running &r = running();
  std::lock_guard g(r.lock);
  if (r.on) return -EBUSY;
  SocI2cBoard board;
  // Sets every sensor entry to -1, so a pipe that neither the builder nor boardSensors fills is
  // caught as -ENODEV below.
  memset(&board, 0xff, sizeof board);
  int rc = soc_camera_board_build(config, &board);
  // Built by the guest's board program, or by this core before a restart.
  if (rc == -EEXIST) rc = boardSensors(&board);
  if (rc != 0) return rc;
  r.scene = config->scene;
  r.isps = 0;
  for (unsigned isp = 0; isp < SOC_ISP_COUNT; isp++) {
    if (!(config->isps & (1u << isp))) continue;
    View &v = r.view[isp];
    // Clearing the view puts its size at 0 x 0, so the first frame with a real acquisition size
    // sets the scene anew. Until then the scene has the preset's default size, 1920 x 1080.
    v = View{};
    v.sensor = board.sensor[isp];
    if (v.sensor < 0) return -ENODEV;
    if ((rc = soc_isp_scene_preset(isp, config->scene, 0, 0)) != 0 ||
        (rc = soc_isp_scene_follow_sensor(isp, v.sensor, config->reference_s)) != 0 ||
        (rc = soc_isp_set_output_mode(isp, SOC_ISP_OUTPUT_RENDER)) != 0)
      return rc;
  }
  r.isps = config->isps;
  // Added after the views and the mask are set and before any ISP runs, so the first frame already
  // finds its sensor.
  r.engine = soc_isp_engine_add(SOC_ISP_PHASE_FRAME_IN, sensorFrame, &r);
  if (r.engine < 0) return r.engine;
  // A rate of 0, which the environment cannot give, starts no ISP; the engine stays in place for
  // frames stepped by other means.
  for (unsigned isp = 0; isp < SOC_ISP_COUNT && config->fps != 0; isp++) {
    if (!(r.isps & (1u << isp))) continue;
    if ((rc = soc_isp_run(isp, config->fps)) != 0) {
      // If the third ISP cannot run, the chosen ones before it are stopped and the engine is
      // removed. The on flag is still false, so a new start is not refused as busy.
      for (unsigned i = 0; i < isp; i++)
        if (r.isps & (1u << i)) (void)soc_isp_run(i, 0);
      (void)soc_isp_engine_remove(r.engine);
      return rc;
    }
  }
  r.on = true;
  return 0;
}

extern "C" void soc_camera_stop(void) {
  Running &r = running();
  std::lock_guard g(r.lock);
  // Stopping twice, or without a start, does nothing. The sensors stay on the buses, and the next
  // start picks them up when the builder reports -EEXIST.
  if (!r.on) return;
  for (unsigned isp = 0; isp < SOC_ISP_COUNT; isp++)
    if (r.isps & (1u << isp)) (void)soc_isp_run(isp, 0);
  (void)soc_isp_engine_remove(r.engine);
  r.on = false;
}
