/*
 * Supplies the two helpers EXPECT_FW_ASSERT expands to: the anchored output pattern and the
 * child's redirection.
 */
#include "fw_death_test.h"

#include <stdio.h>
#include <unistd.h>

std::string fwtest::assertPattern(const std::string &fileRegex, const std::string &lineRegex)
{
    return "^\n\\*\\*\\* ASSERT: In File " + fileRegex + ", line " + lineRegex + " \\*\\*\\*\n$";
}

void fwtest::stdoutToStderr()
{
    // Text still buffered would otherwise come out on standard error and break the match.
    fflush(stdout);
    dup2(STDERR_FILENO, STDOUT_FILENO);
}
