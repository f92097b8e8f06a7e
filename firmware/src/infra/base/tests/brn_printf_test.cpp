#include <gtest/gtest.h>

#include <stdint.h>

#include <functional>
#include <string>

#include "brn_printf.h"
#include "fw_console_capture.h"

namespace {

struct FormatCase {
    const char *call;
    std::function<void()> print;
    std::string expected;
};

#define CASE(expected, ...) {#__VA_ARGS__, [] { brn_printf(__VA_ARGS__); }, std::string(expected, sizeof(expected) - 1)}

const char kUnterminated[3] = {'x', 'y', 'z'};

const FormatCase kCases[] = {
    CASE("plain text\nnext line\n", "plain text\nnext line\n"),
    CASE("0 -12 -2147483648 2147483647", "%d %i %d %i", 0, -12, INT32_MIN, INT32_MAX),
    CASE("4294967295 0", "%u %u", 0xFFFFFFFFu, 0u),
    CASE("FF ABCDEF 0", "%x %x %x", 255, 0xabcdef, 0),
    CASE("5 FF ab 7", "%D %X %S %U", 5, 255, "ab", 7u),
    CASE("   42|00042|42   |", "%5d|%05d|%-5d|", 42, 42, 42),
    CASE("00-12|  -12|-12  |", "%05d|%5d|%-05d|", -12, -12, -12),
    CASE("0000BEEF|12345", "%08x|%2d", 0xbeef, 12345),
    CASE("123456789ABCDEF0", "%llx", 0x123456789ABCDEF0ull),
    CASE("-9223372036854775808 18446744073709551615", "%lld %llu", INT64_MIN, UINT64_MAX),
    CASE("00000000DEADBEEF1", "%016llX%d", 0xDEADBEEFull, 1),
    // A single l takes a 32-bit argument.
    CASE("-1 7 11111111 22", "%ld %d %lx %x", -1, 7, 0x11111111u, 0x22u),
    CASE("1234ABCD", "%p", reinterpret_cast<void *>(0x1234abcd)),
    CASE("AB  C|", "%c%c%3c|", 'A', 0x142, 'C'),
    CASE("abc|ab|    ab|ab    |", "%s|%.2s|%6s|%-6s|", "abc", "abc", "ab", "ab"),
    CASE("abc|xy|5", "%.*s|%.*s|%d", 3, "abcdef", 2, kUnterminated, 5),
    CASE("[]|", "[%s]|", static_cast<const char *>(nullptr)),
    CASE("100% 5", "100%% %d", 5),
    // Unknown letters print nothing and take nothing.
    CASE("|5|d", "%q|%d|%+d", 5),
    // Floating point prints nothing but takes its argument.
    CASE("|7|ok", "%f|%d|%.3f%s", 1.5, 7, 2.0, "ok"),
    CASE("abc", "abc%"),
};

#undef CASE

TEST(BrnPrintfTest, FormatsByteForByte)
{
    fwtest::consoleTake();
    for (const FormatCase &c : kCases) {
        SCOPED_TRACE(c.call);
        c.print();
        EXPECT_EQ(fwtest::consoleTake(), c.expected);
    }
}

int viaList(const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    const int r = brn_vprintf(fmt, ap);
    va_end(ap);
    return r;
}

TEST(BrnPrintfTest, VprintfReturnsTerminatingCharacter)
{
    fwtest::consoleTake();
    EXPECT_EQ(viaList("%s=%d\n", "n", 3), 0);
    EXPECT_EQ(fwtest::consoleTake(), "n=3\n");
}

}  // namespace
