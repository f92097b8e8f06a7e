// The ini writer: sections to text that reads back into the same sections.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "t_common_buffer.h"
#include "t_common_mem_stream.h"
#include "t_common_tracer.h"
#include "t_initialization_writer.h"
#include "text.h"

namespace {

using cfgsect::is;

struct Context {
  FILE* pStream;  // set only while a serialisation runs
};

Context* context(TInitializationWriterHandle_t handle) { return reinterpret_cast<Context*>(handle); }

// Visits the items of a queue in order, taking each from the front and putting it back at the
// back. An item that cannot go back is released.
template <typename T, typename Visit>
RESULT visitQueue(TCommonDQueueHandle_t hQueue, TCommonDQueueDeleteDataHandler_t* pRelease, Visit&& visit) {
  const std::size_t length = TCommonDQueue_length(hQueue);
  for (std::size_t i = 0; i < length; ++i) {
    void* pData = nullptr;
    RESULT result = TCommonDQueue_popFront(hQueue, &pData);
    if (result != RET_SUCCESS) {
      TCOMMON_TRACE_RESULT(result);
      return result;
    }
    visit(static_cast<T*>(pData));
    result = TCommonDQueue_pushBack(hQueue, &pData);
    if (result != RET_SUCCESS) {
      TCOMMON_TRACE_RESULT(result);
      pRelease(&pData);
      return result;
    }
  }
  return RET_SUCCESS;
}

bool hasAny(const char* pText, const char* pSet) { return std::strpbrk(pText, pSet) != nullptr; }

bool hasEdgeSpace(const char* pText) {
  const std::size_t length = std::strlen(pText);
  return length && (is(pText[0], cfgsect::kSpace) || is(pText[length - 1], cfgsect::kSpace));
}

// A comment reads back as written when it is one line that begins with its marker and keeps no
// CR at its end (the reader drops that).
bool isComment(const char* pText) {
  const std::size_t length = std::strlen(pText);
  return length && is(pText[0], cfgsect::kMarker) && pText[length - 1] != '\r' && !std::strchr(pText, '\n');
}

// A bare value reads back as written unless trimming, a comment marker or the quoted form
// would change it.
bool needsQuotes(const char* pValue) { return hasEdgeSpace(pValue) || hasAny(pValue, "#;") || pValue[0] == '"'; }

// One rendering pass. The text stays valid only while nothing was refused.
class Pass {
 public:
  explicit Pass(FILE* pStream) : pStream_(pStream) {}

  RESULT result() const { return result_; }

  void section(TInitializationSection_t* pSection) {
    ++section_;
    const std::size_t comments = TCommonDQueue_length(pSection->hComment);
    const bool hasHeader = pSection->pHeader != nullptr;
    if (!comments && !hasHeader && !TCommonDQueue_length(pSection->hMember)) return;  // nothing to read back

    // The reader starts a new section at a comment or header after a member, at a header after a
    // header, and nowhere else.
    if (comments || hasHeader) {
      const bool starts = comments ? reader_.hasMember || (reader_.hasHeader && hasHeader)
                                   : reader_.hasMember || reader_.hasHeader;
      if (reader_.any && !starts) refuse("it would read back as part of the section before it");
    }
    if (written_) put("\n");
    written_ = true;

    if (comments) {
      note(visitQueue<char>(pSection->hComment, cfgsect::freeText, [this](char* pText) {
        if (!pText || !isComment(pText)) return refuse("a comment line does not begin with '#' or ';' or is not one line");
        put(pText);
        put("\n");
      }));
      put("\n");
    }
    if (hasHeader) {
      if (hasAny(pSection->pHeader, "]\n")) refuse("the header holds ']' or a line break");
      put("[");
      put(pSection->pHeader);
      put("]\n\n");
    }
    if (comments || hasHeader) reader_ = {true, hasHeader, false};
    // Without comment or header, only the first member could tell the reader a section begins.
    joins_ = !comments && !hasHeader && reader_.any;

    note(visitQueue<TInitializationMember_t>(pSection->hMember, TInitializationMember_deleteData,
                                             [this](TInitializationMember_t* pMember) { member(pMember); }));
  }

 private:
  struct ReaderState {
    bool any;        // the text so far holds something the reader keeps
    bool hasHeader;  // the section the reader is in has a header ...
    bool hasMember;  // ... and a member
  };

  void member(const TInitializationMember_t* pMember) {
    if (!pMember || (!pMember->pKey && !pMember->pValue)) {
      if (pMember && pMember->pComment) return refuse("a member has a comment but neither key nor value");
      put("\n");  // a blank member: an empty line, which the reader skips
      return;
    }
    const char* pKey = pMember->pKey ? pMember->pKey : "";
    const char* pValue = pMember->pValue ? pMember->pValue : "";
    if (hasAny(pKey, "=#;\n") || hasEdgeSpace(pKey) || pKey[0] == '[')
      return refuse("a key holds '=', '#', ';' or a line break, begins with '[' or has white space at an end");
    if (std::strchr(pValue, '\n')) return refuse("a value holds a line break");
    if (pMember->pComment && !isComment(pMember->pComment))
      return refuse("a member comment does not begin with '#' or ';' or is not one line");
    if (joins_) return refuse("its members would read back as part of the section before it");

    put(pKey);
    put("=");
    if (needsQuotes(pValue)) {
      put("\"");
      for (const char* p = pValue; *p; ++p) {
        if (*p == '"' || *p == '\\') putChar('\\');
        putChar(*p);
      }
      put("\"");
    } else {
      put(pValue);
    }
    if (pMember->pComment) {
      put(" ");
      put(pMember->pComment);
    }
    put("\n");
    reader_.any = true;
    reader_.hasMember = true;
  }

  void refuse(const char* pReason) {
    if (result_ != RET_SUCCESS) return;
    result_ = RET_NOT_SUPPORT;
    TCOMMON_TRACE(TCommonTracerLevel_Error, "%s(%d); section %zu: %s\n", TCommonError_text(result_), result_, section_,
                  pReason);
  }

  void note(RESULT result) {
    if (result_ == RET_SUCCESS) result_ = result;
  }

  // Once something is refused the rest is only visited, so that every queue keeps its order.
  void put(const char* pText) {
    if (result_ == RET_SUCCESS) fputs_unlocked(pText, pStream_);
  }
  void putChar(char ch) {
    if (result_ == RET_SUCCESS) fputc_unlocked(ch, pStream_);
  }

  FILE* pStream_;
  RESULT result_ = RET_SUCCESS;
  std::size_t section_ = 0;  // number of the section being written, from 1
  bool written_ = false;
  bool joins_ = false;  // the section's members would join the section before it
  ReaderState reader_{};
};

}  // namespace

RESULT TInitializationWriter_open(TInitializationWriterHandle_t* pHandle) { return cfgsect::openContext<Context>(pHandle); }

RESULT TInitializationWriter_close(TInitializationWriterHandle_t* pHandle) { return cfgsect::closeContext<Context>(pHandle); }

RESULT TInitializationWriter_serialize(TInitializationWriterHandle_t handle, TCommonDQueueHandle_t hQueueSection,
                                       TCommonBuffer_t* pBuffer) {
  if (!handle || !hQueueSection || !pBuffer || pBuffer->pBegin) return RET_INVALID_PARM;
  Context& c = *context(handle);
  TCommonMemStreamHandle_t hStream = 0;
  RESULT result = TCommonMemStream_open(&hStream, &c.pStream);
  if (result != RET_SUCCESS) {
    TCOMMON_TRACE_RESULT(result);
    if (hStream) TCommonMemStream_close(&hStream, nullptr, nullptr);
    c.pStream = nullptr;
    return result;
  }

  Pass pass(c.pStream);
  const RESULT visited = visitQueue<TInitializationSection_t>(
      hQueueSection, TInitializationSection_deleteData, [&pass](TInitializationSection_t* pSection) {
        if (pSection) pass.section(pSection);
      });
  result = pass.result() != RET_SUCCESS ? pass.result() : visited;
  if (result == RET_SUCCESS && ferror(c.pStream)) {
    result = RET_FAILURE;
    TCOMMON_TRACE_RESULT(result);
  }

  char* pText = nullptr;
  std::size_t size = 0;
  const RESULT closed = TCommonMemStream_close(&hStream, result == RET_SUCCESS ? &pText : nullptr, &size);
  c.pStream = nullptr;
  if (closed != RET_SUCCESS) {
    TCOMMON_TRACE_RESULT(closed);
    if (result == RET_SUCCESS) result = closed;
  }
  if (result != RET_SUCCESS) return result;
  pBuffer->pBegin = reinterpret_cast<unsigned char*>(pText);
  pBuffer->size = size;
  pBuffer->isAllocated = true;
  return RET_SUCCESS;
}

RESULT TInitializationWriter_save(TInitializationWriterHandle_t handle, const char* pFilename,
                                  TCommonDQueueHandle_t hQueueSection) {
  if (!handle || !hQueueSection || !pFilename || !*pFilename) return RET_INVALID_PARM;
  TCommonBuffer_t* pBuffer = nullptr;
  RESULT result = TCommonBuffer_create(&pBuffer);
  if (result == RET_SUCCESS) result = TInitializationWriter_serialize(handle, hQueueSection, pBuffer);
  if (result == RET_SUCCESS) result = TCommonBuffer_save2(pBuffer, pFilename, 0);
  if (result != RET_SUCCESS) TCOMMON_TRACE_RESULT(result);
  TCommonBuffer_delete(&pBuffer);
  return result;
}
