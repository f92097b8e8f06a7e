// JSON text written as it is produced, in the layout of the database's JSON writer (two-blank
// indent, at most six decimals, ten numbers to a line), so that a save needs no tree: the same
// bytes the writer renders from the tree the record serializers build.
//
// Containers open lazily: one that receives nothing is written as null or as empty brackets,
// as the tree would hold it (a member looked up and left alone is null, a container made
// explicitly is empty).
#ifndef TUNEBANK_TEXT_OUT_H
#define TUNEBANK_TEXT_OUT_H

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "t_database_core.h"
#include "t_json_writer.h"

namespace tunebank {

// The database's JSON layout, for its writer and for the text written here: six decimals, ten
// numbers to a line, two blanks an indent.
inline constexpr TJsonWriterOpenParam_t kWriterLayout = {6, 10, "  "};

class TextOut {
 public:
  enum class Empty : uint8_t { Null, Brackets };

  // Where the text goes as it is written: held whole (release hands it over), or handed to a
  // drain a part at a time through one reused buffer (flush hands over the last part).
  using Drain = bool (*)(void* pContext, const char* pText, size_t length);
  TextOut() = default;
  TextOut(Drain drain, void* pContext) : drain_(drain), pContext_(pContext) {}
  ~TextOut();
  TextOut(const TextOut&) = delete;
  TextOut& operator=(const TextOut&) = delete;

  void beginObject(Empty empty);
  void beginArray(Empty empty);
  void end();
  // The next member of the current object.
  void key(const char* pKey);

  void null();
  void boolean(bool value);
  // The text of an integer at pOut (room for TJSON_INTEGER_TEXT_MAX bytes); its length.
  static size_t integerText(char* pOut, int64_t value) {
    if (value >= 0 && value <= 9) {
      *pOut = static_cast<char>('0' + value);  // the bulk of a table at its defaults
      return 1;
    }
    if (value < -static_cast<int64_t>(UINT32_MAX) || value > static_cast<int64_t>(UINT32_MAX)) {
      return TJsonWriter_formatInteger(pOut, TJSON_INTEGER_TEXT_MAX, value);
    }
    *pOut = '-';
    const size_t sign = value < 0;
    return sign + decimal(pOut + sign, static_cast<uint32_t>(value < 0 ? -value : value));
  }
  // "%.6f" with the trailing zeros dropped down to one decimal, as the writer renders it; null
  // for what JSON has no text for. At pOut (room for TJSON_FIXED_TEXT_MAX bytes); its length.
  static size_t numberText(char* pOut, double value) {
    if (value == 0 && !std::signbit(value)) {
      memcpy(pOut, "0.0", 3);  // a table at its defaults
      return 3;
    }
    if (!std::isfinite(value)) {
      memcpy(pOut, "null", 4);
      return 4;
    }
    uint64_t scaled;
    if (!scaledMillionths(value, &scaled) || scaled / 1000000 > UINT32_MAX) {
      return TJsonWriter_formatFixed(pOut, TJSON_FIXED_TEXT_MAX, value, kDecimals);
    }
    char* p = pOut;
    *p = '-';
    p += std::signbit(value);
    p += decimal(p, static_cast<uint32_t>(scaled / 1000000));
    *p++ = '.';
    // The six decimals, a digit a byte; the last nonzero one ends them (one at least).
    const uint64_t fraction = digits8(static_cast<uint32_t>(scaled % 1000000)) >> 16;
    const uint64_t text = fraction + kZeros;
    memcpy(p, &text, sizeof text);
    return static_cast<size_t>(p - pOut) + 8 - static_cast<size_t>(__builtin_clzll(fraction | 1) >> 3);
  }
  // Numbers in line: the bulk of every table goes through them.
  void integer(int64_t value) {
    if (char* pOut = numberRoom(TJSON_INTEGER_TEXT_MAX)) length_ += integerText(pOut, value);
  }
  void number(double value) {
    if (char* pOut = numberRoom(TJSON_FIXED_TEXT_MAX)) length_ += numberText(pOut, value);
  }
  // count numbers as items of the current container, number i written by text(pOut, i) in at
  // most n bytes (answering its length), as count calls of integer or number would write them:
  // the rest of a line after its first number reserved in one step, without a look at the
  // container's state for each.
  template <class Text>
  void numbers(size_t count, size_t n, Text text) {
    for (size_t i = 0; i < count;) {
      char* pOut = numberRoom(n);
      if (pOut == nullptr) return;
      length_ += text(pOut, i++);
      if (depth_ == 0 || !frames_[depth_ - 1].isArray) continue;
      Frame& frame = frames_[depth_ - 1];
      const size_t left = (kNumbersPerLine - frame.count % kNumbersPerLine) % kNumbersPerLine;
      const size_t line = left < count - i ? left : count - i;
      if (line == 0) continue;
      char* pLine = room(line * (2 + n));
      if (pLine == nullptr) return;
      char* p = pLine;
      for (size_t k = 0; k < line; ++k) {
        p[0] = ',';
        p[1] = ' ';
        p += 2 + text(p + 2, i++);
      }
      length_ += static_cast<size_t>(p - pLine);
      frame.count += line;
    }
  }
  // A text of length bytes; the empty text is written null, as the tree holds it.
  void text(const char* pText, size_t length);
  // A value rendered elsewhere in the writer's layout at depth 0 (no final line feed): each of
  // its lines is indented to the current depth.
  void rendered(const char* pText, size_t length);
  // The members of an object rendered elsewhere at depth 0 ("{}" or "{" members "}") become
  // members of the current object.
  void renderedMembers(const char* pText, size_t length);

  // RET_SUCCESS, or RET_OUT_OF_MEMORY once the text could not grow or RET_FAILURE for
  // containers left open or nested too deep or a part the drain did not take.
  int result() const;
  // Hands what the buffer holds to the drain; false when it or an earlier part was not taken.
  bool flush();
  // Hands the finished, NUL-terminated text to the caller (freed with free()).
  char* release(size_t* pLength);

 private:
  struct Frame {
    size_t count;
    bool isArray;
    bool lastWasNumber;
    Empty empty;
  };
  static constexpr int kDepthMax = 32;
  static constexpr uint32_t kNumbersPerLine = kWriterLayout.elementNumberPerLine;
  static constexpr int kDecimals = kWriterLayout.decimals;

  static constexpr uint64_t kZeros = 0x3030303030303030;  // '0' in each byte

  // The eight decimal digits of x below 10^8, a byte each (0 to 9), the first in the lowest byte:
  // the halves, their pairs and the pairs' digits split side by side in one 64-bit word.
  static uint64_t digits8(uint32_t x) {
    const uint64_t halves = (x / 10000) | (static_cast<uint64_t>(x % 10000) << 32);
    const uint64_t hundreds = ((halves * 10486) >> 20) & 0x0000007F0000007F;  // each half / 100
    const uint64_t pairs = ((halves - 100 * hundreds) << 16) + hundreds;
    const uint64_t tens = ((pairs * 103) >> 10) & 0x000F000F000F000F;  // each pair / 10
    return tens + ((pairs - 10 * tens) << 8);
  }
  // The digits of value at pOut, which has room for 10 bytes (those after the digits are
  // scratch); their number. Without a branch on the length for values below 10^8.
  static size_t decimal(char* pOut, uint32_t value) {
    static constexpr uint32_t kPowers[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
    // (bits * 1233) >> 12 is floor(log10(2^bits)): the length, or one more than it.
    const uint32_t shorter = ((32 - static_cast<uint32_t>(__builtin_clz(value | 1))) * 1233) >> 12;
    const size_t length = shorter + 1 - ((value | 1) < kPowers[shorter]);
    if (value < 100000000) {
      const uint64_t text = (digits8(value) + kZeros) >> (8 * (8 - length));
      memcpy(pOut, &text, sizeof text);
      return length;
    }
    const uint32_t high = value / 100000000;
    const uint64_t text = digits8(value % 100000000) + kZeros;
    pOut[0] = static_cast<char>('0' + high / 10);
    pOut[length - 9] = static_cast<char>('0' + high % 10);
    memcpy(pOut + length - 8, &text, sizeof text);
    return length;
  }
  // round(value * 10^6) of the magnitude, halves to even as the C library prints, from its exact
  // binary value: mantissa * 10^6 kept in 64 bits, which holds every float. false when it does
  // not fit (the writer's wider arithmetic renders those).
  static bool scaledMillionths(double value, uint64_t* pScaled) {
    uint64_t bits;
    memcpy(&bits, &value, sizeof bits);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    uint64_t mantissa = bits & ((uint64_t{1} << 52) - 1);
    int exponent = (biased == 0 ? 1 : biased) - 1075;
    if (biased != 0) mantissa |= uint64_t{1} << 52;
    if (mantissa == 0) {
      *pScaled = 0;
      return true;
    }
    const int zeros = __builtin_ctzll(mantissa);
    mantissa >>= zeros;
    exponent += zeros;
    if (exponent >= 0) {
      if (exponent >= 32 || (mantissa << exponent) > UINT32_MAX) return false;
      *pScaled = (mantissa << exponent) * 1000000;
      return true;
    }
    if (mantissa >= uint64_t{1} << 43) return false;  // the product below 2^63
    const int shift = -exponent;
    if (shift >= 64) {
      *pScaled = 0;  // below half a millionth
      return true;
    }
    const uint64_t product = mantissa * 1000000;
    const uint64_t quotient = product >> shift;
    const uint64_t rest = product & ((uint64_t{1} << shift) - 1);
    const uint64_t half = uint64_t{1} << (shift - 1);
    *pScaled = quotient + (rest > half || (rest == half && (quotient & 1) != 0));
    return true;
  }

  // Room for n more bytes (and a NUL); nullptr once memory ran out.
  char* room(size_t n) {
    if (capacity_ - length_ < n + 1 && !grow(n)) return nullptr;
    return pText_ + length_;
  }
  void put(const char* p, size_t n) {
    if (char* pOut = room(n)) {
      memcpy(pOut, p, n);
      length_ += n;
    }
  }
  void put(char c) {
    if (char* pOut = room(1)) {
      *pOut = c;
      ++length_;
    }
  }
  bool grow(size_t n);
  void lineBreak(int depth);
  void longLineBreak(size_t n);
  // What comes before a value: the opening of its container and the separator of an item.
  void item(bool isNumber);
  // Room for a number of at most n bytes after what comes before it (item), the bulk of a table
  // (a number after a number on one line of an array) in one reservation.
  char* numberRoom(size_t n) {
    if (depth_ != 0) {
      Frame& frame = frames_[depth_ - 1];
      if (frame.isArray && frame.lastWasNumber && frame.count % kNumbersPerLine != 0) {
        char* pOut = room(2 + n);
        if (pOut == nullptr) return nullptr;
        pOut[0] = ',';
        pOut[1] = ' ';
        length_ += 2;
        ++frame.count;
        return pOut + 2;
      }
    }
    item(true);
    return room(n);
  }
  void open(Frame& frame);
  void nextMember();
  void begin(bool isArray, Empty empty);
  void string(const char* pText, size_t length);
  void indented(const char* pText, size_t length, int depth);

  Drain drain_ = nullptr;
  void* pContext_ = nullptr;
  char* pText_ = nullptr;
  size_t length_ = 0;
  size_t capacity_ = 0;
  bool isOutOfMemory_ = false;
  bool isDrainFailed_ = false;
  bool isTooDeep_ = false;
  int depth_ = 0;  // frames in use
  Frame frames_[kDepthMax] = {};
};

// The "tuning" object of the database as a member of the current object.
int renderTuning(TDatabaseHandle_t handle, TextOut& out);
// The JSON document of the whole database, as TDatabaseText_serialize gives it.
int renderDocument(TDatabaseHandle_t handle, TextOut& out);

}  // namespace tunebank

#endif
