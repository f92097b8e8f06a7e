// A tuning document of any content through the check the tools run beside a load: the
// report must be whole (an error, or the walk's findings, never both) and the same each time.
#include "fuzz_support.h"
#include "fuzz_tracer.h"
#include "tunebank_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_quiet_tracer();
  const char* text = reinterpret_cast<const char*>(data);
  const tunebank::CheckReport report = tunebank::checkDocument(text, size);
  FUZZ_CHECK(report.error.empty() || (!report.object && report.problems.empty()));
  FUZZ_CHECK(report.object || (!report.tuning && !report.database && report.problems.empty()));
  for (const tunebank::CheckProblem& problem : report.problems) {
    FUZZ_CHECK(!problem.path.empty() && !problem.what.empty());
  }
  const tunebank::CheckReport again = tunebank::checkDocument(text, size);
  FUZZ_CHECK(again.error == report.error && again.problems.size() == report.problems.size());
  return 0;
}
