// The camera side of the guest's board, built in the SoC memory's device state before the
// firmware cores start: the FMC board the driver selects (id 0, the MAX9296 board) with an
// OX03F10 sensor model behind every link, the sensor the board description names.
#include <stdio.h>
#include <string.h>

#include "soc/i2c.h"
#include "soc_memory.h"

int main() {
  if (soc_memory_attach(nullptr, SOC_MEM_MASK(SOC_MEM_SHM)) != 0) return 1;
  soc_i2c_reset();
  SocI2cBoardConfig config = {};
  config.kind = SOC_I2C_BOARD_MAX9296;
  config.sensor_addr = 0x36;
  config.sensor_model = SOC_I2C_SENSOR_OX03F10 + 1;
  SocI2cBoard board;
  if (int rc = soc_i2c_board_build(&config, &board); rc != 0) {
    fprintf(stderr, "soc-board: cannot build the FMC board: %s\n", strerror(-rc));
    return 1;
  }
  printf("soc-board: MAX9296 FMC board, an OX03F10 behind every link\n");
  soc_memory_detach();
  return 0;
}
