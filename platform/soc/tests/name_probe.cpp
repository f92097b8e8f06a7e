// Prints the process's name and whether it runs with the fixed layout, as the SoC memory
// layer leaves them at start.
#include <stdio.h>
#include <sys/personality.h>

#include "soc_memory.h"

int main() {
  char name[32] = {};
  FILE *f = fopen("/proc/self/comm", "r");
  if (!f || !fgets(name, sizeof name, f)) return 1;
  fclose(f);
  const int persona = personality(0xFFFFFFFF);
  printf("fixed %d name %s", (persona & ADDR_NO_RANDOMIZE) ? 1 : 0, name);
  return soc_memory_attached() == 0 ? 0 : 1;  // links the layer in
}
