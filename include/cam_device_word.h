/*
 * An enumeration or boolean word of an outside record as the number it holds: the record may
 * carry any 32 bits, which no value of the enumeration is (loading it as that type is undefined).
 */
#ifndef CAM_DEVICE_WORD_H
#define CAM_DEVICE_WORD_H

#include <stdint.h>

template <typename E>
inline uint32_t camdev_word(const E &e) {
    static_assert(sizeof(E) == 4, "a 4-byte enumeration");
    uint32_t v;
    __builtin_memcpy(&v, &e, sizeof v);
    return v;
}

#endif
