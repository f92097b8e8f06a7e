/*
 * Loads and unloads the kernel modules in the guest, builds the names and paths under which an ISP
 * appears there, and sends it control requests. The four get and set calls share one helper, which
 * builds a request for a single control and issues it either directly or wrapped with a pad
 * number.
 */
#include "isp_stack.h"

#include <linux/videodev2.h>
#include <sys/ioctl.h>

#include <cerrno>

#include "guest_env.h"
#include "ovra_tesk_uapi.h"

namespace isp {


bool up(const StackOptions& options)
{
    // No firmware answers in most tests (the cores wait stopped): a command gives up soon,
    // and the firmware end sees only the tests' commands. Later parameters win.
    return guest::load_module("ovra_postbox", "reply_timeout_ms=100 init_firmware=0 " + options.postbox) &&
           guest::load_module("ovra_board", options.board) &&
           guest::load_module("ovra_tesk", "dyndbg=+p");
}

void down()
{
    guest::unload_module("ovra_board");
    guest::unload_module("ovra_tesk");
    guest::unload_module("ovra_postbox");
}

std::string entity(int isp_id)
{
    return kEntityPrefix + std::to_string(isp_id);
}

std::string node(int isp_id)
{
    return guest::subdev_node(entity(isp_id));
}

std::string proc_file(int isp_id)
{
    return "/proc/kvo/isp_subdev" + std::to_string(isp_id);
}

// For ISP 2 this gives /sys/kernel/debug/ovra_tesk/ovra-isp-subdev-tesk.2.
std::string debugfs_dir(int isp_id)
{
    return "/sys/kernel/debug/ovra_tesk/" + entity(isp_id);
}

namespace {

// Requests with a payload carry `size` bytes behind `ptr`; the others a 32-bit value.
int ext_ctrl(int fd, unsigned long request, const uint32_t* pad, uint32_t id, CtrlValue& v,
             size_t payload_size)
{
    v4l2_ext_control ctrl{};
    ctrl.id = id;
    if (payload_size != 0) {
        // Resized before its address is taken, since growing may move the buffer. A set passes the
        // vector's own size, so its contents stay as they are.
        v.bytes.resize(payload_size);
        ctrl.size = static_cast<uint32_t>(payload_size);
        ctrl.ptr = v.bytes.data();
    } else {
        ctrl.value = v.value;
    }
    v4l2_ext_controls cs{};
    cs.which = V4L2_CTRL_WHICH_CUR_VAL;
    cs.count = 1;
    cs.controls = &ctrl;
    int ret = 0;
    // The request code and `pad` must agree: the per-pad requests take the wrapper structure, the
    // standard ones the bare control list.
    if (pad != nullptr) {
        ovra_pad_ext_ctrls req{};
        req.pad = *pad;
        req.ptr = reinterpret_cast<uintptr_t>(&cs);
        ret = ioctl(fd, request, &req);
    } else {
        ret = ioctl(fd, request, &cs);
    }
    if (ret != 0) {
        return errno;
    }
    // A payload get has already filled `v.bytes` through the pointer; only a plain value needs
    // copying back.
    if (payload_size == 0) {
        v.value = ctrl.value;
    }
    return 0;
}

}  // namespace

int set_ctrl(int fd, uint32_t id, const CtrlValue& v)
{
    // The helper resizes and writes to its argument, so it gets a copy and the caller's value
    // stays const.
    CtrlValue copy = v;
    return ext_ctrl(fd, VIDIOC_S_EXT_CTRLS, nullptr, id, copy, copy.bytes.size());
}

int get_ctrl(int fd, uint32_t id, CtrlValue& v, size_t payload_size)
{
    return ext_ctrl(fd, VIDIOC_G_EXT_CTRLS, nullptr, id, v, payload_size);
}

int set_pad_ctrl(int fd, uint32_t pad, uint32_t id, const CtrlValue& v)
{
    CtrlValue copy = v;
    return ext_ctrl(fd, OVRA_PAD_S_EXT_CTRLS, &pad, id, copy, copy.bytes.size());
}

int get_pad_ctrl(int fd, uint32_t pad, uint32_t id, CtrlValue& v, size_t payload_size)
{
    return ext_ctrl(fd, OVRA_PAD_G_EXT_CTRLS, &pad, id, v, payload_size);
}

int set_stream_state(int isp_id, uint32_t pad, uint32_t state)
{
    return guest::write_file(debugfs_dir(isp_id) + "/pad_stream_state",
                             std::to_string(pad) + " " + std::to_string(state));
}

}  // namespace isp
