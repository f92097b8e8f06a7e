/*
 * Runs v4l2-compliance on a node and reduces its printed text to totals and failure counts by test
 * name, and walks the node's controls directly through an open descriptor. Both walks share one
 * enumeration loop; their callbacks choose controls by type and flags and issue the gets and sets.
 * The resulting maps hold deviations only, so an empty map means that none was seen.
 */
#include "compliance_run.h"

#include <linux/videodev2.h>
#include <sys/ioctl.h>

#include <regex>
#include <vector>

#include "guest_env.h"
#include "isp_stack.h"

namespace isp {

ComplianceRun run_compliance(const std::string& node)
{
    ComplianceRun r;
    r.out = guest::sh_output("v4l2-compliance -u " + node + " 2>&1", &r.status);
    std::smatch m;
    // The totals line has to name this node. Without a match the counts stay 0, so summary must be
    // checked before they mean anything.
    r.summary = std::regex_search(
        r.out, m,
        std::regex("Total for [^\n]*" + node + ": (\\d+), Succeeded: (\\d+), Failed: (\\d+), Warnings: (\\d+)"));
    if (r.summary) {
        r.failed = static_cast<unsigned>(std::stoul(m[3]));
        r.warnings = static_cast<unsigned>(std::stoul(m[4]));
    }
    // A line "test X: FAIL" gives the key "test X". Neither a colon nor a newline can be part of
    // the name, and a test that fails for several pads adds up under one key.
    const std::regex fail_line("\\t?(test [^\n:]+): FAIL");
    for (auto it = std::sregex_iterator(r.out.begin(), r.out.end(), fail_line); it != std::sregex_iterator(); ++it) {
        ++r.failures[(*it)[1]];
    }
    return r;
}

namespace {

// Calls each(q) for every control the sub-device enumerates, compound ones too when asked.
template <typename Each>
void each_control(int fd, bool compound, Each each)
{
    const uint32_t next = V4L2_CTRL_FLAG_NEXT_CTRL | (compound ? V4L2_CTRL_FLAG_NEXT_COMPOUND : 0);
    v4l2_query_ext_ctrl q{};
    q.id = next;
    while (ioctl(fd, VIDIOC_QUERY_EXT_CTRL, &q) == 0) {
        each(static_cast<const v4l2_query_ext_ctrl&>(q));
        // The kernel has replaced q.id with the id it found; with the flags set again the next
        // call looks for the one after it. The loop ends at the first call that fails.
        q.id |= next;
    }
}

}  // namespace

std::map<std::string, int> walk_controls(int fd, Walk walk)
{
    std::map<std::string, int> refused;
    each_control(fd, true, [&](const v4l2_query_ext_ctrl& q) {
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
                    // The bad reading is already recorded; the set below then sends the default in
                    // its place.
                    v.value = static_cast<int32_t>(q.default_value);
                }
            } else {
                v.value = static_cast<int32_t>(q.default_value);
                // A write-only control has no reading to give back, so a payload is sent as zeros:
                // 9 elements of 4 bytes make 36 zero bytes.
                v.bytes.assign(payload ? q.elem_size * q.elems : 0, 0);
            }
            // After a refused read there is no value to set back, so such a control is reported
            // once, under "get".
            if (walk == Walk::kReadAndSetBack && err == 0 && !(q.flags & V4L2_CTRL_FLAG_READ_ONLY)) {
                err = set_ctrl(fd, q.id, v);
                if (err != 0) {
                    refused[name + " set"] = err;
                }
            }
        }
    });
    return refused;
}

std::map<std::string, std::string> walk_range_ends(int fd)
{
    std::map<std::string, std::string> wrong;
    each_control(fd, false, [&](const v4l2_query_ext_ctrl& q) {
        const uint32_t id = q.id;
        const bool plain = q.type == V4L2_CTRL_TYPE_INTEGER || q.type == V4L2_CTRL_TYPE_BOOLEAN;
        if (!plain || (q.flags & (V4L2_CTRL_FLAG_READ_ONLY | V4L2_CTRL_FLAG_DISABLED | V4L2_CTRL_FLAG_HAS_PAYLOAD))) {
            return;
        }
        const bool readable = !(q.flags & V4L2_CTRL_FLAG_WRITE_ONLY);
        CtrlValue first{static_cast<int32_t>(q.default_value), {}};
        if (readable && get_ctrl(fd, id, first) != 0) {
            return;  // the read test reports it
        }
        // A range of 0 to 255 with default 128 tries 0, 255, 128; a range of 0 to 1 with default 0
        // tries just 0 and 1.
        std::vector<int64_t> values = {q.minimum, q.maximum};
        if (q.default_value != q.minimum && q.default_value != q.maximum) {
            values.push_back(q.default_value);
        }
        int64_t held = first.value;  // what the last accepted set left
        for (const int64_t value : values) {
            const std::string what = std::string(q.name) + "=" + std::to_string(value);
            const int err = set_ctrl(fd, id, {static_cast<int32_t>(value), {}});
            if (err != 0) {
                wrong[what] = "set errno " + std::to_string(err);
                continue;
            }
            // Moves on accepted sets only: after a refused one the control is taken to hold the
            // earlier value.
            held = value;
            CtrlValue back;
            const int get_err = readable ? get_ctrl(fd, id, back) : 0;
            if (get_err != 0) {
                wrong[what] = "get errno " + std::to_string(get_err);
            } else if (readable && back.value != value) {
                wrong[what] = "reads " + std::to_string(back.value);
            }
        }
        // For a write-only control, first is merely the default and not a reading, so nothing is
        // put back.
        if (readable && held != first.value) {
            set_ctrl(fd, id, first);
        }
    });
    return wrong;
}

}  // namespace isp
