// One v4l2-compliance run against a sub-device node in the guest, with its failures by test name.
#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <string>

namespace isp {

struct ComplianceRun {
    std::string out;  // what it printed
    int status = 0;
    bool summary = false;  // it printed its totals
    unsigned failed = 0, warnings = 0;
    std::map<std::string, unsigned> failures;  // "test ..." -> how often it failed
};

ComplianceRun run_compliance(const std::string& node);

// Every control of the node read where it may be read and set back where it may be set, as
// v4l2-compliance walks them (it stops at the first failure): "name get" / "name set" ->
// errno of each refusal, "name range" -> the value of a read integer outside its range.
// How much of it: every control read and set back, or (each request costs firmware round
// trips) only the plain controls read.
enum class Walk { kReadAndSetBack, kReadPlain };
std::map<std::string, int> walk_controls(int fd, Walk walk = Walk::kReadAndSetBack);

// Every plain control that may be set, set to its minimum, its maximum and its default (where
// it is neither) and read back where it may be read, as v4l2-compliance's plain control test
// does; then its first value set again where the last set left another. "name=value" -> what went wrong: "set errno N" or "reads X".
std::map<std::string, std::string> walk_range_ends(int fd);

// A failure the interface requires: how often (once per pad for the pad tests) and why.
struct Required {
    unsigned count;
    const char* why;
};

// The pad tests' failures, which follow from the driver's pad interface whoever answers the
// control requests, with `controls`' failures added.
inline std::map<std::string, Required> required_failures(const std::map<std::string, Required>& controls)
{
    std::map<std::string, Required> all = {
        {"test Try VIDIOC_SUBDEV_ENUM_MBUS_CODE/FRAME_SIZE/FRAME_INTERVAL",
         {5, "the fourcc travels in the enumeration record's first reserved word; the sink pad has "
             "no table and refuses every index"}},
        {"test Active VIDIOC_SUBDEV_ENUM_MBUS_CODE/FRAME_SIZE/FRAME_INTERVAL", {5, "the same"}},
        {"test Try VIDIOC_SUBDEV_G/S_FMT", {5, "the fourcc travels in the format's first reserved word"}},
        {"test Active VIDIOC_SUBDEV_G/S_FMT", {5, "the same"}},
        {"test VIDIOC_SUBDEV_G/S_FRAME_INTERVAL",
         {5, "frame intervals are read and set per pad, without an interval enumeration"}},
    };
    all.insert(controls.begin(), controls.end());
    return all;
}

// The control tests' failure whoever answers: a control the driver registers but refuses
// both ways (EACCES), which no control flag describes, fails the extended read (they are all
// arrays or strings, which the plain control test leaves out).
inline std::map<std::string, Required> control_failures(const char* why)
{
    return {{"test VIDIOC_G/S/TRY_EXT_CTRLS", {1, why}}};
}

// Those controls, as walk_controls reports them.
inline const std::map<std::string, int> kRefusedBothWays = {
    {"isp_ee_all_curve_enable get", EACCES},     {"isp_gtm_hist_statistic_min get", EACCES},
    {"isp_gtm_hist_statistic_max get", EACCES},  {"isp_gtm_hist_statistic_data get", EACCES},
    {"isp_sensor_xml get", EACCES},              {"isp_sensor_manu_json get", EACCES},
    {"isp_sensor_auto_json get", EACCES},        {"isp_sensor_one_json get", EACCES},
};

// Every failure is one of `required`, as often as listed, and nothing warns.
inline void expect_failures(const ComplianceRun& run, const std::map<std::string, Required>& required)
{
    ASSERT_TRUE(run.summary) << "v4l2-compliance printed no summary";
    unsigned listed = 0;
    for (const auto& [name, count] : run.failures) {
        EXPECT_TRUE(required.count(name)) << "unexpected failure: " << name;
    }
    for (const auto& [name, r] : required) {
        const auto it = run.failures.find(name);
        EXPECT_EQ(it == run.failures.end() ? 0u : it->second, r.count) << name << " (" << r.why << ")";
        listed += r.count;
    }
    EXPECT_EQ(run.failed, listed);
    EXPECT_EQ(run.warnings, 0u) << "warnings";
}

}  // namespace isp
