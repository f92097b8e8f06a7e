/*
 * The ISP sub-device's format tables, shared by the kernel driver and the Linux libraries:
 * the pad tables (media-bus code beside the pixel fourcc, several fourccs sharing a code),
 * code to pixel format, fourcc to code, pixel format to the firmware's output format, and a
 * sensor mode's Bayer pattern and bit width to its raw format. Each is one const table.
 */
#ifndef ISP_PAD_FORMATS_H
#define ISP_PAD_FORMATS_H

#include "cam_device_types.h"

/* The first character lands in the lowest byte, so ISP_FOURCC('N', 'V', '1', '2') is 0x3231564e
   and reads "NV12" in little-endian memory. Each character is widened to uint32_t before its
   shift, which keeps the shift by 24 out of signed arithmetic. The result is a constant
   expression, as the static tables below need. */
#define ISP_FOURCC(a, b, c, d) \
    ((uint32_t)(a) | ((uint32_t)(b) << 8) | ((uint32_t)(c) << 16) | ((uint32_t)(d) << 24))

/* This system's own media-bus code for YUV 4:2:0 two-plane output ("NV12"). */
#define ISP_MBUS_YUV420_2P 0x2100u

/* One entry type serves lookups in both directions: isp_code_pixfmt is keyed by code,
   isp_fourcc_code by fourcc. ISP_FMT and the bare { code, 0 } rows fill it by position, so
   swapping the two members would still compile and silently exchange keys and values. */
typedef struct IspPadFmt_s {
    /* Not a unique key in the pad tables: in ovra_mp_fmts eight fourccs carry 0x200b, and a search
       by code alone that stops at the first match would give "P010" for all of them. */
    uint32_t code;
    /* Unique within each pad table, so it picks one entry where the code cannot. The value 0
       appears only in isp_code_pixfmt, as a marker and not as a format. */
    uint32_t fourcc;
} IspPadFmt_t;

/* Every user takes some of the tables. */
#define ISP_FMT_TABLE static const __attribute__((unused))

/* The arguments come in the opposite order to the members: characters first, code last.
   ISP_FMT('N', 'V', '1', '6', 0x200f) becomes { 0x200f, 0x3631564e }. The braces make it usable
   only as an initialiser. */
#define ISP_FMT(a, b, c, d, code) { (code), ISP_FOURCC(a, b, c, d) }

/* The unpacked Bayer formats of 8, 10 and 12 bits. */
#define ISP_RAW_PLAIN_FMTS \
    ISP_FMT('B', 'A', '8', '1', 0x3001), ISP_FMT('G', 'B', 'R', 'G', 0x3013), \
    ISP_FMT('G', 'R', 'B', 'G', 0x3002), ISP_FMT('R', 'G', 'G', 'B', 0x3014), \
    ISP_FMT('B', 'G', '1', '0', 0x3007), ISP_FMT('G', 'B', '1', '0', 0x300e), \
    ISP_FMT('B', 'A', '1', '0', 0x300a), ISP_FMT('R', 'G', '1', '0', 0x300f), \
    ISP_FMT('B', 'G', '1', '2', 0x3008), ISP_FMT('G', 'B', '1', '2', 0x3010), \
    ISP_FMT('B', 'A', '1', '2', 0x3011), ISP_FMT('R', 'G', '1', '2', 0x3012)

/* The packed and wider Bayer formats, which follow the plain ones in the raw and main tables. */
#define ISP_RAW_PACKED_FMTS \
    ISP_FMT('B', 'G', '0', 'B', 0x3007), ISP_FMT('G', 'B', '0', 'B', 0x300e), \
    ISP_FMT('G', 'R', '0', 'B', 0x300a), ISP_FMT('R', 'G', '0', 'B', 0x300f), \
    ISP_FMT('B', 'G', '0', 'D', 0x3007), ISP_FMT('G', 'B', '0', 'D', 0x300e), \
    ISP_FMT('G', 'R', '0', 'D', 0x300a), ISP_FMT('R', 'G', '0', 'D', 0x300f), \
    ISP_FMT('B', 'G', '2', 'B', 0x3008), ISP_FMT('G', 'B', '2', 'B', 0x3010), \
    ISP_FMT('G', 'R', '2', 'B', 0x3011), ISP_FMT('R', 'G', '2', 'B', 0x3012), \
    ISP_FMT('B', 'G', '2', 'D', 0x3008), ISP_FMT('G', 'B', '2', 'D', 0x3010), \
    ISP_FMT('G', 'R', '2', 'D', 0x3011), ISP_FMT('R', 'G', '2', 'D', 0x3012), \
    ISP_FMT('B', 'G', '4', 'B', 0x3019), ISP_FMT('G', 'B', '4', 'B', 0x301a), \
    ISP_FMT('G', 'R', '4', 'B', 0x301b), ISP_FMT('R', 'G', '4', 'B', 0x301c), \
    ISP_FMT('B', 'G', '4', 'D', 0x3019), ISP_FMT('G', 'B', '4', 'D', 0x301a), \
    ISP_FMT('G', 'R', '4', 'D', 0x301b), ISP_FMT('R', 'G', '4', 'D', 0x301c), \
    ISP_FMT('B', 'G', '1', '4', 0x3019), ISP_FMT('G', 'B', '1', '4', 0x301a), \
    ISP_FMT('G', 'R', '1', '4', 0x301b), ISP_FMT('R', 'G', '1', '4', 0x301c), \
    ISP_FMT('B', 'Y', 'R', '2', 0x301d), ISP_FMT('G', 'B', '1', '6', 0x301e), \
    ISP_FMT('G', 'R', '1', '6', 0x301f), ISP_FMT('R', 'G', '1', '6', 0x3020), \
    ISP_FMT('B', 'G', '2', '4', 0x3021), ISP_FMT('G', 'B', '2', '4', 0x3022), \
    ISP_FMT('G', 'R', '2', '4', 0x3023), ISP_FMT('R', 'G', '2', '4', 0x3024)

/* Three entries that open both the main and the self path tables. The codes here differ from those
   isp_fourcc_code gives for the same fourcc: "NV12" is ISP_MBUS_YUV420_2P here and 0x2004 there,
   "NV16" is 0x200f here and 0x2008 there. A code therefore has to be looked up in the table that
   belongs to the job. The list ends without a comma; the table that uses it supplies one. */
#define ISP_YUV_HEAD_FMTS \
    ISP_FMT('N', 'V', '1', '6', 0x200f), ISP_FMT('N', 'V', '1', '2', ISP_MBUS_YUV420_2P), \
    ISP_FMT('Y', 'U', 'Y', 'V', 0x2011)

/* Seven entries, kept apart from the middle group because the tables differ between the two: the
   main path inserts "I20B" and "I210" there, the self paths only "I210". The first four share
   0x2025, so only the fourcc tells them apart. */
#define ISP_YUV_TAIL_FMTS \
    ISP_FMT('M', '4', '8', 'B', 0x2025), ISP_FMT('I', '4', '8', 'B', 0x2025), \
    ISP_FMT('I', '4', '8', 'D', 0x2025), ISP_FMT('I', '4', '0', 'D', 0x2025), \
    ISP_FMT('R', 'G', 'B', '3', 0x100e), ISP_FMT('R', 'G', '3', 'D', 0x100a), \
    ISP_FMT('B', 'R', 'M', '3', 0x101c)

/* Ten entries on three codes: six fourccs on 0x200b, three on 0x200a and "GREY" alone on 0x2001.
   That sharing is why isp_code_pixfmt holds 0 for 0x200a and 0x200b. The blank in 'Y', '1', '0', '
   ' is part of the fourcc (0x20303159); a zero byte in its place would match nothing. */
#define ISP_YUV_MID_FMTS \
    ISP_FMT('P', '0', '1', '0', 0x200b), ISP_FMT('G', 'R', 'E', 'Y', 0x2001), \
    ISP_FMT('Y', '1', '0', 'B', 0x200a), ISP_FMT('Y', '1', '0', 'D', 0x200a), \
    ISP_FMT('Y', '1', '0', ' ', 0x200a), ISP_FMT('P', '0', '0', 'B', 0x200b), \
    ISP_FMT('P', '0', '0', 'D', 0x200b), ISP_FMT('P', '2', '0', 'B', 0x200b), \
    ISP_FMT('P', '2', '0', 'D', 0x200b), ISP_FMT('P', '2', '1', '0', 0x200b)

/* Main path: 70 entries. */
ISP_FMT_TABLE IspPadFmt_t ovra_mp_fmts[] = {
    ISP_YUV_HEAD_FMTS, ISP_RAW_PLAIN_FMTS, ISP_YUV_MID_FMTS,
    ISP_FMT('I', '2', '0', 'B', 0x200b), ISP_FMT('I', '2', '1', '0', 0x200b),
    ISP_YUV_TAIL_FMTS, ISP_RAW_PACKED_FMTS,
};

/* Self paths 1 and 2: 21 entries. */
ISP_FMT_TABLE IspPadFmt_t ovra_sp_fmts[] = {
    ISP_YUV_HEAD_FMTS, ISP_YUV_MID_FMTS, ISP_FMT('I', '2', '1', '0', 0x200b), ISP_YUV_TAIL_FMTS,
};

/* Raw path: 48 entries. */
ISP_FMT_TABLE IspPadFmt_t ovra_raw_fmts[] = { ISP_RAW_PLAIN_FMTS, ISP_RAW_PACKED_FMTS };

/* Needs the array itself: on a pointer, such as a table passed as a function argument, it divides
   the pointer's size and gives a wrong count without an error. On the two-dimensional
   isp_raw_mode_fmts it counts rows, 4, not the 20 entries. */
#define ISP_FMT_COUNT(table) (sizeof(table) / sizeof((table)[0]))

/*
 * Code to pixel format: fourcc 0 keeps the fourcc the request gave as hint (codes that
 * several fourccs share). A code not in the table has pixel format 0.
 */
ISP_FMT_TABLE IspPadFmt_t isp_code_pixfmt[] = {
    ISP_FMT('G', 'R', 'E', 'Y', 0x2001), ISP_FMT('N', 'V', '1', '2', 0x2004),
    ISP_FMT('N', 'V', '1', '6', 0x2008), ISP_FMT('N', 'V', '1', '6', 0x200f),
    ISP_FMT('Y', 'U', 'Y', 'V', 0x2011), ISP_FMT('N', 'V', '1', '2', ISP_MBUS_YUV420_2P),
    ISP_FMT('B', 'A', '8', '1', 0x3001), ISP_FMT('G', 'R', 'B', 'G', 0x3002),
    ISP_FMT('G', 'B', 'R', 'G', 0x3013), ISP_FMT('R', 'G', 'G', 'B', 0x3014),
    ISP_FMT('R', 'G', '3', 'P', 0x101c),
    { 0x100a, 0 }, { 0x100e, 0 }, { 0x200a, 0 }, { 0x200b, 0 }, { 0x201e, 0 }, { 0x2025, 0 },
    { 0x3007, 0 }, { 0x3008, 0 }, { 0x300a, 0 }, { 0x300e, 0 }, { 0x300f, 0 }, { 0x3010, 0 },
    { 0x3011, 0 }, { 0x3012, 0 }, { 0x3019, 0 }, { 0x301a, 0 }, { 0x301b, 0 }, { 0x301c, 0 },
    { 0x301d, 0 }, { 0x301e, 0 }, { 0x301f, 0 }, { 0x3020, 0 }, { 0x3021, 0 }, { 0x3022, 0 },
    { 0x3023, 0 }, { 0x3024, 0 },
};

/* Fourcc to media-bus code, for a sink format set from a pixel format. */
ISP_FMT_TABLE IspPadFmt_t isp_fourcc_code[] = {
    ISP_FMT('G', 'R', 'E', 'Y', 0x2001), ISP_FMT('N', 'V', '1', '2', 0x2004),
    ISP_FMT('N', 'V', '1', '6', 0x2008), ISP_FMT('Y', '1', '0', ' ', 0x200a),
    ISP_FMT('Y', '1', '0', 'B', 0x200a), ISP_FMT('Y', '1', '0', 'D', 0x200a),
    ISP_FMT('P', '0', '1', '0', 0x200b), ISP_FMT('P', '0', '0', 'B', 0x200b),
    ISP_FMT('P', '0', '0', 'D', 0x200b), ISP_FMT('P', '2', '0', 'B', 0x200b),
    ISP_FMT('P', '2', '0', 'D', 0x200b), ISP_FMT('P', '2', '1', '0', 0x200b),
    ISP_FMT('I', '2', '0', 'B', 0x200b), ISP_FMT('I', '2', '1', '0', 0x200b),
    ISP_FMT('P', '0', '2', 'B', 0x201e), ISP_FMT('P', '2', '2', 'B', 0x201e),
    ISP_FMT('M', '4', '8', 'B', 0x2025), ISP_FMT('I', '4', '8', 'B', 0x2025),
    ISP_FMT('I', '4', '8', 'D', 0x2025), ISP_FMT('I', '4', '0', 'D', 0x2025),
    ISP_FMT('Y', 'U', 'Y', 'V', 0x2011), ISP_FMT('R', 'G', 'B', '3', 0x100a),
    ISP_FMT('R', 'G', '3', 'D', 0x100a), ISP_FMT('R', 'G', '3', 'P', 0x101c),
    ISP_FMT('B', 'A', '8', '1', 0x3001), ISP_FMT('G', 'R', 'B', 'G', 0x3002),
    ISP_FMT('B', 'G', '1', '0', 0x3007), ISP_FMT('B', 'G', '0', 'B', 0x3007),
    ISP_FMT('B', 'G', '0', 'D', 0x3007), ISP_FMT('B', 'G', '1', '2', 0x3008),
    ISP_FMT('B', 'G', '2', 'B', 0x3008), ISP_FMT('B', 'G', '2', 'D', 0x3008),
    ISP_FMT('B', 'A', '1', '0', 0x300a), ISP_FMT('G', 'R', '0', 'B', 0x300a),
    ISP_FMT('G', 'R', '0', 'D', 0x300a), ISP_FMT('G', 'B', '1', '0', 0x300e),
    ISP_FMT('G', 'B', '0', 'B', 0x300e), ISP_FMT('G', 'B', '0', 'D', 0x300e),
    ISP_FMT('R', 'G', '1', '0', 0x300f), ISP_FMT('R', 'G', '0', 'B', 0x300f),
    ISP_FMT('R', 'G', '0', 'D', 0x300f), ISP_FMT('G', 'B', '1', '2', 0x3010),
    ISP_FMT('G', 'B', '2', 'B', 0x3010), ISP_FMT('G', 'B', '2', 'D', 0x3010),
    ISP_FMT('B', 'A', '1', '2', 0x3011), ISP_FMT('G', 'R', '2', 'B', 0x3011),
    ISP_FMT('G', 'R', '2', 'D', 0x3011), ISP_FMT('R', 'G', '1', '2', 0x3012),
    ISP_FMT('R', 'G', '2', 'B', 0x3012), ISP_FMT('R', 'G', '2', 'D', 0x3012),
    ISP_FMT('G', 'B', 'R', 'G', 0x3013), ISP_FMT('R', 'G', 'G', 'B', 0x3014),
    ISP_FMT('B', 'G', '1', '4', 0x3019), ISP_FMT('B', 'G', '4', 'B', 0x3019),
    ISP_FMT('B', 'G', '4', 'D', 0x3019), ISP_FMT('G', 'B', '1', '4', 0x301a),
    ISP_FMT('G', 'B', '4', 'B', 0x301a), ISP_FMT('G', 'B', '4', 'D', 0x301a),
    ISP_FMT('G', 'R', '1', '4', 0x301b), ISP_FMT('G', 'R', '4', 'B', 0x301b),
    ISP_FMT('G', 'R', '4', 'D', 0x301b), ISP_FMT('R', 'G', '1', '4', 0x301c),
    ISP_FMT('R', 'G', '4', 'B', 0x301c), ISP_FMT('R', 'G', '4', 'D', 0x301c),
    ISP_FMT('B', 'Y', 'R', '2', 0x301d), ISP_FMT('G', 'B', '1', '6', 0x301e),
    ISP_FMT('G', 'R', '1', '6', 0x301f), ISP_FMT('R', 'G', '1', '6', 0x3020),
    ISP_FMT('B', 'G', '2', '4', 0x3021), ISP_FMT('G', 'B', '2', '4', 0x3022),
    ISP_FMT('G', 'R', '2', '4', 0x3023), ISP_FMT('R', 'G', '2', '4', 0x3024),
};

/* Pixel format to the firmware's output-format id and bits per sample. */
typedef struct IspOutFmt_s {
    /* The search key, found at most once in isp_out_fmts. In isp_out_fmt_other it is 0, so a
       fallback result does not say which format was asked for. */
    uint32_t fourcc;
    /* Meaningful only together with bits: id 6 stands for "NV12" at 8 bits, "P00B" at 10 and
       "P02B" at 12. 0 is a real id, used by "NV16" and "P20B", so it cannot signal a failed
       lookup. */
    uint32_t id;
    /* Counts one sample, not one pixel or its storage: "YUYV" has 8 although it takes 16 bits a
       pixel, and "BG0B", "BG0D" and "BG10" all have 10 under the ids 20, 21 and 22. */
    uint32_t bits;
} IspOutFmt_t;

/* Puts the fourcc first, unlike ISP_FMT, to match the member order of IspOutFmt_t: ISP_OUT('N',
   'V', '1', '2', 6, 8) becomes { 0x3231564e, 6, 8 }. */
#define ISP_OUT(a, b, c, d, id, bits) { ISP_FOURCC(a, b, c, d), (id), (bits) }

/* The rows are not sorted by fourcc and there is no end marker, so a lookup has to scan up to
   ISP_FMT_COUNT(isp_out_fmts) and take isp_out_fmt_other on a miss. The four colour orders of a
   Bayer layout share one id and bit count, so the colour order cannot be recovered from the
   result. */
ISP_FMT_TABLE IspOutFmt_t isp_out_fmts[] = {
    ISP_OUT('P', '2', '1', '0', 3, 10), ISP_OUT('I', '2', '0', 'B', 4, 10),
    ISP_OUT('I', '2', '1', '0', 5, 10), ISP_OUT('Y', 'U', 'Y', 'V', 4, 8),
    ISP_OUT('N', 'V', '1', '2', 6, 8), ISP_OUT('P', '0', '0', 'B', 6, 10),
    ISP_OUT('P', '0', '2', 'B', 6, 12), ISP_OUT('P', '2', '0', 'D', 2, 10),
    ISP_OUT('P', '0', '0', 'D', 8, 10), ISP_OUT('P', '0', '1', '0', 9, 10),
    ISP_OUT('M', '4', '8', 'B', 10, 8), ISP_OUT('I', '4', '8', 'B', 11, 8),
    ISP_OUT('I', '4', '8', 'D', 12, 8), ISP_OUT('I', '4', '0', 'D', 12, 10),
    ISP_OUT('G', 'R', 'E', 'Y', 13, 8), ISP_OUT('Y', '1', '0', 'B', 13, 10),
    ISP_OUT('Y', '1', '0', 'D', 14, 10), ISP_OUT('Y', '1', '0', ' ', 15, 10),
    ISP_OUT('R', 'G', '3', 'D', 17, 8), ISP_OUT('R', 'G', 'B', '3', 18, 8),
    ISP_OUT('R', 'G', '3', 'P', 18, 8),
    ISP_OUT('B', 'A', '8', '1', 19, 8), ISP_OUT('R', 'G', 'G', 'B', 19, 8),
    ISP_OUT('G', 'R', 'B', 'G', 19, 8), ISP_OUT('G', 'B', 'R', 'G', 19, 8),
    ISP_OUT('G', 'B', '0', 'B', 20, 10), ISP_OUT('B', 'G', '0', 'B', 20, 10),
    ISP_OUT('R', 'G', '0', 'B', 20, 10), ISP_OUT('G', 'R', '0', 'B', 20, 10),
    ISP_OUT('G', 'B', '0', 'D', 21, 10), ISP_OUT('B', 'G', '0', 'D', 21, 10),
    ISP_OUT('R', 'G', '0', 'D', 21, 10), ISP_OUT('G', 'R', '0', 'D', 21, 10),
    ISP_OUT('B', 'G', '1', '0', 22, 10), ISP_OUT('G', 'B', '1', '0', 22, 10),
    ISP_OUT('B', 'A', '1', '0', 22, 10), ISP_OUT('R', 'G', '1', '0', 22, 10),
    ISP_OUT('G', 'B', '2', 'B', 23, 12), ISP_OUT('B', 'G', '2', 'B', 23, 12),
    ISP_OUT('R', 'G', '2', 'B', 23, 12), ISP_OUT('G', 'R', '2', 'B', 23, 12),
    ISP_OUT('G', 'B', '2', 'D', 24, 12), ISP_OUT('B', 'G', '2', 'D', 24, 12),
    ISP_OUT('R', 'G', '2', 'D', 24, 12), ISP_OUT('G', 'R', '2', 'D', 24, 12),
    ISP_OUT('B', 'G', '1', '2', 25, 12), ISP_OUT('G', 'B', '1', '2', 25, 12),
    ISP_OUT('B', 'A', '1', '2', 25, 12), ISP_OUT('R', 'G', '1', '2', 25, 12),
    ISP_OUT('G', 'B', '4', 'B', 26, 14), ISP_OUT('B', 'G', '4', 'B', 26, 14),
    ISP_OUT('R', 'G', '4', 'B', 26, 14), ISP_OUT('G', 'R', '4', 'B', 26, 14),
    ISP_OUT('G', 'B', '4', 'D', 27, 14), ISP_OUT('B', 'G', '4', 'D', 27, 14),
    ISP_OUT('R', 'G', '4', 'D', 27, 14), ISP_OUT('G', 'R', '4', 'D', 27, 14),
    ISP_OUT('B', 'G', '1', '4', 28, 14), ISP_OUT('G', 'B', '1', '4', 28, 14),
    ISP_OUT('R', 'G', '1', '4', 28, 14), ISP_OUT('G', 'R', '1', '4', 28, 14),
    ISP_OUT('B', 'Y', 'R', '2', 29, 16), ISP_OUT('G', 'B', '1', '6', 29, 16),
    ISP_OUT('R', 'G', '1', '6', 29, 16), ISP_OUT('G', 'R', '1', '6', 29, 16),
    ISP_OUT('N', 'V', '1', '6', 0, 8), ISP_OUT('P', '2', '0', 'B', 0, 10),
};

/* "BRM3", the 24-bit Bayer formats and any pixel format not in the table. */
ISP_FMT_TABLE IspOutFmt_t isp_out_fmt_other = { 0, 30, 24 };

/*
 * A sensor mode's raw format: the Bayer pattern names one of four colour orders, the bit
 * width (8, 10, 12, 14, any other) one column. Patterns from 20 on have no raw format.
 */
#define ISP_RAW_PATTERNS 20u
/* Counts columns, not bits: a width has to be turned into a column 0 to 4 before indexing. The
   last column holds the 16-bit formats, so widths 16 and 20 both end there. */
#define ISP_RAW_WIDTHS 5u

/* Each value is a row of isp_raw_mode_fmts and must stay below 4: 0 starts with RG, 1 with GR, 2
   with GB, 3 with BG. Check a pattern against ISP_RAW_PATTERNS before indexing, since
   IsiBayerPattern_e runs up to 80. If the size is raised without new values, the added places are
   zero and silently mean row 0. */
ISP_FMT_TABLE uint8_t isp_raw_pattern_order[ISP_RAW_PATTERNS] = {
    0, 1, 2, 3, 3, 1, 0, 2, 2, 0, 1, 3, 0, 1, 2, 3, 3, 2, 1, 0,
};

/* Indexed by colour order, then width column: pattern 1 at 10 bits gives order 1, column 1, hence
   "BA10" with 0x300a. The row cannot be told from the letters, as "BA10" is in row 1 but "BA81" in
   row 3. Every pair here also stands in isp_fourcc_code with the same code, so a change belongs in
   both. */
ISP_FMT_TABLE IspPadFmt_t isp_raw_mode_fmts[4][ISP_RAW_WIDTHS] = {
    { ISP_FMT('R', 'G', 'G', 'B', 0x3014), ISP_FMT('R', 'G', '1', '0', 0x300f),
      ISP_FMT('R', 'G', '1', '2', 0x3012), ISP_FMT('R', 'G', '1', '4', 0x301c),
      ISP_FMT('R', 'G', '1', '6', 0x3020) },
    { ISP_FMT('G', 'R', 'B', 'G', 0x3002), ISP_FMT('B', 'A', '1', '0', 0x300a),
      ISP_FMT('B', 'A', '1', '2', 0x3011), ISP_FMT('G', 'R', '1', '4', 0x301b),
      ISP_FMT('G', 'R', '1', '6', 0x301f) },
    { ISP_FMT('G', 'B', 'R', 'G', 0x3013), ISP_FMT('G', 'B', '1', '0', 0x300e),
      ISP_FMT('G', 'B', '1', '2', 0x3010), ISP_FMT('G', 'B', '1', '4', 0x301a),
      ISP_FMT('G', 'B', '1', '6', 0x301e) },
    { ISP_FMT('B', 'A', '8', '1', 0x3001), ISP_FMT('B', 'G', '1', '0', 0x3007),
      ISP_FMT('B', 'G', '1', '2', 0x3008), ISP_FMT('B', 'G', '1', '4', 0x3019),
      ISP_FMT('B', 'Y', 'R', '2', 0x301d) },
};

/* Both arguments are turned into text unexpanded, so a literal count gives a readable message such
   as "ovra_mp_fmts has 70 entries", while a macro name would be printed as a name. */
#define ISP_PAD_FORMATS_COUNT_CHECK(table, n) \
    CAMDEV_STATIC_ASSERT(ISP_FMT_COUNT(table) == (n), #table " has " #n " entries")

/* Two and three 32-bit words without padding, so 32-bit and 64-bit builds agree on the layout. A
   pointer or 64-bit member would break that. */
CAMDEV_STATIC_ASSERT(sizeof(IspPadFmt_t) == 8 && sizeof(IspOutFmt_t) == 12,
                     "format table entries are plain words");
/* 3 head + 12 plain + 10 middle + 2 own + 7 tail + 36 packed. The shared lists tie the counts
   together: one more packed Bayer format makes this 71 and the raw table 49. The kernel check
   module states the same numbers and has to change with them. */
ISP_PAD_FORMATS_COUNT_CHECK(ovra_mp_fmts, 70);
/* 3 head + 10 middle + 1 own + 7 tail. No Bayer list is included, so changes to the raw formats
   leave this count alone. */
ISP_PAD_FORMATS_COUNT_CHECK(ovra_sp_fmts, 21);
/* 12 plain + 36 packed, all of which the main path table also contains. */
ISP_PAD_FORMATS_COUNT_CHECK(ovra_raw_fmts, 48);

#endif
