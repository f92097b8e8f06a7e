/* Export and linkage of the libtunebank C interface. */
#ifndef T_DATABASE_API_H
#define T_DATABASE_API_H

#include "t_common_api.h"

#define TDATABASE_API __attribute__((visibility("default")))

#endif
