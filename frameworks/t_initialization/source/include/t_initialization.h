/* libcfgsect: sectioned key=value configuration files (ini files). */
#ifndef T_INITIALIZATION_H
#define T_INITIALIZATION_H

#include "t_initialization_model.h"
#include "t_initialization_reader.h"
#include "t_initialization_writer.h"

#endif
