/*
 * Decides whether a process is alive by taking its state letter from /proc, where a missing entry,
 * an unreadable line or pid 0 all count as not running.
 */
#include "soc/process.h"

#include <stdio.h>
#include <string.h>

extern "C" bool soc_process_running(uint32_t pid) {
  if (pid == 0) return false;
  char path[32];
  snprintf(path, sizeof path, "/proc/%u/stat", pid);
  FILE *f = fopen(path, "re");
  if (!f) return false;
  // "pid (name) state ...": the state after the name's last parenthesis.
  char line[512] = {};
  const bool read = fgets(line, sizeof line, f) != nullptr;
  fclose(f);
  const char *end = read ? strrchr(line, ')') : nullptr;
  // An exited process keeps its entry until its parent reaps it, so opening the file proves too
  // little.
  return end && end[1] == ' ' && end[2] != 'Z' && end[2] != 'X' && end[2] != 'x';
}
