// The virtual sensor in core 9's mailbox threads, run in this process, against libsnapsens on
// the Linux end beside them: the 29 commands byte for byte, the answers that are not the
// command's own, error sub-codes, one command at a time per sensor, and the wrappers that
// send nothing.
#include <string.h>

#include <functional>
#include <thread>
#include <vector>

#include "virtual_sensor_fixture.h"

namespace {

using namespace vsenstest;

// Fill for the caller's buffer before a call. A byte that still reads 0xee afterwards was not
// written by the wrapper, unless the answer itself carried 0xee there.
constexpr uint8_t kFill = 0xee;

// Copies the object representation, so T must be trivially copyable and the result follows the
// host's byte order. Padding inside T would be compared too, which is why this suits structures
// made of equal-sized fields such as the gains.
template <class T>
std::vector<uint8_t> bytes(const T &v) {
  std::vector<uint8_t> b(sizeof v);
  memcpy(b.data(), &v, sizeof v);
  return b;
}

// Word 0 the instance, then the request, then zeros to the payload size.
void expect_payload(const postbox::Message &m, uint32_t size, const std::vector<uint8_t> &request) {
  // A fatal assertion here leaves only this helper, and the calling test goes on. It must come
  // first, because the iterator arithmetic below relies on the payload holding at least the
  // instance word.
  ASSERT_EQ(m.payload.size(), size);
  uint32_t id;
  memcpy(&id, m.payload.data(), 4);
  EXPECT_EQ(id, kInstance);
  // Starting from zeros makes a short request also demand zero padding: GetAGain, with an empty
  // request and a 20-byte payload, must send 16 zero bytes. The request may be at most size - 4
  // bytes long, since the copy below does not check it.
  std::vector<uint8_t> want(size - 4, 0);
  std::copy(request.begin(), request.end(), want.begin());
  EXPECT_EQ(std::vector<uint8_t>(m.payload.begin() + 4, m.payload.end()), want);
}

// Follows one sensor from registration to release and looks at both ends each time: the message
// that was sent, and whether Linux's sensor exists and holds the configured values.
TEST_F(VirtualSensor, CreateAndReleaseSendTheirPayloads) {
  IsiSensorHandle_t h = nullptr;
  // The config byte is non-zero so that its place in the payload can be seen and its arrival on
  // the Linux end checked below.
  ASSERT_EQ(register_sensor(&h, 0x5a), RET_SUCCESS);
  ASSERT_NE(h, nullptr);
  auto create = last();
  EXPECT_EQ(create.command.msgId, uint32_t{RPU_2_APU_MB_CMD_IsiCreateIss});
  EXPECT_EQ(create.command.flag, 1u) << "a firmware-originated sensor command";
  // The 28 bytes after the instance word, making 32 in all. The pipe is at payload byte 4, the
  // config byte at byte 10 and the instance again at byte 24; everything else must be zero.
  const std::vector<uint8_t> request = {kPipe, 0, 0, 0, 0, 0, 0x5a, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                        0,     0, 0, 0, kInstance, 0, 0, 0, 0, 0, 0, 0};
  expect_payload(create.command, 32, request);
  EXPECT_EQ(create.answerId, uint32_t{MB_CMD_RES_SUCCESS});
  SnapsensState st = {};
  ASSERT_EQ(snapsens_state(lib_.get(), kInstance, &st), 0);
  EXPECT_EQ(st.driverId, kDriver);
  EXPECT_EQ(st.drvConfigByte, 0x5au);
  // The handle points to a context whose first member is the pointer to the sensor's function
  // table, so the handle is read as a pointer to that pointer. Moving that member would break this
  // line.
  const IsiSensor_t *table = *static_cast<IsiSensor_t **>(h);
  EXPECT_STREQ(table->pszName, "virtualSensor");
  EXPECT_EQ(table->pIsiSetIRLightExpIss, nullptr);

  ASSERT_EQ(in_task([&] { return IsiSensorDrvHandleUnRegisterIss(h); }), RET_SUCCESS);
  auto release = last();
  EXPECT_EQ(release.command.msgId, uint32_t{RPU_2_APU_MB_CMD_IsiReleaseIss});
  // Release carries the instance word and nothing else.
  expect_payload(release.command, 4, {});
  EXPECT_EQ(snapsens_state(lib_.get(), kInstance, &st), -1) << "Linux's sensor released";
}

// Runs the rows in order against one registered sensor, so state carries over: Open comes before
// the settings, each setter before its getter, WriteReg before ReadReg, and Close last. Keep that
// order when adding a row.
TEST_F(VirtualSensor, TheCommandsByteForByte) {
  IsiSensorHandle_t h = nullptr;
  ASSERT_EQ(register_sensor(&h), RET_SUCCESS);
  // Aligned because the rows reinterpret it as different structures. The largest copy is
  // GetExpandCurve's 592 bytes, and with the 8 guard bytes checked behind it 600 of the 640 are
  // used.
  alignas(8) static uint8_t buf[640];
  float gains[4] = {2.0f, 1.5f, 1.25f, 1.0f}, times[4] = {0.01f, 0.005f, 0.001f, 0.0005f};
  const IsiSensorWb_t wb = {1.5f, 1.0f, 1.0f, 2.0f};
  const IsiSensorBlc_t blc = {{64, 65, 66, 67}};
  const IsiSensorTpg_t tpg = {1, 3};
  const uint32_t fps = 15000;
  using Call = std::function<RESULT(IsiSensorHandle_t, uint8_t *)>;
  // One command and what it must look like. payload is the whole message size including the
  // instance word, and data tells a data answer from a plain acknowledgement. from and len give
  // the part of the answer that lands in the caller's buffer; ReadReg uses 6 and 2, because the
  // register address takes bytes 4 and 5 and the value follows it.
  struct Row {
    const char *name;
    uint32_t cmd, payload;
    bool data;
    uint32_t from, len;
    Call call;
    std::vector<uint8_t> request;
  };
  const auto u32 = [](uint32_t v) { return bytes(v); };
  // GetMode sends the caller's structure along with the request, so the fill put into the buffer
  // must turn up in the payload.
  const std::vector<uint8_t> callersMode(sizeof(IsiSensorMode_t), kFill);
  const Row rows[] = {
      {"EnumMode", RPU_2_APU_MB_CMD_IsiEnumModeIss, 220, true, 4, 216,
       [](IsiSensorHandle_t s, uint8_t *b) {
         // Only the index is set and the rest of the buffer stays 0xee. The expected request is
         // the index followed by zeros, so this row also shows that the caller's other bytes are
         // not sent.
         uint32_t one = 1;
         memcpy(b, &one, 4);
         return virtualSensor_IsiEnumModeIss(s, reinterpret_cast<IsiSensorEnumMode_t *>(b));
       },
       u32(1)},
      {"CheckConnection", RPU_2_APU_MB_CMD_IsiCheckConnectionIss, 4, false, 0, 0,
       [](IsiSensorHandle_t s, uint8_t *) { return virtualSensor_IsiCheckConnectionIss(s); }, {}},
      {"Open", RPU_2_APU_MB_CMD_IsiOpenIss, 8, false, 0, 0,
       [](IsiSensorHandle_t s, uint8_t *) { return virtualSensor_IsiOpenIss(s, 1); }, u32(1)},
      {"GetMode", RPU_2_APU_MB_CMD_IsiGetModeIss, 224, true, 4, 220,
       [](IsiSensorHandle_t s, uint8_t *b) { return virtualSensor_IsiGetModeIss(s, reinterpret_cast<IsiSensorMode_t *>(b)); },
       callersMode},
      {"GetCaps", RPU_2_APU_MB_CMD_IsiGetCapsIss, 48, true, 4, 44,
       [](IsiSensorHandle_t s, uint8_t *b) { return virtualSensor_IsiGetCapsIss(s, reinterpret_cast<IsiSensorCaps_t *>(b)); },
       {}},
      {"GetRevision", RPU_2_APU_MB_CMD_IsiGetRevisionIss, 8, true, 4, 4,
       [](IsiSensorHandle_t s, uint8_t *b) { return virtualSensor_IsiGetRevisionIss(s, reinterpret_cast<uint32_t *>(b)); },
       {}},
      {"SetStreaming", RPU_2_APU_MB_CMD_IsiSetStreamingIss, 8, false, 0, 0,
       [](IsiSensorHandle_t s, uint8_t *) { return virtualSensor_IsiSetStreamingIss(s, 1); }, u32(1)},
      {"GetAeBaseInfo", RPU_2_APU_MB_CMD_IsiGetAeBaseInfoIss, 300, true, 4, 296,
       [](IsiSensorHandle_t s, uint8_t *b) {
         return virtualSensor_pIsiGetAeBaseInfoIss(s, reinterpret_cast<IsiSensorAeBaseInfo_t *>(b));
       },
       {}},
      {"SetAGain", RPU_2_APU_MB_CMD_IsiSetAGainIss, 20, false, 0, 0,
       [&](IsiSensorHandle_t s, uint8_t *) { return virtualSensor_IsiSetAGainIss(s, gains); }, bytes(gains)},
      {"GetAGain", RPU_2_APU_MB_CMD_IsiGetAGainIss, 20, true, 4, 16,
       [](IsiSensorHandle_t s, uint8_t *b) { return virtualSensor_IsiGetAGainIss(s, reinterpret_cast<float *>(b)); }, {}},
      {"SetDGain", RPU_2_APU_MB_CMD_IsiSetDGainIss, 20, false, 0, 0,
       [&](IsiSensorHandle_t s, uint8_t *) { return virtualSensor_IsiSetDGainIss(s, gains); }, bytes(gains)},
      {"GetDGain", RPU_2_APU_MB_CMD_IsiGetDGainIss, 20, true, 4, 16,
       [](IsiSensorHandle_t s, uint8_t *b) { return virtualSensor_IsiGetDGainIss(s, reinterpret_cast<float *>(b)); }, {}},
      {"SetIntTime", RPU_2_APU_MB_CMD_IsiSetIntTimeIss, 20, false, 0, 0,
       [&](IsiSensorHandle_t s, uint8_t *) { return virtualSensor_IsiSetIntTimeIss(s, times); }, bytes(times)},
      {"GetIntTime", RPU_2_APU_MB_CMD_IsiGetIntTimeIss, 20, true, 4, 16,
       [](IsiSensorHandle_t s, uint8_t *b) { return virtualSensor_IsiGetIntTimeIss(s, reinterpret_cast<float *>(b)); }, {}},
      {"SetFps", RPU_2_APU_MB_CMD_IsiSetFpsIss, 8, false, 0, 0,
       [&](IsiSensorHandle_t s, uint8_t *) { return virtualSensor_IsiSetFpsIss(s, fps); }, u32(fps)},
      {"GetFps", RPU_2_APU_MB_CMD_IsiGetFpsIss, 8, true, 4, 4,
       [](IsiSensorHandle_t s, uint8_t *b) { return virtualSensor_IsiGetFpsIss(s, reinterpret_cast<uint32_t *>(b)); }, {}},
      {"GetIspStatus", RPU_2_APU_MB_CMD_IsiGetIspStatusIss, 16, true, 4, 12,
       [](IsiSensorHandle_t s, uint8_t *b) {
         return virtualSensor_IsiGetIspStatusIss(s, reinterpret_cast<IsiSensorIspStatus_t *>(b));
       },
       {}},
      {"SetWB", RPU_2_APU_MB_CMD_IsiSetWBIss, 20, false, 0, 0,
       [&](IsiSensorHandle_t s, uint8_t *) { return virtualSensor_IsiSetWBIss(s, &wb); }, bytes(wb)},
      {"GetWB", RPU_2_APU_MB_CMD_IsiGetWBIss, 20, true, 4, 16,
       [](IsiSensorHandle_t s, uint8_t *b) { return virtualSensor_IsiGetWBIss(s, reinterpret_cast<IsiSensorWb_t *>(b)); }, {}},
      {"SetBlc", RPU_2_APU_MB_CMD_IsiSetBlcIss, 20, false, 0, 0,
       [&](IsiSensorHandle_t s, uint8_t *) { return virtualSensor_IsiSetBlcIss(s, &blc); }, bytes(blc)},
      {"GetBlc", RPU_2_APU_MB_CMD_IsiGetBlcIss, 20, true, 4, 16,
       [](IsiSensorHandle_t s, uint8_t *b) { return virtualSensor_IsiGetBlcIss(s, reinterpret_cast<IsiSensorBlc_t *>(b)); }, {}},
      {"SetTpg", RPU_2_APU_MB_CMD_IsiSetTpgIss, 12, false, 0, 0,
       [&](IsiSensorHandle_t s, uint8_t *) { return virtualSensor_IsiSetTpgIss(s, tpg); }, bytes(tpg)},
      {"GetTpg", RPU_2_APU_MB_CMD_IsiGetTpgIss, 12, true, 4, 8,
       [](IsiSensorHandle_t s, uint8_t *b) { return virtualSensor_IsiGetTpgIss(s, reinterpret_cast<IsiSensorTpg_t *>(b)); }, {}},
      {"GetExpandCurve", RPU_2_APU_MB_CMD_IsiGetExpandCurveIss, 596, true, 4, 592,
       [](IsiSensorHandle_t s, uint8_t *b) {
         return virtualSensor_IsiGetExpandCurveIss(s, reinterpret_cast<IsiSensorExpandCurve_t *>(b));
       },
       {}},
      {"WriteReg", RPU_2_APU_MB_CMD_IsiWriteRegIss, 8, false, 0, 0,
       [](IsiSensorHandle_t s, uint8_t *) { return virtualSensor_IsiWriteRegIss(s, 0x3000, 0xabcd); },
       {0x00, 0x30, 0xcd, 0xab}},
      {"ReadReg", RPU_2_APU_MB_CMD_IsiReadRegIss, 8, true, 6, 2,
       [](IsiSensorHandle_t s, uint8_t *b) { return virtualSensor_IsiReadRegIss(s, 0x3000, reinterpret_cast<uint16_t *>(b)); },
       {0x00, 0x30, 0, 0}},
      {"Close", RPU_2_APU_MB_CMD_IsiCloseIss, 4, false, 0, 0,
       [](IsiSensorHandle_t s, uint8_t *) { return virtualSensor_IsiCloseIss(s); }, {}},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(r.name);
    // Refilled for each row, otherwise the bytes an earlier getter left behind would upset the
    // guard check and could hide a missing copy.
    memset(buf, kFill, sizeof buf);
    // The wrapper returns only once its command is answered or refused, so the newest exchange
    // recorded after it belongs to this row.
    ASSERT_EQ(in_task([&] { return r.call(h, buf); }), RET_SUCCESS);
    const auto x = last();
    EXPECT_EQ(x.command.msgId, r.cmd);
    EXPECT_EQ(x.command.type, uint32_t{CMD});
    expect_payload(x.command, r.payload, r.request);
    EXPECT_EQ(x.answerId, r.data ? uint32_t{MB_CMD_GET_SUCCESS} : uint32_t{MB_CMD_RES_SUCCESS});
    // Must be fatal: the comparison below builds iterators up to from + len and would run past a
    // shorter answer.
    ASSERT_GE(x.answer.size(), r.from + r.len);
    EXPECT_EQ(std::vector<uint8_t>(buf, buf + r.len),
              std::vector<uint8_t>(x.answer.begin() + r.from, x.answer.begin() + r.from + r.len))
        << "the answer's bytes copied back";
    // For setters len is 0, so this checks that the first 8 bytes of the buffer were left alone.
    for (size_t i = r.len; i < r.len + 8; i++) EXPECT_EQ(buf[i], kFill) << "nothing past the copy at " << i;
  }
  // What came back is what Linux's sensor holds.
  uint16_t reg = 0;
  // Reads back the value from the WriteReg row. It comes after the Close row, so the register and
  // the gain below must outlast a close.
  EXPECT_EQ(in_task([&] { return virtualSensor_IsiReadRegIss(h, 0x3000, &reg); }), RET_SUCCESS);
  EXPECT_EQ(reg, 0xabcd);
  float got[4] = {};
  EXPECT_EQ(in_task([&] { return virtualSensor_IsiGetAGainIss(h, got); }), RET_SUCCESS);
  EXPECT_FLOAT_EQ(got[0], 2.0f);
  // One create, the 27 rows and the two reads just above make 30. A retry or an extra message
  // inside a wrapper would show up here.
  EXPECT_EQ(server_->exchanges().size(), 1 + std::size(rows) + 2);
  EXPECT_EQ(in_task([&] { return IsiSensorDrvHandleUnRegisterIss(h); }), RET_SUCCESS);
}

// Each case spoils one exchange, checks what the wrapper returns, then makes an ordinary read to
// show that the sensor is still usable. Answers of the wrong kind or instance are passed over
// until the wait runs out, while an error sub-code ends it at once and becomes the result.
TEST_F(VirtualSensor, AnswersThatAreNotTheCommandsOwnTimeOut) {
  IsiSensorHandle_t h = nullptr;
  ASSERT_EQ(register_sensor(&h), RET_SUCCESS);
  ASSERT_EQ(in_task([&] { return virtualSensor_IsiOpenIss(h, 0); }), RET_SUCCESS);
  // cmd selects both the command to spoil and the wrapper to call. The meaning of value depends on
  // the fault: the foreign instance, 18 here, or the sub-code, where 13 must come back as
  // RET_INVALID_PARM.
  struct Case {
    const char *name;
    uint32_t cmd;
    SnapsensFault fault;
    uint32_t value;
    RESULT expect;
  };
  const Case cases[] = {
      {"silence", RPU_2_APU_MB_CMD_IsiGetAGainIss, SNAPSENS_FAULT_SILENCE, 0, RET_TIMEOUT},
      {"an acknowledgement for data", RPU_2_APU_MB_CMD_IsiGetAGainIss, SNAPSENS_FAULT_OTHER_KIND, 0, RET_TIMEOUT},
      {"data for an acknowledgement", RPU_2_APU_MB_CMD_IsiSetAGainIss, SNAPSENS_FAULT_OTHER_KIND, 0, RET_TIMEOUT},
      {"another instance", RPU_2_APU_MB_CMD_IsiGetAGainIss, SNAPSENS_FAULT_OTHER_INSTANCE, kInstance + 1, RET_TIMEOUT},
      {"a late answer", RPU_2_APU_MB_CMD_IsiGetAGainIss, SNAPSENS_FAULT_LATE, 0, RET_TIMEOUT},
      {"an error sub-code on data", RPU_2_APU_MB_CMD_IsiGetAGainIss, SNAPSENS_FAULT_ERROR, 7, 7},
      {"an error sub-code on an acknowledgement", RPU_2_APU_MB_CMD_IsiSetAGainIss, SNAPSENS_FAULT_ERROR, 13,
       RET_INVALID_PARM},
      {"a short data answer", RPU_2_APU_MB_CMD_IsiGetAGainIss, SNAPSENS_FAULT_SHORT, 8, RET_FAILURE},
  };
  // All ones, the gain the sensor already reports after opening. The read that follows each case
  // therefore expects 1.0 whether or not Linux applied the set whose answer was spoiled.
  float one[4] = {1, 1, 1, 1};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The final 1 limits the fault to a single exchange, which the ordinary read at the end of the
    // loop depends on.
    ASSERT_EQ(snapsens_fault(lib_.get(), c.cmd, c.fault, c.value, 1), 0);
    float out[4] = {-1, -1, -1, -1};
    const RESULT r = in_task([&] {
      return c.cmd == RPU_2_APU_MB_CMD_IsiSetAGainIss ? virtualSensor_IsiSetAGainIss(h, one)
                                                      : virtualSensor_IsiGetAGainIss(h, out);
    });
    EXPECT_EQ(r, c.expect);
    // The output is checked only for refused answers; for the timeouts the case looks at the
    // result alone.
    if (c.fault == SNAPSENS_FAULT_ERROR || c.fault == SNAPSENS_FAULT_SHORT) {
      EXPECT_EQ(out[0], -1) << "a refused answer copies nothing";
    }
    // The next operation takes its own answer, whatever came late.
    EXPECT_EQ(in_task([&] { return virtualSensor_IsiGetAGainIss(h, out); }), RET_SUCCESS);
    EXPECT_FLOAT_EQ(out[0], 1.0f);
  }
  // Linux past the last mode: the mode list ends there.
  unsigned modes = 0;
  // The bound of 12 only stops a list that never ends. Indexes 0 and 1 succeed and index 2 gives
  // RET_OUT_OF_RANGE, leaving modes at 2; without that result the count would reach 12 and fail
  // below.
  for (uint32_t i = 0; i < 12; i++) {
    IsiSensorEnumMode_t e = {};
    e.index = i;
    const RESULT r = in_task([&] { return virtualSensor_IsiEnumModeIss(h, &e); });
    if (r == RET_OUT_OF_RANGE) break;
    ASSERT_EQ(r, RET_SUCCESS);
    EXPECT_EQ(e.mode.index, i);
    modes++;
  }
  EXPECT_EQ(modes, 2u) << "libsnapsens' IMX623 table";
  EXPECT_EQ(in_task([&] { return IsiSensorDrvHandleUnRegisterIss(h); }), RET_SUCCESS);
}

// Registration reports RET_FAILURE both for silence and for an error sub-code, where the wrappers
// called directly return the timeout or the sub-code itself. The handle stays null in both cases,
// and the same instance can then be registered again.
TEST_F(VirtualSensor, AFailedCreateLeavesNoSensor) {
  ASSERT_EQ(snapsens_fault(lib_.get(), RPU_2_APU_MB_CMD_IsiCreateIss, SNAPSENS_FAULT_SILENCE, 0, 1), 0);
  IsiSensorHandle_t h = nullptr;
  EXPECT_EQ(register_sensor(&h), RET_FAILURE);
  EXPECT_EQ(h, nullptr);
  ASSERT_EQ(snapsens_fault(lib_.get(), RPU_2_APU_MB_CMD_IsiCreateIss, SNAPSENS_FAULT_ERROR, RET_WRONG_CONFIG, 1), 0);
  EXPECT_EQ(register_sensor(&h), RET_FAILURE);
  EXPECT_EQ(h, nullptr);
  ASSERT_EQ(register_sensor(&h), RET_SUCCESS) << "the next registration is not refused";
  EXPECT_EQ(in_task([&] { return IsiSensorDrvHandleUnRegisterIss(h); }), RET_SUCCESS);
}

// Two tasks drive the same handle at once. The sensor has to finish one command before sending the
// next, whichever task asked for it.
TEST_F(VirtualSensor, TwoCallersOfOneSensorTakeTurns) {
  IsiSensorHandle_t h = nullptr;
  ASSERT_EQ(register_sensor(&h), RET_SUCCESS);
  ASSERT_EQ(in_task([&] { return virtualSensor_IsiOpenIss(h, 0); }), RET_SUCCESS);
  server_->set_hold(3);
  constexpr int kRounds = 15;
  // RESULT serves as a plain counter here. Each thread touches only its own element and the totals
  // are read after the joins, so no lock is needed.
  RESULT failures[2] = {};
  std::thread callers[2];
  for (int t = 0; t < 2; t++)
    callers[t] = std::thread([&, t] {
      // The wrappers run inside an RTOS task, which the plain host thread provides. t is captured
      // by value because the loop changes it, and then ends, while the threads may still be
      // starting.
      rtosRunAsTask([&] {
        for (int i = 0; i < kRounds; i++) {
          // The callers set different gains, 1.0 and 2.0. The value read back is not compared,
          // since the other caller may have set its own between this set and this get.
          float g[4] = {1.0f + t, 1, 1, 1};
          float out[4];
          if (virtualSensor_IsiSetAGainIss(h, g) != RET_SUCCESS) failures[t]++;
          if (virtualSensor_IsiGetAGainIss(h, out) != RET_SUCCESS) failures[t]++;
        }
      });
    });
  for (std::thread &c : callers) c.join();
  EXPECT_EQ(failures[0], 0);
  EXPECT_EQ(failures[1], 0);
  EXPECT_EQ(server_->overlaps(), 0u) << "never two commands of one sensor under way";
  // Create and open, then a set and a get from two callers in each round: 2 + 4 * 15 = 62.
  EXPECT_EQ(server_->exchanges().size(), 2u + 4u * kRounds);
  server_->set_hold(0);
  EXPECT_EQ(in_task([&] { return IsiSensorDrvHandleUnRegisterIss(h); }), RET_SUCCESS);
}

// Covers the two ways a call ends without a message: operations this sensor does not support, and
// arguments refused beforehand. The exchange count taken after registration must not move through
// either.
TEST_F(VirtualSensor, UnsupportedWrappersSendNothing) {
  IsiSensorHandle_t h = nullptr;
  ASSERT_EQ(register_sensor(&h), RET_SUCCESS);
  const size_t before = server_->exchanges().size();
  IsiSensorExpParam_t in = {}, out = {};
  IsiSensorOtpData_t otp = {};
  IsiFocusCalibAttr_t calib = {};
  IsiFocusPos_t pos = {};
  IsiMetadataWinInfo_t win = {};
  IsiInfraredLightExpParam_t ir = {};
  uint32_t mask = 0;
  // The arguments are valid objects, so RET_NOT_SUPPORT cannot be mistaken for a null check.
  const std::function<RESULT()> calls[] = {
      [&] { return IsiSensorExecuteExposureControl(h, &in, &out); },
      [&] { return IsiGetOtpDataIss(h, &otp); },
      [&] { return IsiFocusCreateIss(h); },
      [&] { return IsiFocusReleaseIss(h); },
      [&] { return IsiFocusGetCalibrateIss(h, &calib); },
      [&] { return IsiFocusSetIss(h, &pos); },
      [&] { return IsiFocusGetIss(h, &pos); },
      [&] { return IsiQueryMetadataAttrIss(h, &mask); },
      [&] { return IsiSetMetadataAttrEnableIss(h, 1); },
      [&] { return IsiGetMetadataAttrEnableIss(h, &mask); },
      [&] { return IsiGetMetadataWindowIss(h, &win); },
      [&] { return IsiSetInfraredLightExpParamIss(h, &ir); },
  };
  for (size_t i = 0; i < std::size(calls); i++) EXPECT_EQ(in_task(calls[i]), RET_NOT_SUPPORT) << i;
  EXPECT_EQ(server_->exchanges().size(), before);
  // Checks before anything is sent.
  EXPECT_EQ(virtualSensor_IsiGetModeIss(nullptr, nullptr), RET_WRONG_HANDLE);
  // With a valid handle the null pointer is reported. The call above passes null for both and gets
  // RET_WRONG_HANDLE, so the handle is checked first.
  EXPECT_EQ(virtualSensor_IsiGetModeIss(h, nullptr), RET_NULL_POINTER);
  EXPECT_EQ(virtualSensor_IsiSetAGainIss(h, nullptr), RET_NULL_POINTER);
  EXPECT_EQ(virtualSensor_IsiReadRegIss(h, 0, nullptr), RET_NULL_POINTER);
  EXPECT_EQ(virtualSensor_IsiOpenIss(nullptr, 0), RET_WRONG_HANDLE);
  EXPECT_EQ(virtualSensor_IsiReleaseIss(nullptr), RET_WRONG_HANDLE);
  EXPECT_EQ(server_->exchanges().size(), before);
  // Stays after the last count, because unregistering sends the release command.
  EXPECT_EQ(in_task([&] { return IsiSensorDrvHandleUnRegisterIss(h); }), RET_SUCCESS);
}

}  // namespace
