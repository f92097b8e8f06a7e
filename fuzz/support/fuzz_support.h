/* Helpers of the fuzz targets. FUZZ_CHECK states what must hold after an input was taken (a
 * round trip that reads back, a core that still answers); a broken one ends the run as a
 * finding, in the fuzzer and in the replay driver alike. */
#ifndef TALVERN_FUZZ_SUPPORT_H
#define TALVERN_FUZZ_SUPPORT_H

#include <stdio.h>
#include <stdlib.h>

#define FUZZ_CHECK(cond)                                                                   \
  do {                                                                                     \
    if (!(cond)) {                                                                         \
      fprintf(stderr, "%s:%d: fuzz check failed: %s\n", __FILE__, __LINE__, #cond);        \
      abort();                                                                             \
    }                                                                                      \
  } while (0)

#endif
