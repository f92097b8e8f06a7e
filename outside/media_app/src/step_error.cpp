/*
 * The sign of a step's result picks the wording of its failure, which replaces the session's
 * previous error text.
 */
#include "step_error.h"

#include <errno.h>
#include <string.h>

#include "t_common_result.h"

namespace media_app {

std::string stepError(const std::string &step, int rc) {
  if (rc < 0) return step + ": " + strerror(-rc) + " (errno " + std::to_string(-rc) + ")";
  if (rc == 0) return step + ": answered nothing usable";
  return step + ": " + TCommonError_text(rc) + " (" + std::to_string(rc) + "): " + TCommonError_meaning(rc);
}

int stepFailed(Session &s, const std::string &step, int rc) {
  s.error = stepError(step, rc);
  // Never 0, so a caller's nonzero check still sees the failure.
  return rc ? rc : -EIO;
}

}  // namespace media_app
