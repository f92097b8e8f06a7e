// What every database fuzz target does around its load: a fresh database per input, and
// after the input was taken every form saved, loaded again into another fresh database, and
// every bridge getter called, so a value that loads must also convert and save.
#ifndef TALVERN_FUZZ_TUNEBANK_CHECK_H
#define TALVERN_FUZZ_TUNEBANK_CHECK_H

#include <stddef.h>
#include <stdint.h>

#include <string>

#include "t_database.h"

namespace tunebank_fuzz {

// An open database, closed at the end of the scope.
class Database {
 public:
  Database();
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;
  TDatabaseHandle_t handle() const { return handle_; }

 private:
  TDatabaseHandle_t handle_ = 0;
};

// The input as a buffer the parsers read (not owned).
TCommonBuffer_t bufferOf(const uint8_t* data, size_t size);

// A file of this process's own below the temporary folder, removed at exit.
std::string scratchFile(const char* pSuffix);

// Calls every bridge getter; each answers 0 on an open database.
void callEveryGetter(TDatabaseHandle_t handle);

// Calls every bridge getter; then saves every form (JSON in both layouts, ini, binary image,
// metadata) and loads each into a fresh database, the binary image saved again being the same
// image; the saves only once for each image. Any failure ends the run.
void checkLoaded(TDatabaseHandle_t handle);

}  // namespace tunebank_fuzz

#endif
