/*
 * Runs one table of fills and copies twice, with tracing off and with errors enabled, and compares
 * both the destination bytes and the captured console text. The null check has to protect memory
 * whatever the trace level is; the level decides just whether a line is printed.
 */
#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "fw_console_capture.h"
#include "infra_mem.h"
#include "trace.h"

namespace {

struct MemCase {
    const char *name;
    bool nullDst;
    bool nullSrc;
    bool copy;
    const char *expectedBytes;  // the destination afterwards
    const char *errorLine;      // printed once ERROR is in the level mask
};

const MemCase kCases[] = {
    {"memset", false, false, false, "#####...", ""},
    {"memset null destination", true, false, false, "........", "{ R7 } infra_memset: memset failed\n"},
    {"memcpy", false, false, true, "abcde...", ""},
    {"memcpy null destination", true, false, true, "........", "{ R7 } infra_memcpy: memcpy failed\n"},
    {"memcpy null source", false, true, true, "........", "{ R7 } infra_memcpy: memcpy failed\n"},
};

TEST(InfraMemTest, NullPointersAreReportedAndNothingIsWritten)
{
    // The expected error lines carry this number as R7.
    cpu_id = 7;
    for (uint32_t mask : {0u, static_cast<uint32_t>(TRACE_LEVEL_ERROR)}) {
        glb_level = mask;
        for (const MemCase &c : kCases) {
            SCOPED_TRACE(std::string(c.name) + " mask " + std::to_string(mask));
            char buf[9] = "........";
            // Drops output left from earlier, so the comparison below sees this case's text alone.
            fwtest::consoleTake();
            void *dst = c.nullDst ? nullptr : buf;
            if (c.copy)
                infra_memcpy(dst, c.nullSrc ? nullptr : "abcde", 5);
            else
                infra_memset(dst, '#', 5);
            EXPECT_STREQ(buf, c.expectedBytes);
            EXPECT_EQ(fwtest::consoleTake(), mask != 0 ? c.errorLine : "");
        }
    }
    // Both globals outlive the test, so they are put back to 0 for whatever runs next.
    glb_level = 0;
    cpu_id = 0;
}

}  // namespace
