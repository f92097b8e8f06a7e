// The bracketed number lists of calibration text files ("ctm [ 1 0 0 ... ]").
#include <cctype>
#include <cstring>
#include <string_view>

#include "result_codes.h"
#include "t_database_calibration.h"
#include "t_common_tracer.h"

namespace {

bool isSpace(char c) {
  return isspace(static_cast<unsigned char>(c)) != 0;
}

// Queues the item that begins at or after pBegin (up to pEnd) and answers the position after it.
char* extractItem(char* pBegin, char* pEnd, TCommonDQueueHandle_t hDQueue) {
  char* p = pBegin;
  while (p < pEnd && isSpace(*p)) ++p;
  if (p == pEnd) return p;
  void* pItem = p;
  int result = TCommonDQueue_pushBack(hDQueue, &pItem);
  if (result != RET_SUCCESS) {
    TCOMMON_TRACE(TCommonTracerLevel_Error, "TCommonDQueue_pushBack() = %s\n", TCommonError_text(result));
  }
  while (p < pEnd && !isSpace(*p)) ++p;
  return p;
}

int failed(const TCommonTracerSite_t& site, int code) {
  TCommonTracer_resultAt(site, code, TCommonTracerLevel_Error);
  return code;
}

}  // namespace

int TDatabaseCalibrationTxt_extractArray(TCommonBuffer_t* pBuffer, const char* pKey, TCommonDQueueHandle_t hDQueue) {
  if (pBuffer == nullptr || pBuffer->pBegin == nullptr || pKey == nullptr || *pKey == '\0' || hDQueue == 0) {
    return RET_INVALID_PARM;
  }
  // The text ends at its terminating zero, and never beyond the buffer's size when it has one.
  auto* pText = reinterpret_cast<char*>(pBuffer->pBegin);
  const size_t length = pBuffer->size != 0 ? strnlen(pText, pBuffer->size) : strlen(pText);
  const std::string_view text(pText, length);
  const size_t key = text.find(pKey);
  const size_t open = key == std::string_view::npos ? key : text.find('[', key);
  const size_t close = open == std::string_view::npos ? open : text.find(']', open + 1);
  if (close == std::string_view::npos) return failed(TCOMMON_TRACER_SITE, RET_WRONG_CONFIG);
  char* pEnd = pText + close;
  for (char* p = pText + open + 1; p < pEnd;) p = extractItem(p, pEnd, hDQueue);
  return RET_SUCCESS;
}
