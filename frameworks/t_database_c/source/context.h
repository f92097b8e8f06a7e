// The context behind a database handle.
#ifndef TUNEBANK_CONTEXT_H
#define TUNEBANK_CONTEXT_H

#include "t_common_map.h"
#include "t_database_core.h"
#include "t_initialization_reader.h"
#include "t_initialization_writer.h"
#include "t_json_reader.h"
#include "t_json_writer.h"

namespace tunebank {

struct Context {
  TDatabaseOpenParam_t openParam;
  char description[30];         // "Database": the prefix of the never-registered text
  TInitializationReaderHandle_t hInitializationReader;
  TInitializationWriterHandle_t hInitializationWriter;
  TJsonReaderHandle_t hJsonReader;
  TJsonWriterHandle_t hJsonWriter;  // six decimals, two-blank indent
  TCommonMapHandle_t hMap;          // key -> slot -> record
};

inline Context* contextOf(TDatabaseHandle_t handle) {
  return reinterpret_cast<Context*>(handle);
}

}  // namespace tunebank

#endif
