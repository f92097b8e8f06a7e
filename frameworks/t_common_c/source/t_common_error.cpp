// Texts of the result codes: the names of result_codes.h and what each means, one row a code.
#include "t_common_result.h"

namespace {

struct ResultText {
  int code;
  const char* name;
  const char* meaning;
};

#define TCOMMON_RESULT_ROW(code, meaning) {code, #code, meaning}
constexpr ResultText kTexts[] = {
    TCOMMON_RESULT_ROW(RET_SUCCESS, "success"),
    TCOMMON_RESULT_ROW(RET_FAILURE, "the call failed"),
    TCOMMON_RESULT_ROW(RET_NOT_SUPPORT, "not supported here"),
    TCOMMON_RESULT_ROW(RET_BUSY, "busy with another request"),
    TCOMMON_RESULT_ROW(RET_CANCELED, "cancelled"),
    TCOMMON_RESULT_ROW(RET_OUT_OF_MEMORY, "out of memory"),
    TCOMMON_RESULT_ROW(RET_OUT_OF_RANGE, "a value is out of its range"),
    TCOMMON_RESULT_ROW(RET_IDLE, "idle: nothing to do"),
    TCOMMON_RESULT_ROW(RET_WRONG_HANDLE, "no such device or handle"),
    TCOMMON_RESULT_ROW(RET_NULL_POINTER, "a record or handle is missing"),
    TCOMMON_RESULT_ROW(RET_NOT_AVAILABLE, "not available (not set up, or none left)"),
    TCOMMON_RESULT_ROW(RET_DIVISION_BY_ZERO, "division by zero"),
    TCOMMON_RESULT_ROW(RET_WRONG_STATE, "the device is not open, or not in the state the call needs"),
    TCOMMON_RESULT_ROW(RET_INVALID_PARM, "an argument is invalid"),
    TCOMMON_RESULT_ROW(RET_PENDING, "still pending"),
    TCOMMON_RESULT_ROW(RET_WRONG_CONFIG, "the configuration is wrong or incomplete"),
    TCOMMON_RESULT_ROW(RET_TIMEOUT, "timed out"),
    TCOMMON_RESULT_ROW(RET_UNSUPPORTED_ID, "an unknown identifier"),
};
#undef TCOMMON_RESULT_ROW

const ResultText* rowOf(int error) {
  for (const ResultText& t : kTexts)
    if (t.code == error) return &t;
  return nullptr;
}

}  // namespace

const char* TCommonError_text(int error) {
  const ResultText* t = rowOf(error);
  return t ? t->name : "UNKNOWN ERROR";
}

const char* TCommonError_meaning(int error) {
  const ResultText* t = rowOf(error);
  return t ? t->meaning : "a result outside the set";
}
