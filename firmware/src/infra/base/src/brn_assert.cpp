// Board-support assertion: silent, the core stops where it failed.
#include "fw_assert.h"

extern "C" {
uint32_t Brn_AssertStatus = 0;
uint32_t Brn_AssertWait = 1;
}

namespace {
Brn_AssertCallback callback = nullptr;
}

extern "C" void Brn_AssertSetCallback(Brn_AssertCallback routine)
{
    __atomic_store_n(&callback, routine, __ATOMIC_RELEASE);
}

extern "C" void Brn_Assert(const char *file, int line)
{
    __atomic_store_n(&Brn_AssertStatus, 1, __ATOMIC_RELAXED);
    if (Brn_AssertCallback routine = __atomic_load_n(&callback, __ATOMIC_ACQUIRE))
        routine(file, line);
    while (__atomic_load_n(&Brn_AssertWait, __ATOMIC_RELAXED) != 0) {
    }
}
