// The postbox tool's command line, read apart from the mailbox so that it can be tested and
// fuzzed on its own.
#ifndef POSTBOX_ARGS_H
#define POSTBOX_ARGS_H

#include <cstdint>
#include <string>
#include <vector>

namespace postbox {

struct Request {
  enum class Action { Send, Wait } action = Action::Send;
  uint32_t core = 6, timeout = 5000, size = 0, count = 1;
  uint32_t id = 0, instance = 0, cookie = 0;
  std::vector<uint8_t> bytes;  // payload after the instance word
};

// argv[1 .. argc-1] into *out; false with the reason in *why (the usage text is the caller's).
// A request read is within the mailbox's limits: the payload with its instance word and the
// declared size at most 16400 bytes, a time-out of at most one hour.
bool parse_arguments(int argc, const char *const *argv, Request *out, std::string *why);

}  // namespace postbox

#endif
