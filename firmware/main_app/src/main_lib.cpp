// The core's start after the run-time start: banner, shared area, mailbox, scheduler.
#include "amp_core_data.h"
#include "brn_sysreg.h"
#include "main_app.h"
#include "oslayer.h"
#include "trace.h"

using namespace brn;

CREATE_TRACER(MAIN_ALWAYS, "MAIN_ALWAYS: ", TRACE_LEVEL_ALWAYS, 1);

namespace {
constexpr int kReleaseYear = 2026;
constexpr int kReleaseNumber = 1;
constexpr int kFwVersionMajor = 0, kFwVersionMinor = 4;
constexpr int kMboxVersionMajor = 0, kMboxVersionMinor = 2;
constexpr const char kStars[] = "****************************************\n";
}  // namespace

extern "C" void main_lib(void) {
  // __cpu_init left the counter stepping every 64th cycle; restarting it here makes the count
  // printed below cover single cycles from this point.
  reset_pmu_counter();
  // Must precede control_init, which picks the mailbox from cpu_id. On an unsupported cluster
  // get_cpu_id does not return, so neither the banner nor the scheduler is reached.
  cpu_id = static_cast<uint8_t>(get_cpu_id());

  const uint64_t cycles = sysreg::PMCCNTR::read();
  // Prints the low 32 bits of the 64-bit count.
  trace(0, MAIN_ALWAYS, "%u\n", static_cast<uint32_t>(cycles));
  trace(0, MAIN_ALWAYS, kStars);
  trace(0, MAIN_ALWAYS, "Talvern Gen2 ISP Firmware\n");
  trace(0, MAIN_ALWAYS, "Release %d.%d %s - %s\n", kReleaseYear, kReleaseNumber, __DATE__, __TIME__);
  trace(0, MAIN_ALWAYS, "ISP FW Version : v%d.%d\n", kFwVersionMajor, kFwVersionMinor);
  trace(0, MAIN_ALWAYS, "MBOX Version   : v%d.%d\n", kMboxVersionMajor, kMboxVersionMinor);
  trace(0, MAIN_ALWAYS, kStars);

  amp_core_data_init();
  control_init();
  osStartScheduler();
}
