// The walk of a document over the field tables: the tables say what each member is, the
// document what it holds. One walker for every record; it reads the tree and changes nothing.
#include "tunebank_check.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string_view>

#include "document.h"
#include "field.h"
#include "t_database_misc.h"
#include "t_json_reader.h"
#include "t_json_value.h"

namespace tunebank {
namespace {

// The "version" section as the load reads it: the version into the misc record, the export
// date written only.
struct Version {
  // The types come from TDatabaseMisc_t itself, so a change of width or sign there is followed
  // here without an edit.
  decltype(TDatabaseMisc_t::versionNumber) versionNumber;
  decltype(TDatabaseMisc_t::exportDate) exportDate;
};
constexpr Field kVersionFields[] = {
    TB_FIELD(Version, versionNumber, "versionNumber"),
    TB_FIELD(Version, exportDate, "exportDate").writeOnly(),
};
constexpr Table kVersionTable = table<Version>(kVersionFields);

// The simulator's layout has a dispatch of its own: its section is known, not walked.
constexpr const char* kVersionKey = "version";
// Under this key just the outer type is looked at: an array, an object or null passes, and nothing
// inside is walked.
constexpr const char* kSimulatorKey = "root";
constexpr const char* kTuningKey = "tuning";
constexpr const char* kHeaderKey = "header";

// The library call takes the address of a pointer. It gets that of the by-value parameter, so the
// unique_ptr's own pointer is left alone.
struct TreeDelete {
  void operator()(TJsonValue_t* pValue) const { TJsonValue_delete(&pValue); }
};
using Tree = std::unique_ptr<TJsonValue_t, TreeDelete>;

// What is owned is the open handle, not memory: the unique_ptr points at a local variable, which
// must be declared before it so that it outlives the close.
struct ReaderClose {
  void operator()(TJsonReaderHandle_t* pHandle) const { TJsonReader_close(pHandle); }
};

// Integer and float share one wording, since JSON itself has a single number type.
std::string typeOf(const TJsonValue_t& value) {
  switch (value.type) {
    case TJsonValueType_Array: return "an array";
    case TJsonValueType_Boolean: return "a Boolean";
    case TJsonValueType_Float:
    case TJsonValueType_Integer: return "a number";
    case TJsonValueType_Object: return "an object";
    case TJsonValueType_String: return "a string";
    default: return "null";
  }
}

// The second argument brings its own article, which gives texts such as "a string where an array
// is taken".
std::string wrongType(const TJsonValue_t& value, const char* pTaken) {
  return typeOf(value) + " where " + pTaken + " is taken";
}

// The top level has an empty path, so a section is named "tuning" and not ".tuning".
std::string joined(const std::string& path, std::string_view name) {
  return path.empty() ? std::string(name) : path + "." + std::string(name);
}

std::string indexed(const std::string& path, size_t index) {
  return path + "[" + std::to_string(index) + "]";
}

// Nine significant digits tell neighbouring floats apart. The longest result, such as
// -1.23456789e-308, has 16 characters and fits the buffer.
std::string number(double value) {
  char text[32];
  snprintf(text, sizeof text, "%.9g", value);
  return text;
}

// Edit distance, for the name a misspelt member stands for.
size_t distance(std::string_view a, std::string_view b) {
  // One row of the Levenshtein table is enough: after round i, row[j] is the cost of turning the
  // first i characters of a into the first j of b.
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    // Holds the previous round's value at j - 1, which the inner loop has already overwritten by
    // the time it is needed.
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// Collects the nearest of the names offered, close enough to be a slip of the keyboard.
class Nearest {
 public:
  // Keeps a view of the name and pointers to the candidates, not copies, so both must outlive this
  // object.
  explicit Nearest(std::string_view name) : name_(name) {}
  void offer(const char* pCandidate) {
    // No key is this long: a long name is no slip, and its distances would cost.
    if (pCandidate == nullptr || name_.size() > 64) return;
    const size_t d = distance(name_, pCandidate);
    // At most two edits, and at least three characters of the name for each. "tunign" is two edits
    // from "tuning" and 2 * 3 <= 6, so it is suggested; a name of five letters may be off by one.
    // The strict comparison keeps the first candidate offered on a tie.
    if (d <= 2 && d * 3 <= name_.size() && (pBest_ == nullptr || d < best_)) pBest_ = pCandidate, best_ = d;
  }
  std::string unknown(const char* pWhat) const {
    std::string text = std::string("an unknown ") + pWhat;
    if (pBest_ != nullptr) text += std::string(" (did you mean ") + pBest_ + "?)";
    return text;
  }

 private:
  std::string_view name_;
  const char* pBest_ = nullptr;
  size_t best_ = 0;
};

// The integers a field takes: its width and sign; a field written sign-extended reads back
// from the negative form too.
struct Range {
  // The low end is signed and the high end unsigned, so that one range can span both INT64_MIN and
  // UINT64_MAX.
  int64_t low;
  uint64_t high;
};

// For a signed one-byte field, bits is 8, signedLow is -128 and unsignedHigh is 255, so the range
// is -128..255. The same field unsigned, without the sign-extended flag, gets 0..255.
Range rangeOf(const Field& f) {
  if (f.kind == Kind::Enum) return {0, f.valueCount - 1u};
  const size_t width = f.kind == Kind::Bool ? 1 : std::min<size_t>(f.element, 8);
  const unsigned bits = static_cast<unsigned>(width * 8);
  const uint64_t signedHigh = (uint64_t{1} << (bits - 1)) - 1;
  // Negating first and subtracting one afterwards reaches INT64_MIN without an overflow in the
  // 64-bit case.
  const int64_t signedLow = -static_cast<int64_t>(signedHigh) - 1;
  // A shift by the full 64 bits is undefined in C++, hence the separate case.
  const uint64_t unsignedHigh = bits == 64 ? UINT64_MAX : (uint64_t{1} << bits) - 1;
  // Written as unsigned unless sign-extended, a signed field reads back from either form; an
  // 8-byte one beyond the JSON integer's range is written negative.
  const bool takesNegative = (f.isSigned && f.kind != Kind::Bool) || (f.flags & flag::kSignedWrite) != 0 || bits == 64;
  return {takesNegative ? signedLow : 0, unsignedHigh};
}

// Worded to follow "is not", as in "300 is not within 0..255".
std::string rangeText(const Field& f, const Range& range) {
  if (f.kind == Kind::Enum) return "one of the values 0.." + std::to_string(range.high);
  return "within " + std::to_string(range.low) + ".." + std::to_string(range.high);
}

// Where a text the reader refused stops being JSON, for the error: the reader names it only in
// its trace. Comments pass, as the reader keeps them. Nesting beyond a depth the files never
// reach ends the search there.
class Syntax {
 public:
  // Works on the half-open byte range from pText to pText + length and needs no terminating zero.
  Syntax(const char* pText, size_t length) : p_(pText), pBegin_(pText), pEnd_(pText + length) {}

  // The offset of the first byte that is not JSON, or false when none is found.
  bool firstFault(size_t* pOffset) {
    // value() skips leading space itself; trailing space is skipped here, and then nothing may be
    // left. In "{} x" the object is whole but the search stops at offset 3, on the x.
    const bool isWhole = value(0) && (space(), p_ == pEnd_);
    *pOffset = static_cast<size_t>(p_ - pBegin_);
    return !isWhole;
  }

 private:
  // Each nested array or object costs two stack frames, value() and elements(), so the bound keeps
  // a deeply nested text from exhausting the stack.
  static constexpr int kDepth = 256;

  void space() {
    while (p_ < pEnd_) {
      if (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r') {
        ++p_;
      } else if (pEnd_ - p_ >= 2 && p_[0] == '/' && p_[1] == '/') {
        while (p_ < pEnd_ && *p_ != '\n') ++p_;
      } else if (pEnd_ - p_ >= 2 && p_[0] == '/' && p_[1] == '*') {
        const char* pClose = nullptr;
        for (const char* q = p_ + 2; q + 1 < pEnd_ && pClose == nullptr; ++q) {
          if (q[0] == '*' && q[1] == '/') pClose = q;
        }
        // An unclosed comment leaves p_ on its opening slash, and that is the position the error
        // then names.
        if (pClose == nullptr) return;
        p_ = pClose + 2;
      } else {
        return;
      }
    }
  }
  // Moves on only on a match. That lets callers use it for optional characters and leaves p_ on
  // the offending byte otherwise.
  bool take(char c) {
    if (p_ == pEnd_ || *p_ != c) return false;
    ++p_;
    return true;
  }
  bool digits() {
    const char* pStart = p_;
    while (p_ < pEnd_ && *p_ >= '0' && *p_ <= '9') ++p_;
    return p_ != pStart;
  }
  bool word(const char* pWord) {
    const size_t length = strlen(pWord);
    // The length is compared first so that memcmp stays inside the text. On a mismatch p_ remains
    // at the first letter: "nul" is faulted at its n.
    if (static_cast<size_t>(pEnd_ - p_) < length || memcmp(p_, pWord, length) != 0) return false;
    p_ += length;
    return true;
  }
  bool number() {
    take('-');
    // A leading zero stands alone, as JSON demands. For "012" the number ends after the 0, and the
    // caller then finds the 1 where a comma, a bracket or the end is due.
    if (!take('0') && !digits()) return false;
    if (take('.') && !digits()) return false;
    if (p_ < pEnd_ && (*p_ == 'e' || *p_ == 'E')) {
      ++p_;
      if (!take('+')) take('-');
      if (!digits()) return false;
    }
    return true;
  }
  bool string() {
    if (!take('"')) return false;
    while (p_ < pEnd_ && *p_ != '"') {
      // The cast matters where char is signed: without it the bytes of UTF-8 sequences would be
      // negative and pass for control characters.
      if (static_cast<unsigned char>(*p_) < 0x20) return false;
      if (*p_ == '\\') {
        ++p_;
        if (p_ == pEnd_ || strchr("\"\\/bfnrtu", *p_) == nullptr) return false;
        if (*p_ == 'u') {
          // Ends with p_ on the fourth hex digit; the common step at the foot of the loop moves
          // past it.
          for (int i = 0; i < 4; ++i) {
            ++p_;
            if (p_ == pEnd_ || !isxdigit(static_cast<unsigned char>(*p_))) return false;
          }
        }
      }
      ++p_;
    }
    return take('"');
  }
  // Members or items up to the closing bracket.
  bool elements(char close, bool isObject, int depth) {
    space();
    // An empty container is accepted just here, before the first element. After a comma another
    // element is due, so "[1,]" is faulted at its closing bracket.
    if (take(close)) return true;
    for (;;) {
      if (isObject) {
        if (!string()) return false;
        space();
        if (!take(':')) return false;
      }
      if (!value(depth + 1)) return false;
      space();
      if (take(close)) return true;
      if (!take(',')) return false;
      // string() does not skip space, so the gap between a comma and the next key has to be passed
      // here.
      space();
    }
  }
  bool value(int depth) {
    space();
    if (p_ == pEnd_ || depth > kDepth) return false;
    switch (*p_) {
      // The opening bracket is consumed before elements() runs, which expects to start behind it.
      case '{': return ++p_, elements('}', true, depth);
      case '[': return ++p_, elements(']', false, depth);
      case '"': return string();
      case 't': return word("true");
      case 'f': return word("false");
      case 'n': return word("null");
      default: return number();
    }
  }

  // Moves forward only and is not reset on failure, so after a failed parse it marks the fault.
  const char* p_;
  const char* pBegin_;
  const char* pEnd_;
};

std::string notJson(const char* pText, size_t length) {
  size_t offset = 0;
  // The reader may refuse a text in which this search finds nothing wrong; the message then gives
  // no position.
  if (!Syntax(pText, length).firstFault(&offset)) return "not JSON text";
  size_t line = 1;
  size_t lineStart = 0;
  for (size_t i = 0; i < offset; ++i) {
    if (pText[i] == '\n') ++line, lineStart = i + 1;
  }
  return "not JSON text: line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1);
}

class Walk {
 public:
  explicit Walk(std::vector<CheckProblem>* pProblems) : problems_(*pProblems) {}

  // The root must be an object, since eachMember reads the object holder without testing the type;
  // checkDocument tests it beforehand.
  void document(const TJsonValue_t& root, CheckReport* pReport) {
    eachMember(root, "", [&](std::string_view name, const TJsonValue_t& value, const std::string&) {
      const Field* pCalibration = rowOf(calibrationTable(), name);
      const bool isKnown = name == kVersionKey || name == kSimulatorKey || name == kTuningKey || pCalibration != nullptr;
      if (!isKnown) {
        Nearest nearest(name);
        for (const char* pKey : {kVersionKey, kSimulatorKey, kTuningKey}) nearest.offer(pKey);
        offerRows(calibrationTable(), &nearest);
        add(std::string(name), nearest.unknown("section"));
        return;
      }
      // The calibration is read only with its header.
      if (pCalibration != nullptr && name != kHeaderKey && !TJsonValue_isEmpty(&value) &&
          TJsonValue_isEmpty(TJsonValue_member2(&root, kHeaderKey))) {
        add(std::string(name), std::string("not read without a \"") + kHeaderKey + "\" section");
        return;
      }
      // Set before the contents are looked at, so a known section counts even when problems are
      // found inside it.
      if (!TJsonValue_isEmpty(&value)) pReport->database = true;
      if (name == kTuningKey) {
        pReport->tuning = true;
        tuning(value);
      } else if (name == kVersionKey) {
        object(kVersionTable, value, std::string(name));
      } else if (name == kSimulatorKey) {
        if (value.type != TJsonValueType_Array && value.type != TJsonValueType_Object && value.type != TJsonValueType_Null) {
          add(kSimulatorKey, wrongType(value, "an array"));
        }
      } else {
        // pCalibration is not null here: the name is known, and the three keys outside that table
        // were handled above.
        member(*pCalibration, value, std::string(name));
      }
    });
  }

 private:
  static constexpr const char* kSecond = "a second member of this name, which the load does not read";

  void add(std::string path, std::string what) { problems_.push_back(CheckProblem{std::move(path), std::move(what)}); }

  // Each member of an object in document order; a second of a name, which the load passes
  // over, is named instead.
  template <class Visit>
  void eachMember(const TJsonValue_t& value, const std::string& path, Visit visit) {
    // The views point at keys in the tree, which stays unchanged during the walk.
    std::set<std::string_view> seen;
    const TJsonValueObject_t* pObject = value.holder.pObject;
    for (size_t i = 0; pObject != nullptr && i < pObject->number; ++i) {
      const TJsonValuePair_t& pair = pObject->pPairs[i];
      if (pair.pKey == nullptr || pair.pValue == nullptr) continue;
      const std::string_view name = pair.pKey;
      // insert() reports true for a new name alone, so the first occurrence is visited and later
      // ones are reported without a look at their value.
      if (seen.insert(name).second) {
        visit(name, *pair.pValue, joined(path, name));
      } else {
        add(joined(path, name), kSecond);
      }
    }
  }

  // A match on the alias returns the same row as one on the key, so a caller that cares which was
  // used must compare the name with pKey.
  static const Field* rowOf(const Table& table, std::string_view name) {
    for (uint32_t i = 0; i < table.number; ++i) {
      const Field& f = table.pFields[i];
      if (f.pKey != nullptr && (name == f.pKey || (f.pAlias != nullptr && name == f.pAlias))) return &f;
    }
    return nullptr;
  }

  static void offerRows(const Table& table, Nearest* pNearest) {
    for (uint32_t i = 0; i < table.number; ++i) {
      // Key and alias may be null here; offer() passes over a null.
      pNearest->offer(table.pFields[i].pKey);
      pNearest->offer(table.pFields[i].pAlias);
    }
  }

  void tuning(const TJsonValue_t& value) {
    if (value.type == TJsonValueType_Null) return;
    if (value.type != TJsonValueType_Object) {
      add(kTuningKey, wrongType(value, "an object") + "; the load refuses it whole");
      return;
    }
    eachMember(value, kTuningKey, [&](std::string_view name, const TJsonValue_t& block, const std::string& path) {
      TuningMember row;
      bool isKnown = false;
      Nearest nearest(name);
      // Index counts up until the name is found or tuningMember() returns false. Candidates are
      // gathered on the way, so an unknown name has been compared with all of them by the end.
      for (size_t index = 0; !isKnown && tuningMember(index, &row); ++index) {
        isKnown = name == row.pName;
        nearest.offer(row.pName);
      }
      if (!isKnown) return add(path, nearest.unknown("block"));
      if (block.type != TJsonValueType_Object && block.type != TJsonValueType_Null) {
        return add(path, wrongType(block, "an object") + "; the load refuses the whole \"tuning\" section");
      }
      // A block without a table is known by name, but its members are not checked.
      if (row.pTable != nullptr) object(*row.pTable, block, path);
    });
  }

  // A member that holds an object read by table.
  void object(const Table& table, const TJsonValue_t& value, const std::string& path) {
    if (value.type == TJsonValueType_Null) return;
    if (value.type != TJsonValueType_Object) {
      add(path, wrongType(value, "an object"));
      return;
    }
    eachMember(value, path, [&](std::string_view name, const TJsonValue_t& item, const std::string& memberPath) {
      const Field* pRow = rowOf(table, name);
      if (pRow == nullptr) {
        Nearest nearest(name);
        offerRows(table, &nearest);
        return add(memberPath, nearest.unknown("member"));
      }
      // A member the database writes but does not read (a date, a count) is the file's own.
      if (!pRow->reads()) return;
      // The key is looked up in the whole object, so the alias is reported whichever of the two
      // comes first in the document. Without the flag, an alias is checked like the key.
      if ((pRow->flags & flag::kAliasFallback) != 0 && name != pRow->pKey && TJsonValue_member2(&value, pRow->pKey) != nullptr) {
        return add(memberPath, std::string("not read, as \"") + pRow->pKey + "\" is given too");
      }
      member(*pRow, item, memberPath);
    });
  }

  void member(const Field& f, const TJsonValue_t& value, const std::string& path) {
    // A null member is an absent one: the field keeps what it had.
    if (value.type == TJsonValueType_Null) return;
    if (f.kind != Kind::Object) {
      levels(f, value, path, 0);
    } else if (f.rank == 0 && (f.flags & flag::kFirstItem) != 0) {
      // Just the first item is walked, and later ones are not reported. An empty array passes.
      if (value.type != TJsonValueType_Array) {
        add(path, wrongType(value, "an array"));
      } else if (value.holder.pArray->number > 0) {
        object(*f.pTable, value.holder.pArray->pValues[0], indexed(path, 0));
      }
    } else if (f.rank == 0) {
      object(*f.pTable, value, path);
    } else {
      objects(f, value, path);
    }
  }

  // An array of sub-objects, perhaps one member deeper.
  void objects(const Field& f, const TJsonValue_t& value, const std::string& path) {
    const TJsonValue_t* pArray = &value;
    std::string arrayPath = path;
    if (f.pInner != nullptr) {
      if (value.type != TJsonValueType_Object) {
        add(path, wrongType(value, "an object"));
        return;
      }
      // Null stands for "inner member not found" until the visit below meets it. The pointer set
      // there leads into the tree, so it stays valid after the loop.
      pArray = nullptr;
      eachMember(value, path, [&](std::string_view name, const TJsonValue_t& item, const std::string& memberPath) {
        if (name == f.pInner) {
          pArray = &item;
          return;
        }
        Nearest nearest(name);
        nearest.offer(f.pInner);
        add(memberPath, nearest.unknown("member"));
      });
      if (pArray == nullptr || pArray->type == TJsonValueType_Null) return;
      arrayPath = joined(path, f.pInner);
    }
    if (pArray->type != TJsonValueType_Array) {
      add(arrayPath, wrongType(*pArray, "an array"));
      return;
    }
    const TJsonValueArray_t& array = *pArray->holder.pArray;
    const size_t capacity = f.extent[0];
    if (array.number > capacity) {
      add(arrayPath, tooMany(array.number, capacity) + (f.items == Items::Counted ? "; the load refuses the list" : ""));
    }
    // Items beyond the capacity are covered by the one message above and not walked, so a long
    // surplus does not flood the report.
    for (size_t i = 0; i < std::min(capacity, array.number); ++i) {
      const TJsonValue_t& item = array.pValues[i];
      if (item.type == TJsonValueType_Null) continue;
      object(*f.pTable, item, indexed(arrayPath, i));
    }
  }

  static std::string tooMany(size_t number, size_t capacity) {
    return std::to_string(number) + " items where at most " + std::to_string(capacity) + (capacity == 1 ? " is" : " are") +
           " taken";
  }

  // The array levels of a plain field down to its elements. A flat float matrix travels as rows.
  void levels(const Field& f, const TJsonValue_t& value, const std::string& path, int level) {
    size_t extents[3] = {f.extent[0], f.extent[1], f.extent[2]};
    int rank = f.rank;
    // A flat field of 12 floats with a rowLength of 4 is expected as 3 arrays of 4, though the
    // field itself has a single extent.
    if (f.rowLength != 0) {
      extents[0] = f.extent[0] / f.rowLength;
      extents[1] = f.rowLength;
      rank = 2;
    }
    // A scalar has rank 0 and gets here at once; an array field does so after one recursion per
    // level, with the path grown by an index each time.
    if (level == rank) {
      element(f, value, path);
      return;
    }
    if (value.type != TJsonValueType_Array) {
      add(path, wrongType(value, "an array"));
      return;
    }
    const TJsonValueArray_t& array = *value.holder.pArray;
    if (array.number > extents[level]) add(path, tooMany(array.number, extents[level]));
    for (size_t i = 0; i < std::min(extents[level], array.number); ++i) {
      levels(f, array.pValues[i], indexed(path, i), level + 1);
    }
  }

  void element(const Field& f, const TJsonValue_t& value, const std::string& path) {
    switch (f.kind) {
      case Kind::Bool:
        if (value.type == TJsonValueType_Boolean) return;
        // With the flag set, a number is accepted too and is held to the one-byte range, 0..255
        // when no negative form is taken.
        if ((f.flags & flag::kNumbers) == 0) return add(path, wrongType(value, "a Boolean"));
        return integer(f, value, path);
      case Kind::Integer:
      case Kind::Enum:
        return integer(f, value, path);
      case Kind::Float:
      case Kind::Double:
        // No range test is needed: the largest 64-bit integer is about 9.2e18, far below FLT_MAX.
        if (value.type == TJsonValueType_Integer) return;
        if (value.type != TJsonValueType_Float) return add(path, wrongType(value, "a number"));
        if (f.kind == Kind::Float && std::isfinite(value.holder._float) && std::fabs(value.holder._float) > FLT_MAX) {
          add(path, number(value.holder._float) + " is outside the range of a float");
        }
        return;
      case Kind::Text: {
        if (value.type != TJsonValueType_String) return add(path, wrongType(value, "a string"));
        const size_t length = value.holder.pChar != nullptr ? strlen(value.holder.pChar) : 0;
        // One byte is kept back for the terminating zero: an element size of 16 keeps 15
        // characters, counted in bytes. A size of 0 sets no limit.
        if (f.element > 0 && length >= f.element) {
          add(path, "a text of " + std::to_string(length) + " characters where at most " + std::to_string(f.element - 1) +
                        " are kept");
        }
        return;
      }
      case Kind::Object: return;
    }
  }

  void integer(const Field& f, const TJsonValue_t& value, const std::string& path) {
    const Range range = rangeOf(f);
    if (value.type == TJsonValueType_Integer) {
      const int64_t v = value.holder.integer;
      // Split by sign so that signed and unsigned are not mixed: cast to uint64_t, -1 would become
      // the largest value there is.
      const bool inside = v < 0 ? v >= range.low : static_cast<uint64_t>(v) <= range.high;
      if (!inside) add(path, std::to_string(v) + " is not " + rangeText(f, range));
      return;
    }
    if (value.type != TJsonValueType_Float) return add(path, wrongType(value, "a number"));
    const double v = value.holder._float;
    // A number parsed as a float still passes when it is whole, so 3.0 is taken as 3.
    if (v != std::trunc(v)) return add(path, number(v) + ": a fraction where an integer is taken");
    if (v < static_cast<double>(range.low) || v > static_cast<double>(range.high)) {
      add(path, number(v) + " is not " + rangeText(f, range));
    }
  }

  std::vector<CheckProblem>& problems_;
};

}  // namespace

// A filled error means the text could not be parsed and was not walked. A root that is valid JSON
// but no object gives neither error nor problems; the object member tells that case apart.
CheckReport checkDocument(const char* text, size_t length) {
  CheckReport report;
  if (text == nullptr && length != 0) {
    report.error = "no text";
    return report;
  }
  TJsonReaderHandle_t reader = 0;
  if (TJsonReader_open(&reader) != 0) {
    report.error = strerror(ENOMEM);
    return report;
  }
  // Declared before the tree's owner, so on return the tree is deleted first and the reader closed
  // after it.
  std::unique_ptr<TJsonReaderHandle_t, ReaderClose> closer(&reader);
  // A null text of length 0 counts as an empty one; the parser is then given a real pointer
  // instead of null.
  const char* pBegin = text != nullptr ? text : "";
  TJsonValue_t* pRoot = nullptr;
  const int result = TJsonReader_parse(reader, pBegin, pBegin + length, &pRoot);
  // Ownership is taken before the result is looked at, so a tree handed back along with a failure
  // is freed too.
  Tree root(pRoot);
  if (result != 0 || root == nullptr) {
    report.error = notJson(pBegin, length);
    return report;
  }
  report.object = root->type == TJsonValueType_Object;
  if (report.object) Walk(&report.problems).document(*root, &report);
  return report;
}

// Reads the file whole and hands it to checkDocument; a failure to open or read it ends in the
// system's error text.
CheckReport checkFile(const char* path) {
  CheckReport report;
  if (path == nullptr) {
    report.error = strerror(EINVAL);
    return report;
  }
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    report.error = strerror(errno);
    return report;
  }
  std::string text;
  char block[65536];
  for (;;) {
    const ssize_t got = read(fd, block, sizeof block);
    // A read interrupted by a signal is not a failure and is tried again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      // The text is taken before close(), which may change errno.
      report.error = strerror(errno);
      close(fd);
      return report;
    }
    if (got == 0) break;
    text.append(block, static_cast<size_t>(got));
  }
  close(fd);
  // The size is passed along, so zero bytes in the file do not cut the text short, and an empty
  // file goes through the parser like any other.
  return checkDocument(text.data(), text.size());
}

}  // namespace tunebank
