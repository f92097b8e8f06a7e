// postbox: one command to a firmware core, or the commands a core sends, from a shell.
//
//   postbox [--core=N] [--timeout=MS] [--size=N] send ID INSTANCE COOKIE [HEX]
//   postbox [--core=N] [--timeout=MS] [--count=N] wait
//
// send writes command ID with the instance word, the cookie and the payload bytes given as
// hex after the instance word (payload_size at least --size), and prints the reply's header
// fields and payload. wait prints the next N firmware-originated commands. Exit status: 0,
// 1 for bad arguments or no mailbox, 3 when nothing came in time.
#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "postbox_host.h"

namespace {

const char kUsage[] =
    "usage: postbox [--core=N] [--timeout=MS] [--size=N] send ID INSTANCE COOKIE [HEX]\n"
    "       postbox [--core=N] [--timeout=MS] [--count=N] wait\n"
    "  N: core 6 to 9 (default 6); MS: wait for the answer (default 5000)\n";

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
    if (*end || !isxdigit(static_cast<unsigned char>(pair[0])) || !isxdigit(static_cast<unsigned char>(pair[1])))
      return false;
    out->push_back(static_cast<uint8_t>(v));
  }
  return true;
}

std::string hex(const std::vector<uint8_t> &bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string s;
  for (uint8_t b : bytes) {
    s += digits[b >> 4];
    s += digits[b & 15];
  }
  return s;
}

const char *name(uint32_t id) {
  const char *n = postbox::command_name(id);
  return n ? n : "?";
}

void print(const char *what, const postbox::Message &m) {
  printf("%s: msg_id=%u (%s) type=%u cookie=%u processed_cmdid=%u (%s) error_subcode=%u payload_size=%zu\n", what,
         m.msgId, name(m.msgId), m.type, m.cookie, m.processedCmd, name(m.processedCmd), m.result, m.payload.size());
  printf("payload: %s\n", hex(m.payload).c_str());
}

int usage(const char *why) {
  fprintf(stderr, "postbox: %s\n%s", why, kUsage);
  return 1;
}

}  // namespace

int main(int argc, char **argv) {
  uint32_t core = 6, timeout = 5000, size = 0, count = 1;
  struct Option {
    const char *prefix;
    uint32_t *value;
  };
  const Option options[] = {{"--core=", &core}, {"--timeout=", &timeout}, {"--size=", &size}, {"--count=", &count}};
  std::vector<std::string> args;
  for (int i = 1; i < argc; i++) {
    bool matched = false;
    for (const Option &o : options) {
      if (strncmp(argv[i], o.prefix, strlen(o.prefix)) != 0) continue;
      if (!number(argv[i] + strlen(o.prefix), o.value)) return usage((std::string("bad value in ") + argv[i]).c_str());
      matched = true;
    }
    if (!matched) {
      if (argv[i][0] == '-' && argv[i][1] == '-') return usage((std::string("unknown option ") + argv[i]).c_str());
      args.push_back(argv[i]);
    }
  }
  if (args.empty()) return usage("no action");
  if (timeout > 3600000) return usage("time-out above one hour");

  uint32_t id = 0, instance = 0, cookie = 0;
  std::vector<uint8_t> bytes;
  if (args[0] == "send") {
    if (args.size() < 4 || args.size() > 5) return usage("send takes ID INSTANCE COOKIE [HEX]");
    if (!number(args[1].c_str(), &id) || !number(args[2].c_str(), &instance) || !number(args[3].c_str(), &cookie))
      return usage("ID, INSTANCE and COOKIE are numbers");
    if (args.size() == 5 && !hexBytes(args[4], &bytes)) return usage("HEX is pairs of hex digits");
    if (bytes.size() + 4 > MBOX_MAX_PAYLOAD || size > MBOX_MAX_PAYLOAD) return usage("payload beyond 16400 bytes");
  } else if (args[0] == "wait") {
    if (args.size() != 1) return usage("wait takes no arguments");
  } else {
    return usage(("unknown action " + args[0]).c_str());
  }

  std::string error;
  auto box = postbox::Mailbox::open(core, &error);
  if (!box) {
    fprintf(stderr, "postbox: %s\n", error.c_str());
    return 1;
  }
  if (args[0] == "send") {
    postbox::Message reply;
    const postbox::Status st =
        box->call(postbox::Message::command(id, instance, cookie, bytes, size), &reply, static_cast<int>(timeout));
    if (st == postbox::Status::Timeout) {
      printf("no reply to %u (%s) within %u ms\n", id, name(id), timeout);
      return 3;
    }
    if (st != postbox::Status::Ok) {
      fprintf(stderr, "postbox: command %u not sent: %s\n", id, postbox::status_text(st));
      return 1;
    }
    print("reply", reply);
    return 0;
  }
  for (uint32_t i = 0; i < count; i++) {
    postbox::Message cmd;
    if (box->next_command(&cmd, static_cast<int>(timeout)) != postbox::Status::Ok) {
      printf("no command from core %u within %u ms\n", core, timeout);
      return 3;
    }
    print("command", cmd);
  }
  return 0;
}
