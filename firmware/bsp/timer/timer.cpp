// The timer operations: the kernel's tick timer on a triple-timer counter and the delay of
// usleep on the generic count.
#include "brn_intr.h"
#include "brn_io.h"
#include "brn_sleep.h"
#include "brn_sysreg.h"
#include "brn_timer.h"

using namespace brn;

extern "C" {
BnTimer TimerInst = {};
}

namespace {

// The system timestamp counter that feeds the generic count, and the system-control word
// written before it is enabled.
constexpr uint32_t kTimestampControl = 0xEA470000;
constexpr uint32_t kTimestampFrequency = 0xEA470020;
constexpr uint32_t kTimestampSetup = 0xEB5E03A4;
constexpr uint32_t kTimestampEnable = 1u << 0;
constexpr uint32_t kMicrosecondHz = 1000000;
constexpr uint32_t kMsPerSecond = 1000;

uint8_t timestampChecked = 0;

// Starts the timestamp counter unless something already did.
void start_timestamp_counter() {
  if (__atomic_load_n(&timestampChecked, __ATOMIC_ACQUIRE)) return;
  if (!(Brn_In32(kTimestampControl) & kTimestampEnable) && Brn_In32(kTimestampFrequency) == 0) {
    Brn_Out32(kTimestampSetup, 0);
    Brn_Out32(kTimestampFrequency, BN_TIMESTAMP_CLOCK_HZ);
    Brn_Out32(kTimestampControl, Brn_In32(kTimestampControl) | kTimestampEnable);
  }
  __atomic_store_n(&timestampChecked, 1, __ATOMIC_RELEASE);
}

}  // namespace

extern "C" void xtimerinit(void) __attribute__((constructor));
extern "C" void xtimerinit(void) {
  TimerInst.Delay = BnCortexr5_ModifyInterval;
  TimerInst.SetIntrHandler = BnTimer_TtcSetIntrHandler;
  TimerInst.SetTickInterval = BnTimer_TtcTickInterval;
  TimerInst.SleepTimerStop = nullptr;
  TimerInst.TickTimerStop = BnTickTimer_TtcStop;
  TimerInst.ClearTickInterrupt = BnTickTimer_ClearTtcInterrupt;
}

extern "C" void BnTimer_SetInterval(uint32_t milliseconds) {
  if (TimerInst.SetTickInterval) TimerInst.SetTickInterval(milliseconds);
}

extern "C" void BnTimer_SetHandler(BnTimer_Callback callback, void *arg, uint8_t priority) {
  if (TimerInst.SetIntrHandler) TimerInst.SetIntrHandler(callback, arg, priority);
}

extern "C" void BnCortexr5_ModifyInterval(uint32_t delay, uint32_t frequency) {
  start_timestamp_counter();
  if (frequency == 0) return;
  const uint64_t countsPerUnit = BN_TIMESTAMP_CLOCK_HZ / frequency;  // 99 per microsecond
  const uint64_t end = sysreg::CNTVCT::read() + uint64_t{delay} * countsPerUnit;
  while (sysreg::CNTVCT::read() < end) cpu_relax();
}

extern "C" int usleep(uint32_t us) {
  if (TimerInst.Delay) TimerInst.Delay(us, kMicrosecondHz);
  return 0;
}

extern "C" void BnTimer_TtcTickInterval(uint32_t milliseconds) {
  BnTtcPs &ttc = TimerInst.TtcInstance;
  if (ttc.IsReady != BN_COMPONENT_IS_READY) {
    const BnTtcPs_Config *config = BnTtcPs_LookupConfig(xtick_timer);
    if (config == nullptr) return;
    if (BnTtcPs_CfgInitialize(&ttc, config, config->BaseAddress) == BN_TTCPS_RUNNING) {
      BnTtcPs_Stop(&ttc);
      BnTtcPs_CfgInitialize(&ttc, config, config->BaseAddress);
    }
  }
  // A period of 0 ms, or one too long for the counter, has no rate: the tick stays as it is.
  if (milliseconds == 0) return;
  uint32_t interval;
  uint8_t prescaler;
  BnTtcPs_CalcIntervalFromFreq(&ttc, kMsPerSecond / milliseconds, &interval, &prescaler);
  if (prescaler > BN_TTCPS_NO_PRESCALER) return;
  BnTtcPs_SetOptions(&ttc, BN_TTCPS_OPTION_INTERVAL_MODE | BN_TTCPS_OPTION_WAVE_DISABLE);
  BnTtcPs_SetInterval(&ttc, interval);
  BnTtcPs_SetPrescaler(&ttc, prescaler);
  BnTtcPs_EnableInterrupts(&ttc, BN_TTCPS_IXR_INTERVAL);
  BnTtcPs_Start(&ttc);
}

extern "C" void BnTimer_TtcSetIntrHandler(BnTimer_Callback callback, void *arg, uint8_t priority) {
  BnTtcPs &ttc = TimerInst.TtcInstance;
  TimerInst.Callback = callback;
  TimerInst.CallbackArg = arg;
  BnTtcPs_SetStatusHandler(&ttc, &TimerInst, BnTtc_CallbackHandler);
  BnSetupInterruptSystem(&ttc, BnTtcPs_InterruptHandler, ttc.Config.IntrId, ttc.Config.IntrParent, priority);
}

extern "C" void BnTickTimer_TtcStop(void) { BnTtcPs_Stop(&TimerInst.TtcInstance); }

extern "C" void BnTickTimer_ClearTtcInterrupt(void) { BnTtcPs_GetInterruptStatus(&TimerInst.TtcInstance); }

extern "C" void BnTtc_CallbackHandler(void *callBackRef, uint32_t) {
  auto *timer = static_cast<BnTimer *>(callBackRef);
  if (timer->Callback) timer->Callback(timer->CallbackArg);
}
