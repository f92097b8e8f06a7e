// The host backend's sensor: its driver chosen by name and registered with the instance, and
// the sensor the board carries, found when the one asked for does not answer.
#pragma once

#include <string>

#include "cam_device_api.h"

namespace media_app {

// The firmware's driver record for the sensor's name, registered back for the instance: 0, or
// the failing command's result with its step ("sensor mapping", "sensor driver registration").
int registerSensorDriver(CamDeviceContext_t &ctx, const std::string &sensor, IsiCamDrvConfig_t &driver,
                         const char *&failed);

// The sensor the board carries, by name, or "" when none of the others answers. Each driver's
// open checks its chip's identification registers over the camera link, as the firmware
// checks the one asked for; asked is not tried again. Called with the asked driver registered
// and not open; registered says whether a driver still is (none, unless a release failed).
std::string boardSensor(CamDeviceContext_t &ctx, const std::string &asked, bool &registered);

}  // namespace media_app
