// The ini section mappers: one machine, driven by one key table per section.
//
// A key table is a field table whose keys are the dotted paths of the fields in the record, and
// a row is built from that path itself, so key, offset and value kind cannot drift apart:
//
//   TB_INI(TDatabaseOutput_t, paths[2].rectangle.offset.x)   // key "paths[2].rectangle.offset.x"
//
// kBlank rows stand where a written section has an empty line.
#ifndef TUNEBANK_PROTOCOL_INITIALIZATION_H
#define TUNEBANK_PROTOCOL_INITIALIZATION_H

#include <cstddef>
#include <type_traits>
#include <utility>

#include "field.h"
#include "t_database_initialization.h"
#include "t_common_tracer.h"

namespace tunebank {

#define TB_INI(Type, path) \
  ::tunebank::describe<std::remove_reference_t<decltype(std::declval<Type&>().path)>>(#path, offsetof(Type, path))

// A member without key and value: an empty line in the written text, never read.
inline constexpr Field kBlank{};

// The key table of structure R: every row a single Boolean, integer, float or text.
template <class R, size_t N>
constexpr Table iniTable(const Field (&rows)[N]) {
  for (const Field& f : rows) {
    if (f.pKey == nullptr) continue;
    if (f.rank != 0 || f.kind == Kind::Object || f.kind == Kind::Enum || f.kind == Kind::Double)
      throw "an ini row is one Boolean, integer, float or text";
  }
  return table<R>(rows);
}

// The members of the section that match a row are stored into the record, all or none: on a
// value out of range (6) the record is as it was. The section keeps its members in their order.
int parseSection(const TCommonTracerSite_t& site, const Table& keys, TInitializationSection_t* pSection, void* pConfig);
// Appends one member per row to the section.
int serializeSection(const TCommonTracerSite_t& site, const Table& keys, const void* pConfig, TInitializationSection_t* pSection);

}  // namespace tunebank

// The exported mapper pair of a section.
#define TUNEBANK_INI_OPERATIONS(name, Type, keys)                                                    \
  int TDatabaseProtocolInitialization_##name##_parse(TInitializationSection_t* pSection, Type* pConfig) { \
    return ::tunebank::parseSection(TCOMMON_TRACER_SITE, (keys), pSection, pConfig);                             \
  }                                                                                                  \
  int TDatabaseProtocolInitialization_##name##_serialize(Type* pConfig, TInitializationSection_t* pSection) { \
    return ::tunebank::serializeSection(TCOMMON_TRACER_SITE, (keys), pConfig, pSection);                         \
  }

#endif
