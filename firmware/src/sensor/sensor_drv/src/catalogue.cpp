// The firmware's driver catalogue. The image-sensor drivers, the emulator and the virtual
// sensor add their rows here as they land; until then no record is selectable and no
// get-sensor function is accepted by the registration.
#include "sensor_drv_catalogue.h"

extern "C" {
const SensorDrvEntry_t *const SensorDrvCatalogue = nullptr;
const uint32_t SensorDrvCatalogueSize = 0;
}
