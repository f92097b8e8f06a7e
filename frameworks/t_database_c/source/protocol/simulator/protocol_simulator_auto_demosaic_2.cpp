// The auto demosaic, auto object "ADmscv2"; its per-level switches are JSON Booleans.
#include "protocol_simulator.h"
#include "t_database_simulator.h"

TUNEBANK_SIMULATOR_AUTO_BLOCK(autoDeMosaic_2, TDatabaseAutoDeMosaic_2_t, TDatabaseAutoDeMosaic_2_Table_t,
    TB_FIELD(T, dmscDenoiseStrength, "dmsc_denoise_strength"),
    TB_FIELD(T, dmscDepurpleCbcrMode, "dmsc_depurple_cbcr_mode"),
    TB_FIELD(T, dmscDePurpleEnable, "dmsc_depurple_enable"),
    TB_FIELD(T, dmscDepurpleSatShrink, "dmsc_depurple_sat_shrink"),
    TB_FIELD(T, dmscDepurpleThr, "dmsc_depurple_thr"),
    TB_FIELD(T, gains, "gains"),
    TB_FIELD(T, hdr, "hdr"),
    TB_FIELD(T, dmscSharpenClipBlack, "dmsc_sharpen_clip_black"),
    TB_FIELD(T, dmscSharpenClipWhite, "dmsc_sharpen_clip_white"),
    TB_FIELD(T, dmscSharpenEnable, "dmsc_sharpen_enable"),
    TB_FIELD(T, dmscSharpenFactorBlack, "dmsc_sharpen_factor_black"),
    TB_FIELD(T, dmscSharpenFactorWhite, "dmsc_sharpen_factor_white"),
    TB_FIELD(T, dmscSharpenR1, "dmsc_sharpen_r1"),
    TB_FIELD(T, dmscSharpenR2, "dmsc_sharpen_r2"),
    TB_FIELD(T, dmscSharpenR3, "dmsc_sharpen_r3"),
    TB_FIELD(T, dmscSharpenSize, "dmsc_sharpen_size"),
    TB_FIELD(T, dmscSharpenT1, "dmsc_sharpen_t1"),
    TB_FIELD(T, dmscSharpenT2Shift, "dmsc_sharpen_t2_shift"),
    TB_FIELD(T, dmscSharpenT3, "dmsc_sharpen_t3"),
    TB_FIELD(T, dmscSharpenT4Shift, "dmsc_sharpen_t4_shift"))
