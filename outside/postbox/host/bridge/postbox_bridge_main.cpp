// postbox_bridge [--node PREFIX] [--answer-ms MS] MAILBOX...: offers the mailboxes of the
// core processes on the SoC memory (SOC_MEMORY_FILE) as nodes PREFIX_<n> (default prefix
// "/dev/mailbox_dev") until SIGTERM, SIGINT or SIGHUP. Prints "ready NODE" for each. --help or -h
// prints the usage and starts nothing.
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "postbox_bridge.h"

namespace {
const char kUsage[] = "usage: postbox_bridge [--node PREFIX] [--answer-ms MS] MAILBOX(0-3)...\n";
}  // namespace

int main(int argc, char **argv) {
  for (int i = 1; i < argc; i++)
    if (strcmp(argv[i], "--help") == 0 || strcmp(argv[i], "-h") == 0) {
      fputs(kUsage, stdout);
      return 0;
    }
  std::string prefix = "/dev/mailbox_dev";
  int answerMs = 60000;
  std::vector<unsigned> boxes;
  for (int i = 1; i < argc; i++) {
    const std::string a = argv[i];
    if ((a == "--node" || a == "--answer-ms") && i + 1 < argc) {
      const char *v = argv[++i];
      if (a == "--node") prefix = v;
      else answerMs = atoi(v);
    } else if (a.size() == 1 && a[0] >= '0' && a[0] <= '3') {
      boxes.push_back(static_cast<unsigned>(a[0] - '0'));
    } else {
      fprintf(stderr, "postbox_bridge: bad argument '%s'\n%s", argv[i], kUsage);
      return 2;
    }
  }
  if (boxes.empty()) boxes = {0, 1, 2, 3};
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  std::string error;
  auto bridge = postbox::Bridge::open(prefix, boxes, answerMs, &error);
  if (!bridge) {
    fprintf(stderr, "postbox_bridge: %s\n", error.c_str());
    return 1;
  }
  for (const auto &n : bridge->nodes()) printf("ready %s\n", n.c_str());
  fflush(stdout);
  int sig = 0;
  sigwait(&set, &sig);
  // Waiters may be held by commands the core never answers: the nodes go, the process ends.
  bridge->halt();
  for (const auto &n : bridge->nodes()) unlink(n.c_str());
  fflush(stdout);
  _exit(0);
}
