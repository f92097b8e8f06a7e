/* The little of the kernel's headers the control table uses, for building it in a host test. */
#ifndef OVRA_HOST_LINUX_KERNEL_H
#define OVRA_HOST_LINUX_KERNEL_H

#include <linux/types.h>
#include <stdbool.h>

typedef __u8 u8;
typedef __u16 u16;
typedef __u32 u32;
typedef __s32 s32;
typedef __s64 s64;

#define ARRAY_SIZE(a) (sizeof(a) / sizeof((a)[0]))
#ifndef __cplusplus
#define static_assert(e, ...) _Static_assert(e, #e)
#endif

#endif
