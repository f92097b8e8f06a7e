// libsnapsens on its own: the frame contract over 100 frames, the answers' layouts, the
// refusals of bad packets and commands, and the test knobs.
#include <gtest/gtest.h>
#include <string.h>

#include <cmath>
#include <memory>
#include <vector>

#include "isi_virtual_cmds.h"
#include "result_codes.h"
#include "snapsens.h"

namespace {

// Drives libsnapsens through its C interface with no transport in between. The fixture gives each
// test a library of its own with pipe 3 mapped to a driver. send() builds a request packet, passes
// it to snapsens_serve and checks the echoed cookie, type and command before the test looks at the
// answer. create_and_open() brings the instance to the state that the tests start from, and the
// tests then cover exposure delays, answer layouts, refusals and injected faults.
constexpr uint32_t kDriver = 0x00831101;
constexpr uint32_t kInstance = 33;

// What one served command gave back. Offsets passed to word() and real() count from the start of
// the payload, so the instance word is at 0 and the first value after it at 4.
struct Answer {
  SnapsensOutcome outcome;
  uint32_t id;
  std::unique_ptr<payload_template> packet{new payload_template};
  uint32_t word(size_t offset) const {
    uint32_t v;
    // The offset points into a byte array, so the value is copied out rather than read through a
    // cast pointer, which would break the alignment and aliasing rules.
    memcpy(&v, packet->payload + offset, 4);
    return v;
  }
  float real(size_t offset) const {
    float v;
    memcpy(&v, packet->payload + offset, 4);
    return v;
  }
  uint32_t error() const { return packet->resp_field.error_subcode_t; }
};

class Snapsens : public testing::Test {
 protected:
  // The pipe has to be mapped before a create names it: a create on an unmapped pipe is answered
  // with RET_WRONG_CONFIG.
  void SetUp() override { ASSERT_EQ(snapsens_map_pipe(lib_.get(), 3, kDriver), 0); }

  // A command with args after the instance word; payload_size as the layout has it unless given.
  Answer send(uint32_t cmd, std::vector<uint8_t> args = {}, uint32_t instance = kInstance, int64_t size = -1) {
    auto p = std::make_unique<payload_template>();
    memset(p.get(), 0, sizeof *p);
    // A new cookie for each request, 101 for the first, ties the answer to this very request.
    p->cookie = ++cookie_;
    memcpy(p->payload, &instance, 4);
    if (!args.empty()) memcpy(p->payload + 4, args.data(), args.size());
    // The size is only what the header claims and does not change the bytes copied above, so a
    // test can claim 0 or 16401 bytes without touching memory past the packet.
    p->payload_size = size >= 0 ? static_cast<uint32_t>(size) : payload_of(cmd);
    Answer a;
    a.outcome = snapsens_serve(lib_.get(), cmd, p.get(), a.packet.get(), &a.id);
    // A refused command is not answered, so its packet is not looked at.
    if (a.outcome != SNAPSENS_REFUSED) {
      EXPECT_EQ(a.packet->cookie, p->cookie);
      EXPECT_EQ(a.packet->type, uint32_t{RESP});
      EXPECT_EQ(a.packet->resp_field.processed_cmdid, cmd);
    }
    return a;
  }
  static uint32_t payload_of(uint32_t cmd) {
    // The command list is expanded to its payload column alone, and the table is indexed by the
    // distance from ISI_VIRTUAL_CMD_FIRST. The list therefore has to stay in command order without
    // gaps. Ids outside it get 8 bytes.
    static const uint32_t sizes[] = {
#define SIZE_OF(op, request, payload, kind, from, length) payload,
        ISI_VIRTUAL_CMD_LIST(SIZE_OF)
#undef SIZE_OF
    };
    return cmd >= ISI_VIRTUAL_CMD_FIRST && cmd < ISI_VIRTUAL_CMD_FIRST + ISI_VIRTUAL_CMD_COUNT
               ? sizes[cmd - ISI_VIRTUAL_CMD_FIRST]
               : 8;
  }
  // The value is taken by reference, so an array keeps its full size: two uint16_t give 4 bytes,
  // four floats give 16. The type has to be trivially copyable.
  template <class T>
  static std::vector<uint8_t> bytes(const T &v) {
    std::vector<uint8_t> b(sizeof v);
    memcpy(b.data(), &v, sizeof v);
    return b;
  }
  static std::vector<uint8_t> floats(float a, float b, float c, float d) {
    const float v[4] = {a, b, c, d};
    return bytes(v);
  }
  // A failed ASSERT_ returns from this helper only; the calling test goes on from the next line.
  void create_and_open(uint32_t mode = 0) {
    std::vector<uint8_t> create(28);
    // The pipe is the first argument word, at payload offset 4. Setting its low byte is enough on
    // a little-endian machine.
    create[0] = 3;
    ASSERT_EQ(send(RPU_2_APU_MB_CMD_IsiCreateIss, create).error(), 0u);
    ASSERT_EQ(send(RPU_2_APU_MB_CMD_IsiOpenIss, bytes(mode)).error(), 0u);
  }

  std::unique_ptr<snapsens, void (*)(snapsens *)> lib_{snapsens_open(), snapsens_close};
  uint32_t cookie_ = 100;
};

// A value written before frame n has to show in frame n plus its delay. At frame 3 the time is
// times[0], 0.001 s, and the gain is gains[2], 3.0. Until a written value is due, the mode's
// minimums apply: 10 microseconds and a gain of 1.
TEST_F(Snapsens, EveryWrittenExposureAppliesExactlyItsDelayLater) {
  constexpr uint32_t kTimeDelay = 3, kGainDelay = 1;
  IsiSensorMode_t m = {};
  m.width = 640;
  m.height = 480;
  m.hdrMode = ISI_SENSOR_MODE_LINEAR;
  m.fps = 30000;
  m.aeInfo.intTimeRange[0] = {10, 40000};
  m.aeInfo.aGainRange[0] = {1, 64, 0.0625f};
  m.aeInfo.dGainRange[0] = {1, 8, 0.001f};
  m.aeInfo.intTimeDelayFrame = kTimeDelay;
  m.aeInfo.gainDelayFrame = kGainDelay;
  // The mode list is replaced before the create and open, so mode 0 is the one built above, with
  // its delays.
  ASSERT_EQ(snapsens_set_modes(lib_.get(), kDriver, &m, 1), 0);
  create_and_open();
  ASSERT_EQ(send(RPU_2_APU_MB_CMD_IsiSetStreamingIss, bytes(1u)).error(), 0u);
  std::vector<float> times, gains;  // written before frame n is made
  for (uint32_t n = 0; n < 100; n++) {
    // Times repeat every 7 frames and gains every 5, both longer than the delays, so a delay that
    // is off by one frame gives a different value. The values stay inside the mode's ranges, so
    // clamping plays no part.
    const float t = 0.001f * (1 + n % 7), g = 1.0f + n % 5;
    times.push_back(t);
    gains.push_back(g);
    ASSERT_EQ(send(RPU_2_APU_MB_CMD_IsiSetIntTimeIss, floats(t, 0, 0, 0)).error(), 0u);
    ASSERT_EQ(send(RPU_2_APU_MB_CMD_IsiSetAGainIss, floats(g, 0, 0, 0)).error(), 0u);
    // Streaming is off for frames 60 to 69. Frames are still counted and exposures still applied
    // after their delays; only the streaming flag is expected to differ.
    if (n == 60) {
      ASSERT_EQ(send(RPU_2_APU_MB_CMD_IsiSetStreamingIss, bytes(0u)).error(), 0u);
    }
    if (n == 70) {
      ASSERT_EQ(send(RPU_2_APU_MB_CMD_IsiSetStreamingIss, bytes(1u)).error(), 0u);
    }
    ASSERT_EQ(snapsens_frame(lib_.get(), kInstance), 0);
    SnapsensExposure e = {};
    ASSERT_EQ(snapsens_exposure(lib_.get(), kInstance, &e), 0);
    ASSERT_EQ(e.frame, n);
    EXPECT_EQ(e.streaming, n < 60 || n >= 70 ? 1u : 0u) << n;
    EXPECT_FLOAT_EQ(e.int_time_s[0], n >= kTimeDelay ? times[n - kTimeDelay] : 10e-6f) << n;
    EXPECT_FLOAT_EQ(e.again[0], n >= kGainDelay ? gains[n - kGainDelay] : 1.0f) << n;
    EXPECT_FLOAT_EQ(e.dgain[0], 1.0f);
  }
}

TEST_F(Snapsens, AnswersCarryTheRequestsLayout) {
  create_and_open(1);
  // An acknowledgement is the instance word alone.
  Answer ack = send(RPU_2_APU_MB_CMD_IsiSetAGainIss, floats(2.0f, 100.0f, NAN, -1.0f));
  EXPECT_EQ(ack.outcome, SNAPSENS_ANSWER);
  EXPECT_EQ(ack.id, uint32_t{MB_CMD_RES_SUCCESS});
  EXPECT_EQ(ack.packet->payload_size, 4u);
  EXPECT_EQ(ack.word(0), kInstance);
  // Requests are clamped to the mode's limits, NaN to the minimum.
  Answer gain = send(RPU_2_APU_MB_CMD_IsiGetAGainIss);
  EXPECT_EQ(gain.id, uint32_t{MB_CMD_GET_SUCCESS});
  EXPECT_EQ(gain.packet->payload_size, 20u);
  EXPECT_EQ(gain.word(0), kInstance);
  EXPECT_FLOAT_EQ(gain.real(4), 2.0f);
  // The request for 100 is cut to this mode's maximum of 16, while NaN and -1 both end at the
  // minimum of 1.
  EXPECT_FLOAT_EQ(gain.real(8), 16.0f);
  EXPECT_FLOAT_EQ(gain.real(12), 1.0f);
  EXPECT_FLOAT_EQ(gain.real(16), 1.0f);
  // A register reads back at answer offset 6.
  const uint16_t wr[2] = {0x3000, 0xabcd}, rd[2] = {0x3000, 0};
  EXPECT_EQ(send(RPU_2_APU_MB_CMD_IsiWriteRegIss, bytes(wr)).error(), 0u);
  Answer reg = send(RPU_2_APU_MB_CMD_IsiReadRegIss, bytes(rd));
  uint16_t v;
  // The instance word takes 4 bytes and the register address 2, which puts the value at 6.
  memcpy(&v, reg.packet->payload + 6, 2);
  EXPECT_EQ(v, 0xabcd);
  // A mode query: the index at 4, the mode from 8, the reserved words left out.
  Answer e = send(RPU_2_APU_MB_CMD_IsiEnumModeIss, bytes(1u));
  // That is 4 bytes of instance, 4 of index and 212 of mode.
  EXPECT_EQ(e.packet->payload_size, 220u);
  EXPECT_EQ(e.word(4), 1u);
  EXPECT_EQ(e.word(8), 1u);
  EXPECT_EQ(e.word(8 + offsetof(IsiSensorMode_t, width)), 1920u);
  EXPECT_EQ(e.word(8 + offsetof(IsiSensorMode_t, fps)), 30000u);
  Answer mode = send(RPU_2_APU_MB_CMD_IsiGetModeIss);
  EXPECT_EQ(mode.word(4 + offsetof(IsiSensorMode_t, index)), 1u);
  Answer rev = send(RPU_2_APU_MB_CMD_IsiGetRevisionIss);
  EXPECT_EQ(rev.word(4), kDriver);
  // The ISP status an instance is given.
  const IsiSensorIspStatus_t st = {0, 1, ISI_USE_ISP_AND_SENSOR_WB_GAIN};
  ASSERT_EQ(snapsens_set_isp_status(lib_.get(), kInstance, &st), 0);
  Answer isp = send(RPU_2_APU_MB_CMD_IsiGetIspStatusIss);
  // The three status words start at offset 4, so 8 and 12 hold the second and the third.
  EXPECT_EQ(isp.word(8), 1u);
  EXPECT_EQ(isp.word(12), uint32_t{ISI_USE_ISP_AND_SENSOR_WB_GAIN});
  SnapsensState state = {};
  ASSERT_EQ(snapsens_state(lib_.get(), kInstance, &state), 0);
  EXPECT_EQ(state.pipe, 3u);
  EXPECT_EQ(state.mode, 1u);
}

// Two kinds of failure are told apart. A command id outside the sensor range or an impossible
// payload size is refused without an answer, while a short request, an unknown instance or a bad
// argument is answered with an error code.
TEST_F(Snapsens, BadPacketsAndRefusedCommands) {
  create_and_open();
  struct Case {
    const char *name;
    uint32_t cmd;
    std::vector<uint8_t> args;
    uint32_t instance;
    int64_t size;
    SnapsensOutcome outcome;
    uint32_t error;
  };
  // Each set has one bad gain among valid ones, and the whole set has to be turned down for it.
  const IsiSensorWb_t badWb = {1, 0, 1, 1}, nanWb = {1, NAN, 1, 1};
  const Case cases[] = {
      {"not a sensor command", 359, {}, kInstance, 8, SNAPSENS_REFUSED, 0},
      {"past the last one", 389, {}, kInstance, 8, SNAPSENS_REFUSED, 0},
      {"no instance word", RPU_2_APU_MB_CMD_IsiCloseIss, {}, kInstance, 0, SNAPSENS_REFUSED, 0},
      {"payload past the packet", RPU_2_APU_MB_CMD_IsiCloseIss, {}, kInstance, 16401, SNAPSENS_REFUSED, 0},
      {"short request", RPU_2_APU_MB_CMD_IsiGetModeIss, {}, kInstance, 8, SNAPSENS_ANSWER, RET_INVALID_PARM},
      {"unknown instance", RPU_2_APU_MB_CMD_IsiGetFpsIss, {}, 34, -1, SNAPSENS_ANSWER, RET_WRONG_HANDLE},
      {"unmapped pipe", RPU_2_APU_MB_CMD_IsiCreateIss, std::vector<uint8_t>(28, 0), 40, -1, SNAPSENS_ANSWER,
       RET_WRONG_CONFIG},
      {"pipe 12", RPU_2_APU_MB_CMD_IsiCreateIss, {12, 0, 0, 0}, 40, -1, SNAPSENS_ANSWER, RET_WRONG_CONFIG},
      {"mode past the last", RPU_2_APU_MB_CMD_IsiEnumModeIss, {2, 0, 0, 0}, kInstance, -1, SNAPSENS_ANSWER,
       RET_OUT_OF_RANGE},
      {"open a mode past the last", RPU_2_APU_MB_CMD_IsiOpenIss, {9, 0, 0, 0}, kInstance, -1, SNAPSENS_ANSWER,
       RET_INVALID_PARM},
      {"zero white-balance gain", RPU_2_APU_MB_CMD_IsiSetWBIss, bytes(badWb), kInstance, -1, SNAPSENS_ANSWER,
       RET_INVALID_PARM},
      {"NaN white-balance gain", RPU_2_APU_MB_CMD_IsiSetWBIss, bytes(nanWb), kInstance, -1, SNAPSENS_ANSWER,
       RET_INVALID_PARM},
      {"frame rate 0", RPU_2_APU_MB_CMD_IsiSetFpsIss, {0, 0, 0, 0}, kInstance, -1, SNAPSENS_ANSWER, RET_INVALID_PARM},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Answer a = send(c.cmd, c.args, c.instance, c.size);
    EXPECT_EQ(a.outcome, c.outcome);
    // For refused commands the error in the table is only a filler, so it is compared just for
    // those that were answered.
    if (c.outcome == SNAPSENS_ANSWER) {
      EXPECT_EQ(a.error(), c.error);
    }
  }
  IsiSensorWb_t wb = {};
  Answer got = send(RPU_2_APU_MB_CMD_IsiGetWBIss);
  memcpy(&wb, got.packet->payload + 4, sizeof wb);
  EXPECT_FLOAT_EQ(wb.grGain, 1.0f) << "a refused white balance changes nothing";
  // Streaming wants an opened sensor.
  EXPECT_EQ(send(RPU_2_APU_MB_CMD_IsiCloseIss).error(), 0u);
  // Closing keeps the instance, so this is a wrong-state error and not a wrong-handle one. The
  // instance becomes unknown only after the release below.
  EXPECT_EQ(send(RPU_2_APU_MB_CMD_IsiSetStreamingIss, bytes(1u)).error(), uint32_t{RET_WRONG_STATE});
  EXPECT_EQ(snapsens_frame(lib_.get(), 34), -1);
  EXPECT_EQ(send(RPU_2_APU_MB_CMD_IsiReleaseIss).error(), 0u);
  EXPECT_EQ(send(RPU_2_APU_MB_CMD_IsiGetFpsIss).error(), uint32_t{RET_WRONG_HANDLE});
}

// Each knob is set for one answer to one command. Another command goes first, then the chosen one
// twice, which shows that the fault waits for its command and is used up by it.
TEST_F(Snapsens, KnobsChangeTheNextAnswers) {
  create_and_open();
  struct Case {
    SnapsensFault fault;
    uint32_t value;
    uint32_t cmd;
    SnapsensOutcome outcome;
    uint32_t id, instance, size, error;
  };
  // One command is answered with data and the other only acknowledged, as the two differ in
  // success id and in size, 20 bytes against 4.
  const uint32_t get = RPU_2_APU_MB_CMD_IsiGetAGainIss, set = RPU_2_APU_MB_CMD_IsiSetStreamingIss;
  const Case cases[] = {
      {SNAPSENS_FAULT_SILENCE, 0, get, SNAPSENS_SILENT, MB_CMD_GET_SUCCESS, kInstance, 20, 0},
      {SNAPSENS_FAULT_OTHER_KIND, 0, get, SNAPSENS_ANSWER, MB_CMD_RES_SUCCESS, kInstance, 20, 0},
      {SNAPSENS_FAULT_OTHER_KIND, 0, set, SNAPSENS_ANSWER, MB_CMD_GET_SUCCESS, kInstance, 4, 0},
      {SNAPSENS_FAULT_OTHER_INSTANCE, 7, get, SNAPSENS_ANSWER, MB_CMD_GET_SUCCESS, 7, 20, 0},
      {SNAPSENS_FAULT_SHORT, 8, get, SNAPSENS_ANSWER, MB_CMD_GET_SUCCESS, kInstance, 8, 0},
      {SNAPSENS_FAULT_ERROR, 9, set, SNAPSENS_ANSWER, MB_CMD_RES_SUCCESS, kInstance, 4, 9},
      {SNAPSENS_FAULT_LATE, 0, get, SNAPSENS_LATE, MB_CMD_GET_SUCCESS, kInstance, 20, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "fault " << c.fault << " on " << c.cmd);
    ASSERT_EQ(snapsens_fault(lib_.get(), c.cmd, c.fault, c.value, 1), 0);
    Answer other = send(c.cmd == get ? RPU_2_APU_MB_CMD_IsiGetDGainIss : RPU_2_APU_MB_CMD_IsiCloseIss);
    EXPECT_EQ(other.outcome, SNAPSENS_ANSWER) << "another command is not touched";
    // In the streaming cases the other command was a close, so the sensor has to be opened again
    // before streaming can be asked for.
    ASSERT_EQ(send(RPU_2_APU_MB_CMD_IsiOpenIss, bytes(0u)).error(), 0u);
    Answer a = send(c.cmd, c.cmd == set ? bytes(1u) : std::vector<uint8_t>{});
    EXPECT_EQ(a.outcome, c.outcome);
    // Id and payload are checked for silent and late outcomes too: the library fills in the answer
    // and leaves it to the transport to withhold it.
    EXPECT_EQ(a.id, c.id);
    EXPECT_EQ(a.word(0), c.instance);
    EXPECT_EQ(a.packet->payload_size, c.size);
    EXPECT_EQ(a.error(), c.error);
    // In the streaming cases this also turns streaming off again before the next case.
    Answer again = send(c.cmd, c.cmd == set ? bytes(0u) : std::vector<uint8_t>{});
    EXPECT_EQ(again.outcome, SNAPSENS_ANSWER) << "one answer only";
    EXPECT_EQ(again.error(), 0u);
  }
  // Any command, for a count of answers; the log has each of them.
  ASSERT_EQ(snapsens_fault(lib_.get(), 0, SNAPSENS_FAULT_ERROR, 5, 2), 0);
  snapsens_log_clear(lib_.get());
  EXPECT_EQ(send(RPU_2_APU_MB_CMD_IsiGetFpsIss).error(), 5u);
  EXPECT_EQ(send(RPU_2_APU_MB_CMD_IsiCheckConnectionIss).error(), 5u);
  EXPECT_EQ(send(RPU_2_APU_MB_CMD_IsiCheckConnectionIss).error(), 0u);
  ASSERT_EQ(snapsens_log_count(lib_.get()), 3u);
  SnapsensLogEntry entry = {};
  ASSERT_EQ(snapsens_log_entry(lib_.get(), 1, &entry), 0);
  EXPECT_EQ(entry.command, uint32_t{RPU_2_APU_MB_CMD_IsiCheckConnectionIss});
  EXPECT_EQ(entry.instance, kInstance);
  EXPECT_EQ(entry.result, 5u);
  // Entries are numbered from 0, so with three in the log, index 3 is just past the end.
  EXPECT_EQ(snapsens_log_entry(lib_.get(), 3, &entry), -1);
  EXPECT_EQ(snapsens_fault(lib_.get(), 0, static_cast<SnapsensFault>(99), 0, 1), -1);
}

}  // namespace
