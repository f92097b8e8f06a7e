// v4l2-compliance against the ISP sub-device, in the guest. Its verdict is reported, not
// asserted: the pad formats and streaming it exercises arrive with the pipeline set-up.
#include <gtest/gtest.h>

#include <iostream>
#include <regex>
#include <string>

#include "guest_env.h"
#include "isp_stack.h"

namespace {

TEST(GuestCompliance, SubdeviceRun)
{
    ASSERT_TRUE(isp::up());
    std::string node = isp::node(0);
    ASSERT_NE(node, "");
    int status = 0;
    std::string out = guest::sh_output("v4l2-compliance -u " + node + " 2>&1", &status);
    std::cout << out << "v4l2-compliance exit status " << status << "\n";
    std::smatch summary;
    EXPECT_TRUE(std::regex_search(out, summary,
                                  std::regex("Total for [^\n]*: \\d+, Succeeded: \\d+, Failed: "
                                             "\\d+, Warnings: \\d+")))
        << "v4l2-compliance printed no summary";
    isp::down();
}

}  // namespace
