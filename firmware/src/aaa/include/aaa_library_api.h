/* The table and handle of a 3A library interface, written once for the AE and AWB kinds. For a
 * prefix X (Aei, Awbi) over its records X##Input_t, X##Output_t, X##MetaDataInput_t and
 * X##MetaDataOutput_t it declares:
 *   X##Lib_t     the table: p##X##Create, p##X##Release, p##X##Execute, p##X##MetaDataExecute
 *   X##Handle_t  an instance of a table, X##Config_t {index, p##X##Lib, h##X (out)}
 *   X##Create, X##Release, X##Execute, X##MetaDataExecute  the calls through a handle. */
#ifndef AAA_LIBRARY_API_H
#define AAA_LIBRARY_API_H

#include <stdint.h>

#include "result_codes.h"

#define AAA_LIBRARY_API(X)                                                                                   \
  typedef struct X##Lib_s {                                                                                  \
    RESULT (*p##X##Create)(void **handle, uint8_t index);                                                    \
    RESULT (*p##X##Release)(void *handle, uint8_t index);                                                    \
    RESULT (*p##X##Execute)(void *handle, const X##Input_t *input, X##Output_t *output);                     \
    RESULT (*p##X##MetaDataExecute)(void *handle, const X##MetaDataInput_t *input, X##MetaDataOutput_t *output); \
  } X##Lib_t;                                                                                                \
                                                                                                             \
  typedef struct X##Context_s X##Context_t;                                                                  \
  typedef X##Context_t *X##Handle_t;                                                                         \
                                                                                                             \
  typedef struct X##Config_s {                                                                               \
    uint8_t index;                                                                                           \
    const X##Lib_t *p##X##Lib;                                                                               \
    X##Handle_t h##X; /* out */                                                                              \
  } X##Config_t;                                                                                             \
                                                                                                             \
  RESULT X##Create(X##Config_t *config);                                                                     \
  RESULT X##Release(X##Handle_t handle, uint8_t index);                                                      \
  RESULT X##Execute(X##Handle_t handle, const X##Input_t *input, X##Output_t *output);                      \
  RESULT X##MetaDataExecute(X##Handle_t handle, const X##MetaDataInput_t *input, X##MetaDataOutput_t *output)

#endif
