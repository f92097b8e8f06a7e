// The one text of a refused step: which step, the result's name and what it means.
#pragma once

#include <string>

#include "media_app.h"

namespace media_app {

// "calibration load: RET_WRONG_STATE (12): the device is not open, ..." for a firmware result,
// "stream on: Invalid argument (errno 22)" for a negative errno.
std::string stepError(const std::string &step, int rc);

// The step's text in the session's error; the result, or -EIO for a step that answered 0 with
// nothing usable.
int stepFailed(Session &s, const std::string &step, int rc);

}  // namespace media_app
