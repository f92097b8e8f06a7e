/*
 * Reads the command line in two passes: options go straight into a local Request wherever they
 * stand, and the remaining words are then checked as an action with its operands. The result moves
 * to the caller only after every check has passed, so a failure leaves *out as it was.
 */
#include "postbox_args.h"

#include <ctype.h>
#include <stdlib.h>
#include <string.h>

#include "mbox_msg.h"

namespace postbox {
namespace {

// Base 0 takes decimal, 0x hex and leading-zero octal: "010" gives 8. Overflow in strtoull yields
// its maximum, which the 32-bit limit refuses.
bool number(const char *text, uint32_t *out) {
  if (!text || !*text || *text == '-') return false;
  char *end = nullptr;
  const unsigned long long v = strtoull(text, &end, 0);
  if (*end || v > 0xFFFFFFFFull) return false;
  *out = static_cast<uint32_t>(v);
  return true;
}

bool hexBytes(const std::string &text, std::vector<uint8_t> *out) {
  if (text.size() % 2) return false;
  for (size_t i = 0; i < text.size(); i += 2) {
    char pair[3] = {text[i], text[i + 1], 0};
    char *end = nullptr;
    const long v = strtol(pair, &end, 16);
    // strtol alone would take a sign or a space, so "+5" would pass as 5.
    if (*end || !isxdigit(static_cast<unsigned char>(pair[0])) || !isxdigit(static_cast<unsigned char>(pair[1])))
      return false;
    out->push_back(static_cast<uint8_t>(v));
  }
  return true;
}

bool fail(std::string *why, const std::string &text) {
  *why = text;
  return false;
}

}  // namespace

bool parse_arguments(int argc, const char *const *argv, Request *out, std::string *why) {
  Request r;
  struct Option {
    const char *prefix;
    uint32_t *value;
  };
  // The pointers lead into r, so a repeated option overwrites the earlier value.
  const Option options[] = {{"--core=", &r.core}, {"--timeout=", &r.timeout}, {"--size=", &r.size}, {"--count=", &r.count}};
  std::vector<std::string> args;
  for (int i = 1; i < argc; i++) {
    bool matched = false;
    for (const Option &o : options) {
      if (strncmp(argv[i], o.prefix, strlen(o.prefix)) != 0) continue;
      if (!number(argv[i] + strlen(o.prefix), o.value)) return fail(why, std::string("bad value in ") + argv[i]);
      matched = true;
    }
    if (!matched) {
      // A single dash passes as a plain word; "--core" without "=" ends here.
      if (argv[i][0] == '-' && argv[i][1] == '-') return fail(why, std::string("unknown option ") + argv[i]);
      args.push_back(argv[i]);
    }
  }
  if (args.empty()) return fail(why, "no action");
  if (r.timeout > 3600000) return fail(why, "time-out above one hour");

  if (args[0] == "send") {
    // The counts include the action word itself.
    if (args.size() < 4 || args.size() > 5) return fail(why, "send takes ID INSTANCE COOKIE [HEX]");
    if (!number(args[1].c_str(), &r.id) || !number(args[2].c_str(), &r.instance) || !number(args[3].c_str(), &r.cookie))
      return fail(why, "ID, INSTANCE and COOKIE are numbers");
    if (args.size() == 5 && !hexBytes(args[4], &r.bytes)) return fail(why, "HEX is pairs of hex digits");
    // The 4 is the instance word, leaving 16396 bytes for HEX.
    if (r.bytes.size() + 4 > MBOX_MAX_PAYLOAD || r.size > MBOX_MAX_PAYLOAD) return fail(why, "payload beyond 16400 bytes");
    r.action = Request::Action::Send;
  } else if (args[0] == "wait") {
    if (args.size() != 1) return fail(why, "wait takes no arguments");
    r.action = Request::Action::Wait;
  } else {
    return fail(why, "unknown action " + args[0]);
  }
  *out = std::move(r);
  return true;
}

}  // namespace postbox
