// The versions the database reports.
#ifndef TUNEBANK_VERSION_H
#define TUNEBANK_VERSION_H

namespace tunebank {

// The ISP the records are for, printed at open and the MISC record's default ispVersion.
inline constexpr char kIspVersion[] = "PRX4100_V2311";
// The version of the database code: the MISC record's default versionNumber, compared with the
// version a JSON document carries.
inline constexpr char kCodeVersion[] = "6.8.25.2";

}  // namespace tunebank

#endif
