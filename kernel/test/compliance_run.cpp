#include "compliance_run.h"

#include <linux/videodev2.h>
#include <sys/ioctl.h>

#include <regex>

#include "guest_env.h"
#include "isp_stack.h"

namespace isp {

ComplianceRun run_compliance(const std::string& node)
{
    ComplianceRun r;
    r.out = guest::sh_output("v4l2-compliance -u " + node + " 2>&1", &r.status);
    std::smatch m;
    r.summary = std::regex_search(
        r.out, m,
        std::regex("Total for [^\n]*" + node + ": (\\d+), Succeeded: (\\d+), Failed: (\\d+), Warnings: (\\d+)"));
    if (r.summary) {
        r.failed = static_cast<unsigned>(std::stoul(m[3]));
        r.warnings = static_cast<unsigned>(std::stoul(m[4]));
    }
    const std::regex fail_line("\\t?(test [^\n:]+): FAIL");
    for (auto it = std::sregex_iterator(r.out.begin(), r.out.end(), fail_line); it != std::sregex_iterator(); ++it) {
        ++r.failures[(*it)[1]];
    }
    return r;
}

std::map<std::string, int> walk_controls(int fd, Walk walk)
{
    std::map<std::string, int> refused;
    v4l2_query_ext_ctrl q{};
    q.id = V4L2_CTRL_FLAG_NEXT_CTRL | V4L2_CTRL_FLAG_NEXT_COMPOUND;
    while (ioctl(fd, VIDIOC_QUERY_EXT_CTRL, &q) == 0) {
        const std::string name = q.name;
        const bool payload = (q.flags & V4L2_CTRL_FLAG_HAS_PAYLOAD) != 0;
        const bool walked = walk == Walk::kReadAndSetBack || !payload;
        if (walked && q.type != V4L2_CTRL_TYPE_CTRL_CLASS && !(q.flags & V4L2_CTRL_FLAG_DISABLED)) {
            CtrlValue v;
            int err = 0;
            if (!(q.flags & V4L2_CTRL_FLAG_WRITE_ONLY)) {
                err = get_ctrl(fd, q.id, v, payload ? q.elem_size * q.elems : 0);
                if (err != 0) {
                    refused[name + " get"] = err;
                } else if (!payload && (v.value < q.minimum || v.value > q.maximum)) {
                    refused[name + " range"] = v.value;
                    v.value = static_cast<int32_t>(q.default_value);
                }
            } else {
                v.value = static_cast<int32_t>(q.default_value);
                v.bytes.assign(payload ? q.elem_size * q.elems : 0, 0);
            }
            if (walk == Walk::kReadAndSetBack && err == 0 && !(q.flags & V4L2_CTRL_FLAG_READ_ONLY)) {
                err = set_ctrl(fd, q.id, v);
                if (err != 0) {
                    refused[name + " set"] = err;
                }
            }
        }
        q.id |= V4L2_CTRL_FLAG_NEXT_CTRL | V4L2_CTRL_FLAG_NEXT_COMPOUND;
    }
    return refused;
}

}  // namespace isp
