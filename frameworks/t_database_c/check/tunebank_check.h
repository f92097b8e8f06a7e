// The check of a tuning database JSON document against the database's own field tables: what a
// load would read differently from what the document says (a member of the wrong JSON type, a
// number outside its field's range, a block or member that no table has), named by its path.
// A tool library: it reads the document only, and the database's load stays as it is.
#ifndef TUNEBANK_CHECK_H
#define TUNEBANK_CHECK_H

#include <cstddef>
#include <string>
#include <vector>

namespace tunebank {

struct CheckProblem {
  std::string path;  // "tuning.AE_4.setPoint", "tuning.AE_4.exposureTime[3]"
  std::string what;  // "a string where a number is taken"
};

struct CheckReport {
  std::string error;      // non-empty: the file could not be read or parsed (the system's cause)
  bool object = false;    // the document is a JSON object
  bool tuning = false;    // it has a "tuning" section
  bool database = false;  // it holds at least one section the database knows
  std::vector<CheckProblem> problems;  // in document order
};

CheckReport checkDocument(const char* text, size_t length);
CheckReport checkFile(const char* path);

}  // namespace tunebank

#endif
