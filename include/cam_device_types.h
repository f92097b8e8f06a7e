/*
 * Scalar types of the camera-device parameter header. The same header is compiled by the
 * firmware (host and Cortex-R52), the Linux libraries and the Linux kernel, so the integer
 * types come from the kernel under __KERNEL__ and from the C library everywhere else.
 */
#ifndef CAM_DEVICE_TYPES_H
#define CAM_DEVICE_TYPES_H

#ifdef __KERNEL__
#include <linux/types.h>
#include <linux/stddef.h>
#else
#include <stdint.h>
#include <stddef.h>
#endif

typedef float float32_t;  /* IEEE-754 single */
typedef double float64_t; /* IEEE-754 double */

/*
 * Every enumeration of the header is four bytes on the wire. arm-none-eabi packs enums into
 * the smallest integer that holds their values unless told otherwise, so the size is forced
 * on the type itself rather than left to a compiler flag.
 */
#if defined(__clang__) && defined(__x86_64__)
/* clang gives a mode(SI) enumeration the type int, which refuses 0xDEADFEED; a host
 * enumeration is four bytes without it, as the layout checks confirm. */
#define CAMDEV_ENUM32
#else
#define CAMDEV_ENUM32 __attribute__((mode(SI)))
#endif

/* 64-bit members sit on 8-byte boundaries on every side, whatever the ABI's default. */
#define CAMDEV_ALIGN8 __attribute__((aligned(8)))

#ifdef __cplusplus
#define CAMDEV_STATIC_ASSERT(cond, msg) static_assert(cond, msg)
#else
#define CAMDEV_STATIC_ASSERT(cond, msg) _Static_assert(cond, msg)
#endif

/* The header's boolean: a 4-byte enumeration, never C's one-byte bool. */
typedef enum CAMDEV_ENUM32 bool_e {
    BOOL_FALSE = 0,
    BOOL_TRUE = 1
} bool_t;

#endif
