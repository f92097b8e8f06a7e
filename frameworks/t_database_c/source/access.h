// The sub-record array access with a callback that carries its context, so that the table
// walkers can read and write arrays of sub-objects described by a table. The exported
// TDatabaseAccess_objects and TDatabaseAccess_objects_ are these with a plain callback.
#ifndef TUNEBANK_ACCESS_H
#define TUNEBANK_ACCESS_H

#include <cstddef>

#include "t_json_value.h"
#include "t_common_tracer.h"

namespace tunebank {

struct ItemParser {
  int (*pCall)(const void* pContext, TJsonValue_t* pItem, unsigned char* pRecord);
  const void* pContext;
};

struct ItemSerializer {
  int (*pCall)(const void* pContext, const unsigned char* pRecord, TJsonValue_t* pItem);
  const void* pContext;
};

// TDatabaseAccess_objects: 10 for an empty member; else zero-fills length records and reads the
// first items; the first failing record is traced at site and answered.
int readObjects(const TCommonTracerSite_t& site, TJsonValue_t* pValue, void* pData, size_t stride, size_t length, const char* pKey,
                ItemParser parser);
// TDatabaseAccess_objects_: appends length objects to the member, each filled from its record.
int writeObjects(const TCommonTracerSite_t& site, TJsonValue_t* pValue, const void* pData, size_t stride, size_t length,
                 const char* pKey, ItemSerializer serializer);

// A new empty value of type appended to an array, or attached under pKey (replacing what the
// member held); *pp designates it in its place. On failure nothing is added and *pp is NULL.
int appendNew(TJsonValue_t* pArray, TJsonValueType_t type, TJsonValue_t** ppItem);
int attachNew(TJsonValue_t* pValue, const char* pKey, TJsonValueType_t type, TJsonValue_t** ppMember);

// TDatabaseAccess_chars_ for a text field of capacity bytes, terminated or not.
int writeText(const TCommonTracerSite_t& site, TJsonValue_t* pValue, const char* pData, size_t capacity, const char* pKey);

}  // namespace tunebank

#endif
