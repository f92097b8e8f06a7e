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

#include <algorithm>
#include <charconv>
#include <new>
#include <system_error>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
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

// Asks for the block's lines up to 1 KiB beyond its cursor, which has just moved on from pFrom
// (those the move brought into that reach, within the block): the bodies that follow, and the
// elements built in place, are written there in bursts, a container at a time, which the
// processor's own prefetch follows late.
inline void blockAhead(const Context& c, const char* pFrom) {
  constexpr uintptr_t kAhead = 1024, kLine = 64;
  auto from = reinterpret_cast<uintptr_t>(pFrom), next = reinterpret_cast<uintptr_t>(c.pBlockNext);
  uintptr_t stop = std::min(next + kAhead, reinterpret_cast<uintptr_t>(c.pBlockEnd));
  for (uintptr_t at = std::max(from + kAhead, next); at < stop; at += kLine) __builtin_prefetch(reinterpret_cast<const void*>(at), 1);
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
  blockAhead(c, p);
  ++c.blockBodies;
  if (c.readOwn) ++c.pRead[c.readNumber - 1].bodies;
  return p + kLink;
}

constexpr size_t aligned(size_t n) { return (n + 7) & ~static_cast<size_t>(7); }

// bodyTake in line for a small body (bytes far below SIZE_MAX / 2) while the reader's block,
// already noted for this read, has room: the body of each point of a ring.
__attribute__((always_inline)) inline void* bodyCut(Context& c, size_t bytes) {
  size_t need = sizeof(jot::BodyBlock*) + aligned(bytes);
  if (!c.readOwn || need > static_cast<size_t>(c.pBlockEnd - c.pBlockNext)) return bodyTake(c, bytes);
  char* p = c.pBlockNext;
  memcpy(p, &c.pBlock, sizeof(jot::BodyBlock*));
  c.pBlockNext += need;
  blockAhead(c, p);
  ++c.blockBodies;
  ++c.pRead[c.readNumber - 1].bodies;
  return p + sizeof(jot::BodyBlock*);
}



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

// Room a string's copy keeps ahead of where it writes: a 32-byte move, then a NUL or an
// escape's four bytes.
constexpr size_t kReadRoom = 48;

// What the escapes of one character stand for (0 for the others, \u among them).
struct Unescapes {
  char to[256] = {};
  constexpr Unescapes() {
    const char* pFrom = "\"\\/bfnrt";
    const char* pTo = "\"\\/\b\f\n\r\t";
    for (int i = 0; pFrom[i]; ++i) to[static_cast<unsigned char>(pFrom[i])] = pTo[i];
  }
};
constexpr Unescapes kUnescape;

// Where an escape leaves the text and its copy; pText NULL for a fault (told already).
struct Unescaped {
  const char* pText;
  char* pOut;
};

// A string of the text: its opening quote, its closing quote and whether it holds escapes.
struct Span {
  const char* pOpen;
  const char* pStop;
  bool escaped;
};

} // namespace

// The parser twice: for any processor, and with AVX2 and BMI2 for those that have them, chosen
// once at the first parse.
namespace {
namespace narrow {
#define JOT_WIDE 0
#include "json_reader_parser.inc"
#undef JOT_WIDE
} // namespace narrow
} // namespace

#if defined(__x86_64__)
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,bmi,bmi2,popcnt"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,bmi,bmi2,popcnt")
#endif
namespace {
namespace wide {
#define JOT_WIDE 1
#include "json_reader_parser.inc"
#undef JOT_WIDE
} // namespace wide
} // namespace
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#endif

namespace {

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
#if defined(__x86_64__)
  // The processor's features read here, as a parse may come from a constructor run before the
  // run-time library has read them: every one the wide build is compiled for.
  static const bool kWide = (__builtin_cpu_init(), __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
                             __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt"));
  int result = kWide ? wide::parse(*pContext, pRoot) : narrow::parse(*pContext, pRoot);
#else
  int result = narrow::parse(*pContext, pRoot);
#endif
  if (pContext->pPending != nullptr || pContext->pPending2 != nullptr) {
    free(pContext->pPending);
    free(pContext->pPending2);
    pContext->pPending = pContext->pPending2 = nullptr;
  }
  if (result != RET_SUCCESS) {
    TCOMMON_TRACE_RESULT(result);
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
