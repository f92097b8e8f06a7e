// Board formatter: no buffering and no heap, so it is safe from interrupt handlers.
#include "brn_printf.h"

#include <stdint.h>

#include "brn_serial.h"

namespace {

constexpr int kDefaultPrecision = 32767;
constexpr int kMaxWidth = 32767;  // keeps the digit parser from overflowing

struct Conversion {
    bool left = false;
    bool zero = false;
    int width = 0;
    int precision = -1;  // -1: none given
    int longs = 0;       // number of 'l'
};

void repeat(char c, int n)
{
    for (; n > 0; --n)
        outbyte(c);
}

// Prints len bytes of text padded to the conversion's width. Zero padding goes before the
// text, sign included; left-justified text is padded with blanks.
void field(const char *text, int len, const Conversion &cv)
{
    const int pad = cv.width > len ? cv.width - len : 0;
    if (!cv.left)
        repeat(cv.zero ? '0' : ' ', pad);
    for (int i = 0; i < len; ++i)
        outbyte(text[i]);
    if (cv.left)
        repeat(' ', pad);
}

void number(uint64_t magnitude, bool negative, unsigned base, const Conversion &cv)
{
    char buf[24];  // 20 decimal digits of 2^64 and a sign
    char *p = buf + sizeof buf;
    do {
        const unsigned d = static_cast<unsigned>(magnitude % base);
        *--p = static_cast<char>(d < 10 ? '0' + d : 'A' + d - 10);
        magnitude /= base;
    } while (magnitude != 0);
    if (negative)
        *--p = '-';
    field(p, static_cast<int>(buf + sizeof buf - p), cv);
}

int digits(const char *&f, int value)
{
    while (*f >= '0' && *f <= '9') {
        if (value < kMaxWidth)
            value = value * 10 + (*f - '0');
        ++f;
    }
    return value;
}

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

extern "C" int brn_vprintf(const char *fmt, va_list ap)
{
    if (fmt == nullptr)
        return 0;
    // va_list may be an array type; a local copy lets helpers be written without it.
    va_list args;
    va_copy(args, ap);
    const char *f = fmt;
    while (*f != '\0') {
        if (*f != '%') {
            outbyte(*f++);
            continue;
        }
        ++f;
        Conversion cv;
        for (;; ++f) {
            if (*f == '-')
                cv.left = true;
            else if (*f == '0')
                cv.zero = true;
            else
                break;
        }
        cv.width = digits(f, 0);
        if (*f == '.') {
            ++f;
            if (*f == '*') {
                cv.precision = va_arg(args, int);
                ++f;
            } else {
                cv.precision = digits(f, 0);
            }
        }
        while (*f == 'l' || *f == 'L') {
            ++cv.longs;
            ++f;
        }
        const char letter = lower(*f);
        if (letter == '\0')
            break;
        ++f;
        const bool wide = cv.longs >= 2;
        switch (letter) {
        case 'd':
        case 'i': {
            const int64_t v = wide ? va_arg(args, long long) : va_arg(args, int);
            const uint64_t mag = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
            number(mag, v < 0, 10, cv);
            break;
        }
        case 'u':
            number(wide ? va_arg(args, unsigned long long) : va_arg(args, unsigned), false, 10, cv);
            break;
        case 'x':
            number(wide ? va_arg(args, unsigned long long) : va_arg(args, unsigned), false, 16, cv);
            break;
        case 'p':
            number(reinterpret_cast<uintptr_t>(va_arg(args, void *)), false, 16, cv);
            break;
        case 'c': {
            const char c = static_cast<char>(va_arg(args, int) & 0xFF);
            field(&c, 1, cv);
            break;
        }
        case 's': {
            const char *s = va_arg(args, const char *);
            if (s == nullptr)
                break;
            const int limit = cv.precision < 0 ? kDefaultPrecision : cv.precision;
            int len = 0;
            while (len < limit && s[len] != '\0')
                ++len;
            field(s, len, cv);
            break;
        }
        case '%':
            outbyte('%');
            break;
        case 'f':
        case 'e':
        case 'g':
        case 'a':
            // No floating point here, but the argument is taken so that the conversions
            // after it read their own.
            (void)va_arg(args, double);
            break;
        default:
            break;
        }
    }
    va_end(args);
    return 0;
}

extern "C" void brn_printf(const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    brn_vprintf(fmt, ap);
    va_end(ap);
}
