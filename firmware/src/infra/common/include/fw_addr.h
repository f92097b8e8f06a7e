/* Pointers and the 32-bit firmware addresses that travel in mailbox words and records.
   On the cores a pointer is 32 bits and this is a plain cast; in a 64-bit build everything
   the firmware addresses lies below 4 GB, and an address that does not is a fatal error. */
#ifndef TALVERN_FW_ADDR_H
#define TALVERN_FW_ADDR_H

#include <stdint.h>

#include "fw_assert.h"

#ifdef __cplusplus
extern "C" {
#endif

static inline uint32_t fw_addr_from_ptr(const void *p)
{
#if UINTPTR_MAX > 0xFFFFFFFFu
    if ((uintptr_t)p > 0xFFFFFFFFu)
        exit_(__FILE__, __LINE__);
#endif
    return (uint32_t)(uintptr_t)p;
}

static inline void *fw_ptr_from_addr(uint32_t addr)
{
    return (void *)(uintptr_t)addr;
}

#ifdef __cplusplus
}
#endif

#endif
