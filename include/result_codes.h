/* Result codes shared by the firmware, the Linux side and the framework libraries. */
#ifndef TALVERN_RESULT_CODES_H
#define TALVERN_RESULT_CODES_H

/* Gives the outcome of an operation as one int: zero is success and the listed failures are
   distinct positive values, so they cannot be confused with negative errno values where one int
   carries both. */
typedef int RESULT;

#define RET_SUCCESS          0
#define RET_FAILURE          1
#define RET_NOT_SUPPORT      2
#define RET_BUSY             3
#define RET_CANCELED         4
#define RET_OUT_OF_MEMORY    5
#define RET_OUT_OF_RANGE     6
#define RET_IDLE             7
#define RET_WRONG_HANDLE     8
#define RET_NULL_POINTER     9
#define RET_NOT_AVAILABLE    10
#define RET_DIVISION_BY_ZERO 11
#define RET_WRONG_STATE      12
#define RET_INVALID_PARM     13
#define RET_PENDING          14
#define RET_WRONG_CONFIG     15
#define RET_TIMEOUT          16
#define RET_UNSUPPORTED_ID   0xffff

#endif
