/* The kernel's integer limits the control table uses, for building it in a host test. */
#ifndef OVRA_HOST_LINUX_LIMITS_H
#define OVRA_HOST_LINUX_LIMITS_H

#define U32_MAX ((u32)~0U)
#define S32_MAX ((s32)(U32_MAX >> 1))

#endif
