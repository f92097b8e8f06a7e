// The calibration text importers' one step: the values of a named bracketed list, taken in order
// from the text-array extractor's queue into a record's field.
#ifndef TUNEBANK_TEXT_LIST_H
#define TUNEBANK_TEXT_LIST_H

#include <cstddef>
#include <cstdint>

#include "t_common_buffer.h"

namespace tunebank {

// Stores one item, the text of a value that ends at white space or at the "]", at index.
using ListStore = void (*)(void* pContext, size_t index, const char* pItem);

// Hands the first capacity items of the list after the first pKey of the zero-terminated text at
// pBuffer->pBegin to store, first item first; fewer items store fewer. 0; the extractor's 15 when
// the key or a bracket is missing (nothing stored); a queue failure's code, traced.
int importList(TCommonBuffer_t* pBuffer, const char* pKey, size_t capacity, ListStore store, void* pContext);

// importList into floats, each item read as a number (a text that is none gives 0).
int importFloats(TCommonBuffer_t* pBuffer, const char* pKey, float* pValues, size_t capacity);

// importList into 16-bit samples, each item read as a decimal integer (a text that is none gives
// 0) of which the low 16 bits are kept.
int importSamples(TCommonBuffer_t* pBuffer, const char* pKey, uint16_t* pValues, size_t capacity);

}  // namespace tunebank

#endif
