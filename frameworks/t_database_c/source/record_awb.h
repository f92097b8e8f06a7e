// The element tables of the auto white balance record: its elements travel under the same keys in
// the record's own JSON form and in the simulator layout, so both layouts walk these tables.
#ifndef TUNEBANK_RECORD_AWB_H
#define TUNEBANK_RECORD_AWB_H

#include "field.h"
#include "t_database_awb.h"

namespace tunebank::awb {

using Level = TDatabaseAutoWhiteBalance_4_LightWeightLevel_t;
using Preference = TDatabaseAutoWhiteBalance_4_PreferenceGain_t;
using Position = TDatabaseAutoWhiteBalance_4_ConfoundPositionCustom_t;

inline constexpr Field kLevelFields[] = {
    TB_FIELD(Level, lightWeightLevelEnable, "lightWeightLevelEnable"),
    TB_FIELD(Level, brightnessLevel, "brightnessLevel"),
    TB_FIELD(Level, weight, "weight"),
};
inline constexpr Table kLevelTable = table<Level>(kLevelFields);

// The enable flag travels last.
inline constexpr Field kPreferenceFields[] = {
    TB_FIELD(Preference, brightnessLevel, "brightnessLevel"),
    TB_FIELD(Preference, grayBgain, "grayBgain"),
    TB_FIELD(Preference, grayRgain, "grayRgain"),
    TB_FIELD(Preference, preferenceGainEnable, "preferenceGainEnable"),
};
inline constexpr Table kPreferenceTable = table<Preference>(kPreferenceFields);

// Custom confusion positions and calibration points alike.
inline constexpr Field kPositionFields[] = {
    TB_FIELD(Position, customPositionEnable, "customPositionEnable"),
    TB_FIELD(Position, rg, "rg"),
    TB_FIELD(Position, bg, "bg"),
    TB_FIELD(Position, threshold, "threshold"),
    TB_FIELD(Position, weight, "weight"),
};
inline constexpr Table kPositionTable = table<Position>(kPositionFields);

}  // namespace tunebank::awb

// An array of elements: zeroed whole when the member is there, then the given elements read;
// written whole.
#define TB_AWB_OBJECTS(Type, member, elementTable) \
  TB_FIELD(Type, member, #member).of(elementTable).travel(::tunebank::Items::Accessor)

#endif
