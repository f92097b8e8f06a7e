// Records with random contents, from their field tables: for the round trips of the JSON forms.
#ifndef TUNEBANK_FIELD_TESTING_H
#define TUNEBANK_FIELD_TESTING_H

#include <cstring>
#include <random>

#include "field.h"
#include "t_common_convert.h"

namespace tunebank_test {

using tunebank::Field;
using tunebank::Kind;
using tunebank::Table;

// Random values for every field that travels both ways; the others keep their defaults. Floats
// are eighths below 16, which six decimals hold exactly; texts are never empty (an empty text is
// written as null, which a reader passes over). Counted arrays get a random count, or with isFull
// their whole capacity.
inline void randomise(const Table& table, unsigned char* pData, std::mt19937_64& random, bool isFull = false) {
  for (uint32_t r = 0; r < table.number; ++r) {
    const Field& f = table.pFields[r];
    if (!f.reads() || !f.writes()) continue;
    unsigned char* p = pData + f.offset;
    for (uint32_t i = 0; i < f.elements(); ++i) {
      switch (f.kind) {
        case Kind::Bool: p[i] = random() & 1; break;
        case Kind::Integer: TCommonConvert_integer2Binary(p, f.element, i, static_cast<int64_t>(random())); break;
        case Kind::Enum: TCommonConvert_integer2Binary(p, f.element, i, static_cast<int64_t>(random() % f.valueCount)); break;
        case Kind::Float: reinterpret_cast<float*>(p)[i] = static_cast<float>(static_cast<int>(random() % 256) - 128) / 8; break;
        case Kind::Double: reinterpret_cast<double*>(p)[i] = static_cast<double>(static_cast<int>(random() % 256) - 128) / 8; break;
        case Kind::Text: {
          char* pText = reinterpret_cast<char*>(p) + i * f.element;
          memset(pText, 0, f.element);
          const size_t length = 1 + random() % (f.element - 1);
          for (size_t j = 0; j < length; ++j) pText[j] = static_cast<char>('a' + random() % 26);
          break;
        }
        case Kind::Object: randomise(*f.pTable, p + i * f.element, random, isFull); break;
      }
    }
    if (f.count.width != 0) {
      const uint64_t count = isFull ? f.extent[0] : random() % (f.extent[0] + 1);
      TCommonConvert_integer2Binary(pData + f.count.offset, f.count.width, 0, static_cast<int64_t>(count));
    }
  }
}

}  // namespace tunebank_test

#endif
