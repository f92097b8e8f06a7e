// The tuning application stand-in, run as a person runs it from a shell.
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "basekit_testing.h"

namespace {

struct Outcome {
  int status;
  std::string output;  // standard output and standard error
};

// Runs the program in folder with the arguments, feeding it input on standard input.
Outcome run(const std::string& folder, const std::string& arguments, const std::string& input = "") {
  const std::string command = "cd '" + folder + "' && printf '" + input + "' | '" TUNING_APP "' " + arguments + " 2>&1";
  FILE* pPipe = popen(command.c_str(), "r");
  Outcome result{-1, ""};
  if (pPipe == nullptr) return result;
  char chunk[4096];
  for (size_t n; (n = fread(chunk, 1, sizeof chunk, pPipe)) > 0;) result.output.append(chunk, n);
  int status = pclose(pPipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

TEST(TuningApp, RunsCommandsFromItsArgumentsOrItsInput) {
  struct Case {
    const char* pName;
    const char* pArguments;
    const char* pInput;
    int status;
    std::vector<std::string> shown;  // in this order
  };
  const Case cases[] = {
      {"a record as its JSON member", "get DVC", "", 0,
       {"ISP Version: PRX4100_V2311", "Vendrake Version Number: 6.8.25.2", "{\n  \"DVC\": {\n    \"operation\": 1,\n    \"portId\": 1,"}},
      {"the calibration counts", "open info", "", 0, {"header/resolution: 0", "awb/global: 0", "lsc: 0"}},
      {"an image saved, changed, loaded back", "save a.bin reset load a.bin get TL", "", 0, {"\"joint\": 1,"}},
      {"commands from the input, going on after a failure", "", "get NOPE\\nget AWM\\n", 1,
       {"Database: NOPE is never registered", "get NOPE: RET_OUT_OF_RANGE(6)", "\"autoWorkMode\": 0"}},
      {"a key never registered ends the run", "get NOPE get DVC", "", 1, {"get NOPE: RET_OUT_OF_RANGE(6)"}},
      {"a file that is not there", "load missing.bin", "", 1, {"load missing.bin: RET_FAILURE(1)"}},
      {"a document saved, changed, loaded back", "save a.json reset load a.json get DVC", "", 0, {"\"operation\": 1,"}},
      {"a record without a JSON form", "get RAM", "", 1, {"RAM has no JSON form of its own", "get RAM: RET_NOT_SUPPORT(2)"}},
      {"not a command", "frobnicate", "", 1, {"not a command: frobnicate", "usage: tuning_app"}},
      {"the image offsets on request", "-v save a.bin", "", 0, {"CLB        >>> offset=00000000, size=00013C88"}},
  };
  for (const Case& c : cases) {
    basekit_test::ScratchDir folder;
    const Outcome result = run(folder.path(), c.pArguments, c.pInput);
    EXPECT_EQ(c.status, result.status) << c.pName << "\n" << result.output;
    size_t at = 0;
    for (const std::string& text : c.shown) {
      at = result.output.find(text, at);
      EXPECT_NE(std::string::npos, at) << c.pName << ": " << text << "\n" << result.output;
      if (at == std::string::npos) break;
    }
  }
}

// The text with the value of "exportDate" blanked.
std::string withoutDate(std::string text) {
  const size_t at = text.find("\"exportDate\": \"");
  if (at != std::string::npos) text.replace(at + 15, 19, 19, '-');
  return text;
}

TEST(TuningApp, SavesEachKindOfFileThatItLoads) {
  struct Case {
    const char* pFirst;
    const char* pSecond;
    const char* pBegins;  // the file's first bytes
  };
  const Case cases[] = {
      {"a.bin", "b.bin", ""},
      {"a.ini", "b.ini", "[C_MODEL]\n\n_2dnr.bit=16\n"},
      {"a.json", "b.json", "{\n  \"version\": {\n    \"versionNumber\": \"6.8.25.2\",\n    \"exportDate\": \""},
  };
  for (const Case& c : cases) {
    basekit_test::ScratchDir folder;
    const std::string arguments = std::string("save ") + c.pFirst + " load " + c.pFirst + " save " + c.pSecond;
    ASSERT_EQ(0, run(folder.path(), arguments).status) << arguments;
    const std::string first = basekit_test::readFile(folder / c.pFirst);
    EXPECT_FALSE(first.empty()) << c.pFirst;
    EXPECT_EQ(0u, first.rfind(c.pBegins, 0)) << c.pFirst;
    // The same apart from the export date of a document (which may differ in its seconds).
    EXPECT_EQ(withoutDate(first), withoutDate(basekit_test::readFile(folder / c.pSecond))) << c.pFirst;
  }
}

TEST(TuningApp, SavesAndLoadsTheFrameMetadata) {
  basekit_test::ScratchDir folder;
  basekit_test::writeFile(folder / "in.json", "{\"frameCount\": 42, \"chipId\": 7}");
  const Outcome result = run(folder.path(), "metaload in.json metasave out.json get MT");
  EXPECT_EQ(0, result.status) << result.output;
  EXPECT_NE(std::string::npos, result.output.find("\"frameCount\": 42,")) << result.output;
  EXPECT_NE(std::string::npos, basekit_test::readFile(folder / "out.json").find("\"chipId\": 7,"));
}

TEST(TuningApp, CountsTheCalibrationOfALoadedDocument) {
  basekit_test::ScratchDir folder;
  basekit_test::writeFile(folder / "cal.json",
                          "{\"header\": {\"resolution\": [{\"framerate\": [{}, {}]}]}, \"sensor\": {\"CC\": [{}, {}, {}]}}");
  const Outcome result = run(folder.path(), "load cal.json info");
  EXPECT_EQ(0, result.status) << result.output;
  size_t at = 0;
  for (const char* pLine : {"header/resolution: 1", "header/resolution[0]/framerate: 2", "cc: 3", "lsc: 0"}) {
    at = result.output.find(pLine, at);
    EXPECT_NE(std::string::npos, at) << pLine << "\n" << result.output;
    if (at == std::string::npos) break;
  }
}

// A document in the "tuning" layout saved in the simulator's and back: the values both carry.
TEST(TuningApp, ConvertsBetweenTheTuningAndTheSimulatorLayouts) {
  basekit_test::ScratchDir folder;
  basekit_test::writeFile(folder / "tuning.json",
                          "{\"tuning\": {\"BLS\": {\"bls\": [1, 2, 3, 4], \"bitWidth\": 10}, \"AWM\": {\"autoWorkMode\": 1}}}");
  Outcome result = run(folder.path(), "load tuning.json protocol simulator save sim.json");
  ASSERT_EQ(0, result.status) << result.output;
  const std::string simulator = basekit_test::readFile(folder / "sim.json");
  EXPECT_EQ(std::string::npos, simulator.find("\"tuning\"")) << simulator;
  EXPECT_NE(std::string::npos, simulator.find("\"bitWidth\": 10,\n")) << simulator;
  EXPECT_NE(std::string::npos, simulator.find("\"workMode\": 1\n")) << simulator;

  result = run(folder.path(), "load sim.json protocol standard save back.json get AWM");
  ASSERT_EQ(0, result.status) << result.output;
  EXPECT_NE(std::string::npos, result.output.find("\"autoWorkMode\": 1")) << result.output;
  const std::string back = basekit_test::readFile(folder / "back.json");
  EXPECT_EQ(std::string::npos, back.find("\"root\"")) << back;
  EXPECT_NE(std::string::npos, back.find("\"bitWidth\": 10")) << back;

  result = run(folder.path(), "protocol neither");
  EXPECT_EQ(1, result.status);
  EXPECT_NE(std::string::npos, result.output.find("not a protocol: neither")) << result.output;
}

// A document with both layouts: the "tuning" object is read last and wins.
TEST(TuningApp, ReadsTheSimulatorLayoutBeforeTheTuningObject) {
  basekit_test::ScratchDir folder;
  basekit_test::writeFile(folder / "both.json",
                          "{\"root\": [{\"classname\": \"AutoWorkMode\", \"workMode\": 1}], \"tuning\": {\"DVC\": {\"portId\": 7}}}");
  const Outcome result = run(folder.path(), "load both.json get DVC get AWM");
  EXPECT_EQ(0, result.status) << result.output;
  EXPECT_NE(std::string::npos, result.output.find("\"portId\": 7,")) << result.output;
  EXPECT_NE(std::string::npos, result.output.find("\"autoWorkMode\": 1")) << result.output;
}

TEST(TuningApp, LoadsIniSectionsWrittenByHand) {
  basekit_test::ScratchDir folder;
  basekit_test::writeFile(folder / "run.ini", "# the device\n[DVC]\nportId = 3\n");
  const Outcome result = run(folder.path(), "load run.ini get DVC");
  EXPECT_EQ(0, result.status) << result.output;
  EXPECT_NE(std::string::npos, result.output.find("\"portId\": 3,")) << result.output;
}

}  // namespace
