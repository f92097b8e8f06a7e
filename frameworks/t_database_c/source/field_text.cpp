// The field tables written straight as JSON text: member for member what serializeFields puts
// into a tree, in the order and shapes the writer renders it, without the tree.
#include <algorithm>
#include <cstring>

#include "field.h"
#include "result_codes.h"
#include "t_common_convert.h"
#include "text_out.h"

namespace tunebank {
namespace {

using Empty = TextOut::Empty;

// Element i of an integer field of width bytes, as the typed writers read it.
int64_t integerAt(bool isSigned, const unsigned char* p, size_t width, size_t i) {
  p += i * width;
  switch (width) {
    case 1: return isSigned ? static_cast<int8_t>(*p) : *p;
    case 2: {
      uint16_t v;
      memcpy(&v, p, sizeof v);
      return isSigned ? static_cast<int16_t>(v) : v;
    }
    case 4: {
      uint32_t v;
      memcpy(&v, p, sizeof v);
      return isSigned ? static_cast<int32_t>(v) : static_cast<int64_t>(v);
    }
    default: return TCommonConvert_integer2Binary_(isSigned, p, width, 0);
  }
}

// The numbers of a field: text(pOut, index) writes one in at most n bytes, answering its length.
template <class Text>
struct Numbers {
  Text text;
  size_t n;
};

template <class Text>
Numbers<Text> numbersOf(size_t n, Text text) {
  return Numbers<Text>{text, n};
}

// The integers of width bytes at p as Numbers handed to use, read as integerAt reads them: the
// common widths each in a loop of its own, without the choice for each element.
template <class Use>
void withIntegers(bool isSigned, size_t width, const unsigned char* p, Use use) {
  auto typed = [&]<class T>(T) {
    use(numbersOf(TJSON_INTEGER_TEXT_MAX, [p](char* pOut, size_t i) {
      T value;
      memcpy(&value, p + i * sizeof value, sizeof value);
      return TextOut::integerText(pOut, static_cast<int64_t>(value));
    }));
  };
  switch (width) {
    case 1: return isSigned ? typed(int8_t{}) : typed(uint8_t{});
    case 2: return isSigned ? typed(int16_t{}) : typed(uint16_t{});
    case 4: return isSigned ? typed(int32_t{}) : typed(uint32_t{});
    default:
      use(numbersOf(TJSON_INTEGER_TEXT_MAX,
                    [=](char* pOut, size_t i) { return TextOut::integerText(pOut, integerAt(isSigned, p, width, i)); }));
  }
}

template <class Put>
void row(TextOut& out, size_t count, size_t base, Put& put) {
  for (size_t i = 0; i < count; ++i) put(out, base + i);
}

// A row of numbers a line at a time.
template <class Text>
void row(TextOut& out, size_t count, size_t base, Numbers<Text>& numbers) {
  out.numbers(count, numbers.n, [&](char* pOut, size_t i) { return numbers.text(pOut, base + i); });
}

// levels of nested arrays over the row-major elements from base on; put(out, index) writes one
// (or put holds Numbers). outer says how the outermost array stands when it has no elements: a
// member looked up and appended to is null, an array made and attached is empty.
template <class Put>
void levels(TextOut& out, const size_t* pExtents, int depth, size_t base, Empty outer, Put& put) {
  size_t inner = 1;
  for (int i = 1; i < depth; ++i) inner *= pExtents[i];
  out.beginArray(outer);
  if (depth == 1) {
    row(out, pExtents[0], base, put);
  } else {
    for (size_t i = 0; i < pExtents[0]; ++i) levels(out, pExtents + 1, depth - 1, base + i * inner, Empty::Brackets, put);
  }
  out.end();
}

// A flat list (the writers' appended members) or nested rows (their attached arrays).
template <class Put>
void array(TextOut& out, const Field& f, Put put) {
  const size_t extents[] = {f.extent[0], f.extent[1], f.extent[2]};
  if (f.rank <= 1) {
    const size_t flat[] = {f.elements()};
    levels(out, flat, 1, 0, Empty::Null, put);
  } else {
    levels(out, extents, f.rank, 0, Empty::Brackets, put);
  }
}

// The number of elements to write: the count field's value limited to the capacity.
size_t writtenCount(const Field& f, const unsigned char* pBase) {
  const size_t capacity = f.extent[0];
  if (f.count.width == 0) return capacity;
  int64_t value = TCommonConvert_integer2Binary_(f.count.isSigned, pBase + f.count.offset, f.count.width, 0);
  return value < 0 ? 0 : std::min(static_cast<size_t>(value), capacity);
}

int objects(const Field& f, const unsigned char* pBase, TextOut& out) {
  const unsigned char* pData = pBase + f.offset;
  out.key(f.pKey);
  if (f.pInner != nullptr) {
    out.beginObject(Empty::Null);
    out.key(f.pInner);
  }
  // Items appended as new objects are {} when empty; items looked up are null.
  size_t count = f.items == Items::Fixed ? f.extent[0] : writtenCount(f, pBase);
  Empty array = Empty::Null;
  Empty item = Empty::Null;
  if (f.items == Items::Accessor) {
    count = f.extent[0];
    item = Empty::Brackets;
  } else if (f.items == Items::Tables) {
    array = Empty::Brackets;
    item = Empty::Brackets;
  }
  out.beginArray(array);
  int result = RET_SUCCESS;
  for (size_t i = 0; i < count && result == RET_SUCCESS; ++i) {
    out.beginObject(item);
    result = renderFields(*f.pTable, pData + i * f.element, out);
    out.end();
  }
  out.end();
  if (f.pInner != nullptr) out.end();
  return result;
}

int render(const Field& f, const unsigned char* pBase, TextOut& out) {
  const unsigned char* p = pBase + f.offset;
  const bool isSigned = (f.flags & flag::kSignedWrite) != 0;
  auto* pFloat = reinterpret_cast<const float*>(p);
  auto integers = [&](bool sign, size_t width) { withIntegers(sign, width, p, [&](auto numbers) { array(out, f, numbers); }); };
  if (f.kind == Kind::Object && f.rank == 1) return objects(f, pBase, out);
  out.key(f.pKey);
  switch (f.kind) {
    case Kind::Bool:
      if ((f.flags & flag::kNumbers) != 0) {
        if (f.rank == 0) {
          out.integer(*p);
        } else {
          integers(false, 1);
        }
      } else if (f.rank == 0) {
        out.boolean(*reinterpret_cast<const bool*>(p));
      } else {
        array(out, f, [p](TextOut& o, size_t i) { o.boolean(reinterpret_cast<const bool*>(p)[i]); });
      }
      break;
    case Kind::Integer:
    case Kind::Enum:
      if (f.rank == 0) {
        out.integer(integerAt(isSigned, p, f.element, 0));
      } else {
        integers(isSigned, f.element);
      }
      break;
    case Kind::Float: {
      auto floats = numbersOf(TJSON_FIXED_TEXT_MAX,
                              [pFloat](char* pOut, size_t i) { return TextOut::numberText(pOut, static_cast<double>(pFloat[i])); });
      if (f.rank == 0) {
        out.number(TCommonConvert_float2Double(*pFloat));
      } else if (f.rowLength != 0) {
        const size_t extents[] = {f.extent[0] / f.rowLength, f.rowLength};
        levels(out, extents, 2, 0, Empty::Brackets, floats);
      } else {
        array(out, f, floats);
      }
      break;
    }
    case Kind::Double: {
      auto* pDouble = reinterpret_cast<const double*>(p);
      if (f.rank == 0) {
        out.number(*pDouble);
      } else {
        array(out, f, numbersOf(TJSON_FIXED_TEXT_MAX, [pDouble](char* pOut, size_t i) { return TextOut::numberText(pOut, pDouble[i]); }));
      }
      break;
    }
    case Kind::Text: {
      auto* pChars = reinterpret_cast<const char*>(p);
      const size_t capacity = f.element;
      auto texts = [pChars, capacity](TextOut& o, size_t i) {
        const char* pText = pChars + i * capacity;
        o.text(pText, strnlen(pText, capacity));
      };
      if (f.rank == 0) {
        texts(out, 0);
      } else {
        const size_t extents[] = {f.extent[0]};
        levels(out, extents, 1, 0, Empty::Brackets, texts);
      }
      break;
    }
    case Kind::Object: {
      // A single sub-object, or the first item of an array made of the member.
      const bool isFirstItem = (f.flags & flag::kFirstItem) != 0;
      if (isFirstItem) out.beginArray(Empty::Null);
      out.beginObject(Empty::Null);
      int result = renderFields(*f.pTable, p, out);
      out.end();
      if (isFirstItem) out.end();
      return result;
    }
  }
  return RET_SUCCESS;
}

}  // namespace

int renderFields(const Table& table, const unsigned char* pData, TextOut& out) {
  for (uint32_t i = 0; i < table.number; ++i) {
    const Field& f = table.pFields[i];
    if (!f.writes()) continue;
    int result = render(f, pData, out);
    if (result != RET_SUCCESS) return result;
  }
  return RET_SUCCESS;
}

}  // namespace tunebank
