// JSON reader: one pass over the text, without recursion.
//
// The elements of the innermost open array are built where its body will lie, in the reader's
// block; values of the other open arrays and members of open objects wait on two scratch
// stacks of the reader, and move into one body of exactly their number, cut from the reader's
// blocks, when their container closes. A tree that holds nothing but its bodies is released
// without a walk. The nesting is kept in a fixed stack of frames, so depth is bounded by
// TJSON_DEPTH_MAX and the text is read once whatever its nesting.
#include <ctype.h>
#include <float.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <charconv>
#include <new>
#include <system_error>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "json_internal.h"
#include "t_common_buffer.h"
#include "t_common_stdlib.h"
#include "t_common_tracer.h"
#include "t_json_reader.h"

namespace {

enum : unsigned char { kSpace = 1, kDigit = 2, kNumberText = 4 };

// Character classes: the C library's white space, and the characters a number text runs over
// (digits, letters for prefixes and exponents, the point and the signs).
struct CharClass {
  unsigned char bits[256] = {};
  constexpr CharClass() {
    for (const char* p = " \t\n\v\f\r"; *p; ++p) bits[static_cast<unsigned char>(*p)] = kSpace;
    for (int c = '0'; c <= '9'; ++c) bits[c] = kDigit | kNumberText;
    for (int c = 'a'; c <= 'z'; ++c) bits[c] = kNumberText;
    for (int c = 'A'; c <= 'Z'; ++c) bits[c] = kNumberText;
    for (const char* p = ".+-"; *p; ++p) bits[static_cast<unsigned char>(*p)] = kNumberText;
  }
};
constexpr CharClass kClass;

inline bool isSpace(char c) { return kClass.bits[static_cast<unsigned char>(c)] & kSpace; }
inline bool isDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }
inline bool isNumberText(char c) { return kClass.bits[static_cast<unsigned char>(c)] & kNumberText; }

constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

#if LDBL_MANT_DIG == 64
// Powers of ten exact in the x87 extended format (5^27 is below 2^64).
constexpr long double kPow10Extended[] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,
                                          1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L,
                                          1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};

// mantissa * 10^scale correctly rounded to a double, for |scale| <= 27: both operands are exact
// in the 64-bit significand, so the extended result is rounded once, and rounding it again to a
// double is exact unless it fell right on the midpoint of two doubles, where false is returned.
// Whether the extended arithmetic really carries 64 bits here (an emulator may round it to 53).
bool extendedCarries64() {
  volatile long double one = 1.0L, tiny = 0x1p-63L;
  return one + tiny != one;
}
const bool kExtendedExact = extendedCarries64();

inline bool extendedScale(uint64_t mantissa, long scale, double* pValue) {
  if (!kExtendedExact) return false;
  long double value = static_cast<long double>(mantissa);
  value = scale < 0 ? value / kPow10Extended[-scale] : value * kPow10Extended[scale];
  uint64_t significand;
  memcpy(&significand, &value, sizeof significand);
  if ((significand & 0x7FF) == 0x400) return false;
  *pValue = static_cast<double>(value);
  return true;
}
#endif

// Powers of five for mantissa * 10^scale by one 64-bit multiplication, |scale| <= 27: 5^q
// cut to its top 64 bits (its highest bit set), so that 5^q lies in [top, top + 1) * 2^shift.
struct FivePower {
  uint64_t top;
  int shift;
};
constexpr int kFiveMax = 27;
struct FivePowers {
  FivePower powers[2 * kFiveMax + 1] = {};
  constexpr FivePowers() {
    uint64_t five = 1;
    for (int q = 0; q <= kFiveMax; ++q, five *= 5) {
      int bits = 64 - __builtin_clzll(five);
      powers[kFiveMax + q] = {five << (64 - bits), bits - 64};
      // 2^(63 + bits) / 5^q lies in (2^63, 2^64): five is no power of two beyond q = 0.
      if (q != 0)
        powers[kFiveMax - q] = {static_cast<uint64_t>((static_cast<unsigned __int128>(1) << (63 + bits)) / five), -(63 + bits)};
    }
  }
};
constexpr FivePowers kFive;

// mantissa * 10^scale (mantissa non-zero, |scale| <= kFiveMax) correctly rounded to a double:
// the product of the normalised mantissa and the cut power is below the exact one by less than
// one unit of its upper word, so the bits kept and the rounding bit are known unless the bits
// dropped below the rounding bit lie within one unit of zero or of all ones (perhaps a tie),
// where false is returned; so is a result outside the normal doubles.
__attribute__((always_inline)) inline bool productScale(uint64_t mantissa, long scale, double* pValue) {
  const FivePower& five = kFive.powers[kFiveMax + scale];
  int zeros = __builtin_clzll(mantissa);
  auto product = static_cast<unsigned __int128>(mantissa << zeros) * five.top;
  auto upper = static_cast<uint64_t>(product >> 64);
  int top = static_cast<int>(upper >> 63);
  int cut = 9 + top; // leaves 54 bits: 53 and the rounding bit
  uint64_t dropped = upper & ((1ull << cut) - 1);
  if (dropped <= 1 || dropped >= (1ull << cut) - 2) return false;
  uint64_t bits = ((upper >> cut) + 1) >> 1;
  // value = bits * 2^exponent, bits in [2^52, 2^53]
  long exponent = 64 + cut + 1 + five.shift + scale - zeros;
  if (bits == (1ull << 53)) {
    bits >>= 1;
    ++exponent;
  }
  long biased = exponent + 52 + 1023;
  if (biased <= 0 || biased >= 0x7FF) return false;
  uint64_t word = (static_cast<uint64_t>(biased) << 52) | (bits & ((1ull << 52) - 1));
  memcpy(pValue, &word, sizeof word);
  return true;
}

// The double nearest to the plain decimal number text [pBegin, pStop), whose digits make
// mantissa * 10^scale when exact (up to 19 of them); false when it lies beyond the double range
// either way, which the caller tells apart.
bool decimal(const char* pBegin, const char* pStop, uint64_t mantissa, long scale, bool negative, bool exact, double* pValue) {
  if (exact) {
    // A mantissa that takes some of a large scale and stays exact (1.0e28 is 1e6 times 1e22).
    if (scale > 22 && scale <= 22 + 15 && mantissa <= (1ull << 53) / static_cast<uint64_t>(kPow10[scale - 22])) {
      mantissa *= static_cast<uint64_t>(kPow10[scale - 22]);
      scale = 22;
    }
    double value;
    if (mantissa == 0) {
      *pValue = negative ? -0.0 : 0.0; // whatever its scale
      return true;
    }
    if (mantissa <= (1ull << 53) && scale >= -22 && scale <= 22) {
      // Both operands exact, so one rounding: the correctly rounded value.
      value = static_cast<double>(mantissa);
      value = scale < 0 ? value / kPow10[-scale] : value * kPow10[scale];
      *pValue = negative ? -value : value;
      return true;
    }
    if (scale >= -kFiveMax && scale <= kFiveMax && productScale(mantissa, scale, &value)) {
      *pValue = negative ? -value : value;
      return true;
    }
#if LDBL_MANT_DIG == 64
    if (scale >= -27 && scale <= 27 && extendedScale(mantissa, scale, &value)) {
      *pValue = negative ? -value : value;
      return true;
    }
#endif
  }
  auto [pEnd, error] = std::from_chars(pBegin, pStop, *pValue);
  return error == std::errc() && pEnd == pStop;
}

constexpr uint64_t kPow10Integer[] = {1,
                                      10,
                                      100,
                                      1000,
                                      10000,
                                      100000,
                                      1000000,
                                      10000000,
                                      100000000,
                                      1000000000,
                                      10000000000,
                                      100000000000,
                                      1000000000000,
                                      10000000000000,
                                      100000000000000,
                                      1000000000000000,
                                      10000000000000000,
                                      100000000000000000,
                                      1000000000000000000,
                                      10000000000000000000ull};

// Each byte '0', to take from eight digit characters.
constexpr uint64_t kThrees = 0x3030303030303030ull;

// The eight-digit number of eight digit values (0-9) in the bytes of digits, the lowest byte the
// highest digit: pairs, then quadruples, then the whole, by one multiplication each.
inline uint64_t eightDigits(uint64_t digits) {
  digits = ((digits & 0x0F0F0F0F0F0F0F0Full) * (10 * 256 + 1)) >> 8;
  digits = ((digits & 0x00FF00FF00FF00FFull) * (100 * 65536 + 1)) >> 16;
  return ((digits & 0x0000FFFF0000FFFFull) * (10000ull * 4294967296ull + 1)) >> 32;
}

// The run of decimal digits at p into *pMantissa (times ten for each digit; it wraps beyond 19
// digits, which the caller counts), eight bytes at a time while the text has them: the length of
// a fraction varies, and a loop per digit mispredicts its end. The end of the run.
inline const char* digitRun(const char* p, const char* pEnd, uint64_t* pMantissa) {
  uint64_t mantissa = *pMantissa;
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  constexpr uint64_t kHighs = 0xF0F0F0F0F0F0F0F0ull;
  while (pEnd - p >= 8) {
    uint64_t word;
    memcpy(&word, p, 8);
    // A byte is a digit when its high nibble is 3 and stays 3 with 6 added; the bytes up to the
    // first other one never carry, so that byte is found exactly.
    uint64_t other = ((word & kHighs) ^ kThrees) | (((word + 0x0606060606060606ull) & kHighs) ^ kThrees);
    int n = other == 0 ? 8 : __builtin_ctzll(other) >> 3;
    if (n == 0) break;
    // The n digits as the low end of an eight-digit number, the first byte the highest digit.
    uint64_t digits = eightDigits((word - kThrees) << (8 * (8 - n)));
    mantissa = mantissa * kPow10Integer[n] + digits;
    p += n;
    if (n < 8) {
      *pMantissa = mantissa;
      return p;
    }
  }
#endif
  for (; p < pEnd && isDigit(*p); ++p) mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
  *pMantissa = mantissa;
  return p;
}

#if defined(__SSE2__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
// Bit i set when byte i of the 32 at p is a decimal digit.
inline uint32_t digitMask(const char* p) {
  // Digits move to -128..-119 and nothing else does.
  const __m128i bias = _mm_set1_epi8(static_cast<char>(0x80 - '0')), limit = _mm_set1_epi8(static_cast<char>(-128 + 10));
  __m128i low = _mm_add_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), bias);
  __m128i high = _mm_add_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16)), bias);
  return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmplt_epi8(low, limit))) |
         static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmplt_epi8(high, limit))) << 16;
}

// The value of the 1 <= n <= 19 decimal digits at p, with 8 bytes readable at every multiple of
// 8; in line, as a call costs more than the reduction (the compiler does not always see it).
__attribute__((always_inline)) inline uint64_t digitsValue(const char* p, int n) {
  // The first n <= 8 digits at q as the low end of an eight-digit number (the first byte the
  // highest digit).
  auto eight = [](const char* q, int n) {
    uint64_t word;
    memcpy(&word, q, 8);
    return eightDigits((word - kThrees) << (8 * (8 - n)));
  };
  if (n <= 8) return eight(p, n);
  uint64_t value = eight(p, 8);
  if (n > 16) {
    value = value * kPow10Integer[8] + eight(p + 8, 8);
    p += 8;
    n -= 8;
  }
  return value * kPow10Integer[n - 8] + eight(p + 8, n - 8);
}
#endif

// The first byte at or after p that is not white space, sixteen bytes at a time: a line break
// and its indentation come in runs.
inline const char* blanksEnd(const char* p, const char* pEnd) {
#if defined(__SSE2__)
  const __m128i blank = _mm_set1_epi8(' '), tab = _mm_set1_epi8('\t'), four = _mm_set1_epi8(4);
  while (pEnd - p >= 16) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // The other white space, \t to \r, lies 0 to 4 above the tab.
    __m128i above = _mm_sub_epi8(bytes, tab);
    __m128i white = _mm_or_si128(_mm_cmpeq_epi8(bytes, blank), _mm_cmpeq_epi8(_mm_min_epu8(above, four), above));
    unsigned other = ~static_cast<unsigned>(_mm_movemask_epi8(white)) & 0xFFFF;
    if (other != 0) return p + __builtin_ctz(other);
    p += 16;
  }
#endif
  while (p < pEnd && isSpace(*p)) ++p;
  return p;
}

// The first double quote, backslash or NUL (where the text ends) in [p, pEnd), sixteen or eight
// bytes at a time.
inline const char* quoteOrBackslash(const char* p, const char* pEnd) {
#if defined(__SSE2__)
  const __m128i quote = _mm_set1_epi8('"'), slash = _mm_set1_epi8('\\'), nul = _mm_setzero_si128();
  while (pEnd - p >= 16) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i stops = _mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, slash));
    stops = _mm_or_si128(stops, _mm_cmpeq_epi8(bytes, nul));
    int hit = _mm_movemask_epi8(stops);
    if (hit != 0) return p + __builtin_ctz(static_cast<unsigned>(hit));
    p += 16;
  }
#elif __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
  while (pEnd - p >= 8) {
    uint64_t word;
    memcpy(&word, p, 8);
    uint64_t quote = word ^ (kOnes * '"'), slash = word ^ (kOnes * '\\');
    uint64_t hit = (((quote - kOnes) & ~quote) | ((slash - kOnes) & ~slash) | ((word - kOnes) & ~word)) & kHighs;
    if (hit != 0) return p + (__builtin_ctzll(hit) >> 3);
    p += 8;
  }
#endif
  while (p < pEnd && *p != '"' && *p != '\\' && *p != '\0') ++p;
  return p;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A value being filled: the root node, a slot of the value stack, a member record of the arena
// or an element of the innermost array where it is built in place; the last three move (their
// stack grows, the array moves to a fresh block or onto the stack), so they are found by
// position. Two words, so that it travels in registers.
struct Ref {
  TJsonValue_t* pNode; // the root; NULL for the others
  size_t position;     // index or offset * 4, and the kind in the low bits
  enum : size_t { kSlot = 0, kRecord = 1, kPlaced = 2, kKinds = 3 };
  static Ref node(TJsonValue_t* pNode) { return {pNode, 0}; }
  static Ref slot(size_t index) { return {nullptr, index << 2 | kSlot}; }
  static Ref record(size_t offset) { return {nullptr, offset << 2 | kRecord}; }
  static Ref placed(size_t index) { return {nullptr, index << 2 | kPlaced}; }
  size_t kind() const { return position & kKinds; }
  size_t index() const { return position >> 2; }
  bool isElement() const { return pNode == nullptr && kind() != kRecord; }
};

struct Frame {
  Ref container;
  size_t base;       // where its entries begin on its stack (values, or member records)
  size_t arenaBase;  // where its texts and records begin in the arena
  size_t commas;
  bool isObject;
  bool separated;    // a comma since the last entry, or no entry yet
  bool any;          // an entry or a comma was seen
  // An array built in place: its first element, where its body will lie in the reader's block
  // (NULL while its elements wait on the value stack), and how many are there.
  TJsonValue_t* pPlaced;
  size_t placed;
  size_t room; // elements that still fit in the block behind them; 0 while not in place
  size_t lastArray; // body bytes of the last array closed right in it, 0 before the first
};

// Until its container closes, what goes into the container's one allocation waits here: the
// elements of an open array on the value stack and their texts in the arena; the members of an
// open object as records in the arena (node, key, text), found through the member stack.
struct Context {
  const char* pBegin;
  const char* pCurrent;
  const char* pEnd;
  TJsonValue_t* pValues;
  size_t valueNumber, valueCapacity;
  size_t* pMembers;
  size_t memberNumber, memberCapacity;
  char* pArena;
  size_t arenaBytes, arenaCapacity;
  int depth;
  Frame frames[TJSON_DEPTH_MAX];
  Ref last;           // the value comments attach to
  bool hasLast;
  char* pPending;     // comments waiting for the next value
  char* pPending2;
  jot::BodyBlock* pBlock; // where container bodies are cut from, kept from one read to the next
  char* pBlockNext;
  char* pBlockEnd;
  size_t blockBodies;     // bodies cut from it so far
  // The blocks this read cut bodies from, the last of them the reader's own (pBlock) when
  // readOwn; and whether the tree holds anything beyond its bodies (a comment, a node whose
  // place does not fit its bits), which makes its release walk it.
  jot::ReadBlock* pRead;
  size_t readNumber, readCapacity;
  bool readOwn;
  bool kept;
};

using jot::kBlockBytes;
constexpr size_t kBlockOwn = kBlockBytes / 4;
// While the reader cuts bodies from a block, its count carries this bias instead of the
// bodies cut, so that it stays above zero whatever trees are released meanwhile.
constexpr size_t kBlockBias = SIZE_MAX / 2;

// Gives up the reader's hold on its block: the block goes now if no body of it is alive.
void blockDrop(Context& c) {
  if (c.pBlock == nullptr) return;
  size_t hold = kBlockBias - c.blockBodies;
  if (c.pBlock->references.fetch_sub(hold, std::memory_order_acq_rel) == hold) jot::blockFree(c.pBlock);
  c.pBlock = nullptr;
  c.pBlockNext = c.pBlockEnd = nullptr;
  c.blockBodies = 0;
}

// A fresh block for the reader to cut bodies from, the old one given up; false when memory
// runs out (the old one is kept). The carry bytes at pCarry go to offset carryAt of the new
// block's room first: they may lie in the old one.
bool blockFresh(Context& c, const void* pCarry = nullptr, size_t carry = 0, size_t carryAt = 0) {
  jot::BodyBlock* pBlock = jot::blockNew(kBlockBytes, kBlockBias);
  if (pBlock == nullptr) return false;
  if (carry != 0) memcpy(reinterpret_cast<char*>(pBlock + 1) + carryAt, pCarry, carry);
  blockDrop(c);
  c.pBlock = pBlock;
  c.pBlockNext = reinterpret_cast<char*>(pBlock + 1);
  c.pBlockEnd = reinterpret_cast<char*>(pBlock) + kBlockBytes;
  c.readOwn = false;
  return true;
}

template <typename Slot>
bool grow(Slot** ppBlock, size_t* pCapacity, size_t needed);

// Notes a block this read cuts bodies from (an own block holds its one body); without memory
// for the note the tree is walked at release instead.
void readNote(Context& c, jot::BodyBlock* pBlock, bool isReaders) {
  if (c.readNumber == c.readCapacity && !grow(&c.pRead, &c.readCapacity, c.readNumber + 1)) {
    c.kept = true;
    c.readOwn = false;
    return;
  }
  c.pRead[c.readNumber++] = {pBlock, isReaders ? 0u : 1u};
  c.readOwn = isReaders;
}

// Room for a body of bytes (8-aligned) behind the pointer to its block; NULL when memory runs
// out. Its node gets kBodyInBlock.
void* bodyTake(Context& c, size_t bytes) {
  constexpr size_t kLink = sizeof(jot::BodyBlock*);
  if (bytes > SIZE_MAX / 2) return nullptr;
  size_t need = kLink + ((bytes + 7) & ~static_cast<size_t>(7));
  if (need > static_cast<size_t>(c.pBlockEnd - c.pBlockNext)) {
    if (need > kBlockOwn) {
      jot::BodyBlock* pOwn = jot::blockNew(sizeof(jot::BodyBlock) + need, 1);
      if (pOwn == nullptr) return nullptr;
      readNote(c, pOwn, false);
      char* p = reinterpret_cast<char*>(pOwn + 1);
      memcpy(p, &pOwn, kLink);
      return p + kLink;
    }
    if (!blockFresh(c)) return nullptr;
  }
  if (!c.readOwn) readNote(c, c.pBlock, true);
  char* p = c.pBlockNext;
  memcpy(p, &c.pBlock, kLink);
  c.pBlockNext += need;
  ++c.blockBodies;
  if (c.readOwn) ++c.pRead[c.readNumber - 1].bodies;
  return p + kLink;
}

constexpr size_t aligned(size_t n) { return (n + 7) & ~static_cast<size_t>(7); }



template <typename Slot>
bool grow(Slot** ppBlock, size_t* pCapacity, size_t needed) {
  if (needed <= *pCapacity) return true;
  size_t capacity = *pCapacity ? *pCapacity * 2 : 64;
  if (capacity < needed) capacity = needed;
  if (capacity > SIZE_MAX / sizeof(Slot)) return false;
  auto* pBlock = static_cast<Slot*>(realloc(*ppBlock, capacity * sizeof(Slot)));
  if (pBlock == nullptr) return false;
  *ppBlock = pBlock;
  *pCapacity = capacity;
  return true;
}

// Room a string's copy keeps ahead of where it writes: a 16-byte move, then a NUL or an
// escape's four bytes.
constexpr size_t kReadRoom = 32;

// A string of the text: its opening quote, its closing quote and whether it holds escapes.
struct Span {
  const char* pOpen;
  const char* pStop;
  bool escaped;
};

class Parser {
 public:
  explicit Parser(Context* pContext) : c_(*pContext), p_(pContext->pCurrent), pEnd_(pContext->pEnd) {}
  int run(TJsonValue_t* pRoot);
  void discard();

 private:
  TJsonValue_t* at(Ref ref) {
    if (ref.pNode != nullptr) return ref.pNode;
    if (ref.kind() == Ref::kRecord) return reinterpret_cast<TJsonValue_t*>(c_.pArena + ref.index());
    if (ref.kind() == Ref::kPlaced) return c_.frames[c_.depth - 1].pPlaced + ref.index();
    return &c_.pValues[ref.index()];
  }
  // The text ends at pEnd_ or at a NUL before it; every scan stops at a NUL, so the text needs
  // no search for one before the parse.
  bool atEnd() const { return p_ == pEnd_ || *p_ == '\0'; }
  int fail(int result, const char* pFormat, ...) __attribute__((format(printf, 3, 4)));
  int unexpected();
  int truncated() { return fail(RET_FAILURE, "Unexpected end of text"); }
  int skip() __attribute__((always_inline));
  int comments() __attribute__((noinline));
  int comment(bool isLine, const char* pText, size_t length);
  int attachPending(Ref ref);
  int attach(Ref ref);
  int scalar(Ref target);
  int literal(const char* pWord, size_t length, const char* pMismatch);
  int stringSpan(Span* pSpan);
  int unescape(const char** pp, char** ppOut) __attribute__((noinline));
  int stringRead(size_t at, size_t* pStop, const char** ppClose);
  int string(char** ppText);
  int arenaString(TJsonValue_t* pNode);
  int member(Ref* pTarget, bool* pIsRead) __attribute__((always_inline));
  int number(TJsonValue_t* pNode);
  int numberFull(TJsonValue_t* pNode) __attribute__((noinline));
  int scaled(TJsonValue_t* pNode, const char* pStop, uint64_t mantissa, long scale, bool negative) __attribute__((noinline));
  int numberText(const char* pBegin, const char* pEnd, TJsonValue_t* pNode);
  int integerText(const char* pBegin, const char* pDigits, const char* pEnd, int base, TJsonValue_t* pNode);
  int floatText(const char* pBegin, const char* pEnd, TJsonValue_t* pNode);
  int value(Ref target);
  // The place bits of element i of an array being read, so that a later change of it reaches
  // its body; beyond what the bits hold the tree is marked to be walked at release.
  unsigned slotBits(size_t i) {
    if (i <= jot::kPlaceMax) return jot::kSlotInBody | static_cast<unsigned>(i) << jot::kPlaceShift;
    c_.kept = true;
    return 0;
  }
  int open(Ref target, bool isObject);
  TJsonValue_t* placeStart(size_t* pSlots);
  int close() __attribute__((always_inline));
  int closeHere() __attribute__((always_inline));
  void commaBehind();
  int numberArray(Ref target, TJsonValue_t* pPlaced, size_t slots) __attribute__((noinline));
  int numberRun(Ref target, TJsonValue_t* pPlaced, size_t slots, bool* pClosed) __attribute__((always_inline));
  int elements(Frame& frame, bool strings) __attribute__((always_inline));
  int separator(Frame& frame, char start, bool* pNext) __attribute__((always_inline));
  TJsonValue_t* element(Frame& frame, Ref* pTarget);
  bool placeGrow(Frame& frame) __attribute__((always_inline));
  bool unplace(Frame& frame);

  Context& c_;
  const char* p_;
  const char* pEnd_;
};

int Parser::fail(int result, const char* pFormat, ...) {
  size_t line = 1;
  const char* pLine = c_.pBegin;
  for (const char* p = c_.pBegin; p < p_; ++p)
    if (*p == '\n') ++line, pLine = p + 1;
  if (TCommonTracer_prefixSet(hTracer, TCommonTracerLevel_Error, __FILE__, __LINE__, __func__) == RET_SUCCESS) {
    FILE* pFile = TCommonTracer_file(hTracer);
    va_list arguments;
    va_start(arguments, pFormat);
    vfprintf(pFile, pFormat, arguments);
    va_end(arguments);
    fprintf(pFile, " (line %zu, column %zu)\n", line, static_cast<size_t>(p_ - pLine) + 1);
  }
  return result;
}

// Also where a NUL ends the text: the hot paths test only for pEnd_, and a NUL, matching no
// character they look for, comes here.
int Parser::unexpected() {
  if (atEnd()) return truncated();
  unsigned char c = static_cast<unsigned char>(*p_);
  if (isprint(c)) return fail(RET_FAILURE, "Unexpected char: %c", c);
  return fail(RET_FAILURE, "Unexpected char: \\x%02x", c);
}

// Skips white space and comments; a comment attaches to the last value, or waits for the next.
inline int Parser::skip() {
  // Most values and separators follow one another without a blank: one test for them.
  if (p_ < pEnd_ && static_cast<unsigned char>(*p_) > ' ' && *p_ != '/') return RET_SUCCESS;
  p_ = blanksEnd(p_, pEnd_);
  return p_ != pEnd_ && *p_ == '/' ? comments() : RET_SUCCESS;
}

int Parser::comments() {
  for (;;) {
    while (p_ < pEnd_ && isSpace(*p_)) ++p_;
    if (p_ == pEnd_ || *p_ != '/') return RET_SUCCESS;
    if (pEnd_ - p_ >= 2 && p_[1] == '/') {
      const char* pStop = static_cast<const char*>(memchr(p_ + 2, '\n', pEnd_ - p_ - 2));
      if (pStop == nullptr) pStop = pEnd_;
      if (const void* pNul = memchr(p_ + 2, '\0', pStop - p_ - 2)) pStop = static_cast<const char*>(pNul);
      const char* pText = p_;
      p_ = pStop;
      // Carriage returns before the line end (or the text's end) belong to the line end; all
      // of them, or a comment would lose one at every write and read.
      while (pStop[-1] == '\r') --pStop;
      int result = comment(true, pText, pStop - pText);
      if (result != RET_SUCCESS) return result;
    } else if (pEnd_ - p_ >= 2 && p_[1] == '*') {
      const char* pStop = static_cast<const char*>(memmem(p_ + 2, pEnd_ - p_ - 2, "*/", 2));
      if (pStop == nullptr || memchr(p_ + 2, '\0', pStop - p_ - 2) != nullptr) return fail(RET_FAILURE, "Unterminated comment");
      const char* pText = p_;
      p_ = pStop + 2;
      int result = comment(false, pText, p_ - pText);
      if (result != RET_SUCCESS) return result;
    } else {
      return fail(RET_FAILURE, "Block type COMMENT not matched");
    }
  }
}

int Parser::comment(bool isLine, const char* pText, size_t length) {
  c_.kept = true;
  char** ppComment;
  if (c_.hasLast) {
    TJsonValue_t* pValue = at(c_.last);
    ppComment = isLine ? &pValue->pComment : &pValue->pComment2;
  } else {
    ppComment = isLine ? &c_.pPending : &c_.pPending2;
  }
  return jot::commentAppend(ppComment, pText, length, isLine ? '\n' : ' ') ? RET_SUCCESS : RET_OUT_OF_MEMORY;
}

inline int Parser::attachPending(Ref ref) {
  if (c_.pPending == nullptr && c_.pPending2 == nullptr) return RET_SUCCESS;
  return attach(ref);
}

int Parser::attach(Ref ref) {
  TJsonValue_t* pValue = at(ref);
  char** pending[2][2] = {{&c_.pPending, &pValue->pComment}, {&c_.pPending2, &pValue->pComment2}};
  for (int i = 0; i < 2; ++i) {
    char*& pText = *pending[i][0];
    if (pText == nullptr) continue;
    char*& pComment = *pending[i][1];
    if (pComment == nullptr) {
      pComment = pText;
    } else {
      if (!jot::commentAppend(&pComment, pText, strlen(pText), i == 0 ? '\n' : ' ')) return RET_OUT_OF_MEMORY;
      free(pText);
    }
    pText = nullptr;
  }
  return RET_SUCCESS;
}

// In line, so that the comparison with a word of known length needs no call.
__attribute__((always_inline)) inline int Parser::literal(const char* pWord, size_t length, const char* pMismatch) {
  if (static_cast<size_t>(pEnd_ - p_) < length) return truncated();
  // Recognised by the first letter; a misspelling is only traced.
  if (memcmp(p_, pWord, length) != 0) {
    if (memchr(p_, '\0', length) != nullptr) return truncated();
    TCOMMON_TRACE(TCommonTracerLevel_Error, "%s\n", pMismatch);
  }
  p_ += length;
  return RET_SUCCESS;
}

// Decodes the escape at the backslash *pp into *ppOut, both moved past it; *ppOut has room for
// four bytes. A fault is told only once the string is known to end: an unterminated string is
// told as such, whatever escapes it holds.
int Parser::unescape(const char** pp, char** ppOut) {
  const char* p = *pp;
  char* pOut = *ppOut;
  const char* pEscape = p;
  // Whether the string ends (else that is told); p_ then moves to the escape, for the message.
  auto ends = [&] {
    Span span{};
    if (stringSpan(&span) != RET_SUCCESS) return false;
    p_ = pEscape;
    return true;
  };
  if (pEnd_ - p < 2 || p[1] == '\0') return fail(RET_FAILURE, "Unterminated string");
  char e = p[1];
  p += 2;
  switch (e) {
    case '"': *pOut++ = '"'; break;
    case '\\': *pOut++ = '\\'; break;
    case '/': *pOut++ = '/'; break;
    case 'b': *pOut++ = '\b'; break;
    case 'f': *pOut++ = '\f'; break;
    case 'n': *pOut++ = '\n'; break;
    case 'r': *pOut++ = '\r'; break;
    case 't': *pOut++ = '\t'; break;
    case 'u': {
      // Hex digits are neither quotes nor NULs, so the text's end bounds them as the string's would.
      auto hex4 = [&](const char* q) -> long {
        if (pEnd_ - q < 4) return -1;
        long value = 0;
        for (int i = 0; i < 4; ++i) {
          int digit = hexValue(q[i]);
          if (digit < 0) return -1;
          value = value * 16 + digit;
        }
        return value;
      };
      long code = hex4(p);
      if (code < 0) return ends() ? fail(RET_FAILURE, "Invalid \\u escape") : RET_FAILURE;
      p += 4;
      if (code >= 0xD800 && code <= 0xDBFF) {
        long low = pEnd_ - p >= 6 && p[0] == '\\' && p[1] == 'u' ? hex4(p + 2) : -1;
        if (low < 0xDC00 || low > 0xDFFF) return ends() ? fail(RET_FAILURE, "Lone surrogate in \\u escape") : RET_FAILURE;
        p += 6;
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
      } else if (code >= 0xDC00 && code <= 0xDFFF) {
        return ends() ? fail(RET_FAILURE, "Lone surrogate in \\u escape") : RET_FAILURE;
      } else if (code == 0) {
        return ends() ? fail(RET_FAILURE, "String holds \\u0000, which a text cannot carry") : RET_FAILURE;
      }
      if (code < 0x80) {
        *pOut++ = static_cast<char>(code);
      } else if (code < 0x800) {
        *pOut++ = static_cast<char>(0xC0 | (code >> 6));
        *pOut++ = static_cast<char>(0x80 | (code & 0x3F));
      } else if (code < 0x10000) {
        *pOut++ = static_cast<char>(0xE0 | (code >> 12));
        *pOut++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *pOut++ = static_cast<char>(0x80 | (code & 0x3F));
      } else {
        *pOut++ = static_cast<char>(0xF0 | (code >> 18));
        *pOut++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        *pOut++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *pOut++ = static_cast<char>(0x80 | (code & 0x3F));
      }
      break;
    }
    default:
      if (!ends()) return RET_FAILURE;
      return isprint(static_cast<unsigned char>(e)) ? fail(RET_FAILURE, "Invalid escape: \\%c", e)
                                                    : fail(RET_FAILURE, "Invalid escape: \\\\x%02x", static_cast<unsigned char>(e));
  }
  *pp = p;
  *ppOut = pOut;
  return RET_SUCCESS;
}

// Finds the end of the string at the opening quote p_ (for a fault's message).
int Parser::stringSpan(Span* pSpan) {
  const char* p = quoteOrBackslash(p_ + 1, pEnd_);
  bool escaped = false;
  while (p < pEnd_ && *p == '\\' && pEnd_ - p >= 2 && p[1] != '\0') {
    escaped = true;
    p = quoteOrBackslash(p + 2, pEnd_);
  }
  if (p >= pEnd_ || *p != '"') return fail(RET_FAILURE, "Unterminated string");
  *pSpan = {p_, p, escaped};
  return RET_SUCCESS;
}

// Reads the string at the opening quote p_ into the arena from offset at, with its NUL, its
// escapes decoded as they come: one pass over the text, the arena grown ahead of each 16-byte
// move (the copy is never longer than the text read). *pStop gets the offset behind the NUL,
// *ppClose the closing quote; p_ stays at the opening quote.
__attribute__((always_inline)) inline int Parser::stringRead(size_t at, size_t* pStop, const char** ppClose) {
  const char* p = p_ + 1;
  char* pOut = c_.pArena + at;
  char* pLimit = c_.pArena + c_.arenaCapacity;
  for (;;) {
    if (pLimit - pOut < static_cast<ptrdiff_t>(kReadRoom)) {
      size_t out = static_cast<size_t>(pOut - c_.pArena);
      if (!grow(&c_.pArena, &c_.arenaCapacity, out + kReadRoom)) return RET_OUT_OF_MEMORY;
      pOut = c_.pArena + out;
      pLimit = c_.pArena + c_.arenaCapacity;
    }
#if defined(__SSE2__)
    if (pEnd_ - p >= 16) {
      __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(pOut), bytes);
      __m128i stops = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\')));
      stops = _mm_or_si128(stops, _mm_cmpeq_epi8(bytes, _mm_setzero_si128()));
      unsigned hit = static_cast<unsigned>(_mm_movemask_epi8(stops));
      if (hit == 0) {
        p += 16;
        pOut += 16;
        continue;
      }
      p += __builtin_ctz(hit);
      pOut += __builtin_ctz(hit);
    } else
#endif
    {
      // Fewer than kReadRoom bytes: the room is there.
      const char* pRun = quoteOrBackslash(p, pEnd_);
      memcpy(pOut, p, static_cast<size_t>(pRun - p));
      pOut += pRun - p;
      p = pRun;
      if (p == pEnd_) return fail(RET_FAILURE, "Unterminated string");
    }
    if (*p == '"') break;
    if (*p == '\0') return fail(RET_FAILURE, "Unterminated string");
    int result = unescape(&p, &pOut);
    if (result != RET_SUCCESS) return result;
  }
  *pOut = '\0';
  *pStop = static_cast<size_t>(pOut + 1 - c_.pArena);
  *ppClose = p;
  return RET_SUCCESS;
}

// Reads the string at the opening quote into a new text.
int Parser::string(char** ppText) {
  size_t stop = 0;
  const char* pClose = nullptr;
  int result = stringRead(c_.arenaBytes, &stop, &pClose);
  if (result != RET_SUCCESS) return result;
  size_t length = stop - c_.arenaBytes;
  auto* pText = static_cast<char*>(malloc(length));
  if (pText == nullptr) return RET_OUT_OF_MEMORY;
  memcpy(pText, c_.pArena + c_.arenaBytes, length);
  p_ = pClose + 1;
  *ppText = pText;
  return RET_SUCCESS;
}

// Reads the string at the opening quote into the arena, for an array element: pNode becomes a
// String whose text is found at close by the arena position kept in its holder.
inline int Parser::arenaString(TJsonValue_t* pNode) {
  size_t position = c_.arenaBytes, stop = 0;
  const char* pClose = nullptr;
  int result = stringRead(position, &stop, &pClose);
  if (result != RET_SUCCESS) return result;
  pNode->type = TJsonValueType_String;
  pNode->holder.integer = static_cast<ssize_t>(position);
  pNode->storage |= jot::kTextBorrowed;
  c_.arenaBytes = aligned(stop);
  p_ = pClose + 1;
  return RET_SUCCESS;
}

// Reads a member from its key up to its value into a record of the arena: the member's node,
// its key and, when the value is a string, that string (*pIsRead tells). *pTarget is the
// member's value.
inline int Parser::member(Ref* pTarget, bool* pIsRead) {
  if (c_.memberNumber == c_.memberCapacity && !grow(&c_.pMembers, &c_.memberCapacity, c_.memberNumber + 1))
    return RET_OUT_OF_MEMORY;
  const char* pOpen = p_;
  size_t position = c_.arenaBytes, stop = 0;
  const char* pClose = nullptr;
  // The key behind room for the node; the arena holds the node once the key is read.
  int result = stringRead(position + sizeof(TJsonValue_t), &stop, &pClose);
  if (result != RET_SUCCESS) return result;
  memset(c_.pArena + position, 0, sizeof(TJsonValue_t));
  c_.pMembers[c_.memberNumber++] = position; // from here on the record is released on failure
  c_.arenaBytes = aligned(stop);
  p_ = pClose + 1;
  if ((result = skip()) != RET_SUCCESS) return result;
  if (p_ == pEnd_) return truncated();
  if (*p_ != ':')
    return atEnd() ? truncated() : fail(RET_FAILURE, "Missing colon after key %.*s", static_cast<int>(pClose - pOpen + 1), pOpen);
  ++p_;
  if ((result = skip()) != RET_SUCCESS) return result;
  if (p_ == pEnd_) return truncated();
  bool isString = *p_ == '"';
  if (isString) {
    // Right behind the key's NUL; the text pointer is set at close.
    size_t text = stop;
    if ((result = stringRead(text, &stop, &pClose)) != RET_SUCCESS) return result;
    auto* pMember = reinterpret_cast<TJsonValue_t*>(c_.pArena + position);
    pMember->type = TJsonValueType_String;
    pMember->holder.integer = static_cast<ssize_t>(text - position);
    pMember->storage = jot::kTextBorrowed;
    c_.arenaBytes = aligned(stop);
    p_ = pClose + 1;
  }
  *pTarget = Ref::record(position);
  *pIsRead = isString;
  return RET_SUCCESS;
}

// The integer digits [pDigits, pEnd) of the number text at pBegin, in base, through the common
// conversion.
int Parser::integerText(const char* pBegin, const char* pDigits, const char* pEnd, int base, TJsonValue_t* pNode) {
  static constexpr const char kValid[] = "0123456789abcdef";
  int textLength = static_cast<int>(pEnd - pBegin);
  size_t length = pEnd - pDigits;
  char buffer[72];
  if (length == 0 || length > sizeof buffer - 2) return fail(RET_FAILURE, "Invalid number: %.*s", textLength, pBegin);
  bool nonZero = false;
  for (const char* p = pDigits; p < pEnd; ++p) {
    const char* pAt = strchr(kValid, tolower(static_cast<unsigned char>(*p)));
    if (pAt == nullptr || pAt - kValid >= base) return fail(RET_FAILURE, "Invalid number: %.*s", textLength, pBegin);
    nonZero |= *p != '0';
  }
  buffer[0] = '-';
  memcpy(buffer + 1, pDigits, length);
  buffer[length + 1] = '\0';
  char* pStop = nullptr;
  long value = TCommonStdlib_strtol(*pBegin == '-' ? buffer : buffer + 1, &pStop, base);
  if (value == 0 && nonZero) return fail(RET_FAILURE, "Number out of range: %.*s", textLength, pBegin);
  pNode->type = TJsonValueType_Integer;
  pNode->holder.integer = value;
  return RET_SUCCESS;
}

// A Float through the common conversion; the whole text must be the number.
int Parser::floatText(const char* pBegin, const char* pEnd, TJsonValue_t* pNode) {
  size_t length = pEnd - pBegin;
  char local[128];
  char* pCopy = length < sizeof local ? local : static_cast<char*>(malloc(length + 1));
  if (pCopy == nullptr) return RET_OUT_OF_MEMORY;
  memcpy(pCopy, pBegin, length);
  pCopy[length] = '\0';
  char* pStop = nullptr;
  double value = TCommonStdlib_strtod(pCopy, &pStop);
  bool whole = pStop == pCopy + length;
  // 0 for text with a non-zero digit is a number beyond the double range: beyond its top when
  // the first such digit stands left of the point after the exponent is applied.
  int magnitude = 0;
  if (whole && value == 0.0) {
    bool isHex = strpbrk(pCopy, "xX") != nullptr;
    const char* p = pCopy + (*pCopy == '-') + (isHex ? 2 : 0);
    long position = 0;
    bool seen = false, point = false;
    for (; *p && (isDigit(*p) || *p == '.' || (isHex && isxdigit(static_cast<unsigned char>(*p)))); ++p) {
      if (*p == '.') { point = true; continue; }
      if (*p != '0' && !seen) { seen = true; position = 0; }
      if (seen && !point) ++position;
      if (!seen && point) --position;
    }
    if (seen) {
      long exponent = (*p == 'e' || *p == 'E' || *p == 'p' || *p == 'P') ? strtol(p + 1, nullptr, 10) : 0;
      // strtol saturates a long exponent; position is bounded by the text, so no sum overflows.
      magnitude = exponent > -position ? 1 : -1;
    }
  }
  if (pCopy != local) free(pCopy);
  if (!whole) return fail(RET_FAILURE, "Invalid number: %.*s", static_cast<int>(length), pBegin);
  if (magnitude > 0) return fail(RET_FAILURE, "Number out of range: %.*s", static_cast<int>(length), pBegin);
  pNode->type = TJsonValueType_Float;
  pNode->holder._float = magnitude < 0 && *pBegin == '-' ? -0.0 : value;
  return RET_SUCCESS;
}

// A number text that is not plain decimal JSON: the C prefixes, decimal integers beyond the
// 64-bit range and the C forms of floats ("1.", "1.e5").
int Parser::numberText(const char* pBegin, const char* pEnd, TJsonValue_t* pNode) {
  bool negative = *pBegin == '-';
  const char* p = pBegin + negative;
  size_t length = pEnd - p;
  auto has = [&](const char* pSet) {
    for (const char* q = p; q < pEnd; ++q)
      if (strchr(pSet, *q) != nullptr) return true;
    return false;
  };
  if (length >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
    return has(".pP") ? floatText(pBegin, pEnd, pNode) : integerText(pBegin, p + 2, pEnd, 16, pNode);
  if (length >= 2 && p[0] == '0' && (p[1] == 'b' || p[1] == 'B')) return integerText(pBegin, p + 2, pEnd, 2, pNode);
  bool isFloat = has(".eE");
  if (length >= 2 && p[0] == '0' && isDigit(p[1]) && !isFloat) return integerText(pBegin, p + 1, pEnd, 8, pNode);
  if (length != 0 && isDigit(*p)) return floatText(pBegin, pEnd, pNode); // a float, or an integer too large
  return fail(RET_FAILURE, "Invalid number: %.*s", static_cast<int>(pEnd - pBegin), pBegin);
}

// Plain decimal JSON numbers with 24 bytes of text from their first digit, read here in line;
// the rest (near the end of the text, the C forms, more than 19 digits) goes to numberFull.
__attribute__((always_inline)) inline int Parser::number(TJsonValue_t* pNode) {
  const char* pBegin = p_;
  const char* p = pBegin;
  bool negative = *p == '-';
  p += negative;
  if (pEnd_ - p < 24) return numberFull(pNode);
  uint64_t mantissa = 0;
  const char* pDigits = p;
  int fraction = 0;
  long exponent = 0;
  bool isFloat = false;
#if defined(__SSE2__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  if (pEnd_ - p >= 32) {
    // The digits before and after the point found from one mask of 32 bytes, so that the next
    // number's position does not wait on the digits' value.
    uint32_t others = ~digitMask(p);
    int whole = others == 0 ? 32 : __builtin_ctz(others);
    // No digit, more than 19, or a leading zero (octal) go the long way.
    if (static_cast<unsigned>(whole - 1) > 18 || (*p == '0' && whole > 1)) return numberFull(pNode);
    if (p[whole] == '.') {
      uint32_t rest = others >> (whole + 1);
      fraction = rest == 0 ? 32 : __builtin_ctz(rest);
      if (fraction == 0 || whole + fraction > 19) return numberFull(pNode);
      if (whole + 1 + fraction <= 8) {
        // Short decimals, the bulk of a tuning table: the point taken out of one word, so that
        // one reduction serves both runs of digits.
        uint64_t word;
        memcpy(&word, p, 8);
        uint64_t joined = (word & ((1ull << (8 * whole)) - 1)) | (word >> (8 * (whole + 1))) << (8 * whole);
        mantissa = eightDigits((joined - kThrees) << (8 * (8 - whole - fraction)));
      } else {
        mantissa = digitsValue(p, whole) * kPow10Integer[fraction] + digitsValue(p + whole + 1, fraction);
      }
      p += whole + 1 + fraction;
      isFloat = true;
    } else {
      mantissa = digitsValue(p, whole);
      p += whole;
    }
  } else
#endif
  {
    if (!isDigit(*p) || (*p == '0' && isDigit(p[1]))) return numberFull(pNode);
    p = digitRun(p, pEnd_, &mantissa);
    // 19 digits at most, so that every byte looked at below lies within the 24.
    if (p - pDigits > 19) return numberFull(pNode);
    if (*p == '.') {
      const char* pFraction = ++p;
      p = digitRun(p, pEnd_, &mantissa);
      fraction = static_cast<int>(p - pFraction);
      if (fraction == 0) return numberFull(pNode);
      isFloat = true;
    }
    if (p - pDigits - isFloat > 19) return numberFull(pNode);
  }
  // At most 20 of the 24 bytes are behind, so p is within the text; most numbers end here.
  if (isNumberText(*p)) {
    if ((*p | 0x20) != 'e') return numberFull(pNode);
    ++p;
    bool down = *p == '-';
    p += *p == '-' || *p == '+';
    const char* pExponent = p;
    for (; p < pEnd_ && isDigit(*p) && p - pExponent < 5; ++p) exponent = exponent * 10 + (*p - '0');
    if (p == pExponent) return numberFull(pNode);
    if (down) exponent = -exponent;
    isFloat = true;
    if (p == pEnd_ || isNumberText(*p)) return numberFull(pNode);
  }
  if (!isFloat) {
    if (p - pDigits == 19) return numberFull(pNode); // perhaps beyond 63 bits
    pNode->type = TJsonValueType_Integer;
    pNode->holder.integer = negative ? -static_cast<ssize_t>(mantissa) : static_cast<ssize_t>(mantissa);
    p_ = p;
    return RET_SUCCESS;
  }
  long scale = exponent - fraction;
  if (mantissa <= (1ull << 53) && scale >= -22 && scale <= 0) {
    // Both operands exact, so one rounding: the correctly rounded value.
    double value = static_cast<double>(mantissa) / kPow10[-scale];
    pNode->type = TJsonValueType_Float;
    pNode->holder._float = negative ? -value : value;
    p_ = p;
    return RET_SUCCESS;
  }
  // Seventeen digits and more, the usual full-precision text, by one product in line.
  double value;
  if (mantissa != 0 && scale >= -kFiveMax && scale <= kFiveMax && productScale(mantissa, scale, &value)) {
    pNode->type = TJsonValueType_Float;
    pNode->holder._float = negative ? -value : value;
    p_ = p;
    return RET_SUCCESS;
  }
  return scaled(pNode, p, mantissa, scale, negative);
}

// The Float of the plain number text [p_, pStop) of up to 19 digits, mantissa * 10^scale.
int Parser::scaled(TJsonValue_t* pNode, const char* pStop, uint64_t mantissa, long scale, bool negative) {
  double value;
  if (!decimal(p_, pStop, mantissa, scale, negative, true, &value)) return numberFull(pNode);
  pNode->type = TJsonValueType_Float;
  pNode->holder._float = value;
  p_ = pStop;
  return RET_SUCCESS;
}

// Plain decimal JSON numbers are converted here: up to 19 significant digits whose value is
// exact in a double by one multiplication or division, and the rest through the library's exact
// conversion. The C forms go to numberText.
int Parser::numberFull(TJsonValue_t* pNode) {
  const char* pBegin = p_;
  const char* p = p_;
  bool negative = *p == '-';
  p += negative;
  uint64_t mantissa = 0;
  int fraction = 0;
  long exponent = 0;
  bool isFloat = false, plain = true;
  // The first 19 digits go into the mantissa as they come, leading zeros of a fraction included.
  const char* pDigits = p;
  if (p < pEnd_ && *p == '0') {
    ++p;
    plain = !(p < pEnd_ && isDigit(*p)); // octal
    pDigits = p;
  } else {
    p = digitRun(p, pEnd_, &mantissa);
    plain = p != pDigits;
  }
  int significant = static_cast<int>(p - pDigits);
  if (plain && p < pEnd_ && *p == '.') {
    isFloat = true;
    const char* pFraction = ++p;
    p = digitRun(p, pEnd_, &mantissa);
    fraction = static_cast<int>(p - pFraction);
    significant += fraction;
    plain = fraction != 0;
  }
  if (plain && p < pEnd_ && (*p == 'e' || *p == 'E')) {
    isFloat = true;
    ++p;
    bool down = p < pEnd_ && *p == '-';
    if (p < pEnd_ && (*p == '-' || *p == '+')) ++p;
    const char* pExponent = p;
    for (; p < pEnd_ && isDigit(*p); ++p)
      if (exponent < 100000) exponent = exponent * 10 + (*p - '0');
    plain = p != pExponent;
    if (down) exponent = -exponent;
  }
  if (plain && p < pEnd_ && isNumberText(*p)) plain = false;
  if (plain) {
    bool exact = significant <= 19; // else the mantissa overflowed
    if (!isFloat && exact && (negative ? mantissa <= (1ull << 63) : mantissa < (1ull << 63))) {
      pNode->type = TJsonValueType_Integer;
      pNode->holder.integer = negative ? static_cast<ssize_t>(0 - mantissa) : static_cast<ssize_t>(mantissa);
      p_ = p;
      return RET_SUCCESS;
    }
    // Beyond 64 bits an integer is a Float.
    double value;
    if (decimal(pBegin, p, mantissa, exponent - fraction, negative, exact, &value)) {
      pNode->type = TJsonValueType_Float;
      pNode->holder._float = value;
      p_ = p;
      return RET_SUCCESS;
    }
  }
  while (p < pEnd_ && isNumberText(*p)) ++p;
  p_ = p;
  int result = numberText(pBegin, p, pNode);
  if (result != RET_SUCCESS) p_ = pBegin;
  return result;
}

inline int Parser::scalar(Ref target) {
  TJsonValue_t* pNode = at(target);
  switch (*p_) {
    case '"': {
      if (target.isElement()) return arenaString(pNode);
      char* pText = nullptr;
      int result = string(&pText);
      if (result != RET_SUCCESS) return result;
      pNode->type = TJsonValueType_String;
      pNode->holder.pChar = pText;
      return RET_SUCCESS;
    }
    case 't':
      pNode->type = TJsonValueType_Boolean;
      pNode->holder._bool = true;
      return literal("true", 4, "Block type TRUE not matched");
    case 'f':
      pNode->type = TJsonValueType_Boolean;
      pNode->holder._bool = false;
      return literal("false", 5, "Block type FALSE not matched");
    case 'n':
      return literal("null", 4, "Block type NULL not matched");
    default:
      if (*p_ == '-' || isDigit(*p_)) return number(pNode);
      return unexpected();
  }
}

// An array's elements are built in place, at the reader's block cursor behind room for its
// body's link and head (a fresh block when little is left), so that they are written once; the
// innermost open array only, as any other body cut meanwhile would land in its way.
constexpr size_t kPlacedHead = sizeof(jot::BodyBlock*) + sizeof(TJsonValueArray_t);
constexpr size_t kPlacedLeast = kPlacedHead + 16 * sizeof(TJsonValue_t);

// Where the elements of an array opening now are built, at the reader's block cursor behind
// room for its body's link and head, and how many fit (*pSlots); NULL (the elements wait on the
// value stack) without memory for a fresh block.
inline TJsonValue_t* Parser::placeStart(size_t* pSlots) {
  size_t left = static_cast<size_t>(c_.pBlockEnd - c_.pBlockNext);
  bool room = c_.pBlock != nullptr && left >= kPlacedLeast;
  // An array is likely the size of its sibling before it (the rows of a table): one that would
  // not fit in what is left of the block, but fits a fresh one, starts there rather than moves
  // there when the block is full.
  if (room && c_.depth != 0) {
    size_t expected = sizeof(jot::BodyBlock*) + aligned(c_.frames[c_.depth - 1].lastArray);
    if (expected > left && expected <= kBlockBytes - sizeof(jot::BodyBlock) && c_.pBlockNext != reinterpret_cast<char*>(c_.pBlock + 1))
      room = false;
  }
  if (!room && !blockFresh(c_)) return nullptr;
  auto* pPlaced = reinterpret_cast<TJsonValue_t*>(c_.pBlockNext + kPlacedHead);
  *pSlots = static_cast<size_t>(c_.pBlockEnd - reinterpret_cast<char*>(pPlaced)) / sizeof(TJsonValue_t);
  return pPlaced;
}

inline int Parser::open(Ref target, bool isObject) {
  if (c_.depth == TJSON_DEPTH_MAX) return fail(RET_FAILURE, "Nesting deeper than %d levels", TJSON_DEPTH_MAX);
  int result = attachPending(target);
  if (result != RET_SUCCESS) return result;
  size_t slots = 0;
  TJsonValue_t* pPlaced = isObject ? nullptr : placeStart(&slots);
  ++p_;
  if (pPlaced != nullptr && p_ != pEnd_ && (*p_ == '-' || isDigit(*p_))) return numberArray(target, pPlaced, slots);
  c_.frames[c_.depth++] = {target, isObject ? c_.memberNumber : c_.valueNumber, c_.arenaBytes, 0, isObject, true, false, pPlaced, 0, slots, 0};
  c_.hasLast = false;
  return RET_SUCCESS;
}

// An array of numbers each right behind the comma after the one before (a point, a row of a
// table), at its first digit or sign, is read into place (pPlaced, room for slots elements) and
// closed here, without a frame (*pClosed). Anything else, or a block full, leaves a frame in the
// state the main loop would have left after the last number.
inline int Parser::numberRun(Ref target, TJsonValue_t* pPlaced, size_t slots, bool* pClosed) {
  int result;
  size_t commas, placed = 0;
  bool separated = true;
  for (;;) {
    if (placed == slots) {
      commas = placed;
      break;
    }
    TJsonValue_t* pSlot = pPlaced + placed;
    jot::clear(pSlot);
    pSlot->storage = jot::kSlotInBody | static_cast<unsigned>(placed) << jot::kPlaceShift;
    ++placed;
    if ((result = number(pSlot)) != RET_SUCCESS) return result;
    const char* p = p_;
    if (pEnd_ - p >= 3 && p[0] == ',') {
      p += p[1] == ' ';
      if (p[1] == '-' || isDigit(p[1])) {
        p_ = p + 1;
        continue;
      }
    } else if (p != pEnd_ && *p == ']') {
      size_t bodyBytes = sizeof(TJsonValueArray_t) + placed * sizeof(TJsonValue_t);
      // The elements lie right behind room for the body's link and head, where it is cut.
      auto* pArray = static_cast<TJsonValueArray_t*>(bodyTake(c_, bodyBytes));
      if (pArray == nullptr) return RET_OUT_OF_MEMORY;
      *pArray = {placed, jot::inlineValues(pArray), placed};
      if (c_.depth != 0) c_.frames[c_.depth - 1].lastArray = bodyBytes;
      TJsonValue_t* pNode = at(target);
      pNode->type = TJsonValueType_Array;
      pNode->holder.pArray = pArray;
      pNode->storage |= jot::kBodyInBlock;
      c_.last = target;
      c_.hasLast = true;
      ++p_;
      *pClosed = true;
      return RET_SUCCESS;
    }
    commas = placed - 1;
    separated = false;
    break;
  }
  c_.frames[c_.depth++] = {target, c_.valueNumber, c_.arenaBytes, commas, false, separated, true, pPlaced, placed, slots - placed, 0};
  c_.last = Ref::placed(placed - 1);
  c_.hasLast = true;
  return RET_SUCCESS;
}

// Arrays of numbers, from the first at its first digit or sign, as numberRun reads them; a
// sibling array of numbers right behind the comma after one closed (the next point of a ring)
// is opened here as the main loop and open would open it, while the parent's elements wait on
// the value stack.
int Parser::numberArray(Ref target, TJsonValue_t* pPlaced, size_t slots) {
  for (;;) {
    bool closed = false;
    int result = numberRun(target, pPlaced, slots, &closed);
    if (result != RET_SUCCESS || !closed) return result;
    if (c_.depth != 0 && pEnd_ - p_ >= 3 && p_[0] == ',' && p_[1] == '[' && (p_[2] == '-' || isDigit(p_[2]))) {
      Frame& outer = c_.frames[c_.depth - 1];
      if (!outer.isObject && outer.pPlaced == nullptr) {
        ++outer.commas;
        outer.any = true;
        outer.separated = false;
        c_.hasLast = false;
        p_ += 2;
        if (element(outer, &target) == nullptr) return RET_OUT_OF_MEMORY;
        if ((pPlaced = placeStart(&slots)) != nullptr) continue;
        c_.frames[c_.depth++] = {target, c_.valueNumber, c_.arenaBytes, 0, false, true, false, nullptr, 0, 0, 0};
        return RET_SUCCESS;
      }
    }
    commaBehind();
    return RET_SUCCESS;
  }
}

// Closes the innermost container at its closing bracket, and the containers around it whose
// closing brackets follow right behind (the end of a deep nesting), without a pass through
// the main loop for each.
inline int Parser::closeHere() {
  for (;;) {
    int result = close();
    if (result != RET_SUCCESS) return result;
    ++p_;
    if (c_.depth == 0 || p_ == pEnd_) return RET_SUCCESS;
    Frame& outer = c_.frames[c_.depth - 1];
    if (*p_ == ',') {
      ++outer.commas;
      outer.any = outer.separated = true;
      ++p_;
      return RET_SUCCESS;
    }
    if (*p_ != (outer.isObject ? '}' : ']')) return RET_SUCCESS;
  }
}

// Takes a comma right behind a closed container, the common case between containers.
inline void Parser::commaBehind() {
  if (c_.depth != 0 && p_ != pEnd_ && *p_ == ',') {
    Frame& outer = c_.frames[c_.depth - 1];
    ++outer.commas;
    outer.any = outer.separated = true;
    ++p_;
  }
}

// Moves the elements of an array built in place onto the value stack, where the rest follow.
bool Parser::unplace(Frame& frame) {
  if (!grow(&c_.pValues, &c_.valueCapacity, c_.valueNumber + frame.placed)) return false;
  if (frame.placed != 0) memcpy(c_.pValues + c_.valueNumber, frame.pPlaced, frame.placed * sizeof(TJsonValue_t));
  if (c_.last.kind() == Ref::kPlaced) c_.last = Ref::slot(c_.valueNumber + c_.last.index());
  c_.valueNumber += frame.placed;
  frame.pPlaced = nullptr;
  frame.placed = 0;
  frame.room = 0;
  return true;
}

// The block is full under an array built in place: the array moves to a fresh block when other
// bodies share this one, or onto the value stack when it fills a block by itself. false when
// memory runs out.
inline bool Parser::placeGrow(Frame& frame) {
  if (c_.pBlockNext != reinterpret_cast<char*>(c_.pBlock + 1) &&
      blockFresh(c_, frame.pPlaced, frame.placed * sizeof(TJsonValue_t), kPlacedHead)) {
    frame.pPlaced = reinterpret_cast<TJsonValue_t*>(c_.pBlockNext + kPlacedHead);
    // The bodies before it leave room for one element more at least; checked all the same.
    frame.room = static_cast<size_t>(c_.pBlockEnd - reinterpret_cast<char*>(frame.pPlaced + frame.placed)) / sizeof(TJsonValue_t);
    if (frame.room != 0) return true;
  }
  return unplace(frame);
}

// The next element of the open array, a cleared node whose place bits are set, and its Ref;
// NULL when memory runs out.
inline TJsonValue_t* Parser::element(Frame& frame, Ref* pTarget) {
  // Nothing else is cut from the block while an array lies in it, so its room only shrinks by
  // its own elements.
  if (frame.room == 0 && frame.pPlaced != nullptr && !placeGrow(frame)) return nullptr;
  size_t i;
  TJsonValue_t* pSlot;
  if (frame.room != 0) {
    --frame.room;
    i = frame.placed++;
    pSlot = frame.pPlaced + i;
    *pTarget = Ref::placed(i);
    jot::clear(pSlot);
    // Within one block, so its place always fits the bits.
    static_assert(kBlockBytes / sizeof(TJsonValue_t) <= jot::kPlaceMax);
    pSlot->storage = jot::kSlotInBody | static_cast<unsigned>(i) << jot::kPlaceShift;
    return pSlot;
  }
  if (c_.valueNumber == c_.valueCapacity && !grow(&c_.pValues, &c_.valueCapacity, c_.valueNumber + 1)) return nullptr;
  i = c_.valueNumber - frame.base;
  pSlot = &c_.pValues[c_.valueNumber];
  *pTarget = Ref::slot(c_.valueNumber++);
  jot::clear(pSlot);
  pSlot->storage = slotBits(i);
  return pSlot;
}

// Moves the entries of the innermost container, with their texts, into one allocation.
inline int Parser::close() {
  Frame& frame = c_.frames[c_.depth - 1];
  size_t bytes = c_.arenaBytes - frame.arenaBase;
  const char* pArena = c_.pArena + frame.arenaBase;
  TJsonValue_t* pNode;
  if (!frame.isObject) {
    // Every comma beyond those between the values adds a Null at the end.
    size_t number = frame.any ? frame.commas + 1 : 0;
    size_t bodyBytes = sizeof(TJsonValueArray_t) + number * sizeof(TJsonValue_t) + bytes;
    // An array built in place is cut where it lies, if the Nulls and texts still fit there.
    bool fits = static_cast<size_t>(c_.pBlockEnd - c_.pBlockNext) >= sizeof(jot::BodyBlock*) + aligned(bodyBytes);
    if (frame.pPlaced != nullptr && !fits && !unplace(frame)) return RET_OUT_OF_MEMORY;
    auto* pArray = static_cast<TJsonValueArray_t*>(bodyTake(c_, bodyBytes));
    if (pArray == nullptr) return RET_OUT_OF_MEMORY;
    *pArray = {number, jot::inlineValues(pArray), number};
    TJsonValue_t* pValues = pArray->pValues;
    size_t filled = frame.placed;
    if (frame.pPlaced == nullptr) {
      filled = c_.valueNumber - frame.base;
      if (filled != 0) memcpy(pValues, c_.pValues + frame.base, filled * sizeof(TJsonValue_t));
    }
    for (size_t i = filled; i < number; ++i) {
      jot::clear(&pValues[i]);
      pValues[i].storage = slotBits(i);
    }
    if (bytes != 0) {
      char* pTexts = reinterpret_cast<char*>(pValues + number);
      memcpy(pTexts, pArena, bytes);
      for (size_t i = 0; i < filled; ++i)
        if (pValues[i].storage & jot::kTextBorrowed)
          pValues[i].holder.pChar = pTexts + (pValues[i].holder.integer - frame.arenaBase);
    }
    c_.valueNumber = frame.base;
    c_.arenaBytes = frame.arenaBase;
    if (c_.depth >= 2) c_.frames[c_.depth - 2].lastArray = bodyBytes;
    pNode = at(frame.container);
    pNode->type = TJsonValueType_Array;
    pNode->holder.pArray = pArray;
    pNode->storage |= jot::kBodyInBlock;
  } else {
    size_t number = c_.memberNumber - frame.base;
    auto* pObject = static_cast<TJsonValueObject_t*>(bodyTake(c_, sizeof(TJsonValueObject_t) + number * sizeof(TJsonValuePair_t) + bytes));
    if (pObject == nullptr) return RET_OUT_OF_MEMORY;
    *pObject = {number, jot::inlinePairs(pObject), number, nullptr};
    char* pRecords = reinterpret_cast<char*>(pObject->pPairs + number);
    if (bytes != 0) memcpy(pRecords, pArena, bytes);
    for (size_t i = 0; i < number; ++i) {
      auto* pMember = reinterpret_cast<TJsonValue_t*>(pRecords + (c_.pMembers[frame.base + i] - frame.arenaBase));
      char* pKey = jot::memberKey(pMember);
      if (pMember->storage & jot::kTextBorrowed)
        pMember->holder.pChar = reinterpret_cast<char*>(pMember) + pMember->holder.integer;
      size_t place = static_cast<size_t>(reinterpret_cast<char*>(pMember) - reinterpret_cast<char*>(pObject)) / 8;
      if (place <= jot::kPlaceMax)
        pMember->storage |= jot::kNodeInBody | jot::kMemberPlaced | static_cast<unsigned>(place) << jot::kPlaceShift;
      else
        pMember->storage |= jot::kNodeInBody, c_.kept = true;
      pObject->pPairs[i] = {pKey, pMember};
    }
    c_.memberNumber = frame.base;
    c_.arenaBytes = frame.arenaBase;
    pNode = at(frame.container);
    pNode->type = TJsonValueType_Object;
    pNode->holder.pObject = pObject;
    pNode->storage |= jot::kBodyInBlock;
  }
  // Comments in an empty container stay with the container.
  int result = attachPending(frame.container);
  c_.last = frame.container;
  c_.hasLast = true;
  --c_.depth;
  return result;
}

// After an entry of the innermost container (the last value set): blanks and comments, a
// comma, and blanks and comments again, taken as the main loop would take them. *pNext tells
// whether the next entry starts right there (a key's quote for start '"', else a number), for
// the caller to read without the main loop.
inline int Parser::separator(Frame& frame, char start, bool* pNext) {
  *pNext = false;
  int result = skip();
  if (result != RET_SUCCESS || p_ == pEnd_ || *p_ != ',') return result;
  ++frame.commas;
  frame.separated = true;
  ++p_;
  if ((result = skip()) != RET_SUCCESS || p_ == pEnd_) return result;
  if (start == '"' ? *p_ != '"' : !(*p_ == '-' || isDigit(*p_))) return RET_SUCCESS;
  frame.separated = false;
  *pNext = true;
  return RET_SUCCESS;
}

// A run of numbers (the bulk of a tuning table) or of strings in the open array frame, from the
// first one's digit, sign or quote. Comments can wait for the first of them only (later ones
// attach to the element before them, which becomes the last value before each skip), and only
// a skip can meet a comment. Ends after a skip, on what follows the run.
inline int Parser::elements(Frame& frame, bool strings) {
  int result;
  frame.separated = false;
  frame.any = true;
  bool first = true;
  for (;;) {
    Ref target;
    TJsonValue_t* pSlot = element(frame, &target);
    if (pSlot == nullptr) return RET_OUT_OF_MEMORY;
    if ((result = strings ? arenaString(pSlot) : number(pSlot)) != RET_SUCCESS) return result;
    if (first) {
      if ((result = attachPending(target)) != RET_SUCCESS) return result;
      first = false;
    }
    // The common separator, a comma and at most one blank before the next element, is taken
    // here; anything else goes through skip.
    const char* p = p_;
    if (pEnd_ - p >= 3 && p[0] == ',') {
      p += p[1] == ' ';
      if (strings ? p[1] == '"' : p[1] == '-' || isDigit(p[1])) {
        ++frame.commas;
        p_ = p + 1;
        continue;
      }
    }
    c_.last = target;
    c_.hasLast = true;
    bool next;
    if ((result = separator(frame, strings ? '"' : '-', &next)) != RET_SUCCESS) return result;
    if (!next) break;
  }
  return RET_SUCCESS;
}

// One value into target: a container is opened (its entries follow in run), a scalar is read.
inline int Parser::value(Ref target) {
  if (*p_ == '[' || *p_ == '{') return open(target, *p_ == '{');
  int result = scalar(target);
  if (result == RET_SUCCESS) result = attachPending(target);
  c_.last = target;
  c_.hasLast = true;
  return result;
}

int Parser::run(TJsonValue_t* pRoot) {
  int result = skip();
  if (result != RET_SUCCESS) return result;
  Ref root = Ref::node(pRoot);
  if (atEnd()) return attachPending(root); // an empty document is Null
  if ((result = value(root)) != RET_SUCCESS) return result;
  while (c_.depth != 0) {
    Frame& frame = c_.frames[c_.depth - 1];
    if ((result = skip()) != RET_SUCCESS) return result;
    if (p_ == pEnd_) return truncated();
    char c = *p_;
    if (c == ',') {
      ++frame.commas;
      frame.any = frame.separated = true;
      ++p_;
      continue;
    }
    if (c == (frame.isObject ? '}' : ']')) {
      if ((result = closeHere()) != RET_SUCCESS) return result;
      continue;
    }
    if (c == ']' || c == '}') return unexpected();
    if (!frame.separated) {
      bool valueStart = c == '"' || c == '[' || c == '{' || c == '-' || isDigit(c) || isalpha(static_cast<unsigned char>(c));
      if (!valueStart) return unexpected();
      return fail(RET_FAILURE, frame.isObject ? "Missing comma between members" : "Missing comma between elements");
    }
    if (!frame.isObject && (c == '-' || isDigit(c))) {
      if ((result = elements(frame, false)) != RET_SUCCESS) return result;
      continue;
    }
    if (!frame.isObject && c == '"') {
      if ((result = elements(frame, true)) != RET_SUCCESS) return result;
      continue;
    }
    frame.separated = false;
    frame.any = true;
    c_.hasLast = false;
    Ref target;
    if (!frame.isObject) {
      // A container's body is cut before this array's: its elements go to the value stack.
      if ((c == '[' || c == '{') && frame.pPlaced != nullptr && !unplace(frame)) return RET_OUT_OF_MEMORY;
      if (element(frame, &target) == nullptr) return RET_OUT_OF_MEMORY;
    } else {
      if (c != '"') return unexpected(); // keys are strings
      // Members of scalars, each right behind the comma after the one before (the common
      // layout of small objects), are read here; anything else goes through the loop.
      bool container = false;
      for (;;) {
        bool isRead = false;
        if ((result = member(&target, &isRead)) != RET_SUCCESS) return result;
        if (!isRead) {
          // member leaves p_ on the value: a container opens through the main loop, a number is
          // read in line, the other scalars through the call.
          if (*p_ == '[' || *p_ == '{') {
            container = true;
            break;
          }
          if ((result = *p_ == '-' || isDigit(*p_) ? number(at(target)) : scalar(target)) != RET_SUCCESS) return result;
        }
        if ((result = attachPending(target)) != RET_SUCCESS) return result;
        c_.last = target;
        c_.hasLast = true;
        if (pEnd_ - p_ < 2 || p_[0] != ',' || p_[1] != '"') {
          // Blanks or comments around the comma (an indented text); anything but a comma and a
          // key goes back to the main loop.
          bool next;
          if ((result = separator(frame, '"', &next)) != RET_SUCCESS) return result;
          if (!next) break;
          c_.hasLast = false;
          continue;
        }
        ++frame.commas;
        ++p_;
        c_.hasLast = false;
      }
      if (!container) continue;
    }
    if ((result = value(target)) != RET_SUCCESS) return result;
  }
  if ((result = skip()) != RET_SUCCESS) return result;
  return atEnd() ? RET_SUCCESS : fail(RET_FAILURE, "Text after the document");
}

// Releases whatever a failed parse left on the stacks; texts in the arena go with the arena.
void Parser::discard() {
  for (int d = 0; d < c_.depth; ++d)
    for (size_t i = 0; i < c_.frames[d].placed; ++i) jot::nodeRelease(&c_.frames[d].pPlaced[i]);
  for (size_t i = 0; i < c_.valueNumber; ++i) jot::nodeRelease(&c_.pValues[i]);
  for (size_t i = 0; i < c_.memberNumber; ++i) jot::nodeRelease(reinterpret_cast<TJsonValue_t*>(c_.pArena + c_.pMembers[i]));
  c_.valueNumber = c_.memberNumber = c_.arenaBytes = 0;
  c_.depth = 0;
}

// The record that lets a tree release without a walk, cut from the reader's blocks behind its
// last body; none when the tree holds more than its bodies or memory runs out.
jot::ReadRecord* readRecordMake(Context& c) {
  if (c.kept || c.readNumber == 0) return nullptr;
  // Cutting the record may note one block more.
  size_t bytes = sizeof(jot::ReadRecord) + (c.readNumber + 1) * sizeof(jot::ReadBlock);
  auto* pRecord = static_cast<jot::ReadRecord*>(bodyTake(c, bytes));
  if (pRecord == nullptr) return nullptr;
  if (c.kept) {
    jot::bodyRelease(pRecord, jot::kBodyInBlock);
    return nullptr;
  }
  pRecord->changed = false;
  pRecord->number = c.readNumber;
  memcpy(pRecord->blocks, c.pRead, c.readNumber * sizeof(jot::ReadBlock));
  return pRecord;
}

Context* contextOf(TJsonReaderHandle_t handle) { return reinterpret_cast<Context*>(handle); }

} // namespace

extern "C" {

int TJsonReader_open(TJsonReaderHandle_t* pHandle) {
  if (pHandle == nullptr || *pHandle != 0) return RET_INVALID_PARM;
  auto* pContext = static_cast<Context*>(calloc(1, sizeof(Context)));
  if (pContext == nullptr) return RET_OUT_OF_MEMORY;
  *pHandle = reinterpret_cast<TJsonReaderHandle_t>(pContext);
  return RET_SUCCESS;
}

int TJsonReader_close(TJsonReaderHandle_t* pHandle) {
  if (pHandle == nullptr || *pHandle == 0) return RET_INVALID_PARM;
  Context* pContext = contextOf(*pHandle);
  free(pContext->pValues);
  free(pContext->pMembers);
  free(pContext->pArena);
  free(pContext->pRead);
  blockDrop(*pContext);
  free(pContext);
  *pHandle = 0;
  return RET_SUCCESS;
}

int TJsonReader_parse(TJsonReaderHandle_t handle, const char* pBegin, const char* pEnd, TJsonValue_t** ppValue) {
  if (handle == 0 || pBegin == nullptr || pEnd == nullptr || pEnd < pBegin || ppValue == nullptr || *ppValue != nullptr)
    return RET_INVALID_PARM;
  Context* pContext = contextOf(handle);
  pContext->pBegin = pContext->pCurrent = pBegin;
  pContext->pEnd = pEnd;
  pContext->hasLast = false;
  pContext->readNumber = 0;
  pContext->readOwn = pContext->kept = false;
  // Trees cut from a block where a node has changed are walked at release: start a fresh one.
  if (pContext->pBlock != nullptr && pContext->pBlock->changed.load(std::memory_order_relaxed)) blockDrop(*pContext);
  // The root carries the pointer to its read's record behind it.
  auto* pRoot = static_cast<TJsonValue_t*>(malloc(sizeof(TJsonValue_t) + sizeof(jot::ReadRecord*)));
  if (pRoot == nullptr) return RET_OUT_OF_MEMORY;
  jot::clear(pRoot);
  pRoot->storage = jot::kReadRoot;
  *jot::readRecordOf(pRoot) = nullptr;
  Parser parser(pContext);
  int result = parser.run(pRoot);
  if (pContext->pPending != nullptr || pContext->pPending2 != nullptr) {
    free(pContext->pPending);
    free(pContext->pPending2);
    pContext->pPending = pContext->pPending2 = nullptr;
  }
  if (result != RET_SUCCESS) {
    TCOMMON_TRACE_RESULT(result);
    parser.discard();
    jot::nodeDelete(pRoot);
    return result;
  }
  *jot::readRecordOf(pRoot) = readRecordMake(*pContext);
  *ppValue = pRoot;
  return RET_SUCCESS;
}

int TJsonReader_load(TJsonReaderHandle_t handle, const char* pFilename, TJsonValue_t** ppValue) {
  if (handle == 0 || pFilename == nullptr || ppValue == nullptr || *ppValue != nullptr) return RET_INVALID_PARM;
  TCOMMON_TRACE_PLAIN(TCommonTracerLevel_Info, "Load %s\n", pFilename);
  TCommonBuffer_t buffer = {};
  int result = TCommonBuffer_load2(pFilename, 0, 0, &buffer);
  if (result != RET_SUCCESS) {
    TCOMMON_TRACE_RESULT(result);
    return result;
  }
  const char* pText = reinterpret_cast<const char*>(buffer.pBegin);
  result = pText ? TJsonReader_parse(handle, pText, pText + buffer.size, ppValue)
                 : TJsonReader_parse(handle, "", "", ppValue);
  TCommonBuffer_clear(&buffer);
  if (result != RET_SUCCESS) TCOMMON_TRACE_RESULT(result);
  return result;
}

} // extern "C"
