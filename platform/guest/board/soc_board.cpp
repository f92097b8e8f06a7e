// The camera side of the guest's board, built in the SoC memory's device state before the
// firmware cores start: the camera's board (soc_camera.h, from the same environment the
// cores get), so the driver's FMC selection, mapping and open reach its sensor models and the
// camera's core makes frames through the same devices.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "soc/i2c.h"
#include "soc_camera.h"
#include "soc_memory.h"

int main() {
  SocCameraConfig camera;
  if (soc_camera_from_env(&camera) != 0) return 1;
  if (!camera.present) {
    fprintf(stderr, "soc-board: no camera (SOC_CAMERA_SENSOR unset)\n");
    return 1;
  }
  if (soc_memory_attach(nullptr, SOC_MEM_MASK(SOC_MEM_SHM)) != 0) return 1;
  soc_i2c_reset();
  SocI2cBoard board;
  if (int rc = soc_camera_board_build(&camera, &board); rc != 0) {
    fprintf(stderr, "soc-board: cannot build the FMC board: %s\n", strerror(-rc));
    return 1;
  }
  printf("soc-board: %s FMC board, sensor %s behind every link\n",
         camera.board == SOC_I2C_BOARD_MAX9296 ? "MAX9296" : "MAX96716", getenv("SOC_CAMERA_SENSOR"));
  soc_memory_detach();
  return 0;
}
