// The tables a whole JSON document is read by, handed to tools that check a document before or
// beside a load (the check library); the load itself does not go through here.
#ifndef TUNEBANK_DOCUMENT_H
#define TUNEBANK_DOCUMENT_H

#include <cstddef>

#include "field.h"
#include "t_database_api.h"

namespace tunebank {

struct TuningMember {
  const char* pName = nullptr;
  const Table* pTable = nullptr;  // nullptr: a layout of the record's own, not described by a table
};

// The index-th member of "tuning" in the load's order; false past the last.
TDATABASE_API bool tuningMember(size_t index, TuningMember* pMember);
// The calibration's sections at the document's top level ("header", "sensor", "system").
TDATABASE_API const Table& calibrationTable();

}  // namespace tunebank

#endif
