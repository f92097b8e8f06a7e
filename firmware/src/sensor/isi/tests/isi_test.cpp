// The sensor interface over the fake driver of the test catalogue: registration and
// unregistration as tables of cases with what they allocate and free, every wrapper's checks
// as one table, and outside driver records that never reach an unknown function.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <random>
#include <string>

#include "FreeRTOS.h"
#include "fake_sensor.h"
#include "fw_addr.h"
#include "fw_console_capture.h"
#include "isi.h"
#include "oslayer.h"
#include "rtos_host.h"
#include "trace.h"

namespace {

using fake_sensor::settings;
using fwtest::kAllLevels;

// Runs the sensor interface against a fake driver whose answers, empty slots and recorded calls
// sit in the shared state of fake_sensor. Tests set up that state, register a handle, call the
// interface and compare the result, the recorded calls, the console text and the free heap size.
// Since the state is global, the fixture resets it before each test and the table-driven tests
// reset it again for each case. The order matters: slots are emptied before registration, and a
// forced slot result is put back to success before a handle is unregistered with success expected.
class Isi : public ::testing::Test {
 protected:
  // Turns on all trace levels, because several tests look for trace lines, and discards console
  // text left from before.
  void SetUp() override {
    fake_sensor::reset();
    glb_level = kAllLevels;
    fwtest::consoleTake();
  }
  void TearDown() override { glb_level = 0; }
};

// Registration: the result, whether a table stays allocated with the handle, and whether the
// driver's functions were reached at all.
TEST_F(Isi, RegistrationCases) {
  // Chooses the record handed over: as the fake gives it, none at all, with function word 0, or
  // with the address of a real function that is not in the catalogue.
  enum Config { kGood, kNullConfig, kZeroWord, kForeignWord };
  // getSensor and create are the results the fake driver is told to give; expect is what the
  // caller must see. The two differ where registration replaces the driver's code by its own.
  struct Case {
    const char *name;
    Config config;
    bool nullHandleVar, presetHandle;
    RESULT getSensor, create;
    bool createLeavesNull;
    RESULT expect;
    bool registered;  // a table and a context stay allocated
    unsigned getSensorCalls;
    const char *message;
  };
  // In the "create fails" row the driver's 5 shows up in the trace alone and the caller gets
  // RET_FAILURE, whereas the "get-sensor fails" row passes the driver's 9 through.
  const Case cases[] = {
      {"good", kGood, false, false, 0, 0, false, RET_SUCCESS, true, 1, nullptr},
      {"null record", kNullConfig, false, false, 0, 0, false, RET_NULL_POINTER, false, 0, nullptr},
      {"null handle variable", kGood, true, false, 0, 0, false, RET_NULL_POINTER, false, 0, nullptr},
      {"no function", kZeroWord, false, false, 0, 0, false, RET_WRONG_CONFIG, false, 0, nullptr},
      {"foreign function", kForeignWord, false, false, 0, 0, false, RET_WRONG_CONFIG, false, 0, nullptr},
      {"handle already set", kGood, false, true, 0, 0, false, RET_WRONG_STATE, false, 0,
       "IsiSensorDrvHandleRegisterIss: isi sensor handle already exist!\n"},
      {"get-sensor fails", kGood, false, false, RET_NULL_POINTER, 0, false, RET_NULL_POINTER, false, 1,
       "IsiSensorDrvHandleRegisterIss: isi get sensor function pointer error 9!\n"},
      {"create fails", kGood, false, false, 0, RET_OUT_OF_MEMORY, false, RET_FAILURE, false, 1,
       "IsiSensorDrvHandleRegisterIss: isi get sensor handle failed 5!\n"},
      {"create leaves no handle", kGood, false, false, 0, 0, true, RET_FAILURE, false, 1,
       "IsiSensorDrvHandleRegisterIss: isi get sensor handle failed 0!\n"},
  };
  rtosRunAsTask([&] {
    for (const Case &c : cases) {
      // The settings and the call counter outlive an iteration, so one case's forced failure would
      // leak into the next without this.
      fake_sensor::reset();
      settings.getSensorResult = c.getSensor;
      settings.createResult = c.create;
      settings.createLeavesHandleNull = c.createLeavesNull;
      IsiCamDrvConfig_t record = fake_sensor::record(fake_sensor::kImx623);
      record.sensorDevId = 7;
      record.instanceId = 0x23;
      if (c.config == kZeroWord) record.pIsiGetSensorIss = 0;
      // abort makes a telling foreign function: if registration ever called the word instead of
      // looking it up, the test program would end at once.
      if (c.config == kForeignWord) record.pIsiGetSensorIss = fw_addr_from_ptr(reinterpret_cast<const void *>(&abort));
      // A stand-alone context on the stack with no table: the preset case needs a non-null handle,
      // and registration has to refuse it without looking behind it.
      fake_sensor::Context preset = {};
      IsiSensorHandle_t handle = c.presetHandle ? &preset : nullptr;
      // The baseline for the leak checks below, taken just before the call under test.
      const size_t freeBefore = xPortGetFreeHeapSize();
      fwtest::consoleTake();
      EXPECT_EQ(IsiSensorDrvHandleRegisterIss(c.config == kNullConfig ? nullptr : &record,
                                              c.nullHandleVar ? nullptr : &handle),
                c.expect)
          << c.name;
      const std::string out = fwtest::consoleTake();
      if (c.message) {
        EXPECT_NE(out.find(c.message), std::string::npos) << c.name << out;
      }
      // Separates refusals before the driver is reached (0) from failures after it (1). A preset
      // handle belongs to the first kind, so nothing is allocated for it.
      EXPECT_EQ(fake_sensor::getSensorCalls, c.getSensorCalls) << c.name;
      if (c.presetHandle) {
        EXPECT_EQ(handle, &preset) << c.name;  // the first registration stays
      }
      if (!c.registered) {
        // The refused cases must cost no heap, and the two Create failures and the get-sensor
        // failure must have given their table back.
        EXPECT_EQ(xPortGetFreeHeapSize(), freeBefore) << c.name;
        // With a preset handle the value is rightly not null and was compared above.
        if (!c.presetHandle) {
          EXPECT_EQ(handle, nullptr) << c.name;
        }
        continue;
      }
      // Fatal, because the handle is dereferenced next; it leaves the lambda and so skips the
      // remaining cases.
      ASSERT_NE(handle, nullptr);
      EXPECT_LT(xPortGetFreeHeapSize(), freeBefore) << c.name;
      // Create saw the record's facts and the table just filled.
      const auto *ctx = static_cast<const fake_sensor::Context *>(handle);
      // Read through the context, so these must come before the unregistration that frees it.
      EXPECT_EQ(ctx->sensorDevId, 7u);
      EXPECT_EQ(ctx->instanceId, 0x23u);
      // Reading the name through the context's table shows that Create kept the very table
      // get-sensor had filled.
      EXPECT_STREQ(ctx->table->pszName, "IMX623");
      EXPECT_EQ(IsiSensorDrvHandleUnRegisterIss(handle), RET_SUCCESS);
      // Back at the baseline means that both the table and the context were freed.
      EXPECT_EQ(xPortGetFreeHeapSize(), freeBefore) << c.name;
    }
  });
}

// The instance configuration Create gets: 32 bytes, only the listed ones set.
TEST_F(Isi, CreateGetsTheRecordsFacts) {
  rtosRunAsTask([] {
    IsiCamDrvConfig_t record = fake_sensor::record(fake_sensor::kOx03f10);
    // The three values differ from each other, so two fields swapped on the way to Create would
    // show up.
    record.sensorDevId = 11;
    record.instanceId = 95;
    record.drvConfigByte = 0x5A;
    IsiSensorHandle_t handle = nullptr;
    ASSERT_EQ(IsiSensorDrvHandleRegisterIss(&record, &handle), RET_SUCCESS);
    const auto *ctx = static_cast<const fake_sensor::Context *>(handle);
    EXPECT_EQ(ctx->drvConfigByte, 0x5A);
    EXPECT_EQ(ctx->sensorDevId, 11u);
    EXPECT_EQ(ctx->instanceId, 95u);
    EXPECT_EQ(IsiSensorDrvHandleUnRegisterIss(handle), RET_SUCCESS);
  });
}

// Checks what unregistration answers and whether it frees. Each case registers a real handle first
// and then damages it or changes what Release answers.
TEST_F(Isi, UnregistrationCases) {
  // freed tells whether the heap must be back at its baseline right after the call; where it is
  // false the test frees the leftovers itself.
  struct Case {
    const char *name;
    bool nullHandle, nullTable, noRelease;
    RESULT releaseResult, expect;
    bool freed;
  };
  // The second row fixes the rule that a failing Release does not keep the table alive: RET_BUSY
  // comes back, yet nothing stays allocated.
  const Case cases[] = {
      {"released", false, false, false, RET_SUCCESS, RET_SUCCESS, true},
      {"release's failure is answered, the table freed", false, false, false, RET_BUSY, RET_BUSY, true},
      {"null handle", true, false, false, 0, RET_WRONG_HANDLE, false},
      {"handle without table", false, true, false, 0, RET_WRONG_HANDLE, false},
      {"no release slot", false, false, true, 0, RET_NOT_SUPPORT, false},
  };
  rtosRunAsTask([&] {
    for (const Case &c : cases) {
      fake_sensor::reset();
      // Index 4 is pIsiReleaseIss, counting the table's members from pszName as 0. It is set
      // before registration because that is when the table gets filled.
      settings.emptySlots[4] = c.noRelease;
      const size_t freeBefore = xPortGetFreeHeapSize();
      IsiCamDrvConfig_t record = fake_sensor::record(fake_sensor::kSemu);
      IsiSensorHandle_t handle = nullptr;
      ASSERT_EQ(IsiSensorDrvHandleRegisterIss(&record, &handle), RET_SUCCESS) << c.name;
      // Set once the handle exists, so the next driver call, Release, is the one to give this
      // result.
      settings.slotResult = c.releaseResult;
      // Saved because the next line may wipe the context's pointer, which is the only other way to
      // the table.
      const IsiSensor_t *table = static_cast<fake_sensor::Context *>(handle)->table;
      if (c.nullTable) static_cast<fake_sensor::Context *>(handle)->table = nullptr;
      EXPECT_EQ(IsiSensorDrvHandleUnRegisterIss(c.nullHandle ? nullptr : handle), c.expect) << c.name;
      if (c.freed) {
        EXPECT_EQ(xPortGetFreeHeapSize(), freeBefore) << c.name;
        continue;
      }
      // A refused unregistration must leave the table and context allocated.
      EXPECT_LT(xPortGetFreeHeapSize(), freeBefore) << c.name;
      // Clean up what the case left.
      static_cast<fake_sensor::Context *>(handle)->table = table;
      // Freed by hand, since unregistering again could not work for the case with no Release slot.
      // The saved pointer is used, so the order of the two frees does not matter.
      osFree(const_cast<IsiSensor_t *>(table));
      osFree(handle);
      EXPECT_EQ(xPortGetFreeHeapSize(), freeBefore) << c.name;
    }
  });
}

// One row per wrapper: its slot, how it checks its pointer argument, and the trace of an
// empty slot; each wrapper is called through a small adapter that can pass a null pointer.
struct WrapperCase {
  const char *name;
  // The member's position in IsiSensor_t with pszName as 0: Open is 2 and GetMetadataWindow is 42.
  // It indexes emptySlots and is compared with the slot the fake recorded.
  unsigned slot;
  RESULT nullPointer;  // answer for a null record/array; RET_SUCCESS: not checked or none
  const char *emptyTrace;
  // A plain function pointer is enough, as the lambdas in the table capture nothing. Adapters
  // whose wrapper takes no pointer ignore nullArg.
  RESULT (*call)(IsiSensorHandle_t h, bool nullArg);
};

// Supplies a valid or a null pointer of the type a wrapper wants, so an adapter needs no local
// record.
template <class T>
T *arg(bool null) {
  // There is one static object per type, so the address stays valid after the adapter returns, and
  // wrappers using the same type share it along with whatever was last written to it.
  static T value = {};
  return null ? nullptr : &value;
}

// The slot numbers jump from 3 to 5 and from 29 to 31: Release (4) is reached through
// unregistration, and pIsiGetExpandCurveIss (30) has no wrapper. A new wrapper needs a row here to
// be covered by the test below.
const WrapperCase kWrappers[] = {
    {"IsiOpenIss", 2, 0, nullptr, [](IsiSensorHandle_t h, bool) { return IsiOpenIss(h, 1); }},
    {"IsiCloseIss", 3, 0, nullptr, [](IsiSensorHandle_t h, bool) { return IsiCloseIss(h); }},
    {"IsiReadRegIss", 5, 9, nullptr, [](IsiSensorHandle_t h, bool n) { return IsiReadRegIss(h, 0x3012, arg<uint16_t>(n)); }},
    {"IsiWriteRegIss", 6, 0, nullptr, [](IsiSensorHandle_t h, bool) { return IsiWriteRegIss(h, 0x3012, 0xBEEF); }},
    {"IsiGetModeIss", 7, 9, nullptr, [](IsiSensorHandle_t h, bool n) { return IsiGetModeIss(h, arg<IsiSensorMode_t>(n)); }},
    {"IsiEnumModeIss", 8, 9, nullptr, [](IsiSensorHandle_t h, bool n) { return IsiEnumModeIss(h, arg<IsiSensorEnumMode_t>(n)); }},
    {"IsiGetCapsIss", 9, 9, nullptr, [](IsiSensorHandle_t h, bool n) { return IsiGetCapsIss(h, arg<IsiSensorCaps_t>(n)); }},
    {"IsiCheckConnectionIss", 10, 0, nullptr, [](IsiSensorHandle_t h, bool) { return IsiCheckConnectionIss(h); }},
    {"IsiGetRevisionIss", 11, 9, nullptr, [](IsiSensorHandle_t h, bool n) { return IsiGetRevisionIss(h, arg<uint32_t>(n)); }},
    {"IsiSetStreamingIss", 12, 0, nullptr, [](IsiSensorHandle_t h, bool) { return IsiSetStreamingIss(h, 1); }},
    {"IsiGetAeBaseInfoIss", 13, 9, nullptr, [](IsiSensorHandle_t h, bool n) { return IsiGetAeBaseInfoIss(h, arg<IsiSensorAeBaseInfo_t>(n)); }},
    {"IsiSensorExecuteExposureControl", 14, 9, nullptr, [](IsiSensorHandle_t h, bool n) {
       // The input record is valid in both runs, so the null run tests the output pointer alone;
       // in the normal run both parameters point to the same static object.
       return IsiSensorExecuteExposureControl(h, arg<IsiSensorExpParam_t>(false), arg<IsiSensorExpParam_t>(n)); }},
    {"IsiGetAGainIss", 15, 9, nullptr, [](IsiSensorHandle_t h, bool n) { return IsiGetAGainIss(h, arg<float32_t>(n)); }},
    {"IsiSetAGainIss", 16, 8, nullptr, [](IsiSensorHandle_t h, bool n) { return IsiSetAGainIss(h, arg<float32_t>(n)); }},
    {"IsiGetDGainIss", 17, 9, nullptr, [](IsiSensorHandle_t h, bool n) { return IsiGetDGainIss(h, arg<float32_t>(n)); }},
    {"IsiSetDGainIss", 18, 8, nullptr, [](IsiSensorHandle_t h, bool n) { return IsiSetDGainIss(h, arg<float32_t>(n)); }},
    {"IsiGetIntTimeIss", 19, 9, nullptr, [](IsiSensorHandle_t h, bool n) { return IsiGetIntTimeIss(h, arg<float32_t>(n)); }},
    {"IsiSetIntTimeIss", 20, 8, nullptr, [](IsiSensorHandle_t h, bool n) { return IsiSetIntTimeIss(h, arg<float32_t>(n)); }},
    {"IsiGetFpsIss", 21, 9, nullptr, [](IsiSensorHandle_t h, bool n) { return IsiGetFpsIss(h, arg<uint32_t>(n)); }},
    {"IsiSetFpsIss", 22, 0, "IsiSetFpsIss: pIsiSetFpsIss is NULL\n", [](IsiSensorHandle_t h, bool) { return IsiSetFpsIss(h, 30000); }},
    {"IsiGetIspStatusIss", 23, 0, "IsiGetIspStatusIss: pIsiGetIspStatusIss is NULL\n",
     [](IsiSensorHandle_t h, bool n) { return IsiGetIspStatusIss(h, arg<IsiSensorIspStatus_t>(n)); }},
    {"IsiSetBlcIss", 24, 0, nullptr, [](IsiSensorHandle_t h, bool n) { return IsiSetBlcIss(h, arg<IsiSensorBlc_t>(n)); }},
    {"IsiGetBlcIss", 25, 0, nullptr, [](IsiSensorHandle_t h, bool n) { return IsiGetBlcIss(h, arg<IsiSensorBlc_t>(n)); }},
    {"IsiSetWBIss", 26, 0, nullptr, [](IsiSensorHandle_t h, bool n) { return IsiSetWBIss(h, arg<IsiSensorWb_t>(n)); }},
    {"IsiGetWBIss", 27, 0, nullptr, [](IsiSensorHandle_t h, bool n) { return IsiGetWBIss(h, arg<IsiSensorWb_t>(n)); }},
    {"IsiSetTpgIss", 28, 0, nullptr, [](IsiSensorHandle_t h, bool) { return IsiSetTpgIss(h, IsiSensorTpg_t{1, 3}); }},
    {"IsiGetTpgIss", 29, 0, nullptr, [](IsiSensorHandle_t h, bool n) { return IsiGetTpgIss(h, arg<IsiSensorTpg_t>(n)); }},
    {"IsiGetOtpDataIss", 31, 9, nullptr, [](IsiSensorHandle_t h, bool n) { return IsiGetOtpDataIss(h, arg<IsiSensorOtpData_t>(n)); }},
    {"IsiFocusCreateIss", 32, 0, "IsiFocusCreateIss AF not support:0\n", [](IsiSensorHandle_t h, bool) { return IsiFocusCreateIss(h); }},
    {"IsiFocusReleaseIss", 33, 0, nullptr, [](IsiSensorHandle_t h, bool) { return IsiFocusReleaseIss(h); }},
    {"IsiFocusGetCalibrateIss", 34, 9, nullptr, [](IsiSensorHandle_t h, bool n) { return IsiFocusGetCalibrateIss(h, arg<IsiFocusCalibAttr_t>(n)); }},
    {"IsiFocusSetIss", 35, 9, nullptr, [](IsiSensorHandle_t h, bool n) { return IsiFocusSetIss(h, arg<IsiFocusPos_t>(n)); }},
    {"IsiFocusGetIss", 36, 9, nullptr, [](IsiSensorHandle_t h, bool n) { return IsiFocusGetIss(h, arg<IsiFocusPos_t>(n)); }},
    {"IsiSetInfraredLightExpParamIss", 37, 9, nullptr, [](IsiSensorHandle_t h, bool n) { return IsiSetInfraredLightExpParamIss(h, arg<IsiInfraredLightExpParam_t>(n)); }},
    {"IsiGetInfraredLightExpParamIss", 38, 9, nullptr, [](IsiSensorHandle_t h, bool n) { return IsiGetInfraredLightExpParamIss(h, arg<IsiInfraredLightExpParam_t>(n)); }},
    {"IsiQueryMetadataAttrIss", 39, 9, nullptr, [](IsiSensorHandle_t h, bool n) { return IsiQueryMetadataAttrIss(h, arg<uint32_t>(n)); }},
    {"IsiSetMetadataAttrEnableIss", 40, 0, nullptr, [](IsiSensorHandle_t h, bool) { return IsiSetMetadataAttrEnableIss(h, 1); }},
    {"IsiGetMetadataAttrEnableIss", 41, 9, nullptr, [](IsiSensorHandle_t h, bool n) { return IsiGetMetadataAttrEnableIss(h, arg<uint32_t>(n)); }},
    {"IsiGetMetadataWindowIss", 42, 9, nullptr, [](IsiSensorHandle_t h, bool n) { return IsiGetMetadataWindowIss(h, arg<IsiMetadataWinInfo_t>(n)); }},
};

// Takes each wrapper through wrap's checks in their order, handle, pointer, slot, then has it
// answered by the driver. Two registrations are needed per wrapper, one with the slot filled and
// one with it empty.
TEST_F(Isi, EveryWrapperChecksHandlePointerAndSlot) {
  rtosRunAsTask([] {
    for (const WrapperCase &w : kWrappers) {
      // Also takes back the empty slot that the previous wrapper's round left set.
      fake_sensor::reset();
      IsiCamDrvConfig_t record = fake_sensor::record(fake_sensor::kOx08b40);
      IsiSensorHandle_t handle = nullptr;
      ASSERT_EQ(IsiSensorDrvHandleRegisterIss(&record, &handle), RET_SUCCESS);
      auto *ctx = static_cast<fake_sensor::Context *>(handle);
      // Slots 5 and 6, the register read and write, trace without the colon: "IsiReadRegIss
      // (enter)" against "IsiOpenIss: (enter)".
      const std::string enter = w.slot == 5 || w.slot == 6 ? std::string(w.name) + " (enter)\n"
                                                           : std::string(w.name) + ": (enter)\n";
      const std::string exit = w.slot == 5 || w.slot == 6 ? std::string(w.name) + " (exit)\n"
                                                          : std::string(w.name) + ": (exit)\n";
      // Handle: null, and a context without its table; nothing reaches the driver.
      fake_sensor::calls.clear();
      fwtest::consoleTake();
      EXPECT_EQ(w.call(nullptr, false), RET_WRONG_HANDLE) << w.name;
      const IsiSensor_t *table = ctx->table;
      ctx->table = nullptr;
      EXPECT_EQ(w.call(handle, false), RET_WRONG_HANDLE) << w.name;
      // Put back at once, as the remaining calls and the unregistration need the table.
      ctx->table = table;
      std::string out = fwtest::consoleTake();
      EXPECT_NE(out.find(enter), std::string::npos) << w.name;
      // No exit line may appear: wrap returns from a failed check before it reaches that trace.
      EXPECT_EQ(out.find(exit), std::string::npos) << w.name;
      // A null pointer argument: refused before the driver, or passed on when not checked.
      const RESULT nullAnswer = w.call(handle, true);
      if (w.nullPointer != RET_SUCCESS) {
        EXPECT_EQ(nullAnswer, w.nullPointer) << w.name;
        EXPECT_TRUE(fake_sensor::calls.empty()) << w.name;
      } else {
        // Covers two kinds of row: those whose unchecked null pointer goes to the driver, and
        // those with no pointer, for which this is an ordinary call. The fake answers success in
        // both.
        EXPECT_EQ(nullAnswer, RET_SUCCESS) << w.name;
      }
      // The driver's answer comes back unchanged, with the arguments as given.
      fake_sensor::calls.clear();
      // wrap never produces this code itself, so seeing it shows that the answer came from the
      // driver.
      settings.slotResult = RET_OUT_OF_RANGE;
      fwtest::consoleTake();
      EXPECT_EQ(w.call(handle, false), RET_OUT_OF_RANGE) << w.name;
      // Fatal, because the element is indexed in the next lines; a count of 1 also rules out a
      // repeated call.
      ASSERT_EQ(fake_sensor::calls.size(), 1u) << w.name;
      EXPECT_EQ(fake_sensor::calls[0].slot, w.slot) << w.name;
      EXPECT_EQ(fake_sensor::calls[0].handle, handle) << w.name;
      out = fwtest::consoleTake();
      EXPECT_NE(out.find(exit), std::string::npos) << w.name << out;
      // Release answers with slotResult too, so the unregistration below would report
      // RET_OUT_OF_RANGE otherwise.
      settings.slotResult = RET_SUCCESS;
      EXPECT_EQ(IsiSensorDrvHandleUnRegisterIss(handle), RET_SUCCESS);

      // A driver that leaves the slot empty: 2, with the wrapper's trace where it has one.
      settings.emptySlots[w.slot] = true;
      // The old handle is freed but still non-null, and registration would refuse it with
      // RET_WRONG_STATE.
      handle = nullptr;
      ASSERT_EQ(IsiSensorDrvHandleRegisterIss(&record, &handle), RET_SUCCESS);
      fake_sensor::calls.clear();
      fwtest::consoleTake();
      EXPECT_EQ(w.call(handle, false), RET_NOT_SUPPORT) << w.name;
      EXPECT_TRUE(fake_sensor::calls.empty()) << w.name;
      out = fwtest::consoleTake();
      if (w.emptyTrace) {
        EXPECT_NE(out.find(w.emptyTrace), std::string::npos) << w.name << out;
      }
      // An empty slot returns early as well, so it leaves no exit line either.
      EXPECT_EQ(out.find(exit), std::string::npos) << w.name;
      EXPECT_EQ(IsiSensorDrvHandleUnRegisterIss(handle), RET_SUCCESS);
    }
  });
}

// Checks values instead of results: registers, pointers, a struct passed by value and a plain
// number must arrive as the caller gave them.
TEST_F(Isi, ArgumentsReachTheDriverUnchanged) {
  rtosRunAsTask([] {
    IsiCamDrvConfig_t record = fake_sensor::record(fake_sensor::kOx05b1s);
    IsiSensorHandle_t handle = nullptr;
    ASSERT_EQ(IsiSensorDrvHandleRegisterIss(&record, &handle), RET_SUCCESS);
    fake_sensor::calls.clear();
    uint16_t value = 0;
    EXPECT_EQ(IsiWriteRegIss(handle, 0xFFFE, 0x1234), RET_SUCCESS);
    EXPECT_EQ(IsiReadRegIss(handle, 0x0042, &value), RET_SUCCESS);
    EXPECT_EQ(IsiSetTpgIss(handle, IsiSensorTpg_t{1, 7}), RET_SUCCESS);
    EXPECT_EQ(IsiSetFpsIss(handle, 29970), RET_SUCCESS);
    ASSERT_EQ(fake_sensor::calls.size(), 4u);
    EXPECT_EQ(fake_sensor::calls[0].arg[0], 0xFFFEu);
    EXPECT_EQ(fake_sensor::calls[0].arg[1], 0x1234u);
    // The address itself is compared, which shows that the driver writes into the caller's
    // variable and not into a copy held by the wrapper.
    EXPECT_EQ(fake_sensor::calls[1].arg[1], reinterpret_cast<uintptr_t>(&value));
    // The fake records the two 32-bit members as one 64-bit word with the first in the low half:
    // {1, 7} becomes 0x700000001.
    EXPECT_EQ(fake_sensor::calls[2].arg[0], (uint64_t{7} << 32) | 1);
    EXPECT_EQ(fake_sensor::calls[3].arg[0], 29970u);
    EXPECT_EQ(IsiSensorDrvHandleUnRegisterIss(handle), RET_SUCCESS);
  });
}

// The mode is traced after the driver answered, even when it failed.
TEST_F(Isi, GetModeTracesTheModeWhateverTheDriverAnswered) {
  rtosRunAsTask([] {
    IsiCamDrvConfig_t record = fake_sensor::record(fake_sensor::kImx728);
    IsiSensorHandle_t handle = nullptr;
    ASSERT_EQ(IsiSensorDrvHandleRegisterIss(&record, &handle), RET_SUCCESS);
    settings.mode.index = 1;
    settings.mode.width = 3840;
    settings.mode.height = 2160;
    // 29970 / 1000 is 29 and 29970 % 1000 is 970, hence the "29.970" expected below.
    settings.mode.fps = 29970;
    // The driver fills the record and still reports failure, so finding the numbers in the console
    // shows that the trace does not depend on the result.
    settings.slotResult = RET_FAILURE;
    IsiSensorMode_t mode = {};
    fwtest::consoleTake();
    EXPECT_EQ(IsiGetModeIss(handle, &mode), RET_FAILURE);
    const std::string out = fwtest::consoleTake();
    EXPECT_NE(out.find("Mode Index: 1 \n"), std::string::npos) << out;
    EXPECT_NE(out.find("Resolution: 3840 * 2160\n"), std::string::npos) << out;
    EXPECT_NE(out.find("fps: 29.970 \n"), std::string::npos) << out;
    // Needed before unregistering, since Release would answer RET_FAILURE as well.
    settings.slotResult = RET_SUCCESS;
    EXPECT_EQ(IsiSensorDrvHandleUnRegisterIss(handle), RET_SUCCESS);
  });
}

// Records from outside with random bytes: none reaches a function that is not one of the
// catalogue's, and every accepted one is a catalogue driver's own.
TEST_F(Isi, RandomDriverRecordsNeverReachAnUnknownFunction) {
  // Silences the traces that SetUp turned on; 2000 rounds of registration would flood the console,
  // and this test reads none of it.
  glb_level = 0;
  rtosRunAsTask([] {
    // A fixed seed gives the same records on every run, so a failing round can be repeated.
    std::mt19937 rng(29);
    const size_t freeBefore = xPortGetFreeHeapSize();
    unsigned accepted = 0;
    for (unsigned round = 0; round < 2000; round++) {
      IsiCamDrvConfig_t record;
      auto *bytes = reinterpret_cast<uint8_t *>(&record);
      for (size_t i = 0; i < sizeof record; i++) bytes[i] = static_cast<uint8_t>(rng());
      // Rounds 0, 4, 8 and so on take rows 0, 1, 2 and onward, wrapping at kRows, so the
      // catalogue's drivers take turns while the other fields stay random.
      if (round % 4 == 0)  // now and then a real function word among random other fields
        record.pIsiGetSensorIss = fake_sensor::record(static_cast<fake_sensor::Row>(round / 4 % fake_sensor::kRows)).pIsiGetSensorIss;
      fake_sensor::getSensorCalls = 0;
      // A fresh null handle each round, as a leftover one would be refused before the driver is
      // reached.
      IsiSensorHandle_t handle = nullptr;
      const RESULT r = IsiSensorDrvHandleRegisterIss(&record, &handle);
      if (round % 4 != 0) {
        // Random words must fail at the lookup, before the driver runs, which the zero call count
        // on the next line confirms.
        EXPECT_EQ(r, RET_WRONG_CONFIG);
        EXPECT_EQ(fake_sensor::getSensorCalls, 0u);
        continue;
      }
      // The other fields hold random values here, so this also shows that registration does not
      // judge them.
      ASSERT_EQ(r, RET_SUCCESS);
      accepted++;
      EXPECT_EQ(IsiSensorDrvHandleUnRegisterIss(handle), RET_SUCCESS);
    }
    // One round in four carries a real function word, and 2000 / 4 is 500.
    EXPECT_EQ(accepted, 500u);
    // Compared once after all rounds, so a single table or context lost on either path would show.
    EXPECT_EQ(xPortGetFreeHeapSize(), freeBefore);
  });
}

}  // namespace
