// Firmware assertion: the one message of a failed check, then the core halts.
#include "fw_assert.h"

#include <stdio.h>
#include <unistd.h>

extern "C" {
FwAssertHook assert_handler = nullptr;
}

extern "C" void exit_(const char *file, int line)
{
    fflush(stdout);
    fflush(stderr);
    printf("\n*** ASSERT: In File %s, line %d ***\n", file != nullptr ? file : "(null)", line);
    fflush(stdout);
    if (assert_handler != nullptr)
        assert_handler(file, line);
    // _exit rather than exit: other threads keep running, and exit handlers would tear down
    // objects they are using. The exit stub of the cores ends in an endless loop.
    _exit(FW_ASSERT_EXIT_STATUS);
}
