// The ISP stack in the guest (the mailbox module, the board description, the driver) and
// the control requests the tests make of it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace isp {

inline constexpr const char* kEntityPrefix = "ovra-isp-subdev-tesk.";

struct StackOptions {
    std::string board;    // board parameters: the property set
    std::string postbox;  // mailbox module parameters
};

// Loads the three modules (the driver with its debug messages on); false when one did not load.
bool up(const StackOptions& options = {});
// Unloads them; the board first, which removes its devices from the driver.
void down();

std::string entity(int isp_id);
// The sub-device node of an ISP, or "" when it has none.
std::string node(int isp_id = 0);
std::string proc_file(int isp_id = 0);
std::string debugfs_dir(int isp_id = 0);

// A control value: integers and booleans in `value`, payload controls in `bytes`.
struct CtrlValue {
    int32_t value = 0;
    std::vector<uint8_t> bytes;
};

// One control through the standard extended-control ioctls; 0 or the errno. A set sends
// `bytes` when there are any, else `value`; a get reads `payload_size` bytes, or `value` when 0.
int set_ctrl(int fd, uint32_t id, const CtrlValue& v);
int get_ctrl(int fd, uint32_t id, CtrlValue& v, size_t payload_size = 0);
// The same through the per-pad requests naming `pad`.
int set_pad_ctrl(int fd, uint32_t pad, uint32_t id, const CtrlValue& v);
int get_pad_ctrl(int fd, uint32_t pad, uint32_t id, CtrlValue& v, size_t payload_size = 0);

// Writes the test hook that sets a pad's stream state; 0 or the errno.
int set_stream_state(int isp_id, uint32_t pad, uint32_t state);

}  // namespace isp
