/* Fatal assertions of the firmware (exit_) and of the board-support drivers (Brn_Assert). */
#ifndef TALVERN_FW_ASSERT_H
#define TALVERN_FW_ASSERT_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Status the process ends with after exit_ (EX_SOFTWARE). On the target the exit stub halts
   the core whatever the status; on the host it tells the failure from a clean end. */
#define FW_ASSERT_EXIT_STATUS 70

typedef void (*FwAssertHook)(const char *file, int line);

/* Called by exit_ after the message, when set. */
extern FwAssertHook assert_handler;

/* Flushes the standard streams, prints "\n*** ASSERT: In File <file>, line <line> ***\n" to
   standard output (untagged), calls assert_handler, and halts. */
__attribute__((noreturn)) void exit_(const char *file, int line);

#define FW_ASSERT(cond)                         \
    do {                                        \
        if (!(cond))                            \
            exit_(__FILE__, __LINE__);          \
    } while (0)

typedef void (*Brn_AssertCallback)(const char *file, int line);

/* 0 when the last driver call passed its argument checks, 1 after an assertion. */
extern uint32_t Brn_AssertStatus;
/* While non-zero a failed driver assertion spins for ever (the core halts silently). */
extern uint32_t Brn_AssertWait;

/* Silent driver assertion: sets Brn_AssertStatus to 1, calls the registered callback, then
   spins while Brn_AssertWait is non-zero. Returns only once the wait flag is 0. */
void Brn_Assert(const char *file, int line);
void Brn_AssertSetCallback(Brn_AssertCallback routine);

/* Argument checks of driver calls; the return only matters once Brn_AssertWait is 0. */
#define BRN_ASSERT_CHECK_(cond, onFailure)                              \
    do {                                                                \
        if (cond) {                                                     \
            __atomic_store_n(&Brn_AssertStatus, 0, __ATOMIC_RELAXED);   \
        } else {                                                        \
            Brn_Assert(__FILE__, __LINE__);                             \
            onFailure;                                                  \
        }                                                               \
    } while (0)
#define BRN_ASSERT_VOID(cond) BRN_ASSERT_CHECK_(cond, return)
#define BRN_ASSERT_NONVOID(cond) BRN_ASSERT_CHECK_(cond, return 0)

#ifdef __cplusplus
}
#endif

#endif
