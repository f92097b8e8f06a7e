/* Which machine the board support is built for: the real-time core itself (BRN_TARGET 1:
 * registers by volatile access, system registers by coprocessor moves) or the host, where
 * the same calls reach the SoC model. */
#ifndef BRN_PLATFORM_H
#define BRN_PLATFORM_H

#if defined(__arm__)
#define BRN_TARGET 1
#else
#define BRN_TARGET 0
#endif

/* The mode stacks live in a section of their own: start-up zeroes the data sections while
 * running on the system stack. The host keeps them with its other data. */
#if BRN_TARGET
#define BRN_STACK_SECTION __attribute__((section(".stack")))
#else
#define BRN_STACK_SECTION
#endif

#endif
