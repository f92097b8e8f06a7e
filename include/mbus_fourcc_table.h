/*
 * Media-bus codes and pixel fourccs of the ISP's pads, one list for the kernel driver and the
 * user-space listener. Several fourccs share one media-bus code (packings of the same Bayer
 * or YUV layout), so a code alone does not name a fourcc: where a code is shared, the exact
 * fourcc travels beside it in the format's first reserved word.
 *
 * MBUS_FOURCC_LIST(X): X(a, b, c, d, code), one row per fourcc (its four characters), in the
 * order the driver's fourcc lookup walks them. MBUS_CODE_FOURCC_LIST(X): X(code, a, b, c, d)
 * for the codes that name exactly one pixel format; MBUS_CODE_CARRIED_LIST(X): X(code) for the
 * shared codes, whose pixel format is the carried fourcc.
 * Macros only, so that C, C++ and the kernel build them alike.
 */
#ifndef MBUS_FOURCC_TABLE_H
#define MBUS_FOURCC_TABLE_H

#define MBUS_FOURCC(a, b, c, d) \
    ((unsigned)(a) | ((unsigned)(b) << 8) | ((unsigned)(c) << 16) | ((unsigned)(d) << 24))

#define MBUS_FOURCC_LIST(X) \
    X('G', 'R', 'E', 'Y', 0x2001) X('N', 'V', '1', '2', 0x2004) X('N', 'V', '1', '6', 0x2008) \
    X('Y', '1', '0', ' ', 0x200a) X('Y', '1', '0', 'B', 0x200a) X('Y', '1', '0', 'D', 0x200a) \
    X('P', '0', '1', '0', 0x200b) X('P', '0', '0', 'B', 0x200b) X('P', '0', '0', 'D', 0x200b) \
    X('P', '2', '0', 'B', 0x200b) X('P', '2', '0', 'D', 0x200b) X('P', '2', '1', '0', 0x200b) \
    X('I', '2', '0', 'B', 0x200b) X('I', '2', '1', '0', 0x200b) \
    X('P', '0', '2', 'B', 0x201e) X('P', '2', '2', 'B', 0x201e) \
    X('M', '4', '8', 'B', 0x2025) X('I', '4', '8', 'B', 0x2025) X('I', '4', '8', 'D', 0x2025) \
    X('I', '4', '0', 'D', 0x2025) \
    X('Y', 'U', 'Y', 'V', 0x2011) X('R', 'G', 'B', '3', 0x100a) X('R', 'G', '3', 'D', 0x100a) \
    X('R', 'G', '3', 'P', 0x101c) X('B', 'A', '8', '1', 0x3001) X('G', 'R', 'B', 'G', 0x3002) \
    X('B', 'G', '1', '0', 0x3007) X('B', 'G', '0', 'B', 0x3007) X('B', 'G', '0', 'D', 0x3007) \
    X('B', 'G', '1', '2', 0x3008) X('B', 'G', '2', 'B', 0x3008) X('B', 'G', '2', 'D', 0x3008) \
    X('B', 'A', '1', '0', 0x300a) X('G', 'R', '0', 'B', 0x300a) X('G', 'R', '0', 'D', 0x300a) \
    X('G', 'B', '1', '0', 0x300e) X('G', 'B', '0', 'B', 0x300e) X('G', 'B', '0', 'D', 0x300e) \
    X('R', 'G', '1', '0', 0x300f) X('R', 'G', '0', 'B', 0x300f) X('R', 'G', '0', 'D', 0x300f) \
    X('G', 'B', '1', '2', 0x3010) X('G', 'B', '2', 'B', 0x3010) X('G', 'B', '2', 'D', 0x3010) \
    X('B', 'A', '1', '2', 0x3011) X('G', 'R', '2', 'B', 0x3011) X('G', 'R', '2', 'D', 0x3011) \
    X('R', 'G', '1', '2', 0x3012) X('R', 'G', '2', 'B', 0x3012) X('R', 'G', '2', 'D', 0x3012) \
    X('G', 'B', 'R', 'G', 0x3013) X('R', 'G', 'G', 'B', 0x3014) \
    X('B', 'G', '1', '4', 0x3019) X('B', 'G', '4', 'B', 0x3019) X('B', 'G', '4', 'D', 0x3019) \
    X('G', 'B', '1', '4', 0x301a) X('G', 'B', '4', 'B', 0x301a) X('G', 'B', '4', 'D', 0x301a) \
    X('G', 'R', '1', '4', 0x301b) X('G', 'R', '4', 'B', 0x301b) X('G', 'R', '4', 'D', 0x301b) \
    X('R', 'G', '1', '4', 0x301c) X('R', 'G', '4', 'B', 0x301c) X('R', 'G', '4', 'D', 0x301c) \
    X('B', 'Y', 'R', '2', 0x301d) X('G', 'B', '1', '6', 0x301e) X('G', 'R', '1', '6', 0x301f) \
    X('R', 'G', '1', '6', 0x3020) X('B', 'G', '2', '4', 0x3021) X('G', 'B', '2', '4', 0x3022) \
    X('G', 'R', '2', '4', 0x3023) X('R', 'G', '2', '4', 0x3024)

#define MBUS_CODE_FOURCC_LIST(X) \
    X(0x2011, 'Y', 'U', 'Y', 'V') X(0x2004, 'N', 'V', '1', '2') X(0x2008, 'N', 'V', '1', '6') \
    X(0x2001, 'G', 'R', 'E', 'Y') X(0x101c, 'R', 'G', '3', 'P') X(0x3001, 'B', 'A', '8', '1') \
    X(0x3002, 'G', 'R', 'B', 'G') X(0x3013, 'G', 'B', 'R', 'G') X(0x3014, 'R', 'G', 'G', 'B')

#define MBUS_CODE_CARRIED_LIST(X) \
    X(0x100a) X(0x200a) X(0x200b) X(0x201e) X(0x2025) X(0x3007) X(0x3008) X(0x300a) \
    X(0x300e) X(0x300f) X(0x3010) X(0x3011) X(0x3012) X(0x3019) X(0x301a) X(0x301b) \
    X(0x301c) X(0x301d) X(0x301e) X(0x301f) X(0x3020) X(0x3021) X(0x3022) X(0x3023) X(0x3024)

#endif
