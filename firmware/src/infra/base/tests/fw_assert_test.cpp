#include <gtest/gtest.h>

#include <stdio.h>

#include <atomic>
#include <string>
#include <thread>

#include "fw_assert.h"
#include "fw_death_test.h"

namespace {

TEST(FwAssertDeathTest, ExitPrintsTheAssertionLineAndEnds)
{
    EXPECT_FW_ASSERT(exit_("src/hal/hal_api.cpp", 1234), "src/hal/hal_api\\.cpp", "1234");
    EXPECT_FW_ASSERT(exit_(nullptr, 0), "\\(null\\)", "0");
}

void printingHook(const char *file, int line)
{
    printf("hook %s %d\n", file, line);
    fflush(stdout);
}

TEST(FwAssertDeathTest, HookRunsAfterTheMessage)
{
    EXPECT_EXIT(
        {
            fwtest::stdoutToStderr();
            assert_handler = printingHook;
            exit_("a.c", 5);
        },
        ::testing::ExitedWithCode(FW_ASSERT_EXIT_STATUS),
        "^\n\\*\\*\\* ASSERT: In File a\\.c, line 5 \\*\\*\\*\nhook a\\.c 5\n$");
}

TEST(FwAssertDeathTest, MacroNamesItsFileAndLine)
{
    FW_ASSERT(1 + 1 == 2);
    const int line = __LINE__ + 1;
    EXPECT_FW_ASSERT(FW_ASSERT(1 + 1 == 3), ".*/fw_assert_test\\.cpp", std::to_string(line));
}

class BrnAssertTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Brn_AssertWait = 0;
        Brn_AssertStatus = 0;
        calls = 0;
        Brn_AssertSetCallback(record);
    }
    void TearDown() override
    {
        Brn_AssertSetCallback(nullptr);
        Brn_AssertWait = 1;
        Brn_AssertStatus = 0;
    }
    static void record(const char *file, int line)
    {
        lastFile = file;
        lastLine = line;
        calls.fetch_add(1);
    }
    static inline std::atomic<int> calls{0};
    static inline std::string lastFile;
    static inline int lastLine = 0;
};

int checkedDouble(int *value)
{
    BRN_ASSERT_NONVOID(value != nullptr);
    return *value * 2;
}

void checkedStore(int *out, int value)
{
    BRN_ASSERT_VOID(out != nullptr);
    *out = value;
}

TEST_F(BrnAssertTest, ChecksSetStatusAndReturnEarlyOnceWaitIsCleared)
{
    int v = 21;
    EXPECT_EQ(checkedDouble(&v), 42);
    EXPECT_EQ(Brn_AssertStatus, 0u);
    EXPECT_EQ(calls.load(), 0);

    EXPECT_EQ(checkedDouble(nullptr), 0);
    EXPECT_EQ(Brn_AssertStatus, 1u);
    EXPECT_EQ(calls.load(), 1);
    EXPECT_NE(lastFile.find("fw_assert_test.cpp"), std::string::npos);

    checkedStore(&v, 5);
    EXPECT_EQ(v, 5);
    EXPECT_EQ(Brn_AssertStatus, 0u);
    checkedStore(nullptr, 6);
    EXPECT_EQ(Brn_AssertStatus, 1u);
    EXPECT_EQ(calls.load(), 2);

    Brn_Assert("drv.c", 77);
    EXPECT_EQ(lastFile, "drv.c");
    EXPECT_EQ(lastLine, 77);
}

TEST_F(BrnAssertTest, SpinsUntilWaitFlagIsCleared)
{
    __atomic_store_n(&Brn_AssertWait, 1, __ATOMIC_RELAXED);
    std::atomic<bool> returned{false};
    std::thread driver([&returned] {
        Brn_Assert("drv.c", 9);
        returned = true;
    });
    while (calls.load() == 0)
        std::this_thread::yield();
    for (int i = 0; i < 1000; ++i)
        std::this_thread::yield();
    EXPECT_FALSE(returned);
    __atomic_store_n(&Brn_AssertWait, 0, __ATOMIC_RELAXED);
    driver.join();
    EXPECT_TRUE(returned);
    EXPECT_EQ(Brn_AssertStatus, 1u);
}

}  // namespace
