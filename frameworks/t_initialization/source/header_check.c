/* Every public header, compiled as C. */
#include "t_initialization.h"

_Static_assert(sizeof(TInitializationReaderHandle_t) == sizeof(void*), "handles are pointer-sized");
_Static_assert(sizeof(TInitializationWriterHandle_t) == sizeof(void*), "handles are pointer-sized");
