/* The store's header compiles as C, so its layout checks hold for C readers too. */
#include "cam_calibdb_api.h"
