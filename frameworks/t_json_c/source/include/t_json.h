/* libjot: JSON documents as value trees, their reader, writer and path walk. */
#ifndef T_JSON_H
#define T_JSON_H

#include "t_json_path.h"
#include "t_json_reader.h"
#include "t_json_value.h"
#include "t_json_writer.h"

#endif
