// The simulator layout of a block: one field table with the simulator's keys, over the same
// record structure as the record's own table. The table drives both the parse and the serialize;
// the document frame (protocol_simulator.cpp) finds a block by its class name in its dispatch
// tables and hands it the live record.
//
// Adding a block's layout: a file protocol_simulator_<block>.cpp with its rows, in document
// order, over the record type R (and the gain table type T),
//
//   TUNEBANK_SIMULATOR_BLOCK(colorCorrectionMatrix_1_1, TDatabaseColorCorrectionMatrix_1_1_t,
//       TB_FIELD(R, ccMatrix, "ccmatrix"), ..., TB_FIELD(R, enable, "enable").asNumbers())
//   TUNEBANK_SIMULATOR_AUTO_BLOCK(autoBlackLevelSubtraction, TDatabaseAutoBlackLevelSubtraction_t,
//       TDatabaseAutoBlackLevelSubtractionTable_t, TB_FIELD(T, bls, "bls"), ...)
//
// (or, for a block with members no row can carry, its table with TUNEBANK_SIMULATOR_LAYOUT_WITH
// and its own steps), its two declarations in t_database_simulator.h, and its layout named in its
// row of kAutoClasses or kManualClasses in protocol_simulator.cpp. Rows: "integer 1" flags take
// .asNumbers(), signed integers written sign-extended .signedWrite(), a key read under a second
// spelling .alias(name, flag::kAliasWins or flag::kAliasFallback).
#ifndef TUNEBANK_PROTOCOL_SIMULATOR_H
#define TUNEBANK_PROTOCOL_SIMULATOR_H

#include <cstddef>

#include "auto_record.h"
#include "record.h"
#include "field.h"
#include "t_json_value.h"

namespace tunebank::simulator {

struct Layout {
  const Table* pTable = nullptr;
  // Steps after the table's parse and serialize, where a block has members the table cannot
  // carry; nullptr: none. A non-zero answer is the block's answer.
  int (*pAfterParse)(TJsonValue_t* pValue, unsigned char* pRecord) = nullptr;
  int (*pAfterSerialize)(const unsigned char* pRecord, TJsonValue_t* pValue) = nullptr;
};

// A row of a dispatch table: the class name, the record it is kept in and the block's layout.
struct ClassRow {
  const char* pClass;
  const RecordType* pType;
  const Layout* pLayout;  // nullptr: the block's layout is not built yet (written with its class only)
};

struct Classes {
  const ClassRow* pRows;
  size_t number;
  const char* pMember;  // the member that carries the class name
  const ClassRow* begin() const { return pRows; }
  const ClassRow* end() const { return pRows + number; }
};

// The auto objects of "root" and the manual blocks of "driver", in document order.
Classes autoClasses();
Classes manualClasses();

// 13 for a NULL argument, else the walkers' answer. The parse leaves every text it read
// terminated and every flag 0 or 1.
int parseLayout(const Layout& layout, TJsonValue_t* pValue, void* pConfig);
int serializeLayout(const Layout& layout, const void* pConfig, TJsonValue_t* pValue);

}  // namespace tunebank::simulator

// The layout object kName##Layout and the block's two exported functions.
#define TUNEBANK_SIMULATOR_LAYOUT_WITH(Name, Record, recordTable, afterParse, afterSerialize)       \
  namespace tunebank::simulator {                                                                  \
  extern const Layout k##Name##Layout;                                                             \
  const Layout k##Name##Layout = {&(recordTable), (afterParse), (afterSerialize)};                  \
  }                                                                                                \
  int TDatabaseProtocolSimulator_##Name##_parse(TJsonValue_t* pValue, Record* pConfig) {           \
    return ::tunebank::simulator::parseLayout(::tunebank::simulator::k##Name##Layout, pValue, pConfig); \
  }                                                                                                \
  int TDatabaseProtocolSimulator_##Name##_serialize(Record* pConfig, TJsonValue_t* pValue) {       \
    return ::tunebank::simulator::serializeLayout(::tunebank::simulator::k##Name##Layout, pConfig, pValue); \
  }

#define TUNEBANK_SIMULATOR_LAYOUT(Name, Record, recordTable) \
  TUNEBANK_SIMULATOR_LAYOUT_WITH(Name, Record, recordTable, nullptr, nullptr)

// A block whose layout is its rows alone; the rows name the record type R.
#define TUNEBANK_SIMULATOR_BLOCK(Name, Record, ...)                                                 \
  namespace {                                                                                      \
  namespace layout_##Name {                                                                        \
  using R = Record;                                                                                \
  constexpr ::tunebank::Field kFields[] = {__VA_ARGS__};                                           \
  constexpr ::tunebank::Table kTable = ::tunebank::table<R>(kFields);                              \
  }                                                                                                \
  }                                                                                                \
  TUNEBANK_SIMULATOR_LAYOUT(Name, Record, layout_##Name::kTable)

// An auto block with gain tables: "classname", "enable", then "tables", whose objects carry the
// rows given (over the table type T).
#define TUNEBANK_SIMULATOR_AUTO_BLOCK(Name, Record, TableType, ...)                                 \
  namespace {                                                                                      \
  namespace layout_##Name {                                                                        \
  using R = Record;                                                                                \
  using T = TableType;                                                                             \
  constexpr ::tunebank::Field kTableFields[] = {__VA_ARGS__};                                      \
  constexpr ::tunebank::Table kTableTable = ::tunebank::table<T>(kTableFields);                    \
  constexpr ::tunebank::Field kFields[] = {TB_FIELD(R, class_, "classname"), TB_AUTO_ENABLE(R),    \
                                           TB_AUTO_TABLES(R, kTableTable)};                        \
  constexpr ::tunebank::Table kTable = ::tunebank::table<R>(kFields);                              \
  }                                                                                                \
  }                                                                                                \
  TUNEBANK_SIMULATOR_LAYOUT(Name, Record, layout_##Name::kTable)

#endif
