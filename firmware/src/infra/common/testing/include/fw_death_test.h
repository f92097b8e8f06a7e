// Death tests of the firmware assertion. exit_ prints to standard output, death tests read
// standard error: the child sends one to the other before the statement runs.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "fw_assert.h"

namespace fwtest {

// Regular expression matching exactly the assertion text for a file and a line, both given
// as regular expressions (".*/oslayer\\.cpp", "[0-9]+").
std::string assertPattern(const std::string &fileRegex, const std::string &lineRegex);

// Flushes standard output, then points it at standard error.
void stdoutToStderr();

}  // namespace fwtest

#define EXPECT_FW_ASSERT(statement, fileRegex, lineRegex)                                    \
    EXPECT_EXIT(                                                                             \
        {                                                                                    \
            ::fwtest::stdoutToStderr();                                                      \
            statement;                                                                       \
        },                                                                                   \
        ::testing::ExitedWithCode(FW_ASSERT_EXIT_STATUS),                                    \
        ::fwtest::assertPattern(fileRegex, lineRegex))
