// The tuning application stand-in, run as a person runs it from a shell.
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "basekit_testing.h"

namespace {

struct Outcome {
  int status;
  std::string output;  // standard output and standard error
};

// Runs the program in folder with the arguments, feeding it input on standard input; the
// output holds standard error too unless errors is "/dev/null". The shell runs before first.
Outcome run(const std::string& folder, const std::string& arguments, const std::string& input = "",
            const std::string& errors = "&1", const std::string& before = "") {
  const std::string command = "cd '" + folder + "' && printf '" + input + "' | { " + before + " '" TUNING_APP "' " +
                              arguments + "; } 2>" + errors;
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
      {"a record as its JSON member", "-v get DVC", "", 0,
       {"ISP Version: PRX4100_V2311", "Vendrake Version Number: 6.8.25.2", "{\n  \"DVC\": {\n    \"operation\": 1,\n    \"portId\": 1,"}},
      {"the calibration counts", "open info", "", 0, {"header/resolution: 0", "awb/global: 0", "lsc: 0"}},
      {"an image saved, changed, loaded back", "save a.bin reset load a.bin get TL", "", 0, {"\"joint\": 1,"}},
      {"commands from the input, going on after a failure", "", "get NOPE\\nget AWM\\n", 1,
       {"Database: NOPE is never registered", "get NOPE: RET_OUT_OF_RANGE(6)", "\"autoWorkMode\": 0"}},
      {"a key never registered ends the run", "get NOPE get DVC", "", 1, {"get NOPE: RET_OUT_OF_RANGE(6)"}},
      {"a file that is not there", "load missing.bin", "", 1, {"load missing.bin: No such file or directory"}},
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

// Each text in this order in the output, each text of absent nowhere in it.
void expectShown(const std::string& name, const Outcome& result, const std::vector<std::string>& shown,
                 const std::vector<std::string>& absent = {}) {
  size_t at = 0;
  for (const std::string& text : shown) {
    at = result.output.find(text, at);
    EXPECT_NE(std::string::npos, at) << name << ": " << text << "\n" << result.output;
    if (at == std::string::npos) break;
  }
  for (const std::string& text : absent) {
    EXPECT_EQ(std::string::npos, result.output.find(text)) << name << ": " << text << "\n" << result.output;
  }
}

// What a user met: each failure says what went wrong, with the file and the system's cause, and
// what a load could not read is named.
TEST(TuningApp, SaysWhatWentWrong) {
  struct Case {
    const char* pName;
    const char* pArguments;
    const char* pFile;  // written as "in.json" unless nullptr
    const char* pBefore;  // shell commands before the program
    int status;
    std::vector<std::string> shown;  // in this order
    std::vector<std::string> absent = {};
  };
  const Case cases[] = {
      {"a save into a folder that is a file", "save in.json/a.json", "", "", 1,
       {"saveJson()", "tuning_app: save in.json/a.json: Not a directory\n"}, {"load", "save in.json/a.json: RET_FAILURE"}},
      {"a save that fills the disk", "save big.json", nullptr, "trap '' XFSZ; ulimit -f 1;", 1,
       {"tuning_app: save big.json: File too large\n"}, {"load"}},
      {"a load of a file that is not there", "load missing.json", nullptr, "", 1,
       {"tuning_app: load missing.json: No such file or directory\n"}},
      {"an empty file", "load in.json", "", "", 1, {"tuning_app: load in.json: no tuning database in the file: it is empty\n"}},
      {"not an object", "load in.json", "[1, 2, 3]", "", 1,
       {"tuning_app: load in.json: no tuning database in the file: it is not a JSON object\n"}},
      {"no section the database knows", "load in.json", "{\"tunning\": {}}", "", 1,
       {"tuning_app: in.json: tunning: an unknown section (did you mean tuning?)\n",
        "tuning_app: load in.json: no tuning database in the file: it holds no section the database knows"}},
      {"not JSON", "load in.json", "{\"tuning\": ", "", 1,
       {"tuning_app: load in.json: not JSON text: line 1, column 12\n"}},
      {"members not read as written", "load in.json save out.json get IPT",
       "{\"tuning\": {\"AE_5\": {}, \"AE_4\": {\"setPiont\": 80, \"setPoint\": \"eighty\"},"
       " \"IPT\": {\"paths\": [{\"rectangle\": {\"width\": \"1920\"}}]}}}",
       "", 0,
       {"tuning_app: in.json: tuning.AE_5: an unknown block (did you mean AE_4?)\n",
        "tuning_app: in.json: tuning.AE_4.setPiont: an unknown member (did you mean setPoint?)\n",
        "tuning_app: in.json: tuning.AE_4.setPoint: a string where a number is taken\n",
        "tuning_app: in.json: tuning.IPT.paths[0].rectangle.width: a string where a number is taken\n", "\"IPT\": {"}},
      {"the keys listed", "get", nullptr, "", 0, {"2DNR_5_2\n", "AE_4\n", "DVC\n", "MT\n", "header\n", "version\n"}},
      {"a block of the document", "get AE_4 get header get version", nullptr, "", 0,
       {"{\n  \"AE_4\": {\n    \"enable\": false,", "{\n  \"header\": {", "\"versionNumber\": \"6.8.25.2\""}},
      {"a name held by another key", "get CP_1_2", nullptr, "", 1, {"CP_1_2 is no key of its own; it is read into CP_1_0: get CP_1_0\n"}},
      {"a key of no record", "get header.x", nullptr, "", 1, {"get header.x: RET_OUT_OF_RANGE(6); \"get\" without a key lists the keys"}},
      {"help asked for", "--help", nullptr, "", 0, {"usage: tuning_app"}, {"not a command"}},
      {"help asked for briefly", "-h", nullptr, "", 0, {"usage: tuning_app"}, {"not a command"}},
  };
  for (const Case& c : cases) {
    basekit_test::ScratchDir folder;
    if (c.pFile != nullptr) basekit_test::writeFile(folder / "in.json", c.pFile);
    const Outcome result = run(folder.path(), c.pArguments, "", "&1", c.pBefore);
    EXPECT_EQ(c.status, result.status) << c.pName << "\n" << result.output;
    expectShown(c.pName, result, c.shown, c.absent);
  }
}

TEST(TuningApp, StandardOutputCarriesOnlyWhatACommandPrints) {
  struct Case {
    const char* pArguments;
    const char* pOutput;  // the whole of standard output
  };
  const Case cases[] = {
      {"get DVC", "{\n  \"DVC\": {\n    \"operation\": 1,\n    \"portId\": 1,\n    \"workMode\": 1\n  }\n}\n"},
      {"-v get DVC", "{\n  \"DVC\": {\n    \"operation\": 1,\n    \"portId\": 1,\n    \"workMode\": 1\n  }\n}\n"},
      {"info", "header/resolution: 0\nawb/global: 0\nawb/illumination: 0\nbls: 0\ncc: 0\nlsc: 0\n"},
      {"load missing.json", ""},
      {"save a.json", ""},
  };
  for (const Case& c : cases) {
    basekit_test::ScratchDir folder;
    const Outcome result = run(folder.path(), c.pArguments, "", "/dev/null");
    EXPECT_EQ(c.pOutput, result.output) << c.pArguments;
  }
  basekit_test::ScratchDir folder;
  expectShown("the info lines on request", run(folder.path(), "-v get DVC"), {"ISP Version: PRX4100_V2311"});
  expectShown("no info lines otherwise", run(folder.path(), "get DVC"), {"\"DVC\""}, {"ISP Version", "INFO"});
}

// Nobody types commands at a program that says nothing.
TEST(TuningApp, OnATerminalWithoutCommandsPrintsTheUsage) {
  int terminal = -1;
  const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
  if (child < 0) GTEST_SKIP() << "no terminal to be had: " << strerror(errno);
  if (child == 0) {
    execl(TUNING_APP, TUNING_APP, static_cast<char*>(nullptr));
    _exit(127);
  }
  std::string output;
  char chunk[4096];
  // Until the program has gone (the terminal then reads EIO); a generous bound for one that waits.
  for (pollfd ready{terminal, POLLIN, 0}; poll(&ready, 1, 30000) > 0;) {
    const ssize_t n = read(terminal, chunk, sizeof chunk);
    if (n <= 0) break;
    output.append(chunk, static_cast<size_t>(n));
  }
  int status = 0;
  if (waitpid(child, &status, WNOHANG) == 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  close(terminal);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status << "\n" << output;
  EXPECT_NE(std::string::npos, output.find("usage: tuning_app")) << output;
}

// A save killed by SIGXFSZ leaves its temporary file; the next save of the file removes it.
TEST(TuningApp, LeavesNoTemporaryFileOfAKilledSave) {
  basekit_test::ScratchDir folder;
  auto hidden = [&folder] {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
      if (entry.path().filename().string()[0] == '.') names.push_back(entry.path().filename());
    }
    return names;
  };
  const Outcome killed = run(folder.path(), "save a.json", "", "&1", "ulimit -f 1;");
  EXPECT_NE(0, killed.status) << killed.output;
  EXPECT_EQ(1u, hidden().size()) << "the killed save's temporary file";
  const Outcome saved = run(folder.path(), "save a.json");
  EXPECT_EQ(0, saved.status) << saved.output;
  EXPECT_TRUE(hidden().empty()) << hidden()[0];
  EXPECT_NE(std::string::npos, basekit_test::readFile(folder / "a.json").find("\"tuning\""));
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
