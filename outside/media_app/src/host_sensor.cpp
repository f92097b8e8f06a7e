/*
 * Fetches a sensor's driver record from the firmware and registers it with the instance, the
 * second mailbox command sending back what the first answered. The search for the board's sensor
 * goes through that registration for one candidate after another until one opens, releasing each
 * driver before the next is registered.
 */
#include "host_sensor.h"

#include <string.h>

#include <algorithm>
#include <vector>

#include "host_records.h"
#include "mailbox_command.h"
#include "mbox_msg.h"

namespace media_app {
namespace {

constexpr uint32_t kMappingNameBytes = 50;
const char *const kBoardSensors[] = {"imx623", "imx728", "ox03f10", "ox05b1s", "ox08b40"};

}  // namespace

int registerSensorDriver(CamDeviceContext_t &ctx, const std::string &sensor, IsiCamDrvConfig_t &driver,
                         const char *&failed) {
  // The driver record the firmware maps the sensor's name to, registered back as it came.
  std::vector<uint8_t> mapping(kMappingNameBytes + 4 + sizeof(IsiCamDrvConfig_t));
  const std::string name = sensor == "emulator" ? "semu" : sensor;
  // At most 49 bytes are copied into the zeroed field, so the name keeps its terminating zero.
  memcpy(mapping.data(), name.c_str(), std::min<size_t>(name.size(), kMappingNameBytes - 1));
  failed = "sensor mapping";
  // The record is read from byte 4 + 50 + 4 = 58 of the answer, its place in the request once the
  // instance word stands in front.
  if (int rc = mailboxCommand(ctx, APU_2_RPU_MB_CMD_SENSOR_MAPPING, mapping, &driver, 4 + kMappingNameBytes + 4,
                              sizeof driver))
    return rc;
  driver.instanceId = ctx.instanceId;
  failed = "sensor driver registration";
  return mailboxCommand(ctx, APU_2_RPU_MB_CMD_SENSOR_DRV_HANDLE_REG, bytesOf(driver));
}

std::string boardSensor(CamDeviceContext_t &ctx, const std::string &asked, bool &registered) {
  std::string found;
  for (const char *candidate : kBoardSensors) {
    if (asked == candidate) continue;
    // The first release is of the asked driver. A failed one ends the search with registered still
    // true.
    if (registered && mailboxCommand(ctx, APU_2_RPU_MB_CMD_SENSOR_DRV_HANDLE_UNREG, {}) != 0) return "";
    IsiCamDrvConfig_t driver{};
    const char *failed = "";
    registered = registerSensorDriver(ctx, candidate, driver, failed) == 0;
    if (!registered) continue;
    if (mailboxCommand(ctx, APU_2_RPU_MB_CMD_SENSOR_OPEN, words({0})) == 0) {
      (void)mailboxCommand(ctx, APU_2_RPU_MB_CMD_SENSOR_CLOSE, {});
      found = candidate;
      break;
    }
  }
  // The found sensor's driver is released too, so the caller has to register it again before use.
  if (registered && mailboxCommand(ctx, APU_2_RPU_MB_CMD_SENSOR_DRV_HANDLE_UNREG, {}) == 0) registered = false;
  return found;
}

}  // namespace media_app
