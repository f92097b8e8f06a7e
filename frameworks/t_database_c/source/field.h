// Field tables. Every record type is described once, as a table of its fields (JSON key, kind,
// offset, shape, default, JSON direction); one walker per concern serves every record: the reset
// to defaults, the sanity pass after a binary load, the JSON parse and serialize, and the save
// written straight as text.
//
// A row is built from the member itself, so its offset, width, signedness and array shape come
// from the structure and cannot drift from it:
//
//   TB_FIELD(TDatabaseDevice_t, portId, "portId").init(1)
//
// Table order is JSON order; offsets may come in any order. table<R>() checks at compile time
// that every row lies inside R, that no two rows overlap and that each row is complete.
#ifndef TUNEBANK_FIELD_H
#define TUNEBANK_FIELD_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "t_json_value.h"

namespace tunebank {

enum class Kind : uint8_t { Bool, Integer, Enum, Float, Double, Text, Object };

// How an array of sub-objects travels.
enum class Items : uint8_t {
  // One item per element, taken or added with the get-or-create item lookup; a missing item
  // leaves its element as it was, an item that cannot be had fails the record.
  Fixed,
  // The first min(items, capacity) items are read; the count field (if any) says how many are
  // written, limited to the capacity; without one all are written.
  Sized,
  // Gain tables: as Sized, but the number read is stored in the count field, items that are not
  // objects pass silently, and the tables are written into a new array (so none gives []).
  Tables,
  // Through TDatabaseAccess_objects and TDatabaseAccess_objects_: every element zeroed before the
  // first min(items, capacity) are read; all written.
  Accessor,
  // Lists of the calibration: more items than the capacity fail with 6 before any is read; the
  // number of items is stored in the count field; an item that cannot be had (the member is an
  // object with members) fails with 13. Written as Sized, an empty list staying null.
  Counted,
};

namespace flag {
inline constexpr uint16_t kRead = 1 << 0;
inline constexpr uint16_t kWrite = 1 << 1;
inline constexpr uint16_t kSignedWrite = 1 << 2;   // written sign-extended
inline constexpr uint16_t kAliasWins = 1 << 3;     // the alias is read after the key and wins
inline constexpr uint16_t kAliasFallback = 1 << 4; // the alias is read only when the key is absent
inline constexpr uint16_t kNumbers = 1 << 5;       // Booleans travelling as the integers 0 and 1
inline constexpr uint16_t kFirstItem = 1 << 6;     // a sub-object that travels as the first item of an array
}  // namespace flag

struct Table;

// The field that counts the used elements of an array, as the array's row refers to it.
struct Count {
  uint32_t offset = 0;
  uint8_t width = 0;  // 0: none
  bool isSigned = false;
};

struct Field {
  const char* pKey = nullptr;   // JSON member; nullptr: none
  const char* pAlias = nullptr; // a second member name read into the same field
  const char* pInner = nullptr; // the objects lie in a member of this name inside pKey's object
  const Table* pTable = nullptr;    // sub-objects
  uint32_t tableSize = 0;           // the size pTable describes (the build-time check reads no pointer)
  const void* pDefault = nullptr;   // a text default, or the default image of the whole field
  int64_t defaultInteger = 0;
  double defaultFloat = 0;
  uint32_t offset = 0;
  uint32_t size = 0;                // bytes of the whole field
  uint32_t extent[3] = {1, 1, 1};   // elements per level
  uint32_t element = 0;             // bytes of one element (one text's capacity for texts)
  uint32_t valueCount = 0;          // enumerations: the valid values are 0 .. valueCount - 1
  uint32_t rowLength = 0;           // a flat float matrix travels as rows of this many
  Count count{};
  uint16_t flags = flag::kRead | flag::kWrite;
  uint8_t rank = 0;                 // array levels (a text's own characters not counted)
  Kind kind = Kind::Integer;
  Items items = Items::Fixed;
  bool isSigned = false;

  constexpr uint32_t elements() const { return extent[0] * extent[1] * extent[2]; }
  constexpr bool reads() const { return pKey != nullptr && (flags & flag::kRead) != 0; }
  constexpr bool writes() const { return pKey != nullptr && (flags & flag::kWrite) != 0; }

  // The default of every element: a number, a text, or (a pointer) the image of the whole field.
  template <class V>
  constexpr Field init(V value) const {
    Field f = *this;
    if constexpr (std::is_floating_point_v<V>) {
      f.defaultFloat = value;
    } else if constexpr (std::is_integral_v<V> || std::is_enum_v<V>) {
      f.defaultInteger = static_cast<int64_t>(value);
    } else if constexpr (std::is_same_v<V, const char*>) {
      f.pDefault = value;
    } else {
      static_assert(std::is_pointer_v<V>, "a default is a number, a text or the field's image");
      if (sizeof(*value) != size) throw "the default image must cover the whole field";
      f.pDefault = value;
    }
    return f;
  }
  constexpr Field readOnly() const { return with(flags & ~flag::kWrite); }
  constexpr Field writeOnly() const { return with(flags & ~flag::kRead); }
  // Kept by the client at run time: no JSON member.
  constexpr Field runtime() const {
    Field f = *this;
    f.pKey = nullptr;
    return f;
  }
  constexpr Field signedWrite() const { return with(flags | flag::kSignedWrite); }
  // A Boolean, or a Boolean array or matrix, read and written as 1-byte integers, a non-zero byte standing for true.
  constexpr Field asNumbers() const { return with(flags | flag::kNumbers); }
  constexpr Field firstItem() const { return with(flags | flag::kFirstItem); }
  constexpr Field alias(const char* pName, unsigned how) const {
    Field f = with(flags | how);
    f.pAlias = pName;
    return f;
  }
  constexpr Field of(const Table& table) const;
  constexpr Field travel(Items how) const {
    Field f = *this;
    f.items = how;
    return f;
  }
  constexpr Field countedBy(Count counter) const {
    Field f = *this;
    f.count = counter;
    return f;
  }
  constexpr Field values(uint32_t number) const {
    Field f = *this;
    f.valueCount = number;
    return f;
  }
  constexpr Field rows(uint32_t length) const {
    Field f = *this;
    f.rowLength = length;
    return f;
  }
  constexpr Field inner(const char* pName) const {
    Field f = *this;
    f.pInner = pName;
    return f;
  }

 private:
  constexpr Field with(unsigned newFlags) const {
    Field f = *this;
    f.flags = static_cast<uint16_t>(newFlags);
    return f;
  }
};

struct Table {
  const Field* pFields = nullptr;
  uint32_t number = 0;
  uint32_t size = 0;  // bytes of the structure the table describes
};

constexpr Field Field::of(const Table& table) const {
  Field f = *this;
  f.pTable = &table;
  f.tableSize = table.size;
  return f;
}

// A row for a member of type M at offset, its kind and shape taken from M.
template <class M>
constexpr Field describe(const char* pKey, size_t offset) {
  using E = std::remove_all_extents_t<M>;
  Field f;
  f.pKey = pKey;
  f.offset = static_cast<uint32_t>(offset);
  f.size = sizeof(M);
  f.element = sizeof(E);
  f.rank = static_cast<uint8_t>(std::rank_v<M>);
  static_assert(std::rank_v<M> <= 3, "at most three array levels");
  if constexpr (std::rank_v<M> >= 1) f.extent[0] = std::extent_v<M, 0>;
  if constexpr (std::rank_v<M> >= 2) f.extent[1] = std::extent_v<M, 1>;
  if constexpr (std::rank_v<M> >= 3) f.extent[2] = std::extent_v<M, 2>;
  if constexpr (std::is_same_v<E, char>) {
    // The last level of a char array is the text itself.
    static_assert(std::rank_v<M> >= 1, "a text is a char array");
    f.kind = Kind::Text;
    f.rank = static_cast<uint8_t>(f.rank - 1);
    f.element = f.extent[f.rank];
    f.extent[f.rank] = 1;
  } else if constexpr (std::is_same_v<E, bool>) {
    f.kind = Kind::Bool;
  } else if constexpr (std::is_enum_v<E>) {
    f.kind = Kind::Enum;
  } else if constexpr (std::is_integral_v<E>) {
    f.kind = Kind::Integer;
    f.isSigned = std::is_signed_v<E>;
  } else if constexpr (std::is_same_v<E, float>) {
    f.kind = Kind::Float;
  } else if constexpr (std::is_same_v<E, double>) {
    f.kind = Kind::Double;
  } else {
    static_assert(std::is_class_v<E>, "no field table for this member type");
    f.kind = Kind::Object;
  }
  return f;
}

template <class M>
constexpr Count countOf(size_t offset) {
  static_assert(std::is_integral_v<M>, "a count is an integer");
  return Count{static_cast<uint32_t>(offset), static_cast<uint8_t>(sizeof(M)), std::is_signed_v<M>};
}

#define TB_FIELD(Type, member, key) ::tunebank::describe<decltype(Type::member)>((key), offsetof(Type, member))
// A field kept at run time, without a JSON member.
#define TB_RUNTIME(Type, member) TB_FIELD(Type, member, nullptr)
#define TB_COUNT(Type, member) ::tunebank::countOf<decltype(Type::member)>(offsetof(Type, member))

// Two member names that are the same text (nullptr is no name).
constexpr bool sameName(const char* pA, const char* pB) {
  if (pA == nullptr || pB == nullptr) return false;
  while (*pA != '\0' && *pA == *pB) ++pA, ++pB;
  return *pA == *pB;
}

// The table of structure R; a row that does not fit R fails the build, and so does a member name
// that two rows read (the walker takes members in the table's order, each name once).
template <class R, size_t N>
constexpr Table table(const Field (&fields)[N]) {
  for (size_t i = 0; i < N; ++i) {
    const Field& f = fields[i];
    if (f.offset + f.size > sizeof(R)) throw "a row lies outside its structure";
    if (f.kind == Kind::Object && f.tableSize != f.element)
      throw "a sub-object row needs the table of its element type";
    if (f.kind == Kind::Object && f.rank > 1) throw "sub-objects come one level deep";
    if (f.kind == Kind::Enum && f.valueCount == 0) throw "an enumeration row needs its value count";
    if (f.count.width != 0 && f.count.offset + f.count.width > sizeof(R)) throw "the count lies outside";
    if (f.kind != Kind::Object && f.tableSize != 0) throw "only sub-objects have a table";
    if (f.rowLength != 0 && (f.kind != Kind::Float || f.rank != 1)) throw "rows are for flat float arrays";
    if ((f.kind == Kind::Double || f.kind == Kind::Text) && f.rank > 1) throw "doubles and texts come one level deep";
    if (f.kind == Kind::Bool && f.rank > ((f.flags & flag::kNumbers) != 0 ? 2 : 1))
      throw "Booleans come one level deep, two as numbers";
    if ((f.flags & flag::kNumbers) != 0 && f.kind != Kind::Bool) throw "numbers stand for Booleans";
    if ((f.flags & flag::kFirstItem) != 0 && (f.kind != Kind::Object || f.rank != 0))
      throw "only a single sub-object travels as a first item";
    if (f.items == Items::Counted && f.count.width == 0) throw "a counted list needs its count";
    if (f.pAlias != nullptr && (f.pKey == nullptr || (f.kind == Kind::Object && f.rank != 0)))
      throw "an alias names one field or one sub-object";
    if (sameName(f.pKey, f.pAlias)) throw "a row reads one name twice";
    for (size_t j = 0; j < i; ++j) {
      if (f.offset < fields[j].offset + fields[j].size && fields[j].offset < f.offset + f.size)
        throw "two rows overlap";
      const Field& g = fields[j];
      if (sameName(f.pKey, g.pKey) || sameName(f.pKey, g.pAlias) || sameName(f.pAlias, g.pKey) || sameName(f.pAlias, g.pAlias))
        throw "two rows read one member name";
    }
  }
  return Table{fields, static_cast<uint32_t>(N), static_cast<uint32_t>(sizeof(R))};
}

// The members of one object in the order a table reads them. A file the database wrote holds
// them in that order, so the member asked for is most often the next one, found without a
// search; any other is looked up. The next member is taken only while every member before it
// was taken so, by keys of the table asked once each: it is then the first of its name, the one
// a lookup finds.
class Members {
 public:
  explicit Members(TJsonValue_t* pValue) : pValue_(pValue) {}
  // As TJsonValue_member: an absent member is added as null.
  TJsonValue_t* find(const char* pKey) {
    TJsonValue_t* pNext = next(pKey);
    return pNext != nullptr ? pNext : TJsonValue_member(pValue_, pKey);
  }
  // As TJsonValue_member2: nullptr for an absent member, the object left as it was.
  TJsonValue_t* look(const char* pKey) {
    TJsonValue_t* pNext = next(pKey);
    return pNext != nullptr ? pNext : TJsonValue_member2(pValue_, pKey);
  }
  TJsonValue_t* value() const { return pValue_; }

 private:
  TJsonValue_t* next(const char* pKey) {
    if (pValue_ == nullptr || pValue_->type != TJsonValueType_Object) return nullptr;
    const TJsonValueObject_t* pObject = pValue_->holder.pObject;
    if (pObject == nullptr || next_ >= pObject->number) return nullptr;
    const TJsonValuePair_t& pair = pObject->pPairs[next_];
    // The C library's comparison: most keys match, and its wide steps beat a byte loop whose
    // end, at a different length for each key, is mispredicted.
    if (pair.pValue == nullptr || pair.pKey == nullptr || strcmp(pair.pKey, pKey) != 0) return nullptr;
    ++next_;
    return pair.pValue;
  }

  TJsonValue_t* pValue_;
  size_t next_ = 0;
};

class TextOut;

// Walkers over a structure described by a table (the record's bytes at pData).
void resetFields(const Table& table, unsigned char* pData);
void normaliseFields(const Table& table, unsigned char* pData);
int parseFields(const Table& table, TJsonValue_t* pValue, unsigned char* pData);
int serializeFields(const Table& table, const unsigned char* pData, TJsonValue_t* pValue);
// serializeFields written as text into the current object of out.
int renderFields(const Table& table, const unsigned char* pData, TextOut& out);

// The record contract on a table: 13 for a NULL argument, else the walker's answer.
int resetRecord(const Table& table, void* pConfig);
int parseRecord(const Table& table, TJsonValue_t* pValue, void* pConfig);
int serializeRecord(const Table& table, const void* pConfig, TJsonValue_t* pValue);

}  // namespace tunebank

// The exported parse and serialize of a type NAME_t described by its table alone.
#define TUNEBANK_JSON_OPERATIONS(Name, recordTable)                                                \
  int Name##_parse(TJsonValue_t* pValue, Name##_t* pConfig) {                                      \
    return ::tunebank::parseRecord((recordTable), pValue, pConfig);                                \
  }                                                                                                \
  int Name##_serialize(Name##_t* pConfig, TJsonValue_t* pValue) {                                  \
    return ::tunebank::serializeRecord((recordTable), pConfig, pValue);                            \
  }

// The three exported operations of a record type NAME_t described by its table alone.
#define TUNEBANK_RECORD_OPERATIONS(Name, recordTable)                                              \
  int Name##_reset(Name##_t* pConfig) { return ::tunebank::resetRecord((recordTable), pConfig); }  \
  TUNEBANK_JSON_OPERATIONS(Name, recordTable)

#endif
