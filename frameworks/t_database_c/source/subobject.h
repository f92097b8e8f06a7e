// Field tables of the sub-objects that several records hold (their exported operations are in
// common.cpp).
#ifndef TUNEBANK_SUBOBJECT_H
#define TUNEBANK_SUBOBJECT_H

#include "field.h"
#include "t_database_common.h"

namespace tunebank {

// Coordinates go out sign-extended: 40000 is written -25536 and reads back as 40000.
inline constexpr Field kPointFields[] = {
    TB_FIELD(TDatabasePoint_t, x, "x").signedWrite(),
    TB_FIELD(TDatabasePoint_t, y, "y").signedWrite(),
};
inline constexpr Table kPointTable = table<TDatabasePoint_t>(kPointFields);

inline constexpr Field kRectangleFields[] = {
    TB_FIELD(TDatabaseRectangle_t, height, "height"),
    TB_FIELD(TDatabaseRectangle_t, offset, "offset").of(kPointTable),
    TB_FIELD(TDatabaseRectangle_t, width, "width"),
};
inline constexpr Table kRectangleTable = table<TDatabaseRectangle_t>(kRectangleFields);

}  // namespace tunebank

#endif
