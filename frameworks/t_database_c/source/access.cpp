// Typed JSON field access: one reader and one writer per shape of field.
#include "t_database_access.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>

#include "access.h"
#include "result_codes.h"
#include "t_common_convert.h"
#include "t_common_tracer.h"


namespace {

// The position in this table is the byte kept in the field: "RGGB" is 0 and "BGGR" is 3.
// TDatabaseAccess_chars2rgb and its writer both use it, so a change of order changes the meaning
// of stored values.
constexpr const char* kBayerPatterns[] = {"RGGB", "GRBG", "GBRG", "BGGR"};

// The member to read, or nullptr when it is empty (absent members are added as null). A number,
// a Boolean or a text, most members, is not empty: told without the call.
TJsonValue_t* readable(const tunebank::Place& place) {
  // pFound is a member the caller has already located and spares the search by key. The search is
  // made just when pFound is null.
  TJsonValue_t* pMember = place.pFound != nullptr ? place.pFound : TJsonValue_member(place.pValue, place.pKey);
  if (pMember != nullptr && (pMember->type == TJsonValueType_Integer || pMember->type == TJsonValueType_Float ||
                             pMember->type == TJsonValueType_Boolean || pMember->type == TJsonValueType_String)) {
    return pMember;
  }
  return TJsonValue_isEmpty(pMember) ? nullptr : pMember;
}

// Item i of an array; the "items" of anything else read as nothing. An item that is there is
// taken from the block (the tables hold thousands), one beyond goes through the library.
TJsonValue_t* itemOf(TJsonValue_t* pNode, size_t i) {
  // Callers can descend into a node of the wrong type without testing it first: its items come out
  // as nullptr, and the store or parser that receives them decides what that means.
  if (pNode == nullptr || pNode->type != TJsonValueType_Array) return nullptr;
  const TJsonValueArray_t* pArray = pNode->holder.pArray;
  return pArray != nullptr && i < pArray->number ? &pArray->pValues[i] : TJsonValue_item(pNode, i);
}

// a * b, false when it does not fit.
bool multiply(size_t a, size_t b, size_t* pProduct) {
  // The builtin writes the wrapped product even when it overflows, so *pProduct may be used only
  // after a true answer.
  return !__builtin_mul_overflow(a, b, pProduct);
}

// Bytes of levels extents of elementSize-byte elements.
bool bytesOf(const size_t* pExtents, int levels, size_t elementSize, size_t* pBytes) {
  // For extents {3, 4} and 4-byte elements this gives 4 * 3 * 4 = 48. On overflow *pBytes keeps
  // its former value.
  size_t bytes = elementSize;
  for (int i = 0; i < levels; ++i) {
    if (!multiply(bytes, pExtents[i], &bytes)) return false;
  }
  *pBytes = bytes;
  return true;
}

// Copies a text cut to length - 1 characters into a zeroed field of length bytes.
void copyText(char* pField, size_t length, const char* pText) {
  // The last byte of the field is not written here; the text is terminated because the caller
  // zeroed the field before. A field of 20 bytes keeps at most 19 characters. A null text leaves
  // the zeros, which read as "".
  if (pText != nullptr && length > 0) strncpy(pField, pText, length - 1);
}

// Stores the items of pNode, levels deep, into the row-major elements from base on; store(item,
// index) stores one element. Answers the first non-zero answer of store.
template <class Store>
int readLevels(TJsonValue_t* pNode, const size_t* pExtents, int levels, size_t base, Store& store) {
  // inner is the number of elements below one item of this level. With extents {2, 3, 4} it is 12,
  // then 4, then 1, so item [1][2][3] is stored at 12 + 8 + 3 = 23.
  size_t inner = 1;
  for (int i = 1; i < levels; ++i) inner *= pExtents[i];
  // Surplus items are ignored. Where the document has fewer than the extent, the remaining
  // elements keep the zeros that readArray put there.
  const size_t count = std::min(pExtents[0], TJsonValue_size(pNode));
  int result = RET_SUCCESS;
  if (levels == 1 && pNode != nullptr && pNode->type == TJsonValueType_Array) {
    // The innermost level, the bulk of a table: the items straight from the array's block
    // (count is within its number).
    TJsonValue_t* pItems = pNode->holder.pArray->pValues;
    // A store that offers row(), as IntegerStore does, takes the whole row in one call; the others
    // are called once per item. The choice is made at compile time, so a store without row() still
    // compiles.
    if constexpr (requires { store.row(pItems, count, base); }) {
      return store.row(pItems, count, base);
    } else {
      for (size_t i = 0; i < count; ++i) {
        int answer = store(&pItems[i], base + i);
        // A failing element does not end the loop: the rest of the row is still stored, and the
        // first failure is what the caller gets.
        if (result == RET_SUCCESS) result = answer;
      }
      return result;
    }
  }
  // Reached for the outer levels, and for an innermost node that is not an array, whose items
  // itemOf gives as nullptr.
  for (size_t i = 0; i < count; ++i) {
    TJsonValue_t* pItem = itemOf(pNode, i);
    int answer = levels == 1 ? store(pItem, base + i) : readLevels(pItem, pExtents + 1, levels - 1, base + i * inner, store);
    if (result == RET_SUCCESS) result = answer;
  }
  return result;
}

// A one-value reader: 13 without a field, 10 for an empty member, else store(member).
template <class T, class Store>
int readOne(const tunebank::Place& place, T* pData, Store store) {
  // The field is tested before the lookup, so a call without a field does not touch the document.
  // For an empty member the store is not called, and the field keeps the value it had, such as a
  // default set earlier.
  if (pData == nullptr) return RET_INVALID_PARM;
  TJsonValue_t* pMember = readable(place);
  return pMember == nullptr ? RET_NOT_AVAILABLE : store(pMember);
}

// Reads a list or table of up to levels dimensions. elementSize is the bytes of one element, which
// for a list of texts is the size of a whole text field.
template <class Store>
int readArray(const tunebank::Place& place, void* pData, size_t elementSize, const size_t* pExtents, int levels, Store store) {
  if (pData == nullptr) return RET_INVALID_PARM;
  TJsonValue_t* pMember = readable(place);
  if (pMember == nullptr) return RET_NOT_AVAILABLE;
  size_t bytes = 0;
  if (!bytesOf(pExtents, levels, elementSize, &bytes)) return RET_INVALID_PARM;
  // Clearing comes after the checks, so an empty member leaves the old contents in place, while a
  // member that is present replaces the field whole: a list of 2 items in a field of 5 leaves
  // three zeros, not three old values.
  memset(pData, 0, bytes);
  return readLevels(pMember, pExtents, levels, 0, store);
}

// Element i of the field receives the item converted.
template <class T, class Convert>
auto valueStore(T* pData, Convert convert) {
  // Captures the pointer and the conversion by value, so the store may outlive this call. It
  // reports success for any item; range checks are made by the integer stores alone.
  return [pData, convert](TJsonValue_t* pItem, size_t i) {
    pData[i] = static_cast<T>(convert(pItem));
    return RET_SUCCESS;
  };
}

// A flat list of length elements, each the item converted.
template <class T, class Convert>
int readList(const tunebank::Place& place, T* pData, size_t length, Convert convert) {
  const size_t extents[] = {length};
  return readArray(place, pData, sizeof *pData, extents, 1, valueStore(pData, convert));
}

template <class T, class Convert>
int readValue(const tunebank::Place& place, T* pData, Convert convert) {
  // A single value is stored as element 0 through the same store as a list, but without clearing
  // the field first, as the one element is overwritten anyway.
  return readOne(place, pData, [store = valueStore(pData, convert)](TJsonValue_t* pMember) { return store(pMember, 0); });
}

// Items are taken at 64 bits, so that the range is judged on the full value before it is cut to
// the field's width.
constexpr auto integerOf = [](const TJsonValue_t* pItem) { return tunebank::itemValue<tunebank::IntegerItems<int64_t>>(pItem); };

// TCommonConvert_integer2Binary over a row of items for the common widths, without a call per
// element (the tables hold thousands): the low bytes stored, 6 when a value lies outside both
// ranges of the width.
template <class Signed, class Unsigned>
int storeRow(const TJsonValue_t* pItems, size_t count, unsigned char* pData, size_t base) {
  // value - min as unsigned: one comparison tells [min, max].
  constexpr auto kMin = static_cast<uint64_t>(int64_t{std::numeric_limits<Signed>::min()});
  // For 16 bits the span is 65535 + 32768 = 98303. Subtracting the minimum maps -32768 to 0 and
  // 65535 to 98303, both accepted; 70000 maps to 102768, and -32769 wraps to the largest 64-bit
  // value, so both exceed the span.
  constexpr uint64_t kSpan = uint64_t{std::numeric_limits<Unsigned>::max()} - kMin;
  uint64_t worst = 0;
  auto put = [&](size_t i, int64_t value) {
    // The low bytes are stored even for a value out of range: 70000 in a 16-bit field leaves 4464,
    // together with the error answer.
    const auto low = static_cast<Unsigned>(value);
    // memcpy, as pData is a plain byte pointer and need not be aligned for the integer type.
    memcpy(pData + (base + i) * sizeof low, &low, sizeof low);
    // Keeping the largest distance avoids a branch per element; one comparison after the loop then
    // judges the whole row.
    worst = std::max(worst, static_cast<uint64_t>(value) - kMin);
  };
  tunebank::storeItems<tunebank::IntegerItems<int64_t>>(pItems, count, put);
  return worst <= kSpan ? RET_SUCCESS : RET_OUT_OF_RANGE;
}

// Stores integers into a field known just by its address and element size. Arrays at the innermost
// level go through row(), any other node there through operator(), item by item.
struct IntegerStore {
  void* pData;
  size_t stride;
  int operator()(TJsonValue_t* pItem, size_t i) const {
    return TCommonConvert_integer2Binary(pData, stride, i, integerOf(pItem));
  }
  // The items of one innermost row, stored from element base on.
  int row(const TJsonValue_t* pItems, size_t count, size_t base) const {
    auto* p = static_cast<unsigned char*>(pData);
    switch (stride) {
      case 1: return storeRow<int8_t, uint8_t>(pItems, count, p, base);
      case 2: return storeRow<int16_t, uint16_t>(pItems, count, p, base);
      case 4: return storeRow<int32_t, uint32_t>(pItems, count, p, base);
      default: break;
    }
    // Other strides, such as 8 bytes, go through the converter one element at a time. As in
    // readLevels, the loop runs to the end and the first failure is answered.
    int result = RET_SUCCESS;
    for (size_t i = 0; i < count; ++i) {
      int answer = TCommonConvert_integer2Binary(pData, stride, base + i, integerOf(&pItems[i]));
      if (result == RET_SUCCESS) result = answer;
    }
    return result;
  }
};

IntegerStore integerStore(void* pData, size_t stride) { return IntegerStore{pData, stride}; }

// The conversions of TJsonValue_asFloat and TJsonValue_asBoolean, as function objects, so that
// the stores take them in line.
constexpr auto asFloat = [](const TJsonValue_t* pItem) { return tunebank::itemValue<tunebank::FloatItems<double>>(pItem); };
constexpr auto asBoolean = [](const TJsonValue_t* pItem) { return tunebank::itemValue<tunebank::BoolItems>(pItem); };

// Text i starts at i * length, so in fields of 20 bytes the third starts at byte 40. It relies on
// readArray having zeroed the block, since copyText does not write the terminator.
auto textStore(char* pData, size_t length) {
  return [pData, length](TJsonValue_t* pItem, size_t i) {
    copyText(pData + i * length, length, TJsonValue_asString(pItem));
    return RET_SUCCESS;
  };
}

// Hands the code back unchanged, so that a call can be wrapped in a return statement. Success
// leaves no trace.
int traced(const TCommonTracerSite_t& site, int code) {
  if (code != RET_SUCCESS) TCommonTracer_resultAt(site, code, TCommonTracerLevel_Error);
  return code;
}

// Appends length elements to the member (a null member becomes an array); append(member, i).
template <class Append>
int writeList(const TCommonTracerSite_t& site, TJsonValue_t* pValue, const char* pKey, size_t length, Append append) {
  // Items are added behind whatever the member already holds, unlike writeNested, which puts a new
  // array in its place. With length 0 nothing is appended. A failure stops the loop and leaves the
  // items added so far.
  TJsonValue_t* pMember = TJsonValue_member(pValue, pKey);
  for (size_t i = 0; i < length; ++i) {
    int result = append(pMember, i);
    if (result != RET_SUCCESS) return traced(site, result);
  }
  return RET_SUCCESS;
}


// Appends the elements, levels deep, from base on as nested arrays; append(array, index).
template <class Append>
int writeLevels(TJsonValue_t* pArray, const size_t* pExtents, int levels, size_t base, Append& append) {
  // The counterpart of readLevels, with the same row-major positions: extents {2, 3} give [[e0,
  // e1, e2], [e3, e4, e5]].
  size_t inner = 1;
  for (int i = 1; i < levels; ++i) inner *= pExtents[i];
  for (size_t i = 0; i < pExtents[0]; ++i) {
    int result = RET_SUCCESS;
    if (levels == 1) {
      result = append(pArray, base + i);
    } else {
      TJsonValue_t* pRow = nullptr;
      // The row is attached to its parent before it is filled. If filling fails, the partial row
      // already belongs to the document and needs no cleanup here.
      result = tunebank::appendNew(pArray, TJsonValueType_Array, &pRow);
      if (result == RET_SUCCESS) result = writeLevels(pRow, pExtents + 1, levels - 1, base + i * inner, append);
    }
    if (result != RET_SUCCESS) return result;
  }
  return RET_SUCCESS;
}

// Attaches a new array under pKey (replacing what the member held) and fills it.
template <class Append>
int writeNested(const TCommonTracerSite_t& site, TJsonValue_t* pValue, const char* pKey, const size_t* pExtents, int levels,
                Append append) {
  // The array is attached first, so an extent of 0 still leaves an empty array under the key. A
  // failure while filling leaves the array there with what it got so far.
  TJsonValue_t* pArray = nullptr;
  int result = tunebank::attachNew(pValue, pKey, TJsonValueType_Array, &pArray);
  if (result == RET_SUCCESS) result = writeLevels(pArray, pExtents, levels, 0, append);
  return traced(site, result);
}

auto floatAppend(const float* pData) {
  // Widening a float to a double is exact, so 0.1f is handed over as roughly 0.10000000149 and not
  // as 0.1.
  return [pData](TJsonValue_t* pArray, size_t i) { return TJsonValue_addFloatToArray(pArray, static_cast<double>(pData[i])); };
}

// isSigned has to come along with the stride, because the bytes alone do not tell whether 0xFF is
// 255 or -1.
auto integerAppend(bool isSigned, const void* pData, size_t stride) {
  return [=](TJsonValue_t* pArray, size_t i) {
    return TJsonValue_addIntegerToArray(pArray, TCommonConvert_integer2Binary_(isSigned, pData, stride, i));
  };
}

// The text of a field of at most capacity bytes, terminated or not, as a String.
template <class Put>
int withText(const char* pText, size_t capacity, Put put) {
  // strnlen stops at capacity, so a field filled to its last byte is not read beyond its end.
  size_t length = strnlen(pText, capacity);
  // A terminator lies within the field, so the text can be passed on as it is. Otherwise the field
  // is full, as with 4 bytes holding "RGGB", and a terminated copy of 5 bytes is made.
  if (length < capacity) return put(pText);
  char* pCopy = static_cast<char*>(malloc(length + 1));
  if (pCopy == nullptr) return RET_OUT_OF_MEMORY;
  memcpy(pCopy, pText, length);
  pCopy[length] = '\0';
  int result = put(pCopy);
  // The copy ends with this call, so put must not keep the pointer it was given.
  free(pCopy);
  return result;
}

// Holds the callback so that its address can travel as the const void* context of an ItemParser; a
// function pointer itself does not convert portably to a data pointer. PlainSerializer does the
// same for writing.
struct PlainParser {
  Parse_t* pParse;
};

struct PlainSerializer {
  Serialize_t* pSerialize;
};

}  // namespace

namespace tunebank {

// Reads a list of records, record i at i * stride, by calling the parser for each item. An empty
// member leaves the records as they were.
int readObjects(const TCommonTracerSite_t& site, const Place& place, void* pData, size_t stride, size_t length, ItemParser parser) {
  if (pData == nullptr || parser.pCall == nullptr) return RET_INVALID_PARM;
  TJsonValue_t* pMember = readable(place);
  if (pMember == nullptr) return RET_NOT_AVAILABLE;
  size_t bytes = 0;
  if (!multiply(stride, length, &bytes)) return RET_INVALID_PARM;
  auto* pRecords = static_cast<unsigned char*>(pData);
  // Records past the end of the document's list are cleared too, so nothing from an earlier load
  // remains in them.
  memset(pRecords, 0, bytes);
  // Items beyond the field's capacity are left out without an error.
  const size_t count = std::min(length, TJsonValue_size(pMember));
  for (size_t i = 0; i < count; ++i) {
    int result = parser.pCall(parser.pContext, itemOf(pMember, i), pRecords + i * stride);
    // Stops at the first record that fails, unlike readLevels, which goes on. The records after it
    // stay zero.
    if (result != RET_SUCCESS) return traced(site, result);
  }
  return RET_SUCCESS;
}

int writeObjects(const TCommonTracerSite_t& site, TJsonValue_t* pValue, const void* pData, size_t stride, size_t length,
                 const char* pKey, ItemSerializer serializer) {
  // A null pData is accepted with length 0, where no record is read.
  if ((pData == nullptr && length > 0) || serializer.pCall == nullptr) return RET_INVALID_PARM;
  TJsonValue_t* pMember = TJsonValue_member(pValue, pKey);
  const auto* pRecords = static_cast<const unsigned char*>(pData);
  for (size_t i = 0; i < length; ++i) {
    TJsonValue_t* pObject = nullptr;
    // The object joins the array before the serializer fills it, so the document owns it from here
    // on, also when the serializer fails and the object stays incomplete.
    int result = appendNew(pMember, TJsonValueType_Object, &pObject);
    if (result == RET_SUCCESS) result = serializer.pCall(serializer.pContext, pRecords + i * stride, pObject);
    if (result != RET_SUCCESS) return traced(site, result);
  }
  return RET_SUCCESS;
}

// Creates a value and gives it to the array. After success *ppItem points at the item inside the
// array: the caller may fill it but must not delete it.
int appendNew(TJsonValue_t* pArray, TJsonValueType_t type, TJsonValue_t** ppItem) {
  *ppItem = nullptr;
  int result = TJsonValue_create(type, ppItem);
  if (result == RET_SUCCESS) result = TJsonValue_addValueToArray(pArray, ppItem);
  // Covers both failures: a value that was created but not taken by the array is released here,
  // and after a failed creation the pointer still has the null set at the start.
  if (result != RET_SUCCESS) TJsonValue_delete(ppItem);
  return result;
}

// The same steps as appendNew, for a member of an object: after success the object owns the value
// and *ppMember is there for filling.
int attachNew(TJsonValue_t* pValue, const char* pKey, TJsonValueType_t type, TJsonValue_t** ppMember) {
  *ppMember = nullptr;
  int result = TJsonValue_create(type, ppMember);
  if (result == RET_SUCCESS) result = TJsonValue_addValueToObject(pValue, pKey, ppMember);
  if (result != RET_SUCCESS) TJsonValue_delete(ppMember);
  return result;
}

int writeText(const TCommonTracerSite_t& site, TJsonValue_t* pValue, const char* pData, size_t capacity, const char* pKey) {
  if (pData == nullptr) return RET_INVALID_PARM;
  // capacity is the size of the field, so a text that fills it without a terminator is written in
  // full.
  return traced(site, withText(pData, capacity, [=](const char* pText) { return TJsonValue_addStringToObject(pValue, pKey, pText); }));
}

// The table walkers' readers.

int readBool(const Place& place, bool* pData) {
  return readValue(place, pData, asBoolean);
}

int readBools(const Place& place, bool* pData, size_t length) {
  return readList(place, pData, length, asBoolean);
}

int readChars(const Place& place, char* pData, size_t length) {
  return readOne(place, pData, [=](TJsonValue_t* pMember) {
    // Clears the tail of a longer old text and supplies the terminator that copyText leaves out.
    memset(pData, 0, length);
    copyText(pData, length, TJsonValue_asString(pMember));
    return RET_SUCCESS;
  });
}

int readChars22(const Place& place, char* pData, size_t length, size_t length2) {
  // One level of extents, because a whole text of length2 bytes counts as one element; the block
  // cleared is length * length2 bytes.
  const size_t extents[] = {length};
  return readArray(place, pData, length2, extents, 1, textStore(pData, length2));
}

int readDouble(const Place& place, double* pData) {
  return readValue(place, pData, asFloat);
}

int readDoubles(const Place& place, double* pData, size_t length) {
  return readList(place, pData, length, asFloat);
}

int readFloat(const Place& place, float* pData) {
  return readValue(place, pData, asFloat);
}

int readFloats(const Place& place, float* pData, size_t length) {
  return readList(place, pData, length, asFloat);
}

// Reads nested rows into a flat list whose row width comes from the document and not from the
// caller; length limits the total number of elements.
int readFloats21(const Place& place, float* pData, size_t length) {
  return readOne(place, pData, [=](TJsonValue_t* pMember) {
    memset(pData, 0, length * sizeof *pData);
    // Every row is taken, each at i times its own size: rows of one size are row-major.
    const size_t rows = TJsonValue_size(pMember);
    for (size_t i = 0; i < rows; ++i) {
      TJsonValue_t* pRow = itemOf(pMember, i);
      const size_t width = TJsonValue_size(pRow);
      size_t position = 0;
      // With rows [1, 2, 3] and [4, 5, 6] and length 5, the second row starts at 3, and the 6
      // would land at 5, which is not below 5, so it is dropped. A start position that does not
      // fit in size_t ends the row as well.
      for (size_t j = 0; j < width && multiply(i, width, &position) && position + j < length; ++j) {
        pData[position + j] = static_cast<float>(asFloat(itemOf(pRow, j)));
      }
    }
    return RET_SUCCESS;
  });
}

// Here the row width is fixed by the field: for 2 rows of 3, [[1], [2, 3]] is stored as 1 0 0 2 3
// 0. readFloats21 would place the rows by their own sizes instead.
int readFloats22(const Place& place, float* pData, size_t length, size_t length2) {
  const size_t extents[] = {length, length2};
  return readArray(place, pData, sizeof *pData, extents, 2, valueStore(pData, asFloat));
}

int readFloats33(const Place& place, float* pData, size_t length, size_t length2, size_t length3) {
  const size_t extents[] = {length, length2, length3};
  return readArray(place, pData, sizeof *pData, extents, 3, valueStore(pData, asFloat));
}

int readInteger(const Place& place, void* pData, size_t stride) {
  // The member is treated as a row of one item, so a single integer gets the same width handling
  // and range check as a list. A value out of range still leaves its low bytes in the field.
  return readOne(place, pData, [store = integerStore(pData, stride)](TJsonValue_t* pMember) { return store.row(pMember, 1, 0); });
}

int readIntegers(const Place& place, void* pData, size_t stride, size_t length) {
  const size_t extents[] = {length};
  return readArray(place, pData, stride, extents, 1, integerStore(pData, stride));
}

int readIntegers22(const Place& place, void* pData, size_t stride, size_t length, size_t length2) {
  const size_t extents[] = {length, length2};
  return readArray(place, pData, stride, extents, 2, integerStore(pData, stride));
}

int readIntegers33(const Place& place, void* pData, size_t stride, size_t length, size_t length2, size_t length3) {
  const size_t extents[] = {length, length2, length3};
  return readArray(place, pData, stride, extents, 3, integerStore(pData, stride));
}

}  // namespace tunebank

// Readers.

int TDatabaseAccess_bool(TJsonValue_t* pValue, bool* pData, const char* pKey) {
  // The public readers name the member by key and leave pFound unset, so the lookup is done in
  // readable(). The table walkers' readers carry the actual rules.
  return tunebank::readBool({pValue, pKey}, pData);
}

int TDatabaseAccess_bools(TJsonValue_t* pValue, bool* pData, size_t length, const char* pKey) {
  return tunebank::readBools({pValue, pKey}, pData, length);
}

int TDatabaseAccess_chars(TJsonValue_t* pValue, char* pData, size_t length, const char* pKey) {
  return tunebank::readChars({pValue, pKey}, pData, length);
}

int TDatabaseAccess_chars22(TJsonValue_t* pValue, char* pData, size_t length, size_t length2, const char* pKey) {
  return tunebank::readChars22({pValue, pKey}, pData, length, length2);
}

// The text must match a pattern exactly, including case: "GBRG" stores 2. A text that matches
// none, or no text at all, answers RET_OUT_OF_RANGE and leaves the field as it was. One byte is
// written.
int TDatabaseAccess_chars2rgb(TJsonValue_t* pValue, void* pData, const char* pKey) {
  return readOne({pValue, pKey}, pData, [pData](TJsonValue_t* pMember) {
    const char* pText = TJsonValue_asString(pMember);
    for (size_t i = 0; pText != nullptr && i < std::size(kBayerPatterns); ++i) {
      if (strcmp(pText, kBayerPatterns[i]) == 0) {
        *static_cast<unsigned char*>(pData) = static_cast<unsigned char>(i);
        return RET_SUCCESS;
      }
    }
    return RET_OUT_OF_RANGE;
  });
}

int TDatabaseAccess_double(TJsonValue_t* pValue, double* pData, const char* pKey) {
  return tunebank::readDouble({pValue, pKey}, pData);
}

int TDatabaseAccess_doubles(TJsonValue_t* pValue, double* pData, size_t length, const char* pKey) {
  return tunebank::readDoubles({pValue, pKey}, pData, length);
}

int TDatabaseAccess_float(TJsonValue_t* pValue, float* pData, const char* pKey) {
  return tunebank::readFloat({pValue, pKey}, pData);
}

int TDatabaseAccess_floats(TJsonValue_t* pValue, float* pData, size_t length, const char* pKey) {
  return tunebank::readFloats({pValue, pKey}, pData, length);
}

int TDatabaseAccess_floats21(TJsonValue_t* pValue, float* pData, size_t length, const char* pKey) {
  return tunebank::readFloats21({pValue, pKey}, pData, length);
}

int TDatabaseAccess_floats22(TJsonValue_t* pValue, float* pData, size_t length, size_t length2, const char* pKey) {
  return tunebank::readFloats22({pValue, pKey}, pData, length, length2);
}

int TDatabaseAccess_floats33(TJsonValue_t* pValue, float* pData, size_t length, size_t length2, size_t length3,
                             const char* pKey) {
  return tunebank::readFloats33({pValue, pKey}, pData, length, length2, length3);
}

int TDatabaseAccess_integer(TJsonValue_t* pValue, void* pData, size_t stride, const char* pKey) {
  return tunebank::readInteger({pValue, pKey}, pData, stride);
}

int TDatabaseAccess_integers(TJsonValue_t* pValue, void* pData, size_t stride, size_t length, const char* pKey) {
  return tunebank::readIntegers({pValue, pKey}, pData, stride, length);
}

int TDatabaseAccess_integers_s(TJsonValue_t* pValue, bool isSigned, void* pData, size_t stride, size_t length,
                               const char* pKey) {
  const size_t extents[] = {length};
  // The converter is told the signedness here, whereas IntegerStore accepts either reading of the
  // width. The lambda has no row(), so the items are stored one by one.
  return readArray({pValue, pKey}, pData, stride, extents, 1, [=](TJsonValue_t* pItem, size_t i) {
    return TCommonConvert_integer2Binary_s(isSigned, pData, stride, i, TJsonValue_asInteger(pItem));
  });
}

int TDatabaseAccess_intergers22(TJsonValue_t* pValue, void* pData, size_t stride, size_t length, size_t length2,
                                const char* pKey) {
  return tunebank::readIntegers22({pValue, pKey}, pData, stride, length, length2);
}

int TDatabaseAccess_intergers33(TJsonValue_t* pValue, void* pData, size_t stride, size_t length, size_t length2,
                                size_t length3, const char* pKey) {
  return tunebank::readIntegers33({pValue, pKey}, pData, stride, length, length2, length3);
}
int TDatabaseAccess_objects(TJsonValue_t* pValue, void* pData, size_t stride, size_t length, const char* pKey,
                            Parse_t* pParse) {
  if (pParse == nullptr) return RET_INVALID_PARM;
  // The wrapper lives on this function's stack and the parser points at it, which is enough
  // because readObjects calls the parser only before it returns.
  PlainParser plain{pParse};
  tunebank::ItemParser parser{[](const void* pContext, TJsonValue_t* pItem, unsigned char* pRecord) {
                                return static_cast<const PlainParser*>(pContext)->pParse(pItem, reinterpret_cast<char*>(pRecord));
                              },
                              &plain};
  return tunebank::readObjects(TCOMMON_TRACER_SITE, {pValue, pKey}, pData, stride, length, parser);
}

// Sizes a heap block to the member's item count and hands back the member for the caller to read.
// *ppData must be null or a block from malloc, calloc or realloc, with *pLength as its record
// count; the caller owns the block afterwards.
int TDatabaseAccess_calloc(TJsonValue_t* pValue, TJsonValue_t** ppValue2, void** ppData, size_t stride, size_t* pLength,
                           const char* pKey) {
  if (ppValue2 == nullptr || ppData == nullptr || pLength == nullptr || stride == 0) return RET_INVALID_PARM;
  TJsonValue_t* pMember = TJsonValue_member(pValue, pKey);
  const size_t number = TJsonValue_size(pMember);
  // An empty or absent list is a success: the old block is released, and pointer and count are
  // reset together so that they agree.
  if (number == 0) {
    free(*ppData);
    *ppData = nullptr;
    *pLength = 0;
    *ppValue2 = pMember;
    return RET_SUCCESS;
  }
  size_t bytes = 0;
  // Tested before any allocation, so a size that does not fit also leaves the old block and its
  // count in place.
  if (!multiply(number, stride, &bytes)) return RET_OUT_OF_MEMORY;
  // Resized into a new block first, so that a failure keeps the old one and its count.
  unsigned char* pBlock = nullptr;
  if (*ppData == nullptr) {
    pBlock = static_cast<unsigned char*>(calloc(number, stride));
  } else {
    pBlock = static_cast<unsigned char*>(realloc(*ppData, bytes));
    // realloc leaves the added bytes undefined. Growing from 2 to 5 records of 8 bytes clears
    // bytes 16 to 39; the first two records keep their old contents.
    if (pBlock != nullptr && number > *pLength) memset(pBlock + *pLength * stride, 0, (number - *pLength) * stride);
  }
  if (pBlock == nullptr) return RET_OUT_OF_MEMORY;
  *ppData = pBlock;
  *pLength = number;
  *ppValue2 = pMember;
  return RET_SUCCESS;
}

// Writers.

int TDatabaseAccess_bool_(TJsonValue_t* pValue, const bool* pData, const char* pKey) {
  // A missing field is answered without a trace, while a failure reported by the JSON library is
  // traced. The writers below follow the same pattern.
  if (pData == nullptr) return RET_INVALID_PARM;
  return traced(TCOMMON_TRACER_SITE, TJsonValue_addBooleanToObject(pValue, pKey, *pData));
}

int TDatabaseAccess_bools_(TJsonValue_t* pValue, const bool* pData, size_t length, const char* pKey) {
  if (pData == nullptr) return RET_INVALID_PARM;
  return writeList(TCOMMON_TRACER_SITE, pValue, pKey, length,
                   [pData](TJsonValue_t* pMember, size_t i) { return TJsonValue_addBooleanToArray(pMember, pData[i]); });
}

int TDatabaseAccess_chars_(TJsonValue_t* pValue, const char* pData, const char* pKey) {
  // SIZE_MAX means no bound is known, so pData must be a terminated text; withText then passes it
  // on without a copy.
  return tunebank::writeText(TCOMMON_TRACER_SITE, pValue, pData, SIZE_MAX, pKey);
}

int TDatabaseAccess_chars22_(TJsonValue_t* pValue, const char* pData, size_t length, size_t length2, const char* pKey) {
  if (pData == nullptr) return RET_INVALID_PARM;
  const size_t extents[] = {length};
  return writeNested(TCOMMON_TRACER_SITE, pValue, pKey, extents, 1, [=](TJsonValue_t* pArray, size_t i) {
    // Text i is taken from i * length2 and may fill its field without a terminator, which withText
    // handles.
    return withText(pData + i * length2, length2, [pArray](const char* pText) { return TJsonValue_addStringToArray(pArray, pText); });
  });
}

int TDatabaseAccess_chars2rgb_(TJsonValue_t* pValue, const void* pData, const char* pKey) {
  if (pData == nullptr) return RET_INVALID_PARM;
  const unsigned char pattern = *static_cast<const unsigned char*>(pData);
  // A stored byte above 3 has no pattern name. It is traced and refused before anything is added
  // to the document.
  if (pattern >= std::size(kBayerPatterns)) return traced(TCOMMON_TRACER_SITE, RET_OUT_OF_RANGE);
  return traced(TCOMMON_TRACER_SITE, TJsonValue_addStringToObject(pValue, pKey, kBayerPatterns[pattern]));
}

int TDatabaseAccess_double_(TJsonValue_t* pValue, const double* pData, const char* pKey) {
  if (pData == nullptr) return RET_INVALID_PARM;
  return traced(TCOMMON_TRACER_SITE, TJsonValue_addFloatToObject(pValue, pKey, *pData));
}

int TDatabaseAccess_doubles_(TJsonValue_t* pValue, const double* pData, size_t length, const char* pKey) {
  if (pData == nullptr) return RET_INVALID_PARM;
  return writeList(TCOMMON_TRACER_SITE, pValue, pKey, length,
                   [pData](TJsonValue_t* pMember, size_t i) { return TJsonValue_addFloatToArray(pMember, pData[i]); });
}

int TDatabaseAccess_float_(TJsonValue_t* pValue, const float* pData, const char* pKey) {
  if (pData == nullptr) return RET_INVALID_PARM;
  return traced(TCOMMON_TRACER_SITE, TJsonValue_addFloatToObject(pValue, pKey, TCommonConvert_float2Double(*pData)));
}

int TDatabaseAccess_floats_(TJsonValue_t* pValue, const float* pData, size_t length, const char* pKey) {
  if (pData == nullptr) return RET_INVALID_PARM;
  return writeList(TCOMMON_TRACER_SITE, pValue, pKey, length, floatAppend(pData));
}

int TDatabaseAccess_floats21_(TJsonValue_t* pValue, const float* pData, size_t length, const char* pKey, size_t stride) {
  if (pData == nullptr) return RET_INVALID_PARM;
  // Just whole rows are written: length 12 with stride 4 gives 3 rows, and so does length 14. A
  // stride of 0 gives no rows and an empty array, and avoids a division by zero.
  const size_t extents[] = {stride == 0 ? 0 : length / stride, stride};
  return writeNested(TCOMMON_TRACER_SITE, pValue, pKey, extents, 2, floatAppend(pData));
}

int TDatabaseAccess_floats22_(TJsonValue_t* pValue, const float* pData, size_t length, size_t length2, const char* pKey) {
  if (pData == nullptr) return RET_INVALID_PARM;
  const size_t extents[] = {length, length2};
  return writeNested(TCOMMON_TRACER_SITE, pValue, pKey, extents, 2, floatAppend(pData));
}

int TDatabaseAccess_floats33_(TJsonValue_t* pValue, const float* pData, size_t length, size_t length2, size_t length3,
                              const char* pKey) {
  if (pData == nullptr) return RET_INVALID_PARM;
  // Extents run from the outermost level inwards, in the order TDatabaseAccess_floats33 reads
  // them, so that a table written here is read back into the same positions.
  const size_t extents[] = {length, length2, length3};
  return writeNested(TCOMMON_TRACER_SITE, pValue, pKey, extents, 3, floatAppend(pData));
}

int TDatabaseAccess_integer_(TJsonValue_t* pValue, bool isSigned, const void* pData, size_t stride, const char* pKey) {
  if (pData == nullptr) return RET_INVALID_PARM;
  return traced(TCOMMON_TRACER_SITE, TJsonValue_addIntegerToObject(pValue, pKey, TCommonConvert_integer2Binary_(isSigned, pData, stride, 0)));
}

int TDatabaseAccess_integers_(TJsonValue_t* pValue, bool isSigned, const void* pData, size_t stride, size_t length,
                              const char* pKey) {
  if (pData == nullptr) return RET_INVALID_PARM;
  // Goes through writeList, so the integers are appended to the member, while the two- and
  // three-level writers below replace it.
  return writeList(TCOMMON_TRACER_SITE, pValue, pKey, length, integerAppend(isSigned, pData, stride));
}

int TDatabaseAccess_intergers22_(TJsonValue_t* pValue, bool isSigned, const void* pData, size_t stride, size_t length,
                                 size_t length2, const char* pKey) {
  if (pData == nullptr) return RET_INVALID_PARM;
  const size_t extents[] = {length, length2};
  return writeNested(TCOMMON_TRACER_SITE, pValue, pKey, extents, 2, integerAppend(isSigned, pData, stride));
}

int TDatabaseAccess_intergers33_(TJsonValue_t* pValue, bool isSigned, const void* pData, size_t stride, size_t length,
                                 size_t length2, size_t length3, const char* pKey) {
  if (pData == nullptr) return RET_INVALID_PARM;
  const size_t extents[] = {length, length2, length3};
  return writeNested(TCOMMON_TRACER_SITE, pValue, pKey, extents, 3, integerAppend(isSigned, pData, stride));
}

int TDatabaseAccess_objects_(TJsonValue_t* pValue, const void* pData, size_t stride, size_t length, const char* pKey,
                             Serialize_t* pSerialize) {
  if (pSerialize == nullptr) return RET_INVALID_PARM;
  // As in TDatabaseAccess_objects, the wrapper on the stack has to last just until writeObjects
  // returns.
  PlainSerializer plain{pSerialize};
  tunebank::ItemSerializer serializer{
      [](const void* pContext, const unsigned char* pRecord, TJsonValue_t* pItem) {
        // The callback's record parameter is not const; the writers never change the record.
        return static_cast<const PlainSerializer*>(pContext)->pSerialize(const_cast<char*>(reinterpret_cast<const char*>(pRecord)), pItem);
      },
      &plain};
  return tunebank::writeObjects(TCOMMON_TRACER_SITE, pValue, pData, stride, length, pKey, serializer);
}
