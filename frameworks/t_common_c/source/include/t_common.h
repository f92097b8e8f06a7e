/* libbasekit: the framework's common utilities. */
#ifndef T_COMMON_H
#define T_COMMON_H

#include "t_common_argument.h"
#include "t_common_buffer.h"
#include "t_common_buffer_queue.h"
#include "t_common_convert.h"
#include "t_common_dirent.h"
#include "t_common_dqueue.h"
#include "t_common_filesystem.h"
#include "t_common_logger.h"
#include "t_common_map.h"
#include "t_common_mem_stream.h"
#include "t_common_process.h"
#include "t_common_result.h"
#include "t_common_semaphore.h"
#include "t_common_stdlib.h"
#include "t_common_string.h"
#include "t_common_task.h"
#include "t_common_time.h"
#include "t_common_tracer.h"

#endif
