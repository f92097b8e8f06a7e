// JSON text written as it is produced, in the layout of the database's JSON writer (two-blank
// indent, at most six decimals, ten numbers to a line), so that a save needs no tree: the same
// bytes the writer renders from the tree the record serializers build.
//
// Containers open lazily: one that receives nothing is written as null or as empty brackets,
// as the tree would hold it (a member looked up and left alone is null, a container made
// explicitly is empty).
#ifndef TUNEBANK_TEXT_OUT_H
#define TUNEBANK_TEXT_OUT_H

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "t_database_core.h"

namespace tunebank {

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
  void integer(int64_t value);
  void number(double value);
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
  char* numberRoom(size_t n);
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
