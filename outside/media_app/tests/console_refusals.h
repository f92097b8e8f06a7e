// The lines of a firmware console in which a command was refused, in any of the forms the
// firmware prints a refusal ("can not set ...", "... the result is 6.", "... the error code is 6.").
#pragma once

#include <string>

namespace media_app_testing {

inline std::string refusals(const std::string &console) {
  std::string found;
  for (size_t at = 0; at < console.size();) {
    size_t end = console.find('\n', at);
    if (end == std::string::npos) end = console.size();
    const std::string line = console.substr(at, end - at);
    for (const char *form : {"can not ", "cannot ", "the result is", "the error code is"})
      if (line.find(form) != std::string::npos) {
        found += line + "\n";
        break;
      }
    at = end + 1;
  }
  return found;
}

}  // namespace media_app_testing
