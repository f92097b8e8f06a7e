// tuning_app: opens a tuning database and runs commands on it, as the tuning application does.
//
//   tuning_app [-v] [COMMAND ...]
//
// The commands run in order on one database; without any they are read from standard input, one
// a line. A command given as an argument that fails ends the run with status 1; one read from
// standard input is reported and the next one is read.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <iostream>

#include "app.h"
#include "t_common_tracer.h"

int main(int argc, char** argv) {
  int first = 1;
  const bool isVerbose = argc > 1 && strcmp(argv[1], "-v") == 0;
  first += isVerbose ? 1 : 0;
  // Plain lines on standard output: the level word, colour only on a terminal.
  TCommonTracerOpenParam_t tracerParam = {isVerbose ? TCommonTracerLevel_Debug : TCommonTracerLevel_Info,
                                          isatty(STDOUT_FILENO) != 0, stdout, true, false};
  TCommonTracerHandle_t tracer = 0;
  if (TCommonTracer_open(&tracerParam, &tracer) == RET_SUCCESS) hTracer = tracer;

  const int status = first < argc ? tuning_app::runArguments(argc, argv, first) : tuning_app::runLines(std::cin);
  std::cout.flush();
  if (tracer != 0) {
    hTracer = 0;
    TCommonTracer_close(&tracer);
  }
  return status;
}
