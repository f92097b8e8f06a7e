// tuning_app: opens a tuning database and runs commands on it, as the tuning application does.
//
//   tuning_app [-v] [COMMAND ...]
//   tuning_app -h | --help
//
// The commands run in order on one database; without any they are read from standard input, one
// a line (a terminal gets the usage instead). A command given as an argument that fails ends the
// run with status 1; one read from standard input is reported and the next one is read.
// Standard output carries only what the commands print; the database's lines go to standard
// error, its info and debug lines only with -v.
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
  if (first < argc && (strcmp(argv[first], "-h") == 0 || strcmp(argv[first], "--help") == 0)) {
    std::cout << tuning_app::usage();
    return EXIT_SUCCESS;
  }
  // Nobody would type commands at a silent program.
  if (first >= argc && isatty(STDIN_FILENO) != 0) {
    std::cerr << tuning_app::usage();
    return EXIT_FAILURE;
  }
  // Plain lines on standard error: the level word, colour only on a terminal.
  TCommonTracerOpenParam_t tracerParam = {isVerbose ? TCommonTracerLevel_Debug : TCommonTracerLevel_Warning,
                                          isatty(STDERR_FILENO) != 0, stderr, true, false};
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
