/* The camera of a core process: an FMC board with one image-sensor model behind every link,
 * the ISP model's scene seen through that sensor's applied exposure and sized to the frame the
 * ISP's acquisition takes in, and the frames made on simulated time (each ISP frame step makes
 * the sensor's next frame first), the output paths rendering the scene.
 *
 * Environment, read by the core process at its set-up:
 *   SOC_CAMERA_SENSOR     imx623, imx728, ox03f10, ox05b1s or ox08b40 (unset: no camera)
 *   SOC_CAMERA_SCENE      grey, gradient, chart, dark, warm or dark-warm (default grey)
 *   SOC_CAMERA_CORE       the core that builds the board and makes the frames (default 6)
 *   SOC_CAMERA_ISP        the ISP whose frames it makes (default 0)
 *   SOC_CAMERA_FPS        frames per simulated second (default 30)
 *   SOC_CAMERA_REFERENCE  the sensor exposure, in seconds at unity gains, that shows the scene
 *                         as its preset is (default 0.002) */
#ifndef SOC_CAMERA_H
#define SOC_CAMERA_H

#include <stdint.h>

#include "soc/i2c.h"
#include "soc_isp_scene.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct {
  int present;               /* 0: the process has no camera */
  SocI2cSensorModel sensor;
  SocScenePreset scene;
  unsigned core, isp, fps;
  float reference_s;
} SocCameraConfig;

/* The sensor model of a name as the options give it ("imx623"), or -1. */
int soc_camera_sensor_of(const char *name);
/* The scene preset of a name ("dark-warm"), or -1. */
int soc_camera_scene_of(const char *name);
/* 7-bit address the sensor's driver reaches it at behind a serializer. */
uint8_t soc_camera_sensor_address(SocI2cSensorModel model);
/* Fills the configuration from the environment: 0, or -EINVAL after printing the bad
 * setting to stderr. */
int soc_camera_from_env(SocCameraConfig *config);
/* In the configuration's core: builds the board, sets the scene and starts the frames. In
 * any other core nothing. 0, or a negative errno. Needs the SoC memory, the I2C model and the
 * ISP model attached. A configuration's fps of 0 makes no timed frames: the caller steps
 * them (soc_isp_frame), each step still making the sensor's frame first. */
int soc_camera_start(const SocCameraConfig *config, unsigned core);
/* Stops the frames (the board stays on the buses of the SoC memory file). */
void soc_camera_stop(void);

#ifdef __cplusplus
}
#endif

#endif
