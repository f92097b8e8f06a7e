// JSON writer: renders a tree into a text of its own, then hands it out or saves it.
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <charconv>

#include "json_internal.h"
#include "t_common_buffer.h"
#include "t_common_semaphore.h"
#include "t_common_tracer.h"
#include "t_json_writer.h"

namespace {

// Far beyond what a double holds; keeps every rendering inside the local texts below.
constexpr int kDecimalsMax = 64;
// Decimals up to here are rendered from the exact binary value with 64-bit digits.
constexpr int kFastDecimals = 19;
// The decimals the tuning database writes with: the common case, given its own path.
constexpr int kDatabaseDecimals = 6;

constexpr uint64_t kPow10[] = {1ull,
                               10ull,
                               100ull,
                               1000ull,
                               10000ull,
                               100000ull,
                               1000000ull,
                               10000000ull,
                               100000000ull,
                               1000000000ull,
                               10000000000ull,
                               100000000000ull,
                               1000000000000ull,
                               10000000000000ull,
                               100000000000000ull,
                               1000000000000000ull,
                               10000000000000000ull,
                               100000000000000000ull,
                               1000000000000000000ull,
                               10000000000000000000ull};

// How each byte of a string is written: 0 as it is, else the letter of its short escape or 'u'.
struct EscapeTable {
  char codes[256] = {};
  constexpr EscapeTable() {
    for (int c = 0; c < 0x20; ++c) codes[c] = 'u';
    codes[size_t{'\b'}] = 'b';
    codes[size_t{'\f'}] = 'f';
    codes[size_t{'\n'}] = 'n';
    codes[size_t{'\r'}] = 'r';
    codes[size_t{'\t'}] = 't';
    codes[size_t{'"'}] = '"';
    codes[size_t{'\\'}] = '\\';
  }
};
constexpr EscapeTable kEscape;

struct Context {
  TJsonWriterOpenParam_t openParam;
  int32_t level;
  TCommonSemaphoreHandle_t hSemaphore;
  // The text being rendered.
  char* pText;
  size_t length;
  size_t capacity;
  bool isOutOfMemory;
  bool isCompact;
  size_t indentLength;
  char lineStart[64]; // a line feed and as many indents as fit
};

class Renderer {
 public:
  explicit Renderer(Context* pContext) : c_(*pContext) {}
  int value(const TJsonValue_t* pValue, int depth);
  void trailer(const TJsonValue_t* pValue, bool isLast);
  // What follows a value in its container; inline for the common value without comments.
  void after(const TJsonValue_t* pValue, bool isLast) {
    if (pValue->pComment == nullptr && pValue->pComment2 == nullptr) {
      if (!isLast) put(',');
    } else {
      trailer(pValue, isLast);
    }
  }

  // Room for n more bytes at the end of the text; NULL once memory ran out.
  char* room(size_t n) {
    if (c_.capacity - c_.length < n + 1 && !grow(n)) return nullptr;
    return c_.pText + c_.length;
  }
  void put(const char* p, size_t n) {
    if (char* pOut = room(n)) {
      memcpy(pOut, p, n);
      c_.length += n;
    }
  }
  void put(const char* p) { put(p, strlen(p)); }
  void put(char c) {
    if (char* pOut = room(1)) {
      *pOut = c;
      ++c_.length;
    }
  }

 private:
  bool grow(size_t n);
  void lineBreak() {
    if (!c_.isCompact) indentedLineBreak();
  }
  void indentedLineBreak();
  bool scalar(const TJsonValue_t* pValue, unsigned type);
  int container(const TJsonValue_t* pValue, unsigned type, int depth);
  size_t numberRun(const TJsonValue_t* pValues, size_t i, size_t number, uint32_t* pUntilLineEnd);
  void string(const char* pText);
  void integer(int64_t value);
  void floating(double value);
  void fixed(double value, int decimals);
  void lineCommentAsBlock(const char* pComment);
  int array(const TJsonValueArray_t* pArray, int depth);
  int object(const TJsonValueObject_t* pObject, int depth);

  Context& c_;
};

bool Renderer::grow(size_t n) {
  if (c_.isOutOfMemory) return false;
  size_t capacity = c_.capacity ? c_.capacity : 256;
  while (capacity - c_.length < n + 1) capacity *= 2;
  auto* pText = static_cast<char*>(realloc(c_.pText, capacity));
  if (pText == nullptr) {
    c_.isOutOfMemory = true;
    return false;
  }
  c_.pText = pText;
  c_.capacity = capacity;
  return true;
}

// A line break and the indentation of the current level (lineBreak: nothing in compact mode).
void Renderer::indentedLineBreak() {
  size_t n = 1 + c_.indentLength * c_.level;
  char* pOut = room(n);
  if (pOut == nullptr) return;
  if (n <= sizeof c_.lineStart) {
    memcpy(pOut, c_.lineStart, n); // the common depths in one copy
  } else {
    *pOut++ = '\n';
    for (int i = 0; i < c_.level; ++i, pOut += c_.indentLength) memcpy(pOut, c_.openParam.indent, c_.indentLength);
  }
  c_.length += n;
}

// The escape of byte c, whose code is not 0, at pTo (6 bytes at most); answers the end.
inline char* escape(char* pTo, unsigned char c, char code) {
  static constexpr char kHex[] = "0123456789abcdef";
  *pTo++ = '\\';
  if (code != 'u') {
    *pTo++ = code;
    return pTo;
  }
  const char text[5] = {'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
  memcpy(pTo, text, sizeof text);
  return pTo + sizeof text;
}

// The text in quotes with the standard escapes, into 2 + 6 * length bytes at pOut; answers the
// length written.
size_t format_string(char* pOut, const char* pText, size_t length) {
  char* pTo = pOut;
  *pTo++ = '"';
  const auto* p = reinterpret_cast<const unsigned char*>(pText);
  const auto* pEnd = p + length;
  while (p != pEnd) {
    const unsigned char* pPlain = p;
    while (p != pEnd && kEscape.codes[*p] == 0) ++p;
    memcpy(pTo, pPlain, static_cast<size_t>(p - pPlain));
    pTo += p - pPlain;
    if (p == pEnd) break;
    pTo = escape(pTo, *p, kEscape.codes[*p]);
    ++p;
  }
  *pTo++ = '"';
  return static_cast<size_t>(pTo - pOut);
}

// A NUL-terminated text as format_string writes it, read once instead of measured first (keys
// and values are mostly short): in pieces of kPiece bytes, each with the room its escapes need.
void Renderer::string(const char* pText) {
  constexpr size_t kPiece = 16;
  char* pOut = room(TJSON_STRING_TEXT_MAX(kPiece));
  if (pOut == nullptr) return;
  char* pTo = pOut;
  *pTo++ = '"';
  const auto* p = reinterpret_cast<const unsigned char*>(pText);
  for (;;) {
    for (const unsigned char* pPieceEnd = p + kPiece; p != pPieceEnd; ++p) {
      const char code = kEscape.codes[*p];
      if (code == 0) {
        *pTo++ = static_cast<char>(*p);
      } else if (*p == '\0') {
        *pTo++ = '"';
        c_.length += static_cast<size_t>(pTo - pOut);
        return;
      } else {
        pTo = escape(pTo, *p, code);
      }
    }
    c_.length += static_cast<size_t>(pTo - pOut);
    pOut = pTo = room(6 * kPiece + 1);
    if (pOut == nullptr) return;
  }
}

// The decimal digits of a number below 2^32 at pOut, two at a time in 32-bit arithmetic, which
// is cheaper than the 64-bit path of the C++ library; answers the end.
char* decimal32(char* pOut, uint32_t value) {
  static constexpr char kPairs[] =
      "0001020304050607080910111213141516171819202122232425262728293031323334353637383940414243444546474849"
      "5051525354555657585960616263646566676869707172737475767778798081828384858687888990919293949596979899";
  // 10^(d-1) for d digits, 0 for one; (bits * 1233) >> 12 is floor(log10(2^bits)), one short at most.
  static constexpr uint32_t kLeast[] = {0, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
  const unsigned shorter = ((32 - static_cast<unsigned>(__builtin_clz(value | 1))) * 1233) >> 12;
  char* pEnd = pOut + shorter + (value >= kLeast[shorter]);
  char* p = pEnd;
  // Four digits a step: the two pairs of a step do not wait on each other.
  while (value >= 10000) {
    const uint32_t rest = value % 10000;
    value /= 10000;
    p -= 4;
    memcpy(p, kPairs + 2 * (rest / 100), 2);
    memcpy(p + 2, kPairs + 2 * (rest % 100), 2);
  }
  if (value >= 100) {
    const uint32_t rest = value % 100;
    value /= 100;
    p -= 2;
    memcpy(p, kPairs + 2 * rest, 2);
  }
  if (value >= 10)
    memcpy(p - 2, kPairs + 2 * value, 2);
  else
    p[-1] = static_cast<char>('0' + value);
  return pEnd;
}

// An integer's text into kIntegerTextMax bytes at pOut; answers the end.
constexpr size_t kIntegerTextMax = TJSON_INTEGER_TEXT_MAX;
inline char* format_integer(char* pOut, int64_t value) {
  uint64_t magnitude = static_cast<uint64_t>(value);
  if (value < 0) {
    *pOut++ = '-';
    magnitude = 0 - magnitude;
  }
  if (magnitude <= UINT32_MAX) return decimal32(pOut, static_cast<uint32_t>(magnitude));
  return std::to_chars(pOut, pOut + 19, magnitude).ptr;
}

void Renderer::integer(int64_t value) {
  if (char* pOut = room(kIntegerTextMax)) c_.length += static_cast<size_t>(format_integer(pOut, value) - pOut);
}

// The binary parts of a finite, non-negative double: magnitude = mantissa * 2^exponent.
void split(double magnitude, uint64_t* pMantissa, int* pExponent) {
  uint64_t bits;
  memcpy(&bits, &magnitude, sizeof bits);
  int exponent = static_cast<int>((bits >> 52) & 0x7FF);
  uint64_t mantissa = bits & ((1ull << 52) - 1);
  if (exponent == 0) {
    exponent = 1;
  } else {
    mantissa |= 1ull << 52;
  }
  *pMantissa = mantissa;
  *pExponent = exponent - 1075;
}

// round(magnitude * 10^decimals), halves to even as the C library prints, from the exact binary
// value of a magnitude below 2^53, so that the product stays below 2^117.
unsigned __int128 scaled(double magnitude, int decimals) {
  uint64_t mantissa;
  int exponent;
  split(magnitude, &mantissa, &exponent);
  unsigned __int128 product = static_cast<unsigned __int128>(mantissa) * kPow10[decimals];
  if (exponent >= 0) return product << exponent;
  int shift = -exponent;
  if (shift >= 128) return 0; // below half a unit
  unsigned __int128 quotient = product >> shift;
  unsigned __int128 rest = product - (quotient << shift);
  unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
  if (rest > half || (rest == half && (quotient & 1))) ++quotient;
  return quotient;
}

// The fixed-point text of a finite magnitude below 2^53 at decimals (1..kFastDecimals) that the
// scaled integer holds, decimals() giving their number: the database's six known to the compiler
// turn the divisions by the unit into multiplications.
template <class Decimals>
size_t fixedFromScaled(char* pOut, double value, double magnitude, Decimals decimals) {
  char* p = pOut;
  const unsigned __int128 scaledValue = scaled(magnitude, decimals());
  const uint64_t unit = kPow10[decimals()];
  uint64_t fraction;
  uint64_t wholePart;
  if ((scaledValue >> 64) == 0) { // the common case, without a 128-bit division
    fraction = static_cast<uint64_t>(scaledValue) % unit;
    wholePart = static_cast<uint64_t>(scaledValue) / unit;
  } else {
    fraction = static_cast<uint64_t>(scaledValue % unit);
    wholePart = static_cast<uint64_t>(scaledValue / unit); // below 2^53
  }
  int precision = decimals();
  if (fraction == 0) {
    precision = 1;
  } else {
    while (fraction % 10 == 0) fraction /= 10, --precision;
  }
  if (signbit(value)) *p++ = '-';
  p = wholePart <= UINT32_MAX ? decimal32(p, static_cast<uint32_t>(wholePart)) : std::to_chars(p, p + 20, wholePart).ptr;
  *p = '.';
  for (int i = precision; i > 0; --i, fraction /= 10) p[i] = static_cast<char>('0' + fraction % 10);
  return static_cast<size_t>(p + 1 + precision - pOut);
}

// "%.*f" at the precision P that keeps the value's decimals up to `decimals` (1..64), trailing
// zeros dropped down to one decimal, into TJSON_FIXED_TEXT_MAX bytes at pOut; answers the length.
size_t format_fixed(char* pOut, double value, int decimals) {
  char* p = pOut;
  const double magnitude = fabs(value);
  if (magnitude >= 9007199254740992.0) { // 2^53 and up: whole numbers, their digits exact
    if (signbit(value)) *p++ = '-';
    p = std::to_chars(p, pOut + TJSON_FIXED_TEXT_MAX - 2, magnitude, std::chars_format::fixed, 0).ptr;
    *p++ = '.';
    *p++ = '0';
    return static_cast<size_t>(p - pOut);
  }
  if (decimals == kDatabaseDecimals)
    return fixedFromScaled(pOut, value, magnitude, [] { return kDatabaseDecimals; });
  if (decimals <= kFastDecimals) return fixedFromScaled(pOut, value, magnitude, [decimals] { return decimals; });
  // More decimals than 64-bit digits hold: the library's exact conversion renders ("%.*f" to the
  // byte); the fraction's decimals are counted on the magnitude less its integer part.
  char text[TJSON_FIXED_TEXT_MAX];
  const char* pLast =
      std::to_chars(text, text + sizeof text, magnitude - trunc(magnitude), std::chars_format::fixed, decimals).ptr - 1;
  int precision = decimals;
  while (precision > 0 && *pLast == '0') --pLast, --precision;
  if (precision == 0) precision = 1;
  return static_cast<size_t>(
      std::to_chars(pOut, pOut + TJSON_FIXED_TEXT_MAX, value, std::chars_format::fixed, precision).ptr - pOut);
}

void Renderer::fixed(double value, int decimals) {
  if (char* pOut = room(TJSON_FIXED_TEXT_MAX)) c_.length += format_fixed(pOut, value, decimals);
}

void Renderer::floating(double value) {
  if (!isfinite(value)) {
    put("null", 4); // no JSON text stands for them
    return;
  }
  int decimals = c_.openParam.decimals;
  if (decimals > 0) {
    fixed(value, decimals);
    return;
  }
  char text[128]; // "%.*e" to the byte
  char* pStop = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, -decimals).ptr;
  put(text, static_cast<size_t>(pStop - text));
}

// A line comment rendered as a block comment, for compact mode: the text after the "//" stays,
// except that it may not end the block early or break the line.
void Renderer::lineCommentAsBlock(const char* pComment) {
  const char* pText = strncmp(pComment, "//", 2) == 0 ? pComment + 2 : pComment;
  put(" /*", 3);
  for (const char* p = pText; *p != '\0'; ++p) {
    if (*p == '\n' || *p == '\r')
      put(' ');
    else if (p[0] == '*' && p[1] == '/')
      put("* ", 2);
    else
      put(*p);
  }
  put(*pText == ' ' ? " */" : "*/");
}

// What follows a value in its container: its comments and the comma.
void Renderer::trailer(const TJsonValue_t* pValue, bool isLast) {
  if (pValue->pComment2 != nullptr) {
    put(' ');
    put(pValue->pComment2);
  }
  if (c_.isCompact && pValue->pComment != nullptr) lineCommentAsBlock(pValue->pComment);
  if (!isLast) put(',');
  if (!c_.isCompact && pValue->pComment != nullptr) {
    put(' ');
    put(pValue->pComment);
  }
}

// The numbers of a table, the bulk of most documents, from element i on: each one that is not
// the last, has no comment, needs no line break after it and is written the common way (an
// integer, or a finite float in fixed-point), with its separator, in one reservation per batch
// and with the text's end kept in a register. Answers the first element it left to the general
// path; untilLineEnd counts on as there.
size_t Renderer::numberRun(const TJsonValue_t* pValues, size_t i, size_t number, uint32_t* pUntilLineEnd) {
  constexpr size_t kBatch = 32;
  const int decimals = c_.openParam.decimals;
  const uint32_t perLine = c_.openParam.elementNumberPerLine;
  const bool isCompact = c_.isCompact;
  const size_t itemMax = (decimals > 0 ? TJSON_FIXED_TEXT_MAX : kIntegerTextMax) + 2;
  uint32_t untilLineEnd = *pUntilLineEnd;
  bool stopped = false;
  while (!stopped && i + 1 < number) {
    const size_t end = i + std::min(kBatch, number - 1 - i);
    char* const pOut = room((end - i) * itemMax);
    if (pOut == nullptr) break;
    char* p = pOut;
    for (; i < end; ++i) {
      const TJsonValue_t& item = pValues[i];
      const unsigned type = jot::typeOf(&item);
      if (item.pComment != nullptr || item.pComment2 != nullptr || (!isCompact && untilLineEnd == 1)) break;
      if (type == TJsonValueType_Integer)
        p = format_integer(p, item.holder.integer);
      else if (type == TJsonValueType_Float && decimals > 0 && isfinite(item.holder._float))
        p += format_fixed(p, item.holder._float, decimals);
      else
        break;
      *p++ = ',';
      if (!isCompact) *p++ = ' ';
      if (--untilLineEnd == 0) untilLineEnd = perLine;
    }
    stopped = i != end;
    c_.length += static_cast<size_t>(p - pOut);
  }
  *pUntilLineEnd = untilLineEnd;
  return i;
}

int Renderer::array(const TJsonValueArray_t* pArray, int depth) {
  size_t number = pArray->number;
  if (number == 0) {
    put("[]", 2);
    return RET_SUCCESS;
  }
  put('[');
  ++c_.level;
  lineBreak();
  const uint32_t perLine = c_.openParam.elementNumberPerLine;
  uint32_t untilLineEnd = perLine; // numbers before the line ends, counted by position
  for (size_t i = 0; i < number; ++i) {
    const TJsonValue_t* pItem = &pArray->pValues[i];
    const unsigned type = jot::typeOf(pItem);
    if (type == TJsonValueType_Integer || type == TJsonValueType_Float) {
      size_t next = numberRun(pArray->pValues, i, number, &untilLineEnd);
      if (next != i) {
        i = next - 1;
        continue;
      }
    }
    if (!scalar(pItem, type)) {
      int result = container(pItem, type, depth + 1);
      if (result != RET_SUCCESS) return result;
    }
    bool isLast = i + 1 == number;
    after(pItem, isLast);
    if (isLast) break;
    bool isNumber = type == TJsonValueType_Integer || type == TJsonValueType_Float;
    bool lineFull = --untilLineEnd == 0;
    if (lineFull) untilLineEnd = perLine;
    // A line comment ends its line, or it would take in what follows.
    bool lineEnds = !isNumber || lineFull || pItem->pComment != nullptr;
    if (lineEnds)
      lineBreak();
    else if (!c_.isCompact)
      put(' ');
  }
  --c_.level;
  lineBreak();
  put(']');
  return RET_SUCCESS;
}

int Renderer::object(const TJsonValueObject_t* pObject, int depth) {
  // Unfilled pairs (no key or no value) are not written.
  size_t last = pObject->number;
  while (last > 0 && (pObject->pPairs[last - 1].pKey == nullptr || pObject->pPairs[last - 1].pValue == nullptr)) --last;
  if (last == 0) {
    put("{}", 2);
    return RET_SUCCESS;
  }
  --last;
  put('{');
  ++c_.level;
  lineBreak();
  const char* pColon = c_.isCompact ? ":" : ": ";
  const size_t colonLength = c_.isCompact ? 1 : 2;
  for (size_t i = 0; i <= last; ++i) {
    const TJsonValuePair_t& pair = pObject->pPairs[i];
    if (pair.pKey == nullptr || pair.pValue == nullptr) continue;
    string(pair.pKey);
    put(pColon, colonLength);
    const unsigned type = jot::typeOf(pair.pValue);
    if (!scalar(pair.pValue, type)) {
      int result = container(pair.pValue, type, depth + 1);
      if (result != RET_SUCCESS) return result;
    }
    after(pair.pValue, i == last);
    if (i != last) lineBreak();
  }
  --c_.level;
  lineBreak();
  put('}');
  return RET_SUCCESS;
}

// Writes a value that is not a container; false, writing nothing, for any other.
inline bool Renderer::scalar(const TJsonValue_t* pValue, unsigned type) {
  switch (type) {
    case TJsonValueType_Null:
      put("null", 4);
      return true;
    case TJsonValueType_Boolean:
      if (pValue->holder._bool)
        put("true", 4);
      else
        put("false", 5);
      return true;
    case TJsonValueType_Integer:
      integer(pValue->holder.integer);
      return true;
    case TJsonValueType_Float:
      floating(pValue->holder._float);
      return true;
    case TJsonValueType_String:
      if (pValue->holder.pChar == nullptr)
        put("null", 4);
      else
        string(pValue->holder.pChar);
      return true;
    default:
      return false;
  }
}

int Renderer::container(const TJsonValue_t* pValue, unsigned type, int depth) {
  if (type != TJsonValueType_Array && type != TJsonValueType_Object) {
    TCOMMON_TRACE(TCommonTracerLevel_Error, "Value of unknown type %u\n", type);
    return RET_FAILURE;
  }
  if (depth >= TJSON_DEPTH_MAX) {
    TCOMMON_TRACE(TCommonTracerLevel_Error, "Nesting deeper than %d levels\n", TJSON_DEPTH_MAX);
    return RET_FAILURE;
  }
  return type == TJsonValueType_Array ? array(pValue->holder.pArray, depth) : object(pValue->holder.pObject, depth);
}

int Renderer::value(const TJsonValue_t* pValue, int depth) {
  if (pValue == nullptr) return RET_INVALID_PARM;
  const unsigned type = jot::typeOf(pValue);
  return scalar(pValue, type) ? RET_SUCCESS : container(pValue, type, depth);
}

Context* contextOf(TJsonWriterHandle_t handle) { return reinterpret_cast<Context*>(handle); }

// Renders the tree under the writer's semaphore; on success *ppText holds the NUL-terminated
// text and *pLength its length.
int render(Context* pContext, const TJsonValue_t* pValue, bool finalLineBreak, char** ppText, size_t* pLength) {
  int result = TCommonSemaphore_wait(pContext->hSemaphore);
  if (result != RET_SUCCESS) {
    TCOMMON_TRACE_RESULT(result);
    return result;
  }
  pContext->level = 0;
  pContext->pText = nullptr;
  pContext->length = pContext->capacity = 0;
  pContext->isOutOfMemory = false;
  Renderer renderer(pContext);
  result = renderer.value(pValue, 0);
  if (result == RET_SUCCESS) {
    renderer.trailer(pValue, true); // the document's own comments
    if (finalLineBreak && !pContext->isCompact) renderer.put('\n');
    if (renderer.room(0) == nullptr) result = RET_OUT_OF_MEMORY;
  }
  if (result == RET_SUCCESS) {
    pContext->pText[pContext->length] = '\0';
    *ppText = pContext->pText;
    *pLength = pContext->length;
  } else {
    TCOMMON_TRACE_RESULT(result);
    free(pContext->pText);
  }
  pContext->pText = nullptr;
  pContext->level = 0;
  int posted = TCommonSemaphore_post(pContext->hSemaphore);
  if (posted != RET_SUCCESS) TCOMMON_TRACE_RESULT(posted);
  return result;
}

} // namespace

extern "C" {

int TJsonWriter_open(const TJsonWriterOpenParam_t* pParam, TJsonWriterHandle_t* pHandle) {
  if (pParam == nullptr || pHandle == nullptr || *pHandle != 0) return RET_INVALID_PARM;
  size_t indentLength = strnlen(pParam->indent, sizeof pParam->indent);
  if (indentLength == sizeof pParam->indent) return RET_INVALID_PARM;
  for (size_t i = 0; i < indentLength; ++i)
    if (strchr(" \t\n\v\f\r", pParam->indent[i]) == nullptr) return RET_INVALID_PARM; // the reader must read it back
  auto* pContext = static_cast<Context*>(calloc(1, sizeof(Context)));
  if (pContext == nullptr) return RET_OUT_OF_MEMORY;
  pContext->openParam = *pParam;
  TJsonWriterOpenParam_t& param = pContext->openParam;
  if (param.elementNumberPerLine == 0) param.elementNumberPerLine = 10;
  if (param.decimals == 0) param.decimals = 6;
  if (param.decimals > kDecimalsMax) param.decimals = kDecimalsMax;
  if (param.decimals < -kDecimalsMax) param.decimals = -kDecimalsMax;
  pContext->indentLength = indentLength;
  pContext->isCompact = indentLength == 0;
  pContext->lineStart[0] = '\n';
  for (size_t at = 1; indentLength != 0 && at + indentLength <= sizeof pContext->lineStart; at += indentLength)
    memcpy(pContext->lineStart + at, param.indent, indentLength);
  *pHandle = reinterpret_cast<TJsonWriterHandle_t>(pContext);
  int result = TCommonSemaphore_open(nullptr, &pContext->hSemaphore);
  if (result != RET_SUCCESS) {
    TCOMMON_TRACE_RESULT(result);
    if (pContext->hSemaphore != 0) TCommonSemaphore_close(&pContext->hSemaphore);
    free(pContext);
    *pHandle = 0;
    return result;
  }
  return RET_SUCCESS;
}

int TJsonWriter_close(TJsonWriterHandle_t* pHandle) {
  if (pHandle == nullptr || *pHandle == 0) return RET_INVALID_PARM;
  Context* pContext = contextOf(*pHandle);
  int result = TCommonSemaphore_close(&pContext->hSemaphore);
  if (result != RET_SUCCESS) {
    TCOMMON_TRACE_RESULT(result);
    return result;
  }
  free(pContext);
  *pHandle = 0;
  return RET_SUCCESS;
}

int TJsonWriter_save(TJsonWriterHandle_t handle, const TJsonValue_t* pValue, const char* pFilename) {
  if (handle == 0 || pValue == nullptr || pFilename == nullptr) return RET_INVALID_PARM;
  TCOMMON_TRACE_PLAIN(TCommonTracerLevel_Info, "Save %s\n", pFilename);
  char* pText = nullptr;
  size_t length = 0;
  int result = render(contextOf(handle), pValue, true, &pText, &length);
  if (result != RET_SUCCESS) return result;
  // Written beside the file and renamed over it, so a failed save leaves the old file whole.
  TCommonBuffer_t buffer = {};
  buffer.pBegin = reinterpret_cast<unsigned char*>(pText);
  buffer.size = length;
  result = TCommonBuffer_save2(&buffer, pFilename, 0);
  free(pText);
  if (result != RET_SUCCESS) TCOMMON_TRACE_RESULT(result);
  return result;
}

size_t TJsonWriter_formatString(char* pOut, size_t size, const char* pText, size_t length) {
  if (pOut == nullptr || (pText == nullptr && length != 0) || length > (SIZE_MAX - 2) / 6 ||
      size < TJSON_STRING_TEXT_MAX(length))
    return 0;
  return format_string(pOut, pText, length);
}

size_t TJsonWriter_formatInteger(char* pOut, size_t size, int64_t value) {
  if (pOut == nullptr || size < kIntegerTextMax) return 0;
  return static_cast<size_t>(format_integer(pOut, value) - pOut);
}

size_t TJsonWriter_formatFixed(char* pOut, size_t size, double value, int32_t decimals) {
  if (pOut == nullptr || size < TJSON_FIXED_TEXT_MAX || !isfinite(value) || decimals < 1 || decimals > 64) return 0;
  return format_fixed(pOut, value, decimals);
}

int TJsonWriter_stringify(TJsonWriterHandle_t handle, const TJsonValue_t* pValue, char** ppText) {
  if (handle == 0 || pValue == nullptr || ppText == nullptr || *ppText != nullptr) return RET_INVALID_PARM;
  size_t length = 0;
  return render(contextOf(handle), pValue, false, ppText, &length);
}

} // extern "C"
