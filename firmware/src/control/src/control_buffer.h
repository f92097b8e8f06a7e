// The buffer wrappers' own state: the pools' address lists held for the chains and the
// full-buffer registration records.
#ifndef CONTROL_BUFFER_H
#define CONTROL_BUFFER_H

#include <stdint.h>

#include "buf_mgmt.h"

namespace control {
// Releases the lists every pool of the instance kept (its device is gone).
void releasePoolLists(uint32_t instance);
// The packed buffer record of a descriptor (1057 bytes).
void packBufferRecord(uint8_t *rec, uint32_t instance, uint32_t chain, const BufMgmtBuffer_t *b);
}  // namespace control

#endif
