// postbox: one command to a firmware core, or the commands a core sends, from a shell.
//
//   postbox [--core=N] [--timeout=MS] [--size=N] send ID INSTANCE COOKIE [HEX]
//   postbox [--core=N] [--timeout=MS] [--count=N] wait
//
// send writes command ID with the instance word, the cookie and the payload bytes given as
// hex after the instance word (payload_size at least --size), and prints the reply's header
// fields and payload. wait prints the next N firmware-originated commands. Exit status: 0,
// 1 for bad arguments or no mailbox, 3 when nothing came in time.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "postbox_args.h"
#include "postbox_host.h"

namespace {

const char kUsage[] =
    "usage: postbox [--core=N] [--timeout=MS] [--size=N] send ID INSTANCE COOKIE [HEX]\n"
    "       postbox [--core=N] [--timeout=MS] [--count=N] wait\n"
    "  N: core 6 to 9 (default 6); MS: wait for the answer (default 5000)\n";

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
  for (int i = 1; i < argc; i++)
    if (strcmp(argv[i], "--help") == 0 || strcmp(argv[i], "-h") == 0) {
      fputs(kUsage, stdout);
      return 0;
    }
  postbox::Request r;
  std::string why;
  if (!postbox::parse_arguments(argc, argv, &r, &why)) return usage(why.c_str());
  const uint32_t core = r.core, timeout = r.timeout, size = r.size, count = r.count;
  const uint32_t id = r.id, instance = r.instance, cookie = r.cookie;
  const std::vector<uint8_t> &bytes = r.bytes;
  const bool send = r.action == postbox::Request::Action::Send;

  std::string error;
  auto box = postbox::Mailbox::open(core, &error);
  if (!box) {
    fprintf(stderr, "postbox: %s\n", error.c_str());
    return 1;
  }
  if (send) {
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
