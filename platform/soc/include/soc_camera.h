/* The camera of a core process: an FMC board with one image-sensor model behind every link,
 * the ISP model's scene seen through that sensor's applied exposure and sized to the frame the
 * ISP's acquisition takes in, and the frames made on simulated time (each ISP frame step makes
 * the sensor's next frame first), the output paths rendering the scene. ISP k sees the sensor
 * of pipe k. The one board description serves the host and the guest: the guest's board
 * program builds it before the cores start, and the camera's core takes the board it finds.
 *
 * Environment, read by the core process at its set-up:
 *   SOC_CAMERA_SENSOR     imx623, imx728, ox03f10, ox05b1s or ox08b40 (unset: no camera)
 *   SOC_CAMERA_SCENE      grey, gradient, chart, dark, warm or dark-warm (default grey)
 *   SOC_CAMERA_CORE       the core that builds the board and makes the frames (default 6)
 *   SOC_CAMERA_ISP        the ISPs whose frames it makes, a comma list (default 0)
 *   SOC_CAMERA_BOARD      max96716 or max9296, the FMC board (default max96716)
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
  SocI2cBoardKind board;
  unsigned core, fps;
  unsigned isps; /* a bit per ISP */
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
/* Attaches the configuration's board with its sensor model behind every link: 0, -EEXIST
 * when a board is on the buses already, or another negative errno. */
int soc_camera_board_build(const SocCameraConfig *config, SocI2cBoard *board);
/* In the configuration's core: builds the board (or takes the one on the buses), sets the
 * scenes and starts the frames. In any other core nothing. 0, or a negative errno. Needs the
 * SoC memory, the I2C model and the ISP model attached. A configuration's fps of 0 makes no
 * timed frames: the caller steps them (soc_isp_frame), each step still making the sensor's
 * frame first. */
int soc_camera_start(const SocCameraConfig *config, unsigned core);
/* Stops the frames (the board stays on the buses of the SoC memory file). */
void soc_camera_stop(void);

#ifdef __cplusplus
}
#endif

#endif
