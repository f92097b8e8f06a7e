/*
 * Checks that addresses up to 0xFFFFFFFF survive the conversion to a pointer and back, and that a
 * wider pointer stops the program.
 */
#include <gtest/gtest.h>

#include <stdint.h>

#include "fw_addr.h"
#include "fw_death_test.h"

namespace {

int staticWord;

TEST(FwAddrTest, RoundTripBelowFourGigabytes)
{
    const uint32_t addrs[] = {0u, 0x1000u, 0x0C000000u, 0x1E4E7FFCu, 0xF1930000u, 0xFFFFFFFFu};
    for (uint32_t a : addrs) {
        SCOPED_TRACE(a);
        void *p = fw_ptr_from_addr(a);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p), a);
        EXPECT_EQ(fw_addr_from_ptr(p), a);
    }
    // Static data of a firmware program lies low: it is linked without PIE.
    EXPECT_EQ(fw_ptr_from_addr(fw_addr_from_ptr(&staticWord)), &staticWord);
}

TEST(FwAddrDeathTest, AddressAboveFourGigabytesIsFatal)
{
    // The first address past 32 bits and the highest one; these values need a build with 64-bit
    // pointers.
    for (uintptr_t a : {uintptr_t{0x100000000ull}, UINTPTR_MAX}) {
        SCOPED_TRACE(a);
        EXPECT_FW_ASSERT(fw_addr_from_ptr(reinterpret_cast<void *>(a)), ".*/fw_addr\\.h", "[0-9]+");
    }
}

}  // namespace
