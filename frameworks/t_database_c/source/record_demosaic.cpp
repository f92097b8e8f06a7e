// The demosaic records "DMSC_2" and "ADMSC_2".
#include "t_database_dmsc.h"

#include <cstddef>

#include "auto_record.h"
#include "record.h"

namespace {

using namespace tunebank;
using Manual = TDatabaseDeMosaic_2_t;
using GainTable = TDatabaseAutoDeMosaic_2_Table_t;
using Auto = TDatabaseAutoDeMosaic_2_t;

// Short form for the checks on the manual structure; it is redefined for the gain table further
// down, so each use must stay between its own define and undef.
#define AT(member, offset) (offsetof(Manual, member) == (offset))
// The size is checked apart from the offsets, so a failing build shows whether the record grew or
// a member moved.
static_assert(sizeof(Manual) == 128);
// The switches and demosaicThr are single bytes from 1 to 7, which lets dmscDirThrMax start at 8
// without padding.
static_assert(AT(dmscDeMoireEnable, 1) && AT(dmscSharpenEnable, 2) && AT(dmscSharpenLineEnable, 3) && AT(dmscSkinEnable, 4) &&
              AT(dmscDePurpleEnable, 5) && AT(dmscCacEnable, 6) && AT(demosaicThr, 7) && AT(dmscDirThrMax, 8) &&
              AT(dmscDirThrMin, 10) && AT(dmscDemoireT1, 12) && AT(dmscDemoireT2Shift, 13) && AT(dmscDemoireR1, 14) &&
              AT(dmscDemoireR2, 16) && AT(demoireEdgeR1, 18) && AT(demoireEdgeR2, 20) && AT(demoireEdgeT1, 22) &&
              AT(demoireEdgeT2Shift, 24) && AT(dmscDemoireAreaThr, 25) && AT(dmscDemoireSatShrink, 26));
// The structure keeps dmscSharpenT1 and dmscSharpenT3 together and puts both shifts after
// dmscSharpenSize (42, 44, 46, 47, 48), while the JSON list goes T1, T2Shift, T3, T4Shift, Size.
// Neither order can be derived from the other.
static_assert(AT(dmscSharpenClipBlack, 28) && AT(dmscSharpenClipWhite, 30) && AT(dmscSharpenFactorBlack, 32) &&
              AT(dmscSharpenFactorWhite, 34) && AT(dmscSharpenR1, 36) && AT(dmscSharpenR2, 38) && AT(dmscSharpenR3, 40) &&
              AT(dmscSharpenT1, 42) && AT(dmscSharpenT3, 44) && AT(dmscSharpenSize, 46) && AT(dmscSharpenT2Shift, 47) &&
              AT(dmscSharpenT4Shift, 48) && AT(dmscDenoiseStrength, 49) && AT(dmscSharpenLineR1, 50) &&
              AT(dmscSharpenLineR2, 52) && AT(dmscSharpenLineStrength, 54) && AT(dmscSharpenLineThr, 56) &&
              AT(dmscSharpenLineThrShift1, 58));
// The six cacCfg coefficients take four bytes each from 76 to 100; the two centre offsets after
// them take two bytes each.
static_assert(AT(dmscSkinCbThrMax, 60) && AT(dmscSkinCbThrMin, 62) && AT(dmscSkinCrThrMax, 64) && AT(dmscSkinCrThrMin, 66) &&
              AT(dmscSkinYThrMax, 68) && AT(dmscSkinYThrMin, 70) && AT(dmscDepurpleCbcrMode, 72) &&
              AT(dmscDepurpleSatShrink, 73) && AT(dmscDepurpleThr, 74) && AT(cacCfgABlue, 76) && AT(cacCfgARed, 80) &&
              AT(cacCfgBBlue, 84) && AT(cacCfgBRed, 88) && AT(cacCfgCBlue, 92) && AT(cacCfgCRed, 96) &&
              AT(cacCfgCenterHoffs, 100) && AT(cacCfgCenterVoffs, 102) && AT(overrideCaliEn, 104) && AT(isStatistics, 105) &&
              AT(class_, 106));
#undef AT
#define AT(member, offset) (offsetof(GainTable, member) == (offset))
// Array spans show the element width per gain point: the factors, clips, T and R values take 40
// bytes, two for each of 20 points, while switches, shifts, strengths and sizes take 20 bytes, one
// each. Changing a member's type therefore moves every array behind it.
static_assert(sizeof(GainTable) == 624 && AT(dmscSharpenEnable, 80) && AT(dmscDePurpleEnable, 100) &&
              AT(dmscSharpenFactorBlack, 120) && AT(dmscSharpenFactorWhite, 160) && AT(dmscSharpenClipBlack, 200) &&
              AT(dmscSharpenClipWhite, 240) && AT(dmscSharpenT1, 280) && AT(dmscSharpenT2Shift, 320) && AT(dmscSharpenT3, 340) &&
              AT(dmscSharpenT4Shift, 380) && AT(dmscDenoiseStrength, 400) && AT(dmscSharpenSize, 420) &&
              AT(dmscSharpenR1, 440) && AT(dmscSharpenR2, 480) && AT(dmscSharpenR3, 520) && AT(dmscDepurpleSatShrink, 560) &&
              AT(dmscDepurpleCbcrMode, 580) && AT(dmscDepurpleThr, 600) && AT(hdr, 620));
#undef AT
// 20 gain tables of 624 bytes from byte 4 end at 12484; tableNumber follows at 12488 after four
// bytes of padding.
static_assert(sizeof(Auto) == 12528 && offsetof(Auto, tables) == 4 && offsetof(Auto, tableNumber) == 12488 &&
              offsetof(Auto, tableIdx) == 12496 && offsetof(Auto, class_) == 12504);

// Uses the member name as the JSON key, so a renamed member changes the file format too. It
// expands to a field expression, which is why init can be chained to overrideCaliEn at the end of
// the list.
#define DMSC(member) TB_FIELD(Manual, member, #member)
// JSON order, not field order. The signed thresholds and offsets are written unsigned, as every
// integer; the reader takes either form.
constexpr Field kManualFields[] = {
    DMSC(enable),
    DMSC(dmscCacEnable),
    DMSC(dmscDeMoireEnable),
    DMSC(dmscDePurpleEnable),
    DMSC(dmscSharpenEnable),
    DMSC(dmscSharpenLineEnable),
    DMSC(dmscSkinEnable),
    DMSC(demosaicThr),
    DMSC(dmscDirThrMax),
    DMSC(dmscDirThrMin),
    DMSC(dmscDemoireT1),
    DMSC(dmscDemoireT2Shift),
    DMSC(dmscDemoireR1),
    DMSC(dmscDemoireR2),
    DMSC(demoireEdgeR1),
    DMSC(demoireEdgeR2),
    DMSC(demoireEdgeT1),
    DMSC(demoireEdgeT2Shift),
    DMSC(dmscDemoireAreaThr),
    DMSC(dmscDemoireSatShrink),
    DMSC(dmscSharpenClipBlack),
    DMSC(dmscSharpenClipWhite),
    DMSC(dmscSharpenFactorBlack),
    DMSC(dmscSharpenFactorWhite),
    DMSC(dmscSharpenR1),
    DMSC(dmscSharpenR2),
    DMSC(dmscSharpenR3),
    DMSC(dmscSharpenT1),
    DMSC(dmscSharpenT2Shift),
    DMSC(dmscSharpenT3),
    DMSC(dmscSharpenT4Shift),
    DMSC(dmscSharpenSize),
    DMSC(dmscDenoiseStrength),
    DMSC(dmscSharpenLineR1),
    DMSC(dmscSharpenLineR2),
    DMSC(dmscSharpenLineStrength),
    DMSC(dmscSharpenLineThr),
    DMSC(dmscSharpenLineThrShift1),
    DMSC(dmscSkinCbThrMax),
    DMSC(dmscSkinCbThrMin),
    DMSC(dmscSkinCrThrMax),
    DMSC(dmscSkinCrThrMin),
    DMSC(dmscSkinYThrMax),
    DMSC(dmscSkinYThrMin),
    DMSC(dmscDepurpleCbcrMode),
    DMSC(dmscDepurpleSatShrink),
    DMSC(dmscDepurpleThr),
    DMSC(cacCfgABlue),
    DMSC(cacCfgARed),
    DMSC(cacCfgBBlue),
    DMSC(cacCfgBRed),
    DMSC(cacCfgCBlue),
    DMSC(cacCfgCRed),
    DMSC(cacCfgCenterHoffs),
    DMSC(cacCfgCenterVoffs),
    DMSC(overrideCaliEn).init(true),
    TB_RUNTIME(Manual, isStatistics),
    TB_RUNTIME(Manual, class_),
};
#undef DMSC
// A table reset sets overrideCaliEn to true through its init value. isStatistics and class_ have
// no key and stay out of the JSON form.
constexpr Table kManualTable = table<Manual>(kManualFields);

// Same scheme as DMSC but bound to the gain table; several member names exist in both structures,
// so using the wrong macro could still compile.
#define ADMSC(member) TB_FIELD(GainTable, member, #member)
// Only sharpening, denoising and purple removal vary with gain. The moire, skin, sharpen line and
// cacCfg members exist in the manual record alone. hdr and gains lead the JSON form, although hdr
// is the last member at byte 620.
constexpr Field kTableFields[] = {
    ADMSC(hdr),
    ADMSC(gains),
    ADMSC(dmscSharpenEnable),
    ADMSC(dmscDePurpleEnable),
    ADMSC(dmscSharpenFactorBlack),
    ADMSC(dmscSharpenFactorWhite),
    ADMSC(dmscSharpenClipBlack),
    ADMSC(dmscSharpenClipWhite),
    ADMSC(dmscSharpenT1),
    ADMSC(dmscSharpenT2Shift),
    ADMSC(dmscSharpenT3),
    ADMSC(dmscSharpenT4Shift),
    ADMSC(dmscDenoiseStrength),
    ADMSC(dmscSharpenSize),
    ADMSC(dmscSharpenR1),
    ADMSC(dmscSharpenR2),
    ADMSC(dmscSharpenR3),
    ADMSC(dmscDepurpleSatShrink),
    ADMSC(dmscDepurpleCbcrMode),
    ADMSC(dmscDepurpleThr),
};
#undef ADMSC
constexpr Table kTableTable = table<GainTable>(kTableFields);

// Builds the auto record's table around kTableTable, which must be complete at this point.
TB_PLAIN_AUTO_TABLE(Auto, kTableTable);

}  // namespace

// Relies on the names kManualTable and kAutoTable, the second one coming from the macro above.
TUNEBANK_BLOCK_RECORDS(kDeMosaicRecord, kAutoDeMosaicRecord, TDatabaseDeMosaic_2, TDatabaseAutoDeMosaic_2)
