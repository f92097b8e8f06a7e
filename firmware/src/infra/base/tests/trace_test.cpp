#include <gtest/gtest.h>

#include <stdio.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "fw_console_capture.h"
#include "trace.h"

CREATE_TRACER(TEST_ALWAYS, "TEST_ALWAYS: ", TRACE_LEVEL_ALWAYS, 1);
CREATE_SHORT_TRACER(TEST_SHORT_INFO, "TEST_SHORT_INFO: ", TRACE_LEVEL_INFO, 0);

namespace {

class TraceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedHead = tracerListHead;
        tracerListHead = nullptr;
        glb_level = 0;
        trace_backend_initialized = 0;
        cpu_id = 6;
        fwtest::consoleTake();
    }
    void TearDown() override
    {
        tracerListHead = savedHead;
        glb_level = 0;
        trace_backend_initialized = 0;
        cpu_id = 0;
    }
    static Tracer record(int16_t level, uint8_t enabled)
    {
        return Tracer{0, "T: ", level, enabled, 0, "T", nullptr, 0, 1};
    }

private:
    Tracer *savedHead = nullptr;
};

struct FilterCase {
    int16_t level;
    uint8_t enabled;
    uint32_t mask;
    uint8_t core;
    const char *fmt;
    const char *arg;
    const char *expected;  // "" when nothing prints
};

const FilterCase kFilterCases[] = {
    {TRACE_LEVEL_INFO, 1, 0, 6, "%s\n", "info", ""},
    {TRACE_LEVEL_INFO, 1, 0x1, 6, "%s\n", "info", "{ R6 } info\n"},
    {TRACE_LEVEL_INFO, 0, 0x1, 6, "%s\n", "info", ""},
    {TRACE_LEVEL_WARN, 1, 0x1 | 0x4, 6, "%s\n", "warn", ""},
    {TRACE_LEVEL_ERROR, 1, 0x17, 7, "%s failed\r\n", "osQueueInit", "{ R7 } osQueueInit failed\r\n"},
    {TRACE_LEVEL_ALWAYS, 1, 0, 9, "%s\n\r", "banner", "{ R9 } banner\n\r"},
    {TRACE_LEVEL_ALWAYS, 1, 0x10, 10, "%s\n", "tag", "{ RA } tag\n"},
    {TRACE_LEVEL_ALWAYS, 0, 0, 6, "%s\n", "off", ""},
    {TRACE_LEVEL_ALWAYS, 0, 0x1F, 6, "%s\n", "off", ""},
    // Entry and exit forms.
    {TRACE_LEVEL_INFO, 1, 0x1, 8, "%s: (enter)\n", "osThreadCreate", "{ R8 } osThreadCreate: (enter)\n"},
    {TRACE_LEVEL_INFO, 1, 0x1, 8, "%s (enter)\n", "CamDeviceCreate", "{ R8 } CamDeviceCreate (enter)\n"},
    {TRACE_LEVEL_INFO, 1, 0x1, 8, "%s: (exit)\n", "osThreadCreate", "{ R8 } osThreadCreate: (exit)\n"},
};

TEST_F(TraceTest, PrintsOnlyWhenEnabledAndLevelInMaskOrAlways)
{
    for (const FilterCase &c : kFilterCases) {
        SCOPED_TRACE(std::string(c.fmt) + " level " + std::to_string(c.level) + " enabled " +
                     std::to_string(c.enabled) + " mask " + std::to_string(c.mask));
        Tracer t = record(c.level, c.enabled);
        glb_level = c.mask;
        cpu_id = c.core;
        trace(0, &t, c.fmt, c.arg);
        EXPECT_EQ(fwtest::consoleTake(), c.expected);
        EXPECT_EQ(t.registered, 1);
        tracerListHead = nullptr;
    }
}

TEST_F(TraceTest, FirstUseRegistersOnceEvenWhenSilent)
{
    Tracer a = record(TRACE_LEVEL_INFO, 0);
    Tracer b = record(TRACE_LEVEL_ERROR, 1);

    trace(0, &a, "quiet\n");
    EXPECT_EQ(a.registered, 1);
    EXPECT_EQ(tracerListHead, &a);
    EXPECT_EQ(a.next, nullptr);

    trace(0, &b, "filtered\n");
    trace(0, &a, "again\n");
    addToList(&b);
    EXPECT_EQ(tracerListHead, &b);
    EXPECT_EQ(b.next, &a);
    EXPECT_EQ(a.next, nullptr);
    EXPECT_EQ(fwtest::consoleTake(), "");
}

TEST_F(TraceTest, DeclaringMacrosBuildNamedRecords)
{
    instance__TEST_ALWAYS.registered = 0;
    instance__TEST_SHORT_INFO.registered = 0;
    EXPECT_EQ(TEST_ALWAYS, &instance__TEST_ALWAYS);
    EXPECT_STREQ(TEST_ALWAYS->name, "TEST_ALWAYS");
    EXPECT_EQ(TEST_ALWAYS->name, tracerNameTEST_ALWAYS);
    EXPECT_STREQ(TEST_ALWAYS->prefix, "TEST_ALWAYS: ");
    EXPECT_EQ(TEST_ALWAYS->prefix, tracerPrefixTEST_ALWAYS);
    EXPECT_EQ(TEST_ALWAYS->level, TRACE_LEVEL_ALWAYS);
    EXPECT_EQ(TEST_ALWAYS->moduleMask, 1u);

    EXPECT_EQ(static_cast<void *>(TEST_SHORT_INFO), static_cast<void *>(&instance__TEST_SHORT_INFO));
    EXPECT_STREQ(tracerNameTEST_SHORT_INFO, "TEST_SHORT_INFO");
    EXPECT_EQ(TEST_SHORT_INFO->level, TRACE_LEVEL_INFO);

    // The prefix is never printed; a short record links like a full one.
    trace(0, TEST_ALWAYS, "up %d\n", 1);
    trace(0, TEST_SHORT_INFO, "hidden\n");
    EXPECT_EQ(fwtest::consoleTake(), "{ R6 } up 1\n");
    EXPECT_EQ(tracerListHead, TEST_SHORT_INFO);
    EXPECT_EQ(instance__TEST_SHORT_INFO.next, TEST_ALWAYS);
}

TEST_F(TraceTest, CLibrarySelectorAndInitialisedBackendUseStandardOutput)
{
    struct Case {
        uint8_t selector;
        uint8_t backend;
        const char *console;
        const char *stdoutText;
    } const cases[] = {
        {1, 0, "{ R6 } ", "c library 7\n"},
        {0, 1, "", "c library 7\n"},
        {1, 1, "", "c library 7\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("selector " + std::to_string(c.selector) + " backend " + std::to_string(c.backend));
        Tracer t = record(TRACE_LEVEL_ALWAYS, 1);
        trace_backend_initialized = c.backend;
        ::testing::internal::CaptureStdout();
        trace(c.selector, &t, "c library %d\n", 7);
        fflush(stdout);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.stdoutText);
        EXPECT_EQ(fwtest::consoleTake(), c.console);
    }
}

TEST_F(TraceTest, NullRecordOrFormatIsIgnored)
{
    Tracer t = record(TRACE_LEVEL_ALWAYS, 1);
    trace(0, nullptr, "x\n");
    trace(0, &t, nullptr);
    EXPECT_EQ(fwtest::consoleTake(), "");
}

TEST_F(TraceTest, SetTraceModuleSetsOneBitUpTo45)
{
    const struct {
        uint32_t module;
        uint64_t mask;
    } cases[] = {
        {0, 1ull},           {1, 2ull},           {19, 1ull << 19},    {31, 1ull << 31},
        {32, 1ull << 32},    {44, 1ull << 44},    {45, 1ull << 45},    {46, 0x5A5Aull},
        {63, 0x5A5Aull},     {0xFFFFFFFFu, 0x5A5Aull},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.module);
        Tracer t = record(TRACE_LEVEL_INFO, 1);
        t.moduleMask = 0x5A5A;
        setTraceModule(&t, c.module);
        EXPECT_EQ(t.moduleMask, c.mask);
    }
}

TEST_F(TraceTest, ConcurrentFirstUseLinksEveryRecordOnce)
{
    constexpr int kThreads = 8;
    constexpr int kPerThread = 64;
    std::vector<Tracer> records(kThreads * kPerThread, record(TRACE_LEVEL_INFO, 0));
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&records, i] {
            for (int round = 0; round < 2; ++round)
                for (int j = 0; j < kPerThread; ++j)
                    trace(0, &records[i * kPerThread + j], "x\n");
        });
    }
    for (std::thread &t : threads)
        t.join();

    std::set<Tracer *> seen;
    for (Tracer *t = tracerListHead; t != nullptr && seen.size() <= records.size(); t = t->next)
        EXPECT_TRUE(seen.insert(t).second);
    EXPECT_EQ(seen.size(), records.size());
}

}  // namespace
