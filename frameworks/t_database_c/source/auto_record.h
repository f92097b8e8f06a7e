// The rows that every gain-table auto record shares. A record's table is
//
//   TB_AUTO_ENABLE(T), <the block's own members>, TB_AUTO_TABLES(T, tableTable),
//   <members after the tables>, TB_AUTO_TAIL(T)
//
// and its table type's rows list the gain points, the parameters and "hdr" in their JSON order.
#ifndef TUNEBANK_AUTO_RECORD_H
#define TUNEBANK_AUTO_RECORD_H

#include "field.h"

// The auto mode of the block.
#define TB_AUTO_ENABLE(Type) TB_FIELD(Type, enable, "enable")

// The 20 gain tables: parse sets tableNumber to the number given (at most 20), serialize writes
// the first tableNumber (at most 20) into a new "tables" array.
#define TB_AUTO_TABLES(Type, tableTable)                                                           \
  TB_FIELD(Type, tables, "tables")                                                                 \
      .of(tableTable)                                                                              \
      .travel(::tunebank::Items::Tables)                                                           \
      .countedBy(TB_COUNT(Type, tableNumber))

// The table count, the table in use (set by readers at run time) and the simulator's class name.
#define TB_AUTO_TAIL(Type) TB_RUNTIME(Type, tableNumber), TB_RUNTIME(Type, tableIdx), TB_RUNTIME(Type, class_)

// The rows of a table type that holds only its gain points, a strength and "hdr" (colour
// correction and lens shading): one list over either structure.
template <class Type>
inline constexpr ::tunebank::Field kGainsStrengthHdrFields[] = {
    TB_FIELD(Type, gains, "gains"),
    TB_FIELD(Type, strength, "strength"),
    TB_FIELD(Type, hdr, "hdr"),
};

// The auto record of a block with no members of its own: kAutoFields and kAutoTable over the
// table type's table.
#define TB_PLAIN_AUTO_TABLE(Type, tableTable)                                                       \
  constexpr ::tunebank::Field kAutoFields[] = {                                                    \
      TB_AUTO_ENABLE(Type),                                                                        \
      TB_AUTO_TABLES(Type, tableTable),                                                            \
      TB_AUTO_TAIL(Type),                                                                          \
  };                                                                                               \
  constexpr ::tunebank::Table kAutoTable = ::tunebank::table<Type>(kAutoFields)

// A block's manual and auto records, each described by its table alone (kManualTable and
// kAutoTable): their record types and exported operations. Outside any namespace.
#define TUNEBANK_BLOCK_RECORDS(manualRecord, autoRecord, ManualName, AutoName)                     \
  namespace tunebank {                                                                             \
  const RecordType manualRecord = recordOf<ManualName##_t>(kManualTable);                                          \
  const RecordType autoRecord = recordOf<AutoName##_t>(kAutoTable);                                              \
  }                                                                                                \
  TUNEBANK_RECORD_OPERATIONS(ManualName, kManualTable)                                             \
  TUNEBANK_RECORD_OPERATIONS(AutoName, kAutoTable)

#endif
