// What a test sees of libsnapctl: the calls it served, faults to answer in their place, and
// the calibration memory image of a database.
#ifndef SNAPCTL_TESTING_H
#define SNAPCTL_TESTING_H

#include <string>
#include <vector>

#include "snapctl.h"
#include "t_database_core.h"

namespace snapctl {

struct LoggedCall {
    std::string call;  // "KvoCamCommonParseFile"
    std::string file;  // the file of a parse
    int result;
};

SNAPCTL_API std::vector<LoggedCall> TakeCallLog();
// The named call answers result without doing anything.
SNAPCTL_API void InjectFault(const std::string &call, int result);
SNAPCTL_API void ClearFaults();
// The handle's database (0 for none).
SNAPCTL_API TDatabaseHandle_t DatabaseOf(CamCommonHandle_t handle);

}  // namespace snapctl

#endif
