#include "compliance_run.h"

#include <regex>

#include "guest_env.h"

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

}  // namespace isp
