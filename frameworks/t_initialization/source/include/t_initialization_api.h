/* Export and linkage of the libcfgsect C interface. */
#ifndef T_INITIALIZATION_API_H
#define T_INITIALIZATION_API_H

#include "t_common_api.h"

#define TINITIALIZATION_API __attribute__((visibility("default")))

#endif
