// tuning_app's commands on one database, apart from the program's start-up (its fuzz target
// runs them too). The commands and their usage text: app.cpp.
#ifndef TUNING_APP_APP_H
#define TUNING_APP_APP_H

#include <istream>

namespace tuning_app {

// The usage text ("help", -h).
const char* usage();

// The commands given as arguments argv[first] ... on one fresh database: EXIT_SUCCESS, or
// EXIT_FAILURE at the first that failed (reported on standard error).
int runArguments(int argc, char** argv, int first);
// One command a line on one fresh database; a failing one is reported and the next one read:
// EXIT_FAILURE when any failed.
int runLines(std::istream& in);

}  // namespace tuning_app

#endif
