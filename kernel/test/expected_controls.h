// Every custom control as the sub-device must report it, from the independent list
// expected_controls.inc: id, name, kind, range, default, dims.
#ifndef OVRA_EXPECTED_CONTROLS_H
#define OVRA_EXPECTED_CONTROLS_H

#include <cstdint>
#include <vector>

struct ExpectedCtrl {
    uint32_t id;
    const char* name;
    const char* kind;
    int64_t min;
    int64_t max;
    int64_t def;
    std::vector<uint32_t> dims;
};

inline const std::vector<ExpectedCtrl> kExpectedControls = {
#include "expected_controls.inc"
};

#endif
