/* Every public header, compiled as C. */
#include "t_json.h"

/* The union takes 8 bytes, the two comment pointers 16, type and storage 4 each. */
_Static_assert(sizeof(TJsonValue_t) == 32, "a node is 32 bytes on a 64-bit host");
_Static_assert(sizeof(TJsonValueType_t) == 4, "a four-byte type");
/* Fields fill 4 + 4 + 10 = 18 bytes; four-byte alignment pads the struct to 20. */
_Static_assert(sizeof(TJsonWriterOpenParam_t) == 20, "the writer's parameters are 20 bytes");
_Static_assert(sizeof(TJsonReaderHandle_t) == sizeof(void*), "handles are pointer-sized");
