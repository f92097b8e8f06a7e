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

  TextOut() = default;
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
      *pOut = static_cast<char>('0' + value);  // the bulk of a table at its defaults, without the call
      return 1;
    }
    return TJsonWriter_formatInteger(pOut, TJSON_INTEGER_TEXT_MAX, value);
  }
  // "%.6f" with the trailing zeros dropped down to one decimal, as the writer renders it; null
  // for what JSON has no text for. At pOut (room for TJSON_FIXED_TEXT_MAX bytes); its length.
  static size_t numberText(char* pOut, double value) {
    if (value == 0 && !std::signbit(value)) {
      memcpy(pOut, "0.0", 3);  // a table at its defaults, without the call
      return 3;
    }
    if (!std::isfinite(value)) {
      memcpy(pOut, "null", 4);
      return 4;
    }
    return TJsonWriter_formatFixed(pOut, TJSON_FIXED_TEXT_MAX, value, kDecimals);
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
  // containers left open or nested too deep.
  int result() const;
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

  char* pText_ = nullptr;
  size_t length_ = 0;
  size_t capacity_ = 0;
  bool isOutOfMemory_ = false;
  bool isTooDeep_ = false;
  int depth_ = 0;  // frames in use
  Frame frames_[kDepthMax] = {};
};

// The "tuning" object of the database as a member of the current object.
int renderTuning(TDatabaseHandle_t handle, TextOut& out);

}  // namespace tunebank

#endif
