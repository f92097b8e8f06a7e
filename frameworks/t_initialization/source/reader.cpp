// The ini reader: text to sections, one line (block) at a time.
#include <cstdlib>
#include <cstring>

#include "t_common_buffer.h"
#include "t_common_tracer.h"
#include "t_initialization_reader.h"
#include "text.h"

namespace {

using cfgsect::is;

enum BlockType_t {
  BlockTypeNull = 0,
  BlockTypeComment = 1,
  BlockTypeHeader = 2,
  BlockTypeMember = 3,
  BlockTypeStreamEnd = 4,
  BlockTypeMax = 5
};

struct Block_t {
  BlockType_t type;
  const char* pBegin;  // first character of the line's content
  const char* pEnd;    // end of the content: before the newline and any CR in front of it
};

struct Context {
  const char* pBegin;     // start of the text
  const char* pCurrent;   // parse position
  const char* pEnd;       // end of the text
  const char* pPrevious;  // where the reading of the last block began
};

Context* context(TInitializationReaderHandle_t handle) { return reinterpret_cast<Context*>(handle); }

// Refuses the line that begins at pLine, naming it by number.
RESULT refuseLine(const Context& c, const char* pLine, const char* pReason) {
  std::size_t line = 1;
  for (const char* p = c.pBegin; (p = static_cast<const char*>(std::memchr(p, '\n', pLine - p))); ++p) ++line;
  TCOMMON_TRACE(TCommonTracerLevel_Error, "%s(%d); line %zu: %s\n", TCommonError_text(RET_INVALID_PARM),
                RET_INVALID_PARM, line, pReason);
  return RET_INVALID_PARM;
}

bool hasNul(const char* pBegin, const char* pEnd) { return std::memchr(pBegin, '\0', pEnd - pBegin) != nullptr; }

void readBlock(Context& c, Block_t& block) {
  c.pPrevious = c.pCurrent;
  const char* p = c.pCurrent;
  while (p < c.pEnd && is(*p, cfgsect::kSpace)) ++p;
  if (p == c.pEnd || *p == '\0') {
    c.pCurrent = p;
    block = {BlockTypeStreamEnd, p, p};
    return;
  }
  const auto* pNewline = static_cast<const char*>(std::memchr(p, '\n', c.pEnd - p));
  const char* pEnd = pNewline ? pNewline : c.pEnd;
  c.pCurrent = pEnd;
  // A line of a CRLF text keeps no CR: "true\r" must read as true.
  while (pEnd[-1] == '\r') --pEnd;  // stops at *p, which is not white space
  const BlockType_t type = is(*p, cfgsect::kMarker) ? BlockTypeComment : *p == '[' ? BlockTypeHeader : BlockTypeMember;
  block = {type, p, pEnd};
}

RESULT readComment(const Context& c, const Block_t& block, TInitializationSection_t* pSection) {
  if (hasNul(block.pBegin, block.pEnd)) return refuseLine(c, block.pBegin, "NUL byte inside the line");
  void* pText = cfgsect::copyText(block.pBegin, block.pEnd);
  if (!pText) {
    TCOMMON_TRACE_RESULT(RET_OUT_OF_MEMORY);
    return RET_OUT_OF_MEMORY;
  }
  const RESULT result = TCommonDQueue_pushBack(pSection->hComment, &pText);
  if (result != RET_SUCCESS) {
    std::free(pText);
    TCOMMON_TRACE_RESULT(result);
  }
  return result;
}

RESULT readHeader(const Context& c, const Block_t& block, TInitializationSection_t* pSection) {
  const char* pName = block.pBegin + 1;
  const auto* pClose = static_cast<const char*>(std::memchr(pName, ']', block.pEnd - pName));
  if (!pClose) return refuseLine(c, block.pBegin, "header without ']'");
  if (hasNul(pName, pClose)) return refuseLine(c, block.pBegin, "NUL byte inside the line");
  char* pHeader = cfgsect::copyText(pName, pClose);
  if (!pHeader) {
    TCOMMON_TRACE_RESULT(RET_OUT_OF_MEMORY);
    return RET_OUT_OF_MEMORY;
  }
  std::free(pSection->pHeader);
  pSection->pHeader = pHeader;
  return RET_SUCCESS;
}

const char* skipSpaces(const char* p, const char* pEnd) {
  while (p < pEnd && is(*p, cfgsect::kSpace)) ++p;
  return p;
}

const char* trimEnd(const char* pBegin, const char* pEnd) {
  while (pEnd > pBegin && is(pEnd[-1], cfgsect::kSpace)) --pEnd;
  return pEnd;
}

// A value in double quotes, as the writer writes one that would not read back bare: the closing
// quote may be followed only by white space and a comment. *ppEscapes counts the escape pairs.
// nullptr when [pOpen, pEnd) is no such value (it is then read bare, as text of old files is).
const char* closingQuote(const char* pOpen, const char* pEnd, std::size_t* pEscapes) {
  std::size_t escapes = 0;
  for (const char* p = pOpen + 1; p < pEnd; ++p) {
    if (*p == '\\' && p + 1 < pEnd && (p[1] == '"' || p[1] == '\\')) {
      ++p;
      ++escapes;
    } else if (*p == '"') {
      const char* pAfter = skipSpaces(p + 1, pEnd);
      if (pAfter != pEnd && !is(*pAfter, cfgsect::kMarker)) return nullptr;
      *pEscapes = escapes;
      return p;
    }
  }
  return nullptr;
}

char* unquote(const char* pOpen, const char* pClose, std::size_t escapes) {
  auto* pValue = static_cast<char*>(std::malloc(static_cast<std::size_t>(pClose - pOpen - 1) - escapes + 1));
  if (!pValue) return nullptr;
  char* q = pValue;
  for (const char* p = pOpen + 1; p < pClose; ++p) {
    if (*p == '\\' && (p[1] == '"' || p[1] == '\\')) ++p;
    *q++ = *p;
  }
  *q = '\0';
  return pValue;
}

RESULT readMember(const Context& c, const Block_t& block, TInitializationSection_t* pSection) {
  const char* pLine = block.pBegin;
  const char* pEnd = block.pEnd;
  const char* pEqual = pLine;
  while (pEqual < pEnd && !is(*pEqual, cfgsect::kKeyEnd)) ++pEqual;
  if (pEqual == pEnd) return refuseLine(c, pLine, "member line without '='");
  if (*pEqual == '\0') return refuseLine(c, pLine, "NUL byte inside the line");
  if (*pEqual != '=') return refuseLine(c, pLine, "comment marker before the '=' of a member");

  const char* pValue = skipSpaces(pEqual + 1, pEnd);
  const char* pValueEnd = nullptr;
  const char* pComment = nullptr;
  const char* pClose = nullptr;
  std::size_t escapes = 0;
  if (pValue < pEnd && *pValue == '"') pClose = closingQuote(pValue, pEnd, &escapes);
  if (pClose) {
    pComment = skipSpaces(pClose + 1, pEnd);
    if (hasNul(pValue, pClose)) return refuseLine(c, pLine, "NUL byte inside the line");
  } else {
    pComment = pValue;
    while (pComment < pEnd && !is(*pComment, cfgsect::kValueEnd)) ++pComment;
    pValueEnd = trimEnd(pValue, pComment);
  }
  if (pComment < pEnd && hasNul(pComment, pEnd)) return refuseLine(c, pLine, "NUL byte inside the line");

  TInitializationMember_t* pMember = nullptr;
  RESULT result = TInitializationMember_create(&pMember);
  if (result != RET_SUCCESS) {
    TCOMMON_TRACE_RESULT(result);
    return result;
  }
  pMember->pKey = cfgsect::copyText(pLine, trimEnd(pLine, pEqual));
  pMember->pValue = pClose ? unquote(pValue, pClose, escapes) : cfgsect::copyText(pValue, pValueEnd);
  if (pComment < pEnd) pMember->pComment = cfgsect::copyText(pComment, pEnd);
  if (!pMember->pKey || !pMember->pValue || (pComment < pEnd && !pMember->pComment)) {
    result = RET_OUT_OF_MEMORY;
  } else {
    void* pData = pMember;
    result = TCommonDQueue_pushBack(pSection->hMember, &pData);
    if (result == RET_SUCCESS) return result;
  }
  TInitializationMember_delete(&pMember);
  TCOMMON_TRACE_RESULT(result);
  return result;
}

// Drops the last `count` comments of a section; they are read again for the next one.
RESULT dropComments(TInitializationSection_t* pSection, std::size_t count) {
  for (; count; --count) {
    void* pText = nullptr;
    const RESULT result = TCommonDQueue_popBack(pSection->hComment, &pText);
    if (result != RET_SUCCESS) {
      TCOMMON_TRACE_RESULT(result);
      return result;
    }
    std::free(pText);
  }
  return RET_SUCCESS;
}

// Reads the lines of one section into it; RET_PENDING when the section ended before the text.
RESULT readLines(Context& c, TInitializationSection_t* pSection, bool* pHasContent) {
  std::size_t members = 0;
  std::size_t commentsAfterHeader = 0;
  const char* pFirstCommentAfterHeader = nullptr;
  for (;;) {
    Block_t block;
    readBlock(c, block);
    RESULT result = RET_SUCCESS;
    switch (block.type) {
      case BlockTypeStreamEnd:
        return RET_SUCCESS;
      case BlockTypeComment:
        if (members) {
          c.pCurrent = c.pPrevious;  // the comment begins the next section
          return RET_PENDING;
        }
        if (pSection->pHeader && commentsAfterHeader++ == 0) pFirstCommentAfterHeader = c.pPrevious;
        result = readComment(c, block, pSection);
        break;
      case BlockTypeHeader:
        if (members) {
          c.pCurrent = c.pPrevious;
          return RET_PENDING;
        }
        if (pSection->pHeader) {
          // Two headers in a row: the first keeps its (empty) section, and the comments between
          // them stand above the second, so they go with it.
          result = dropComments(pSection, commentsAfterHeader);
          c.pCurrent = commentsAfterHeader ? pFirstCommentAfterHeader : c.pPrevious;
          return result == RET_SUCCESS ? RET_PENDING : result;
        }
        result = readHeader(c, block, pSection);
        break;
      default:
        result = readMember(c, block, pSection);
        ++members;
        break;
    }
    if (result != RET_SUCCESS) return result;
    *pHasContent = true;
  }
}

// Reads one section and appends it when it has content; RET_PENDING while text follows.
RESULT readSection(Context& c, TCommonDQueueHandle_t hQueueSection, std::size_t* pAppended) {
  TInitializationSection_t* pSection = nullptr;
  RESULT result = TInitializationSection_create(&pSection);
  bool hasContent = false;
  if (result == RET_SUCCESS) result = readLines(c, pSection, &hasContent);
  if ((result == RET_SUCCESS || result == RET_PENDING) && hasContent) {
    void* pData = pSection;
    const RESULT pushed = TCommonDQueue_pushBack(hQueueSection, &pData);
    if (pushed == RET_SUCCESS) {
      ++*pAppended;
      return result;
    }
    result = pushed;
  }
  TInitializationSection_delete(&pSection);
  if (result != RET_SUCCESS && result != RET_PENDING) TCOMMON_TRACE_RESULT(result);
  return result;
}

}  // namespace

RESULT TInitializationReader_open(TInitializationReaderHandle_t* pHandle) { return cfgsect::openContext<Context>(pHandle); }

RESULT TInitializationReader_close(TInitializationReaderHandle_t* pHandle) { return cfgsect::closeContext<Context>(pHandle); }

RESULT TInitializationReader_load(TInitializationReaderHandle_t handle, const char* pFilename,
                                  TCommonDQueueHandle_t hQueueSection) {
  if (!handle || !pFilename || !hQueueSection) return RET_INVALID_PARM;
  TCommonBuffer_t* pBuffer = nullptr;
  RESULT result = TCommonBuffer_create(&pBuffer);
  if (result == RET_SUCCESS) result = TCommonBuffer_load2(pFilename, 0, 0, pBuffer);
  if (result == RET_SUCCESS) result = TInitializationReader_parse(handle, pBuffer, hQueueSection);
  if (result != RET_SUCCESS) TCOMMON_TRACE_RESULT(result);
  TCommonBuffer_delete(&pBuffer);
  return result;
}

RESULT TInitializationReader_parse(TInitializationReaderHandle_t handle, const TCommonBuffer_t* pBuffer,
                                   TCommonDQueueHandle_t hQueueSection) {
  if (!handle || !pBuffer || !hQueueSection || (!pBuffer->pBegin && pBuffer->size)) return RET_INVALID_PARM;
  Context& c = *context(handle);
  c.pBegin = c.pCurrent = c.pPrevious = reinterpret_cast<const char*>(pBuffer->pBegin);
  c.pEnd = c.pBegin + pBuffer->size;

  std::size_t appended = 0;
  RESULT result;
  do result = readSection(c, hQueueSection, &appended);
  while (result == RET_PENDING);
  if (result == RET_SUCCESS) return result;

  // A refused text leaves nothing behind: the sections of this parse leave the queue again.
  TCOMMON_TRACE_RESULT(result);
  for (; appended; --appended) {
    void* pData = nullptr;
    if (TCommonDQueue_popBack(hQueueSection, &pData) != RET_SUCCESS) break;
    TInitializationSection_deleteData(&pData);
  }
  return result;
}
