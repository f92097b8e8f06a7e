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

// Where a reader finds its member: under pKey in pValue (looked up as TJsonValue_member does,
// which adds an absent one as null), or pFound, the member a caller has found already.
struct Place {
  TJsonValue_t* pValue;
  const char* pKey;
  TJsonValue_t* pFound = nullptr;
};

// The items of one type that the tables hold, read without a call for an item of that type and
// through the library's conversion for any other, as the readers store them.
template <class T>
struct IntegerItems {
  static constexpr TJsonValueType_t kType = TJsonValueType_Integer;
  static T of(const TJsonValue_t& item) { return static_cast<T>(item.holder.integer); }
  static T converted(const TJsonValue_t* pItem) { return static_cast<T>(TJsonValue_asInteger(pItem)); }
};

template <class T>
struct FloatItems {
  static constexpr TJsonValueType_t kType = TJsonValueType_Float;
  static T of(const TJsonValue_t& item) { return static_cast<T>(item.holder._float); }
  static T converted(const TJsonValue_t* pItem) { return static_cast<T>(TJsonValue_asFloat(pItem)); }
};

struct BoolItems {
  static constexpr TJsonValueType_t kType = TJsonValueType_Boolean;
  static bool of(const TJsonValue_t& item) { return item.holder._bool; }
  static bool converted(const TJsonValue_t* pItem) { return TJsonValue_asBoolean(pItem); }
};

// An item (or none) as the readers convert it.
template <class Items>
auto itemValue(const TJsonValue_t* pItem) {
  return pItem != nullptr && pItem->type == Items::kType ? Items::of(*pItem) : Items::converted(pItem);
}

// put(i, value) for each of count items: four of the row's own type a step, told by one test (a
// table is of one type throughout); the rest, and every item after one of another type, one at
// a time.
template <class Items, class Put>
inline void storeItems(const TJsonValue_t* pItems, size_t count, Put&& put) {
  auto other = [](const TJsonValue_t& item) { return static_cast<unsigned>(item.type) ^ unsigned{Items::kType}; };
  size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    const TJsonValue_t* p = pItems + i;
    if ((other(p[0]) | other(p[1]) | other(p[2]) | other(p[3])) != 0) break;
    put(i, Items::of(p[0]));
    put(i + 1, Items::of(p[1]));
    put(i + 2, Items::of(p[2]));
    put(i + 3, Items::of(p[3]));
  }
  for (; i < count; ++i) put(i, itemValue<Items>(&pItems[i]));
}

// The TDatabaseAccess_ readers of the same names, at a place.
int readBool(const Place& place, bool* pData);
int readBools(const Place& place, bool* pData, size_t length);
int readChars(const Place& place, char* pData, size_t length);
int readChars22(const Place& place, char* pData, size_t length, size_t length2);
int readDouble(const Place& place, double* pData);
int readDoubles(const Place& place, double* pData, size_t length);
int readFloat(const Place& place, float* pData);
int readFloats(const Place& place, float* pData, size_t length);
int readFloats21(const Place& place, float* pData, size_t length);
int readFloats22(const Place& place, float* pData, size_t length, size_t length2);
int readFloats33(const Place& place, float* pData, size_t length, size_t length2, size_t length3);
int readInteger(const Place& place, void* pData, size_t stride);
int readIntegers(const Place& place, void* pData, size_t stride, size_t length);
int readIntegers22(const Place& place, void* pData, size_t stride, size_t length, size_t length2);
int readIntegers33(const Place& place, void* pData, size_t stride, size_t length, size_t length2, size_t length3);

// TDatabaseAccess_objects: 10 for an empty member; else zero-fills length records and reads the
// first items; the first failing record is traced at site and answered.
int readObjects(const TCommonTracerSite_t& site, const Place& place, void* pData, size_t stride, size_t length, ItemParser parser);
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
