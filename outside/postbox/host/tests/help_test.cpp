// The programs a user runs from these folders answer --help and -h with their usage on
// standard output and status 0, and start nothing: no SoC memory file, no node.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "soc_testing.h"

namespace {

bool exists(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

TEST(ProgramHelp, PrintsTheUsageAndStartsNothing) {
  struct Program {
    const char *path, *name;
  };
  const Program programs[] = {{POSTBOX_BRIDGE, "postbox_bridge"}, {POSTBOX_TOOL, "postbox"},
                              {COREFIRM_6, "corefirm"}, {FRAME_PNG, "frame_png"}};
  for (const Program &p : programs)
    for (const char *flag : {"--help", "-h"}) {
      SCOPED_TRACE(std::string(p.name) + " " + flag);
      soc_testing::ScratchDir dir;
      const std::string memory = dir.path() + "/memory", prefix = dir.path() + "/node";
      std::vector<std::string> argv = {p.path, flag};
      if (std::string(p.name) == "postbox_bridge") argv = {p.path, "--node", prefix, "0", flag};
      soc_testing::Child child(argv, {"SOC_MEMORY_FILE=" + memory});
      EXPECT_TRUE(child.wait_for("usage: ")) << child.output();
      const int status = child.stop(0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
      EXPECT_NE(child.output().find(p.name), std::string::npos) << child.output();
      EXPECT_FALSE(exists(memory)) << "the SoC memory was set up";
      EXPECT_FALSE(exists(prefix + "_0")) << "a node was offered";
    }
}

}  // namespace
