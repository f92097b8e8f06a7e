// Text utilities of the ini library.
#include "t_initialization_reader.h"
#include "text.h"

// Scans text between two pointers without needing a NUL at the end: one function moves the
// caller's pointer past white space, the other counts list elements by their top-level commas.
RESULT TInitializationUtility_ignoreSpaces(const char** ppCurrent, const char* pEnd) {
  if (!ppCurrent || !*ppCurrent || !pEnd) return RET_INVALID_PARM;
  const char* p = *ppCurrent;
  while (p < pEnd && cfgsect::is(*p, cfgsect::kSpace)) ++p;
  *ppCurrent = p;
  return RET_SUCCESS;
}

// Adds to *pSize, so the caller must initialise it. From 0, the text 1,[2,3],4] has two commas at
// depth 0 and gives 3; white space alone adds 0.
RESULT TInitializationUtility_size(const char* pBegin, const char* pEnd, size_t* pSize) {
  if (!pBegin || !pEnd || !pSize) return RET_INVALID_PARM;
  bool isQuoted = false;
  bool hasText = false;
  long depth = 0;
  std::size_t commas = 0;
  for (const char* p = pBegin; p < pEnd; ++p) {
    const char ch = *p;
    if (ch == '"') {
      isQuoted = !isQuoted;
    } else if (!isQuoted) {
      if (ch == '[') {
        ++depth;
      } else if (ch == ']' && --depth < 0) {
        break;  // the bracket that closes the list
      } else if (ch == ',' && depth == 0) {
        ++commas;
      }
    }
    if (!cfgsect::is(ch, cfgsect::kSpace)) hasText = true;
  }
  *pSize += hasText ? commas + 1 : 0;
  return RET_SUCCESS;
}
