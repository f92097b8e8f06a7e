// The colour processing records "CP_1_0" and "ACP_1_0".
#include "t_database_cproc.h"

#include <cstddef>

#include "auto_record.h"
#include "record.h"

namespace {

using namespace tunebank;
using Manual = TDatabaseColorProcess_1_0_t;
using GainTable = TDatabaseAutoColorProcess_1_0_Table_t;
using Auto = TDatabaseAutoColorProcess_1_0_t;

// useOutConvMatrix is followed by padding up to 24, where the 36 bytes of rgbToyuvMatrix start.
// gamut, isStatistics and class_ then follow each other from 64 without gaps.
static_assert(sizeof(Manual) == 88 && offsetof(Manual, contrast) == 4 && offsetof(Manual, bright) == 8 &&
              offsetof(Manual, saturation) == 12 && offsetof(Manual, hue) == 16 && offsetof(Manual, useOutConvMatrix) == 20 &&
              offsetof(Manual, rgbToyuvMatrix) == 24 && offsetof(Manual, yuvRange) == 60 && offsetof(Manual, gamut) == 64 &&
              offsetof(Manual, isStatistics) == 65 && offsetof(Manual, class_) == 66);
// Five arrays of 80 bytes each, gains to hue, fill the first 400 bytes. The total of 404 equals
// that of the ABLS gain table, so the size alone would not tell the two apart.
static_assert(sizeof(GainTable) == 404 && offsetof(GainTable, contrast) == 80 && offsetof(GainTable, bright) == 160 &&
              offsetof(GainTable, saturation) == 240 && offsetof(GainTable, hue) == 320 && offsetof(GainTable, hdr) == 400);
static_assert(sizeof(Auto) == 8128 && offsetof(Auto, tables) == 4 && offsetof(Auto, tableNumber) == 8088 &&
              offsetof(Auto, tableIdx) == 8096 && offsetof(Auto, class_) == 8104);

// The range and gamut are stored as given, whatever the camera device makes of them.
constexpr Field kManualFields[] = {
    TB_FIELD(Manual, enable, "enable"),
    TB_FIELD(Manual, contrast, "contrast"),
    TB_FIELD(Manual, bright, "bright"),
    TB_FIELD(Manual, saturation, "saturation"),
    TB_FIELD(Manual, hue, "hue"),
    TB_FIELD(Manual, useOutConvMatrix, "useOutConvMatrix"),
    TB_FIELD(Manual, rgbToyuvMatrix, "rgbToyuvMatrix"),
    TB_FIELD(Manual, yuvRange, "yuvRange"),
    TB_FIELD(Manual, gamut, "gamut"),
    TB_RUNTIME(Manual, isStatistics),
    TB_RUNTIME(Manual, class_),
};
// None of the fields has an init value, so a change to a reset default of this record means adding
// one in the list above.
constexpr Table kManualTable = table<Manual>(kManualFields);

constexpr Field kTableFields[] = {
    TB_FIELD(GainTable, gains, "gains"),
    TB_FIELD(GainTable, contrast, "contrast"),
    TB_FIELD(GainTable, bright, "bright"),
    TB_FIELD(GainTable, saturation, "saturation"),
    TB_FIELD(GainTable, hue, "hue"),
    TB_FIELD(GainTable, hdr, "hdr"),
};
// The conversion matrix, yuvRange and gamut have no counterpart per gain; they exist in the manual
// record alone.
constexpr Table kTableTable = table<GainTable>(kTableFields);

// Describes the auto record from its element table. 20 tables of 404 bytes from byte 4 end at
// 8084, and tableNumber follows at 8088.
TB_PLAIN_AUTO_TABLE(Auto, kTableTable);

}  // namespace

// Ties the manual and auto tables to their record types and exported operations. It receives no
// table, so kManualTable and kAutoTable must keep these names.
TUNEBANK_BLOCK_RECORDS(kColorProcessRecord, kAutoColorProcessRecord, TDatabaseColorProcess_1_0, TDatabaseAutoColorProcess_1_0)
