// postbox_bridge [--node PREFIX] [--answer-ms MS] MAILBOX...: offers the mailboxes of the
// core processes on the SoC memory (SOC_MEMORY_FILE) as nodes PREFIX_<n> (default prefix
// "/dev/mailbox_dev") until SIGTERM or SIGINT. Prints "ready NODE" for each.
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "postbox_bridge.h"

int main(int argc, char **argv) {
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
      fprintf(stderr, "usage: postbox_bridge [--node PREFIX] [--answer-ms MS] MAILBOX(0-3)...\n");
      return 2;
    }
  }
  if (boxes.empty()) boxes = {0, 1, 2, 3};
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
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
