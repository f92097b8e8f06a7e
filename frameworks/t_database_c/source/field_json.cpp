// The JSON walkers of the field tables: each row moves through the typed field access, the
// rows of sub-objects through the walkers again. Single members that cannot be read or written
// are passed over (the access layer traces its own write failures); a sub-object that cannot be
// had ends the walk with a trace and its code.
#include <algorithm>
#include <cstring>

#include "access.h"
#include "field.h"
#include "result_codes.h"
#include "t_common_convert.h"
#include "t_database_access.h"
#include "t_common_tracer.h"

namespace tunebank {
namespace {

int parseItem(const void* pContext, TJsonValue_t* pItem, unsigned char* pRecord) {
  if (pItem == nullptr) return RET_INVALID_PARM;
  return parseFields(*static_cast<const Table*>(pContext), pItem, pRecord);
}

int serializeItem(const void* pContext, const unsigned char* pRecord, TJsonValue_t* pItem) {
  if (pItem == nullptr) return RET_INVALID_PARM;
  return serializeFields(*static_cast<const Table*>(pContext), pRecord, pItem);
}

int failed(const TCommonTracerSite_t& site, int code) {
  if (code != RET_SUCCESS) TCommonTracer_resultAt(site, code, TCommonTracerLevel_Error);
  return code;
}

// The number of elements to write: the count field's value limited to the capacity.
size_t writtenCount(const Field& f, const unsigned char* pBase) {
  const size_t capacity = f.extent[0];
  if (f.count.width == 0) return capacity;
  int64_t value = TCommonConvert_integer2Binary_(f.count.isSigned, pBase + f.count.offset, f.count.width, 0);
  return value < 0 ? 0 : std::min(static_cast<size_t>(value), capacity);
}

// The object that holds the array member and the member's key (one object deeper for pInner).
TJsonValue_t* holderOf(const Field& f, TJsonValue_t* pValue, const char** ppKey) {
  *ppKey = f.pKey;
  if (f.pInner == nullptr) return pValue;
  *ppKey = f.pInner;
  return TJsonValue_member(pValue, f.pKey);
}

// The array of a table of sub-objects: the member found at place, or the inner member of it.
int parseObjects(const Field& f, const Place& place, unsigned char* pBase) {
  unsigned char* pData = pBase + f.offset;
  const Place array = f.pInner == nullptr ? place : Place{place.pFound, f.pInner, TJsonValue_member(place.pFound, f.pInner)};
  const size_t capacity = f.extent[0];
  if (f.items == Items::Accessor) {
    // A failing element stops its array (traced by the reader); the record's other members are
    // still read, as for every member error.
    readObjects(TCOMMON_TRACER_SITE, array, pData, f.element, capacity, ItemParser{parseItem, f.pTable});
    return RET_SUCCESS;
  }
  TJsonValue_t* pArray = array.pFound;
  size_t count = capacity;
  if (f.items != Items::Fixed) {
    // The whole number of items is checked, before it is narrowed to the count field.
    count = TJsonValue_size(pArray);
    if (f.items == Items::Counted && count > capacity) return failed(TCOMMON_TRACER_SITE, RET_OUT_OF_RANGE);
    count = std::min(capacity, count);
  }
  if (f.items == Items::Counted) {
    TCommonConvert_integer2Binary(pBase + f.count.offset, f.count.width, 0, static_cast<int64_t>(count));
  }
  if (f.items == Items::Tables && f.count.width != 0) {
    TCommonConvert_integer2Binary(pBase + f.count.offset, f.count.width, 0, static_cast<int64_t>(count));
  }
  for (size_t i = 0; i < count; ++i) {
    // Fixed arrays add the items they miss; the others only take what is there.
    TJsonValue_t* pItem = nullptr;
    if (f.items == Items::Fixed || f.items == Items::Counted ||
        (pArray != nullptr && pArray->type == TJsonValueType_Array)) {
      pItem = TJsonValue_item(pArray, i);
    }
    int result = parseItem(f.pTable, pItem, pData + i * f.element);
    if (result != RET_SUCCESS && f.items != Items::Tables) return failed(TCOMMON_TRACER_SITE, result);
  }
  return RET_SUCCESS;
}

int serializeObjects(const Field& f, const unsigned char* pBase, TJsonValue_t* pValue) {
  const unsigned char* pData = pBase + f.offset;
  const char* pKey = nullptr;
  TJsonValue_t* pHolder = holderOf(f, pValue, &pKey);
  const size_t count = f.items == Items::Fixed ? f.extent[0] : writtenCount(f, pBase);
  if (f.items == Items::Accessor) {
    return writeObjects(TCOMMON_TRACER_SITE, pHolder, pData, f.element, f.extent[0], pKey, ItemSerializer{serializeItem, f.pTable});
  }
  if (f.items == Items::Tables) {
    TJsonValue_t* pArray = nullptr;
    int result = attachNew(pHolder, pKey, TJsonValueType_Array, &pArray);
    for (size_t i = 0; i < count && result == RET_SUCCESS; ++i) {
      TJsonValue_t* pTable = nullptr;
      result = appendNew(pArray, TJsonValueType_Object, &pTable);
      if (result == RET_SUCCESS) result = serializeItem(f.pTable, pData + i * f.element, pTable);
    }
    return failed(TCOMMON_TRACER_SITE, result);
  }
  TJsonValue_t* pArray = TJsonValue_member(pHolder, pKey);
  for (size_t i = 0; i < count; ++i) {
    int result = serializeItem(f.pTable, pData + i * f.element, TJsonValue_item(pArray, i));
    if (result != RET_SUCCESS) return failed(TCOMMON_TRACER_SITE, result);
  }
  return RET_SUCCESS;
}

// The JSON object of a single sub-object: the member, or the member's first item (an array made
// of a null member); nullptr when the member is neither.
TJsonValue_t* objectOf(const Field& f, TJsonValue_t* pMember) {
  return (f.flags & flag::kFirstItem) != 0 ? TJsonValue_item(pMember, 0) : pMember;
}

// The plain shapes read in line, the bulk of a file: a scalar, a list of scalars, a matrix whose
// rows are all lists, of Booleans, integers of 1, 2 or 4 bytes, floats or doubles. Each element is
// stored as the readers store it (an item of another type through the library's conversion, an
// integer's low bytes); a member of any other shape is left to the readers.
// count items into the first count elements at pData.
template <class Items>
void storeRow(const TJsonValue_t* pItems, size_t count, unsigned char* pData) {
  storeItems<Items>(pItems, count, [pData](size_t i, auto value) { memcpy(pData + i * sizeof value, &value, sizeof value); });
}

template <class Items>
bool readShape(const Field& f, const TJsonValue_t* pMember, unsigned char* p) {
  using T = decltype(Items::of(*pMember));
  const TJsonValueType_t type = pMember->type;
  if (f.rank == 0) {
    if (type == Items::kType) {
      const T value = Items::of(*pMember);
      memcpy(p, &value, sizeof value);
      return true;
    }
    if (type != TJsonValueType_Integer && type != TJsonValueType_Float && type != TJsonValueType_Boolean &&
        type != TJsonValueType_String) {
      return false;
    }
    const T value = Items::converted(pMember);
    memcpy(p, &value, sizeof value);
    return true;
  }
  // An empty list is an empty member, which leaves the field as it was.
  if (type != TJsonValueType_Array || pMember->holder.pArray->number == 0) return false;
  const TJsonValueArray_t& array = *pMember->holder.pArray;
  const size_t count = std::min<size_t>(f.extent[0], array.number);
  if (f.rank == 1) {
    // The elements beyond the list are zeroed, the others stored.
    if (count < f.extent[0]) memset(p + count * sizeof(T), 0, (f.extent[0] - count) * sizeof(T));
    storeRow<Items>(array.pValues, count, p);
    return true;
  }
  for (size_t i = 0; i < count; ++i) {
    if (array.pValues[i].type != TJsonValueType_Array) return false;
  }
  memset(p, 0, f.size);
  const size_t rowBytes = f.extent[1] * sizeof(T);
  for (size_t i = 0; i < count; ++i) {
    const TJsonValueArray_t& row = *array.pValues[i].holder.pArray;
    storeRow<Items>(row.pValues, std::min<size_t>(f.extent[1], row.number), p + i * rowBytes);
  }
  return true;
}

// Reads a plain field from its member; false, the field untouched, for any other field or shape.
bool readPlain(const Field& f, const TJsonValue_t* pMember, unsigned char* p) {
  if (pMember == nullptr || f.rank > 2) return false;
  switch (f.kind) {
    case Kind::Bool:
      return (f.flags & flag::kNumbers) == 0 && f.rank <= 1 && readShape<BoolItems>(f, pMember, p);
    case Kind::Integer:
    case Kind::Enum:
      switch (f.element) {
        case 1: return readShape<IntegerItems<uint8_t>>(f, pMember, p);
        case 2: return readShape<IntegerItems<uint16_t>>(f, pMember, p);
        case 4: return readShape<IntegerItems<uint32_t>>(f, pMember, p);
        default: return false;
      }
    case Kind::Float: return f.rowLength == 0 && readShape<FloatItems<float>>(f, pMember, p);
    case Kind::Double: return f.rank <= 1 && readShape<FloatItems<double>>(f, pMember, p);
    default: return false;
  }
}

// Reads the member pKey into the field; the answers of single members are not failures.
// pFound: the member, found already.
int parseMember(const Field& f, TJsonValue_t* pValue, const char* pKey, TJsonValue_t* pFound, unsigned char* pBase) {
  const Place place{pValue, pKey, pFound};
  unsigned char* p = pBase + f.offset;
  const size_t n0 = f.extent[0], n1 = f.extent[1], n2 = f.extent[2];
  auto* pFloat = reinterpret_cast<float*>(p);
  switch (f.kind) {
    case Kind::Bool:
      if ((f.flags & flag::kNumbers) != 0) {
        // The low byte of each integer; any byte but 0 stands for true.
        switch (f.rank) {
          case 0: readInteger(place, p, 1); break;
          case 1: readIntegers(place, p, 1, n0); break;
          default: readIntegers22(place, p, 1, n0, n1); break;
        }
        for (size_t i = 0; i < f.elements(); ++i) p[i] = p[i] != 0 ? 1 : 0;
      } else if (f.rank == 0) {
        readBool(place, reinterpret_cast<bool*>(p));
      } else {
        readBools(place, reinterpret_cast<bool*>(p), f.elements());
      }
      break;
    case Kind::Integer:
    case Kind::Enum:
      switch (f.rank) {
        case 0: readInteger(place, p, f.element); break;
        case 1: readIntegers(place, p, f.element, n0); break;
        case 2: readIntegers22(place, p, f.element, n0, n1); break;
        default: readIntegers33(place, p, f.element, n0, n1, n2); break;
      }
      break;
    case Kind::Float:
      switch (f.rank) {
        case 0: readFloat(place, pFloat); break;
        case 1:
          f.rowLength != 0 ? readFloats21(place, pFloat, n0) : readFloats(place, pFloat, n0);
          break;
        case 2: readFloats22(place, pFloat, n0, n1); break;
        default: readFloats33(place, pFloat, n0, n1, n2); break;
      }
      break;
    case Kind::Double:
      f.rank == 0 ? readDouble(place, reinterpret_cast<double*>(p))
                  : readDoubles(place, reinterpret_cast<double*>(p), f.elements());
      break;
    case Kind::Text:
      f.rank == 0 ? readChars(place, reinterpret_cast<char*>(p), f.element)
                  : readChars22(place, reinterpret_cast<char*>(p), n0, f.element);
      break;
    case Kind::Object:
      if (f.rank == 1) return parseObjects(f, place, pBase);
      if (TJsonValue_t* pMember = objectOf(f, place.pFound)) return failed(TCOMMON_TRACER_SITE, parseFields(*f.pTable, pMember, p));
      break;
  }
  return RET_SUCCESS;
}

int parseMember(const Field& f, Members& members, unsigned char* pBase, const char* pKey) {
  TJsonValue_t* pFound = members.find(pKey);
  if (readPlain(f, pFound, pBase + f.offset)) return RET_SUCCESS;
  return parseMember(f, members.value(), pKey, pFound, pBase);
}

int parseField(const Field& f, Members& members, unsigned char* pBase) {
  TJsonValue_t* pValue = members.value();
  const char* pKey = f.pKey;
  if ((f.flags & flag::kAliasFallback) != 0 && TJsonValue_member2(pValue, f.pKey) == nullptr) {
    pKey = f.pAlias;
  }
  int result = parseMember(f, members, pBase, pKey);
  // Only an alias that is there is read: a lookup would add it to the document as null.
  if (result == RET_SUCCESS && (f.flags & flag::kAliasWins) != 0 && TJsonValue_member2(pValue, f.pAlias) != nullptr) {
    result = parseMember(f, members, pBase, f.pAlias);
  }
  return result;
}

int serializeField(const Field& f, const unsigned char* pBase, TJsonValue_t* pValue) {
  const unsigned char* p = pBase + f.offset;
  const char* pKey = f.pKey;
  const size_t n0 = f.extent[0], n1 = f.extent[1], n2 = f.extent[2];
  const bool isSigned = (f.flags & flag::kSignedWrite) != 0;
  auto* pFloat = reinterpret_cast<const float*>(p);
  switch (f.kind) {
    case Kind::Bool:
      if ((f.flags & flag::kNumbers) != 0) {
        switch (f.rank) {
          case 0: TDatabaseAccess_integer_(pValue, false, p, 1, pKey); break;
          case 1: TDatabaseAccess_integers_(pValue, false, p, 1, n0, pKey); break;
          default: TDatabaseAccess_intergers22_(pValue, false, p, 1, n0, n1, pKey); break;
        }
      } else if (f.rank == 0) {
        TDatabaseAccess_bool_(pValue, reinterpret_cast<const bool*>(p), pKey);
      } else {
        TDatabaseAccess_bools_(pValue, reinterpret_cast<const bool*>(p), f.elements(), pKey);
      }
      break;
    case Kind::Integer:
    case Kind::Enum:
      switch (f.rank) {
        case 0: TDatabaseAccess_integer_(pValue, isSigned, p, f.element, pKey); break;
        case 1: TDatabaseAccess_integers_(pValue, isSigned, p, f.element, n0, pKey); break;
        case 2: TDatabaseAccess_intergers22_(pValue, isSigned, p, f.element, n0, n1, pKey); break;
        default: TDatabaseAccess_intergers33_(pValue, isSigned, p, f.element, n0, n1, n2, pKey); break;
      }
      break;
    case Kind::Float:
      switch (f.rank) {
        case 0: TDatabaseAccess_float_(pValue, pFloat, pKey); break;
        case 1:
          f.rowLength != 0 ? TDatabaseAccess_floats21_(pValue, pFloat, n0, pKey, f.rowLength)
                           : TDatabaseAccess_floats_(pValue, pFloat, n0, pKey);
          break;
        case 2: TDatabaseAccess_floats22_(pValue, pFloat, n0, n1, pKey); break;
        default: TDatabaseAccess_floats33_(pValue, pFloat, n0, n1, n2, pKey); break;
      }
      break;
    case Kind::Double:
      f.rank == 0 ? TDatabaseAccess_double_(pValue, reinterpret_cast<const double*>(p), pKey)
                  : TDatabaseAccess_doubles_(pValue, reinterpret_cast<const double*>(p), f.elements(), pKey);
      break;
    case Kind::Text:
      f.rank == 0 ? writeText(TCOMMON_TRACER_SITE, pValue, reinterpret_cast<const char*>(p), f.element, pKey)
                  : TDatabaseAccess_chars22_(pValue, reinterpret_cast<const char*>(p), n0, f.element, pKey);
      break;
    case Kind::Object:
      if (f.rank == 1) return serializeObjects(f, pBase, pValue);
      if (TJsonValue_t* pMember = objectOf(f, TJsonValue_member(pValue, pKey))) return failed(TCOMMON_TRACER_SITE, serializeFields(*f.pTable, p, pMember));
      break;
  }
  return RET_SUCCESS;
}

}  // namespace

int parseFields(const Table& table, TJsonValue_t* pValue, unsigned char* pData) {
  Members members(pValue);
  for (uint32_t i = 0; i < table.number; ++i) {
    const Field& f = table.pFields[i];
    if (!f.reads()) continue;
    // Most rows: no alias, a plain shape, read here without the calls of the general path.
    if ((f.flags & (flag::kAliasFallback | flag::kAliasWins)) == 0 && f.kind != Kind::Object) {
      TJsonValue_t* pFound = members.find(f.pKey);
      if (readPlain(f, pFound, pData + f.offset)) continue;
      int result = parseMember(f, members.value(), f.pKey, pFound, pData);
      if (result != RET_SUCCESS) return result;
      continue;
    }
    int result = parseField(f, members, pData);
    if (result != RET_SUCCESS) return result;
  }
  return RET_SUCCESS;
}

int serializeFields(const Table& table, const unsigned char* pData, TJsonValue_t* pValue) {
  for (uint32_t i = 0; i < table.number; ++i) {
    const Field& f = table.pFields[i];
    if (!f.writes()) continue;
    int result = serializeField(f, pData, pValue);
    if (result != RET_SUCCESS) return result;
  }
  return RET_SUCCESS;
}

int parseRecord(const Table& table, TJsonValue_t* pValue, void* pConfig) {
  if (pValue == nullptr || pConfig == nullptr) return RET_INVALID_PARM;
  return parseFields(table, pValue, static_cast<unsigned char*>(pConfig));
}

int serializeRecord(const Table& table, const void* pConfig, TJsonValue_t* pValue) {
  if (pValue == nullptr || pConfig == nullptr) return RET_INVALID_PARM;
  return serializeFields(table, static_cast<const unsigned char*>(pConfig), pValue);
}

}  // namespace tunebank
