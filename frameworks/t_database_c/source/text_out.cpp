// The database's JSON layout written straight into one growing text, or a part at a time into a drain.
#include "text_out.h"

#include <cstdlib>
#include <string>

#include "result_codes.h"
#include "t_json_writer.h"

namespace tunebank {
namespace {

constexpr size_t kIndentLength = std::char_traits<char>::length(kWriterLayout.indent);

// A line feed and the indents of the deepest common levels, copied whole in one go (a copy of
// one size costs a few stores, one of the line's length a call) and taken as far as needed.
struct LineStart {
  static constexpr size_t kLevels = 31;
  char text[1 + kIndentLength * kLevels + 1] = {};
  constexpr LineStart() {
    text[0] = '\n';
    for (size_t i = 1; i < sizeof text; ++i) text[i] = kWriterLayout.indent[(i - 1) % kIndentLength];
  }
};
constexpr LineStart kLineStart;

}  // namespace

TextOut::~TextOut() { free(pText_); }

// The part a drain takes at a time: large enough that its writes cost little, small enough
// that it stays in the cache and the first parts reach the disk early.
constexpr size_t kDrainPart = 512 * 1024;

bool TextOut::grow(size_t n) {
  if (isOutOfMemory_ || isDrainFailed_) return false;
  if (drain_ != nullptr && length_ != 0) {
    if (!flush()) return false;
    if (capacity_ - length_ >= n + 1) return true;
  }
  size_t capacity = capacity_ != 0 ? capacity_ : drain_ != nullptr ? kDrainPart : 65536;
  while (capacity - length_ < n + 1) capacity *= 2;
  auto* pText = static_cast<char*>(realloc(pText_, capacity));
  if (pText == nullptr) {
    isOutOfMemory_ = true;
    return false;
  }
  pText_ = pText;
  capacity_ = capacity;
  return true;
}

// The common line, within the copy's length and the buffer's room, without a call.
[[gnu::always_inline]] inline void TextOut::lineBreak(int depth) {
  const size_t n = 1 + kIndentLength * static_cast<size_t>(depth);
  if (n < sizeof kLineStart.text && capacity_ - length_ > sizeof kLineStart.text) {
    memcpy(pText_ + length_, kLineStart.text, sizeof kLineStart.text);
    length_ += n;
    return;
  }
  longLineBreak(n);
}

void TextOut::longLineBreak(size_t n) {
  char* pOut = room(n < sizeof kLineStart.text ? sizeof kLineStart.text : n);
  if (pOut == nullptr) return;
  if (n < sizeof kLineStart.text) {
    memcpy(pOut, kLineStart.text, sizeof kLineStart.text);
  } else {
    *pOut = '\n';
    memset(pOut + 1, ' ', n - 1);
  }
  length_ += n;
}

void TextOut::open(Frame& frame) {
  put(frame.isArray ? '[' : '{');
  lineBreak(depth_);
}

void TextOut::item(bool isNumber) {
  if (depth_ == 0) return;
  Frame& frame = frames_[depth_ - 1];
  if (!frame.isArray) return;  // the key came first
  if (frame.count == 0) {
    open(frame);
  } else if (frame.lastWasNumber && frame.count % kNumbersPerLine != 0) {
    put(", ", 2);
  } else {
    put(',');
    lineBreak(depth_);
  }
  ++frame.count;
  frame.lastWasNumber = isNumber;
}

// The innermost object's next member: its opening or the comma and line break after the last.
void TextOut::nextMember() {
  Frame& frame = frames_[depth_ - 1];
  if (frame.count == 0) {
    open(frame);
  } else {
    put(',');
    lineBreak(depth_);
  }
  ++frame.count;
}

void TextOut::key(const char* pKey) {
  if (depth_ == 0) return;
  nextMember();
  // Keys are short names without a byte to escape: copied as they are read, with their quotes
  // and colon; the writer's escaping only for another.
  constexpr size_t kShort = 60;
  char* pOut = room(kShort + 4);
  if (pOut == nullptr) return;
  pOut[0] = '"';
  for (size_t i = 0; i < kShort; ++i) {
    const auto c = static_cast<unsigned char>(pKey[i]);
    if (c == '\0') {
      memcpy(pOut + 1 + i, "\": ", 3);
      length_ += i + 4;
      return;
    }
    if (c < 0x20 || c == '"' || c == '\\') break;
    pOut[1 + i] = static_cast<char>(c);
  }
  string(pKey, strlen(pKey));
  put(": ", 2);
}

void TextOut::begin(bool isArray, Empty empty) {
  item(false);
  if (depth_ == kDepthMax) {
    isTooDeep_ = true;
    return;
  }
  frames_[depth_++] = Frame{0, isArray, false, empty};
}

void TextOut::beginObject(Empty empty) { begin(false, empty); }
void TextOut::beginArray(Empty empty) { begin(true, empty); }

void TextOut::end() {
  if (depth_ == 0 || isTooDeep_) return;
  const Frame frame = frames_[--depth_];
  if (frame.count != 0) {
    lineBreak(depth_);
    put(frame.isArray ? ']' : '}');
  } else if (frame.empty == Empty::Null) {
    put("null", 4);
  } else {
    put(frame.isArray ? "[]" : "{}", 2);
  }
}

void TextOut::null() {
  item(false);
  put("null", 4);
}

void TextOut::boolean(bool value) {
  item(false);
  if (value) {
    put("true", 4);
  } else {
    put("false", 5);
  }
}

void TextOut::string(const char* pText, size_t length) {
  if (char* pOut = room(TJSON_STRING_TEXT_MAX(length))) length_ += TJsonWriter_formatString(pOut, TJSON_STRING_TEXT_MAX(length), pText, length);
}

void TextOut::text(const char* pText, size_t length) {
  item(false);
  if (length == 0) {
    put("null", 4);
  } else {
    string(pText, length);
  }
}

// The writer's text holds no raw line feed but its line breaks (strings escape theirs).
void TextOut::indented(const char* pText, size_t length, int depth) {
  const char* pEnd = pText + length;
  for (const char* p = pText; p != pEnd;) {
    const char* pBreak = static_cast<const char*>(memchr(p, '\n', static_cast<size_t>(pEnd - p)));
    if (pBreak == nullptr) {
      put(p, static_cast<size_t>(pEnd - p));
      return;
    }
    put(p, static_cast<size_t>(pBreak - p));
    lineBreak(depth);
    p = pBreak + 1;
  }
}

void TextOut::rendered(const char* pText, size_t length) {
  // A number's line rule does not reach rendered values: they stand for containers here.
  item(false);
  indented(pText, length, depth_);
}

void TextOut::renderedMembers(const char* pText, size_t length) {
  // "{\n  " members "\n}": the members' lines are already one level deep.
  constexpr size_t kOpening = 1 + 1 + kIndentLength;
  if (depth_ == 0 || length < kOpening + 2 || pText[0] != '{') return;
  nextMember();
  indented(pText + kOpening, length - kOpening - 2, depth_ - 1);
}

int TextOut::result() const {
  if (isOutOfMemory_) return RET_OUT_OF_MEMORY;
  if (isTooDeep_ || isDrainFailed_ || depth_ != 0) return RET_FAILURE;
  return RET_SUCCESS;
}

bool TextOut::flush() {
  if (isDrainFailed_ || drain_ == nullptr) return !isDrainFailed_;
  if (length_ != 0 && !drain_(pContext_, pText_, length_)) {
    isDrainFailed_ = true;
    return false;
  }
  length_ = 0;
  return true;
}

char* TextOut::release(size_t* pLength) {
  if (room(0) == nullptr) return nullptr;
  pText_[length_] = '\0';
  *pLength = length_;
  char* pText = pText_;
  pText_ = nullptr;
  length_ = capacity_ = 0;
  return pText;
}

}  // namespace tunebank
