// The procfs configuration file of an ISP, in the guest: its text, the key=value writes and
// the writes it refuses.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "guest_env.h"
#include "isp_stack.h"

namespace {

// Checks an ISP's procfs file by writing key=value text and reading the whole file back.
// guest::write_file gives the errno of the write, 0 on success, and port_fields turns one port's
// block into a map for the comparisons. The write table runs each case on a freshly raised stack,
// so fields start from their defaults, and a refused write is recognised by finding those defaults
// still in place.
const char kHeading[] = "/******isp configuration******/\n";

// ShowsEveryLinkedPort compares this byte for byte, so the padding and the space after an empty
// field's colon are part of the format.
const char kDefaultPort0[] =
    "isp0 port0:\n"
    "output_type: memory memory memory memory\n"
    "sensor      : ox03f10\n"
    "mode        : 0\n"
    "calib       : \n"
    "manu_json   : \n"
    "auto_json   : \n"
    "one_json    : \n"
    "vc_id       : 0\n"
    "sensor_id   : 2\n"
    "i2c_id      : 0\n"
    "buffer_type : \n"
    "fusa_json   : \n"
    "#################################\n";

// The fields of port `port`'s block, by the name before the colon.
std::map<std::string, std::string> port_fields(const std::string& text, int port)
{
    std::map<std::string, std::string> fields;
    auto at = text.find("isp0 port" + std::to_string(port) + ":\n");
    if (at == std::string::npos) {
        return fields;
    }
    // Stops at the row of # that closes the block, so the next port's fields stay out.
    std::istringstream in(text.substr(at, text.find("####", at) - at));
    std::string line;
    // Drops the title. Its colon is the last character, index 10 of 11 in "isp0 port0:", so the
    // substr from colon + 2 below would throw.
    std::getline(in, line);
    while (std::getline(in, line)) {
        auto colon = line.find(':');
        std::string key = line.substr(0, colon);
        key.erase(key.find_last_not_of(' ') + 1);
        fields[key] = line.substr(colon + 2);
    }
    return fields;
}

class GuestProcfs : public testing::Test {
protected:
    void TearDown() override { isp::down(); }
};

TEST_F(GuestProcfs, NoLinkedPadShowsOnlyTheHeading)
{
    ASSERT_TRUE(isp::up({"sensors=0", ""}));
    EXPECT_EQ(guest::read_file(isp::proc_file(0)), kHeading);
}

TEST_F(GuestProcfs, ShowsEveryLinkedPort)
{
    ASSERT_TRUE(isp::up());
    EXPECT_EQ(guest::read_file(isp::proc_file(0)), std::string(kHeading) + kDefaultPort0);
    isp::down();
    ASSERT_TRUE(isp::up({"num_streams=2", ""}));
    auto port1 = port_fields(guest::read_file(isp::proc_file(0)), 1);
    EXPECT_EQ(port1["sensor_id"], "6");
    EXPECT_EQ(port1["vc_id"], "1");
}

TEST_F(GuestProcfs, OnlyTheOwnerWrites)
{
    ASSERT_TRUE(isp::up());
    struct stat st {};
    ASSERT_EQ(stat(isp::proc_file(0).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    // A child drops the privileges for good, which leaves the parent able to read the file and
    // take the stack down.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first, as setuid gives up the right to change it. Exit code 90 tells a
        // failed drop from a write that was not refused.
        if (setgid(65534) != 0 || setuid(65534) != 0) {
            _exit(90);
        }
        _exit(guest::write_file(isp::proc_file(0), "0 sensor=evil\n") == EACCES ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(port_fields(guest::read_file(isp::proc_file(0)), 0)["sensor"], "ox03f10");
}

struct WriteCase {
    const char* name;
    const char* board;
    std::string text;      // written in one call
    int error;             // errno of the write, 0 when it returns the length
    int port;              // the port whose fields are checked
    std::map<std::string, std::string> fields;
    const char* message;

    friend void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }
};

// One character over the limit of 63. It is defined ahead of kWrites, which uses it while being
// initialised.
const std::string kLong64(64, 's');

// Numbers take the C prefixes: 0x1f reads as 31 and 017 as 15, while 0x1ff is cut to 255. In
// OutputTypesCountPerWrite the two lists share one slot count, so 1,1,2 fills the first three
// slots, the next 1 the fourth, and the last 1 has no slot. A missing path differs from the EINVAL
// cases: the write fails with ENOENT, yet the sensor after it is still applied.
const std::vector<WriteCase> kWrites = {
    {"SensorAndHexMode", "", "0 sensor=imx728 mode=0x1f\n", 0, 0,
     {{"sensor", "imx728"}, {"mode", "31"}}, nullptr},
    {"ModeIsCutToEightBits", "", "mode=0x1ff\n", 0, 0, {{"mode", "255"}}, nullptr},
    {"ExistingCalibPathOnPortOne", "num_streams=2",
     "1 calib=/init\n", 0, 1, {{"calib", "/init"}}, nullptr},
    {"CalibPathThatDoesNotExist", "num_streams=2", "1 calib=/no/such/file sensor=ox08b40\n",
     ENOENT, 1, {{"calib", ""}, {"sensor", "ox08b40"}},
     "procfs: calib path '/no/such/file' does not exist"},
    {"PortAboveThreeChangesNothing", "", "5 sensor=abc\n", 0, 0, {{"sensor", "ox03f10"}}, nullptr},
    {"PortIsTheFirstDigit", "num_streams=2", "12 sensor=ov\n", 0, 1, {{"sensor", "ov"}}, nullptr},
    {"OutputTypesSkipLetters", "", "output_type=1,a,0\n", 0, 0,
     {{"output_type", "stream memory memory memory"}}, nullptr},
    {"OutputTypesCountPerWrite", "", "output_type=1,1,2 output_type=1,1\n", 0, 0,
     {{"output_type", "stream stream invalid stream"}}, nullptr},
    {"WithoutNewlineKeepsLastByte", "", "0 sensor=ab", 0, 0, {{"sensor", "ab"}}, nullptr},
    {"NumbersAndBufferMode", "", "vc_id=7 sensor_id=0x10 i2c_id=017 bufmode=dma\n", 0, 0,
     {{"vc_id", "7"}, {"sensor_id", "16"}, {"i2c_id", "15"}, {"buffer_type", "dma"}}, nullptr},
    {"EveryPath", "",
     "calib=/init manu_json=/init auto_json=/init one_json=/init fusa_json=/init\n", 0, 0,
     {{"calib", "/init"}, {"manu_json", "/init"}, {"auto_json", "/init"}, {"one_json", "/init"},
      {"fusa_json", "/init"}}, nullptr},
    {"EmptyValueClearsText", "", "sensor=\n", 0, 0, {{"sensor", ""}}, nullptr},
    {"NumericKeysIgnoreWords", "", "mode=abc sensor_id=x\n", 0, 0,
     {{"mode", "0"}, {"sensor_id", "2"}}, nullptr},
    {"UnknownKeysAndBareWordsIgnored", "", "colour=red hello sensor=imx\n", 0, 0,
     {{"sensor", "imx"}}, nullptr},
    // Refused writes change nothing at all.
    {"EqualsInValue", "", "mode=3 sensor=a=b\n", EINVAL, 0, {{"sensor", "ox03f10"}, {"mode", "0"}},
     "procfs: sensor value has control characters or '='"},
    {"ControlCharacterInValue", "", "mode=3 sensor=a\tb\n", EINVAL, 0,
     {{"sensor", "ox03f10"}, {"mode", "0"}}, "procfs: sensor value has control characters"},
    {"InnerNewlineInValue", "", "sensor=a\nmode=3\n", EINVAL, 0,
     {{"sensor", "ox03f10"}, {"mode", "0"}}, nullptr},
    {"NumberWithTrailingJunk", "", "sensor=imx mode=12abc\n", EINVAL, 0,
     {{"sensor", "ox03f10"}, {"mode", "0"}}, "procfs: mode value '12abc' is not a number"},
    {"ValueLongerThanItsField", "", "mode=4 sensor=" + kLong64 + "\n", EINVAL, 0,
     {{"sensor", "ox03f10"}, {"mode", "0"}}, "procfs: sensor value longer than 63 characters"},
};

// GuestProcfs already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class GuestProcfsWrite : public GuestProcfs, public testing::WithParamInterface<WriteCase> {};

TEST_P(GuestProcfsWrite, Write)
{
    const WriteCase& c = GetParam();
    ASSERT_TRUE(isp::up({c.board, ""}));
    guest::KernelLog log;
    EXPECT_EQ(guest::write_file(isp::proc_file(0), c.text), c.error);
    if (c.message != nullptr) {
        EXPECT_NE(log.since().find(c.message), std::string::npos) << c.message;
    }
    // Refused writes are read back too, which shows that keys ahead of the bad one, such as mode=3
    // in EqualsInValue, were not applied.
    auto fields = port_fields(guest::read_file(isp::proc_file(0)), c.port);
    for (const auto& [key, value] : c.fields) {
        EXPECT_EQ(fields[key], value) << key;
    }
}

INSTANTIATE_TEST_SUITE_P(Procfs, GuestProcfsWrite, testing::ValuesIn(kWrites),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
