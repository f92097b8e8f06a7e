// The pipeline blocks' rows of the module family's shared tables: random records within the
// engine's ranges, the fields a get does not carry, and the status after a set.
#pragma once

#include <random>

#include "cam_device_api.h"

namespace pipetest {

void randomWdr(std::mt19937 &g, CamDeviceWdrConfig_t &c);
void notCarriedWdr(const CamDeviceWdrConfig_t &set, CamDeviceWdrConfig_t &got);
void statusWdr(const CamDeviceWdrConfig_t &c, const CamDeviceWdrStatus_t &s);
void randomEe(std::mt19937 &g, CamDeviceEeConfig_t &c);
void statusEe(const CamDeviceEeConfig_t &c, const CamDeviceEeStatus_t &s);
void randomGtm(std::mt19937 &g, CamDeviceGtmConfig_t &c);
void statusGtm(const CamDeviceGtmConfig_t &c, const CamDeviceGtmStatus_t &s);
void randomDmsc(std::mt19937 &g, CamDeviceDmscConfig_t &c);
void statusDmsc(const CamDeviceDmscConfig_t &c, const CamDeviceDmscStatus_t &s);

}  // namespace pipetest
