/*
 * Camera-device parameter header: every public record and enumeration of the camera-device
 * calls. The firmware, the kernel video driver, the pipeline control service and the
 * database bridge share these records byte for byte; they cross the mailbox as the data that
 * follows the instance identifier.
 *
 * Layout rules: plain structures and 4-byte enumerations, no pointers, no bit fields, every
 * field at its natural alignment, little-endian, so the 32-bit firmware and the 64-bit Linux
 * side agree. Sizes and offsets are pinned in cam_device_api_layout.h, which every includer
 * compiles.
 *
 * Module records follow one shape: CamDevice<Module>Config_t holds the mode, an auto part
 * (a table over up to 20 sensor-gain points) and a manual part, in an order fixed per module;
 * CamDevice<Module>Status_t holds the enable flags, the current mode and the values applied.
 * Names are kept exactly as the peers spell them, misspellings included.
 */
#ifndef CAM_DEVICE_API_H
#define CAM_DEVICE_API_H

#include "cam_device_types.h"
#include "isi_sensor_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ------------------------------------------------------------------------------------------
 * Common types
 * ---------------------------------------------------------------------------------------- */

/* Opaque handle of a camera device; it never crosses the mailbox (the instance id does). */
typedef void *CamDeviceHandle_t;

/* CAMDEV_CFG_MODE_MAX is a bound, not a mode: the selectable values are 0 and 1. Since manual is
   0, a record cleared to zeroes selects its manual part. */
typedef enum CAMDEV_ENUM32 CamDeviceConfigMode_e {
    CAMDEV_CFG_MODE_MANUAL = 0,
    CAMDEV_CFG_MODE_AUTO = 1,
    CAMDEV_CFG_MODE_MAX = 2
} CamDeviceConfigMode_t;

/* Four 16-bit fields make 8 bytes with an alignment of only 2, so after a single leading byte a
   window array starts at offset 2, as in the metadata records. */
typedef struct CamDeviceWindow_s {
    uint16_t hOffset;
    uint16_t vOffset;
    uint16_t width;
    uint16_t height;
} CamDeviceWindow_t;

/* ------------------------------------------------------------------------------------------
 * 2D noise reduction (interface 5.2)
 * ---------------------------------------------------------------------------------------- */

typedef struct CamDevice2DnrCurveConfig_s {
    /* The two arrays are read in pairs: entry i of X and entry i of Y are one point, twelve points
       in 48 bytes. */
    uint16_t lumaCurveX[12];
    uint16_t lumaCurveY[12];
} CamDevice2DnrCurveConfig_t;

/* Padding is part of the shared layout: sigma sits at offset 4 after two bytes, sigmaOffset at 10
   after one byte and a gap, and the curve at 12, for 60 bytes in all. Moving a byte field shifts
   what the peers read. */
typedef struct CamDevice2DnrManualConfig_s {
    uint8_t pregammaStrength;
    uint8_t strength;
    float32_t sigma;
    uint8_t sigmaRange;
    uint16_t sigmaOffset;
    CamDevice2DnrCurveConfig_t curveCfg;
} CamDevice2DnrManualConfig_t;

/* Entry i of each table belongs to gain[i]. sigmaRange and sigmaOffset of the manual record have
   no table here, and strength comes before pregammaStrength, the reverse of the manual order, so
   the two records cannot be copied as blocks. */
typedef struct CamDevice2DnrAutoConfig_s {
    uint8_t autoLevel;
    float32_t gain[20];
    float32_t sigma[20];
    uint8_t strength[20];
    uint8_t pregammaStrength[20];
    uint16_t lumaCurveX[20][12];
    uint16_t lumaCurveY[20][12];
} CamDevice2DnrAutoConfig_t;

/* The mode takes 4 bytes, the tables 1164 and the manual part 60: autoCfg is at offset 4,
   manualCfg at 1168, and the record ends at 1228. */
typedef struct CamDevice2DnrConfig_s {
    CamDeviceConfigMode_t configMode;
    CamDevice2DnrAutoConfig_t autoCfg;
    CamDevice2DnrManualConfig_t manualCfg;
} CamDevice2DnrConfig_t;

/* currentCfg has the manual record's type whatever currentMode says, so values worked out from the
   tables are reported in the same form as values set by hand. */
typedef struct CamDevice2DnrStatus_s {
    bool_t enable;
    bool_t lumaEnable;
    CamDeviceConfigMode_t currentMode;
    CamDevice2DnrManualConfig_t currentCfg;
} CamDevice2DnrStatus_t;

/* ------------------------------------------------------------------------------------------
 * Wide dynamic range (interface 5.2): thirteen manual sub-records
 * ---------------------------------------------------------------------------------------- */

typedef struct CamDeviceWdrStrengthConfig_s {
    /* Two bytes and a 16-bit value fill 4 bytes without a gap. The auto record has tables for
       highStrength and lowStrength but none for strength. */
    uint8_t strength;
    uint8_t highStrength;
    uint16_t lowStrength;
} CamDeviceWdrStrengthConfig_t;

typedef struct CamDeviceWdrLtmWeightConfig_s {
    /* Signed, unlike its neighbours; the auto table of contrast is int16_t as well, so negative
       values survive in both forms. entropyEnable has no table in the auto record. */
    int16_t contrast;
    bool_t entropyEnable;
    uint16_t entropyBase;
    uint16_t entropySlope;
    uint16_t wdrLumaThr;
} CamDeviceWdrLtmWeightConfig_t;

typedef struct CamDeviceWdrLtmConfig_s {
    bool_t flatMode;
    uint8_t flatLevel;
    /* Four rows of 17 bytes, 68 bytes in all. Of this record only flatLevel has a table in the
       auto part; the mode, these increments and darkAttentionLevel exist in manual form only. */
    uint8_t flatLevelInc[4][17];
    uint8_t darkAttentionLevel;
} CamDeviceWdrLtmConfig_t;

typedef struct CamDeviceWdrGtmWeightConfig_s {
    /* A record of one field, kept separate because each manual sub-record is a type of its own.
       The auto part widens it to a 20 by 20 table. */
    uint16_t fixedWeight;
} CamDeviceWdrGtmWeightConfig_t;

/* Single bytes between floats leave gaps: logAnchorXLog is at offset 4, ratioActual at 12 and
   flatLevelGlobal at 32, and three tail bytes bring the record to 36. The auto part has no tables
   for wdrCurveSelect, ratioActual or the curve2 fields. */
typedef struct CamDeviceWdrGtmConfig_s {
    uint8_t wdrCurveSelect;
    uint8_t logWeight;
    float32_t logAnchorXLog;
    uint16_t logAnchorSlope;
    float32_t ratioActual;
    float32_t curve2Thr;
    float32_t curve2Losat;
    float32_t curve2Lofactor;
    float32_t curve2Hifactor;
    uint8_t flatLevelGlobal; /* travels to the engine with the auto part */
} CamDeviceWdrGtmConfig_t;

typedef struct CamDeviceWdrDegammaConfig_s {
    float32_t degamma;
} CamDeviceWdrDegammaConfig_t;

typedef struct CamDeviceWdrGainLimitationConfig_s {
    /* CAMDEV_ALIGN8 stands on each 64-bit field of this header. Some 32-bit ABIs align a double
       inside a structure to 4 bytes only, which would move it and everything behind it against the
       64-bit side. */
    float64_t maxGain CAMDEV_ALIGN8;
    float64_t minGain CAMDEV_ALIGN8;
} CamDeviceWdrGainLimitationConfig_t;

/* This pair has no table in the auto record, so it can only be given through the manual part. */
typedef struct CamDeviceWdrDefringeConfig_s {
    float32_t diffHigh;
    float32_t diffLow;
} CamDeviceWdrDefringeConfig_t;

/* The auto record spells the two thresholds satThrGaindown and satThrGainup, with a small letter
   after Gain. A macro that builds field names for both records must allow for that. */
typedef struct CamDeviceWdrSaturationAdjustmentConfig_s {
    float32_t satRange;
    uint16_t satThrGainDown;
    uint16_t satThrGainUp;
} CamDeviceWdrSaturationAdjustmentConfig_t;

/* Six colours with four thresholds each. Two leading bytes and two of padding put the first float
   at offset 4, and 6 x 16 bytes bring the record to 100. The auto part repeats each array with a
   leading gain index. */
typedef struct CamDeviceWdrHaloColorFadingConfig_s {
    uint8_t lightSatLothr;
    uint8_t lightSatHithr;
    float32_t lightRedThrLog[4];
    float32_t lightGreenThrLog[4];
    float32_t lightBlueThrLog[4];
    float32_t lightYellowThrLog[4];
    float32_t lightCyanThrLog[4];
    float32_t lightMagentaThrLog[4];
} CamDeviceWdrHaloColorFadingConfig_t;

/* The two fields are tabulated differently in the auto part: hlcBaseLog over gain alone, hlcSlope
   over EDR level and gain. Three tail bytes round this record up to 8. */
typedef struct CamDeviceWdrHighLightConfig_s {
    float32_t hlcBaseLog;
    uint8_t hlcSlope;
} CamDeviceWdrHighLightConfig_t;

/* Ten single bytes come first, so two bytes of padding put dampHithrLog at offset 12 and the
   record ends at 20. None of these fields has a table in the auto part. */
typedef struct CamDeviceWdrDampConfig_s {
    uint8_t dampMode;
    uint8_t dampCurveCoef;
    uint8_t dampCurveMax;
    uint8_t dampCurveMin;
    uint8_t dampAvgCoef;
    uint8_t dampAvgMax;
    uint8_t dampAvgMin;
    uint8_t dampCoefDecLimit;
    uint8_t dampCoefIncLimit;
    uint8_t dampFilterSize;
    float32_t dampHithrLog;
    float32_t dampLothrLog;
} CamDeviceWdrDampConfig_t;

/* Seven bytes with an alignment of 1, so the record has no padding of its own. The auto part
   tabulates wdrColorWeight only; the RGB coefficients and the lightness weight stay manual. */
typedef struct CamDeviceWdrColorWeightConfig_s {
    uint8_t wdrRgbCoef[3];
    uint8_t wdrLightnessWeight;
    uint8_t wdrColorWeight[3];
} CamDeviceWdrColorWeightConfig_t;

/* The 64-bit gain limits give this record, and each one that contains it, an alignment of 8.
   Storage that is only 4-byte aligned must therefore be copied from, not cast to this type. */
typedef struct CamDeviceWdrManualConfig_s {
    CamDeviceWdrStrengthConfig_t strengthCfg;
    CamDeviceWdrLtmWeightConfig_t ltmWeightCfg;
    CamDeviceWdrLtmConfig_t ltmCfg;
    CamDeviceWdrGtmWeightConfig_t gtmWeightCfg;
    CamDeviceWdrGtmConfig_t gtmCfg;
    CamDeviceWdrDegammaConfig_t degammaCfg;
    CamDeviceWdrGainLimitationConfig_t gainLimitationCfg;
    CamDeviceWdrDefringeConfig_t defringeCfg;
    CamDeviceWdrSaturationAdjustmentConfig_t saturationAdjustmentCfg;
    CamDeviceWdrHaloColorFadingConfig_t haloColorFadingCfg;
    CamDeviceWdrHighLightConfig_t highLightCfg;
    bool_t lightEn; /* halo colour fading switch: read back only, set by its own calls */
    CamDeviceWdrDampConfig_t dampCfg;
    CamDeviceWdrColorWeightConfig_t colorWeightCfg;
} CamDeviceWdrManualConfig_t;

/* Tables over 20 gain points; the [20][20] ones are indexed [EDR level][gain point]. */
typedef struct CamDeviceWdrAutoConfig_s {
    /* The arrays have 20 entries whatever this byte holds, so the size of the record never depends
       on it. Three bytes of padding follow before gain. */
    uint8_t autoLevel;
    float32_t gain[20];
    uint8_t highStrength[20];
    uint16_t lowStrength[20];
    uint16_t entropyBase[20];
    uint16_t wdrLumaThr[20];
    uint16_t entropySlope[20];
    uint8_t flatLevel[20];
    uint8_t flatLevelGlobal[20];
    float32_t satRange[20];
    uint16_t satThrGaindown[20];
    uint16_t satThrGainup[20];
    float32_t degamma[20];
    float32_t hlcBaseLog[20];
    uint8_t lightSatLothr[20];
    uint8_t lightSatHithr[20];
    float32_t lightRedThrLog[20][4];
    float32_t lightGreenThrLog[20][4];
    float32_t lightBlueThrLog[20][4];
    float32_t lightYellowThrLog[20][4];
    float32_t lightCyanThrLog[20][4];
    float32_t lightMagentaThrLog[20][4];
    /* edrLevel and edr describe the first index of the two-dimensional tables below, as autoLevel
       and gain describe the second. contrast[3][7], for example, belongs to edr[3] and gain[7]. */
    uint8_t edrLevel;
    float32_t edr[20];
    int16_t contrast[20][20];
    uint16_t fixedWeight[20][20];
    uint8_t logWeight[20][20];
    float32_t logAnchorXLog[20][20];
    uint16_t logAnchorSlope[20][20];
    /* 400 doubles, 3200 bytes. This is the field that gives the auto record its 8-byte alignment.
       Only the upper limit is tabulated; minGain exists in the manual record alone. */
    float64_t maxGain[20][20] CAMDEV_ALIGN8;
    uint8_t hlcSlope[20][20];
    bool_t lightEn[20][20];
    /* The last index is the colour component, giving 20 x 20 x 3 = 1200 bytes. One cell of three
       bytes corresponds to the whole wdrColorWeight array of the manual record. */
    uint8_t wdrColorWeight[20][20][3];
} CamDeviceWdrAutoConfig_t;

/* The auto part needs 8-byte alignment, so four bytes of padding follow the 4-byte mode and
   autoCfg starts at offset 8. Code that assumes offset 4, as in the 2D noise record, would read
   the tables shifted. */
typedef struct CamDeviceWdrConfig_s {
    CamDeviceConfigMode_t configMode;
    CamDeviceWdrAutoConfig_t autoCfg;
    CamDeviceWdrManualConfig_t manualCfg;
} CamDeviceWdrConfig_t;

/* 65 points bound 64 segments, so both end points are stored. The two arrays are paired by index
   and take 520 bytes; neither the WDR configuration nor its status contains them. */
typedef struct CamDeviceWdrGammaUpConfig_s {
    uint32_t gammaUpCurveX[65];
    uint32_t gammaUpCurveY[65];
} CamDeviceWdrGammaUpConfig_t;

/* currentCfg is the manual record, including lightEn, so the halo colour fading switch is read
   back here although other calls set it. */
typedef struct CamDeviceWdrStatus_s {
    bool_t enable;
    CamDeviceConfigMode_t currentMode;
    CamDeviceWdrManualConfig_t currentCfg;
} CamDeviceWdrStatus_t;

/* ------------------------------------------------------------------------------------------
 * Edge enhancement (interface 2.0) with colour adjustment (CA) and contrast curve (DCI)
 * ---------------------------------------------------------------------------------------- */

typedef enum CAMDEV_ENUM32 CamDeviceEeCaMode_e {
    CAMDEV_EE_CA_MODE0 = 0,
    CAMDEV_EE_CA_MODE1 = 1,
    CAMDEV_EE_CA_MODE2 = 2,
    CAMDEV_EE_CA_MODE_MAX = 3
} CamDeviceEeCaMode_t;

/* The modes differ in how many sections the curve has; the inflection points they need are in
   CamDeviceEeDciCurveConfig_t. A zeroed record selects mode 0. */
typedef enum CAMDEV_ENUM32 CamDeviceEeDciMode_e {
    CAMDEV_EE_DCI_DCI_CURVE_MODE = 0,
    CAMDEV_EE_DCI_CURVE_2SEC_MODE = 1,
    CAMDEV_EE_DCI_CURVE_3SEC_MODE = 2,
    CAMDEV_EE_DCI_CURVE_MODE_MAX = 3
} CamDeviceEeDciMode_t;

/* The 4-byte mode and 65 values of 16 bits make 134 bytes, rounded up to 136 for the mode's
   alignment. Only the curve has a table in the auto part; caMode does not. */
typedef struct CamDeviceEeCaManualConfig_s {
    CamDeviceEeCaMode_t caMode;
    uint16_t caCurve[65];
} CamDeviceEeCaManualConfig_t;

/* 130 bytes with an alignment of 2. Inside the manual record two bytes of padding follow it,
   because the next record starts with a float. */
typedef struct CamDeviceEeDciManualConfig_s {
    uint16_t dciCurve[65];
} CamDeviceEeDciManualConfig_t;

/* Describes a curve by a few points in place of the 65 entries of CamDeviceEeDciManualConfig_t.
   Five 4-byte fields and six 16-bit ones fill 32 bytes exactly. */
typedef struct CamDeviceEeDciCurveConfig_s {
    float32_t degamma;
    CamDeviceEeDciMode_t dciMode;
    float32_t lowlumaIndex;
    float32_t middlelumaIndex;
    float32_t highlumaIndex;
    uint16_t inflctStartY;
    uint16_t inflct1X;
    uint16_t inflct1Y;
    uint16_t inflct2X;
    uint16_t inflct2Y;
    uint16_t inflctStopY;
} CamDeviceEeDciCurveConfig_t;

/* caCfg starts at offset 16, dciCfg at 152 and, after two bytes of padding, dciCurveCfg at 284;
   the record is 316 bytes. The auto record orders the strengths and the Y gains the other way
   round, so converting means copying by name. */
typedef struct CamDeviceEeManualConfig_s {
    uint32_t eeEdgeGain;
    uint8_t eeSrcStrength;
    uint8_t eeStrength;
    uint16_t eeUvGain;
    uint32_t eeYDownGain;
    uint32_t eeYUpGain;
    CamDeviceEeCaManualConfig_t caCfg;
    CamDeviceEeDciManualConfig_t dciCfg;
    CamDeviceEeDciCurveConfig_t dciCurveCfg;
} CamDeviceEeManualConfig_t;

typedef struct CamDeviceEeAutoConfig_s {
    uint8_t autoLevel;
    float32_t gains[20];
    uint8_t eeStrength[20];
    uint8_t eeSrcStrength[20];
    uint32_t eeYUpGain[20];
    uint32_t eeYDownGain[20];
    /* Spelled eeUVGain here and eeUvGain in the manual record; both are 16-bit, while the Y and
       edge gains around them are 32-bit. */
    uint16_t eeUVGain[20];
    uint32_t eeEdgeGain[20];
    /* Unlike the manual record, the auto part carries the CA and DCI switches, one per gain point,
       so the sub-functions can go on and off as the gain changes. */
    bool_t caEnable[20];
    uint16_t caCurve[20][65];
    bool_t dciEnable[20];
    uint16_t dciCurve[20][65];
} CamDeviceEeAutoConfig_t;

/* The mode member of this record is named mode. */
typedef struct CamDeviceEeConfig_s {
    CamDeviceConfigMode_t mode;
    CamDeviceEeAutoConfig_t autoCfg;
    CamDeviceEeManualConfig_t manualCfg;
} CamDeviceEeConfig_t;

/* Four flags are reported. The three sub-function flags come in the order CA, DCI, curve, whereas
   CamDeviceEeCurveEnConfig_t starts with the curve; assign them by name. */
typedef struct CamDeviceEeStatus_s {
    bool_t enable;
    bool_t caEnable;
    bool_t dciEnable;
    bool_t curveEnable;
    CamDeviceConfigMode_t currentMode;
    CamDeviceEeManualConfig_t currentCfg;
} CamDeviceEeStatus_t;

/* Switches the three sub-functions in one record, apart from the values in CamDeviceEeConfig_t.
   The manual part of that configuration has no such switches. */
typedef struct CamDeviceEeCurveEnConfig_s {
    bool_t curveEn;
    bool_t caEn;
    bool_t dciEn;
} CamDeviceEeCurveEnConfig_t;

/* ------------------------------------------------------------------------------------------
 * Lens shading correction (interface 3.0): mode, manual grid, then auto part
 * ---------------------------------------------------------------------------------------- */

typedef enum CAMDEV_ENUM32 CamDeviceLscInterMode_e {
    /* Three ways to combine values, the last joining the first two. CAMDEV_LSC_INTER_MAX only
       bounds the range. */
    CAMDEV_LSC_GAIN_INTER = 0,
    CAMDEV_LSC_COLOR_TEMP_WEIGHT_INTER = 1,
    CAMDEV_LSC_GAIN_COLOR_TEMP_WEIGHT_INTER = 2,
    CAMDEV_LSC_INTER_MAX = 3
} CamDeviceLscInterMode_t;

typedef struct CamDeviceLscManualConfig_s {
    /* 4 x 33 x 33 values of 16 bits are 8712 bytes, and with the two size arrays the record
       reaches 8808. 33 nodes in a row bound 32 intervals, one per xSize entry; ySize has 16
       entries, so a row interval cannot simply be used as its index. */
    uint16_t matrix[4][33][33]; /* one 33 x 33 gain grid per colour channel */
    uint16_t xSize[32];
    uint16_t ySize[16];
} CamDeviceLscManualConfig_t;

/* This part holds no gain grids, only a strength for each gain point, the damping and the way of
   interpolating. The grids of auto mode therefore have to come from elsewhere. */
typedef struct CamDeviceLscAutoConfig_s {
    uint8_t autoLevel;
    float32_t gains[20];
    float32_t damping;
    float32_t strength[20];
    CamDeviceLscInterMode_t interMode;
} CamDeviceLscAutoConfig_t;

/* The manual part stands before the auto part, against the order of most modules here: manualCfg
   at offset 4, autoCfg at 8812, 8984 bytes in all. A copy routine written for another module's
   order would mix them up. */
typedef struct CamDeviceLscConfig_s {
    CamDeviceConfigMode_t configMode;
    CamDeviceLscManualConfig_t manualCfg;
    CamDeviceLscAutoConfig_t autoCfg;
} CamDeviceLscConfig_t;

/* Repeats the complete manual grid, so reading the status moves more than 8 KB even when only the
   enable flag is wanted. */
typedef struct CamDeviceLscStatus_s {
    bool_t enable;
    CamDeviceConfigMode_t currentMode;
    CamDeviceLscManualConfig_t currentCfg;
} CamDeviceLscStatus_t;

/* ------------------------------------------------------------------------------------------
 * RGB-IR separation (interface 2.1) and the raw pattern of an input
 * ---------------------------------------------------------------------------------------- */

/* Plain Bayer patterns first; from 4 on the pattern carries IR (or clear/yellow) pixels. */
typedef enum CAMDEV_ENUM32 CamDeviceRawPattern_e {
    CAMDEV_RAW_RGB_PAT_RGGB = 0,
    CAMDEV_RAW_RGB_PAT_GRBG = 1,
    CAMDEV_RAW_RGB_PAT_GBRG = 2,
    CAMDEV_RAW_RGB_PAT_BGGR = 3,
    /* This bound has the same value as the first RGB-IR pattern. A comparison with it separates
       plain Bayer from the rest, but a switch cannot have both names as labels. */
    CAMDEV_RAW_RGB_PAT_MAX = 4,
    CAMDEV_RAW_RGBIR_PAT_BGGIR = 4,
    CAMDEV_RAW_RGBIR_PAT_GRIRG = 5,
    CAMDEV_RAW_RGBIR_PAT_RGGIR = 6,
    CAMDEV_RAW_RGBIR_PAT_GBIRG = 7,
    CAMDEV_RAW_RGBIR_PAT_GIRRG = 8,
    CAMDEV_RAW_RGBIR_PAT_IRGGB = 9,
    CAMDEV_RAW_RGBIR_PAT_GIRBG = 10,
    CAMDEV_RAW_RGBIR_PAT_IRGGR = 11,
    CAMDEV_RAW_RGBIR_PAT_RGIRB = 12,
    CAMDEV_RAW_RGBIR_PAT_GRBIR = 13,
    CAMDEV_RAW_RGBIR_PAT_IRBRG = 14,
    CAMDEV_RAW_RGBIR_PAT_BIRGR = 15,
    CAMDEV_RAW_RGBIR_PAT_BGIRR = 16,
    CAMDEV_RAW_RGBIR_PAT_GBRIR = 17,
    CAMDEV_RAW_RGBIR_PAT_IRRBG = 18,
    CAMDEV_RAW_RGBIR_PAT_RIRGB = 19,
    CAMDEV_RAW_RGBIR_PAT_RCCC = 20,
    CAMDEV_RAW_RGBIR_PAT_RCCB = 21,
    CAMDEV_RAW_RGBIR_PAT_RYYCY = 22,
    /* The bound of the whole enumeration: patterns 0 to 22 are valid. Values 4 to 19 are the
       sixteen RGB-IR arrangements, 20 to 22 the ones with clear or yellow pixels. */
    CAMDEV_RAW_PAT_MAX = 23
} CamDeviceRawPattern_t;

/* The four numbers agree with the plain Bayer values 0 to 3 of CamDeviceRawPattern_t. The types
   are still distinct, and C++ needs a cast between them. */
typedef enum CAMDEV_ENUM32 CamDeviceRgbirOutPat_e {
    CAMDEV_RGBIR_OUT_PAT_RGGB = 0,
    CAMDEV_RGBIR_OUT_PAT_GRBG = 1,
    CAMDEV_RGBIR_OUT_PAT_GBRG = 2,
    CAMDEV_RGBIR_OUT_PAT_BGGR = 3,
    CAMDEV_RGBIR_OUT_PAT_MAX = 4
} CamDeviceRgbirOutPat_t;

/* This enumeration has no bound of its own; 0 and 1 are its only values, so a range check has to
   name the last one. */
typedef enum CAMDEV_ENUM32 CamDeviceRgbirIrPathSel_e {
    CAMDEV_RGBIR_IR_RAW_SELECT_MP = 0,
    CAMDEV_RGBIR_IR_RAW_SELECT_SELF1 = 1
} CamDeviceRgbirIrPathSel_t;

/* Column index of ccMatrix: the coefficients of each output row are R, G, B, IR. */
enum CAMDEV_ENUM32 CamDeviceRgbirColorCh_e {
    CAMDEV_RGBIR_CHANNEL_R = 0,
    CAMDEV_RGBIR_CHANNEL_G = 1,
    CAMDEV_RGBIR_CHANNEL_B = 2,
    CAMDEV_RGBIR_CHANNEL_IR = 3,
    /* The number of channels, also the row stride of ccMatrix and the length of the two dpcc
       arrays. */
    CAMDEV_RGBIR_CHANNEL_NUM = 4
};

typedef struct CamDeviceRgbirConfig_s {
    /* Coefficient c of output row r is at r * 4 + c. The IR share of the second row, for example,
       is at 1 * 4 + 3 = 7. */
    float32_t ccMatrix[12]; /* 3 rows of R, G, B, IR coefficients */
    uint16_t dpccMidTh[4];  /* one per channel */
    uint16_t dpccTh[4];
    uint32_t irThreshold;
    uint32_t lThreshold;
} CamDeviceRgbirConfig_t;

/* currentMode is reported although CamDeviceRgbirConfig_t carries neither a mode nor tables. The
   flags ahead of it are not part of the configuration record either. */
typedef struct CamDeviceRgbirStatus_s {
    bool_t enable;
    bool_t rcccEnable;
    bool_t lrEnable; /* IR raw output */
    CamDeviceConfigMode_t currentMode;
    CamDeviceRgbirConfig_t currentCfg;
} CamDeviceRgbirStatus_t;

/* ------------------------------------------------------------------------------------------
 * White balance gains (interface 1.1): manual only
 * ---------------------------------------------------------------------------------------- */

typedef struct CamDeviceManualWbConfig_s {
    /* An array without channel names: the index alone says which colour is meant, unlike
       CamDeviceRawChannelFloat_t, whose fields are named. Converting between the two needs the
       engine's order. */
    float32_t gain[4]; /* in the engine's channel order */
} CamDeviceManualWbConfig_t;

/* Holds the manual part alone, so the record has no mode field and is 16 bytes long. */
typedef struct CamDeviceWbConfig_s {
    CamDeviceManualWbConfig_t manualCfg;
} CamDeviceWbConfig_t;

typedef struct CamDeviceWbStatus_s {
    bool_t enable;
    CamDeviceConfigMode_t currentMode;
    CamDeviceManualWbConfig_t currentCfg;
} CamDeviceWbStatus_t;

/* ------------------------------------------------------------------------------------------
 * Test pattern generator (interface 1.0)
 * ---------------------------------------------------------------------------------------- */

typedef struct CamDeviceTpgConfig_s {
    uint32_t imageType;    /* 0 to 4 */
    uint32_t bayerPattern; /* 0 to 3, RGGB, GRBG, GBRG, BGGR */
    uint32_t colorDepth;   /* 0 to 2 */
    uint32_t resolution;   /* 0 1920x1080, 1 1280x720, 2 3840x2160 */
    /* Three 16-bit values lie between 32-bit words: they occupy offsets 16 to 21, two bytes of
       padding follow, and tpgParam0 starts at 24. The record is 32 bytes. */
    uint16_t pixleGap;
    uint16_t lineGap;
    uint16_t gapStandard;
    uint32_t tpgParam0;
    uint32_t tpgParam1;
} CamDeviceTpgConfig_t;

/* ------------------------------------------------------------------------------------------
 * Histograms (interface 1.0 each): 256-bin HIST256 and HIST64 (32 bins reported)
 * ---------------------------------------------------------------------------------------- */

typedef enum CAMDEV_ENUM32 CamDeviceHist256Mode_e {
    /* Disable is one of the modes, so a zeroed configuration measures nothing. The numbers do not
       match the HIST64 modes: 5 is Y here and GB there. */
    CAMDEV_HIST256_MODE_DISABLE = 0,
    CAMDEV_HIST256_MODE_RGB_COMBINED = 1,
    CAMDEV_HIST256_MODE_R = 2,
    CAMDEV_HIST256_MODE_G = 3,
    CAMDEV_HIST256_MODE_B = 4,
    CAMDEV_HIST256_MODE_Y = 5,
    CAMDEV_HIST256_MODE_MAX = 6
} CamDeviceHist256Mode_t;

/* The structure tag is written with HIST256, the type name with Hist256. A forward declaration has
   to use the tag's spelling. */
typedef struct CamDeviceHIST256Config_s {
    CamDeviceHist256Mode_t mode;
    CamDeviceWindow_t window;
} CamDeviceHist256Config_t;

/* 1024 bytes, one 32-bit count per bin. CamDeviceHistBins_t of the metadata differs by a leading
   bin number, so the two are not interchangeable. */
typedef struct CamDeviceHist256Bins_s {
    uint32_t bins[256];
} CamDeviceHist256Bins_t;

typedef struct CamDeviceHist256Status_s {
    bool_t enable;
} CamDeviceHist256Status_t;

typedef enum CAMDEV_ENUM32 CamDeviceHist64Mode_e {
    CAMDEV_HIST64_MODE_DISABLE = 0,
    CAMDEV_HIST64_MODE_ONE_FROM_YRGB = 1,
    CAMDEV_HIST64_MODE_R = 2,
    CAMDEV_HIST64_MODE_GR = 3,
    CAMDEV_HIST64_MODE_B = 4,
    CAMDEV_HIST64_MODE_GB = 5,
    /* The bound of the HIST64 modes is spelled without the H; shared sources must use this
       spelling. Modes 0 to 5 lie below it. */
    CAMDEV_IST64_MODE_MAX = 6
} CamDeviceHist64Mode_t;

/* Eight channels, 0 to 7. The channel is chosen in the configuration next to the mode; the status
   and the bins do not repeat it. */
typedef enum CAMDEV_ENUM32 CamDeviceHist64Channel_e {
    CAMDEV_HIST64_CHANNEL_0 = 0,
    CAMDEV_HIST64_CHANNEL_1 = 1,
    CAMDEV_HIST64_CHANNEL_2 = 2,
    CAMDEV_HIST64_CHANNEL_3 = 3,
    CAMDEV_HIST64_CHANNEL_4 = 4,
    CAMDEV_HIST64_CHANNEL_5 = 5,
    CAMDEV_HIST64_CHANNEL_6 = 6,
    CAMDEV_HIST64_CHANNEL_7 = 7,
    CAMDEV_HIST64_CHANNEL_MAX = 8
} CamDeviceHist64Channel_t;

/* Mode, channel, window and three coefficients follow each other without padding: 4 + 4 + 8 + 12 =
   28 bytes. */
typedef struct CamDeviceHist64Config_s {
    CamDeviceHist64Mode_t mode;
    CamDeviceHist64Channel_t channel;
    CamDeviceWindow_t window;
    float32_t rCoeff;
    float32_t gCoeff;
    float32_t bCoeff;
} CamDeviceHist64Config_t;

/* Only 32 counts, 128 bytes, despite the 64 in the name. A loop over the bins must take its limit
   from the array. */
typedef struct CamDeviceHist64Bins_s {
    uint32_t bins[32];
} CamDeviceHist64Bins_t;

typedef struct CamDeviceHist64Status_s {
    bool_t enable;
} CamDeviceHist64Status_t;

/* ------------------------------------------------------------------------------------------
 * Global tone mapping (interface 1.0)
 * ---------------------------------------------------------------------------------------- */

typedef enum CAMDEV_ENUM32 CamDeviceGtmCurveMode_e {
    CAMDEV_GTM_INTERPOLATION_CURVE_MODE = 0,
    CAMDEV_GTM_HISTOGRAM_CURVE_MODE = 1,
    CAMDEV_GTM_INTERPOLATION_HISTOGRAM_CURVE_MODE = 2,
    CAMDEV_GTM_CURVE_MODE_MAX = 3
} CamDeviceGtmCurveMode_t;

/* Selects which fields of CamDeviceGtmCurveConfig_t matter: the shift bit, the pwl knee, the log
   knee or the 129-point user curve. It is independent of CamDeviceGtmCurveMode_t, which tells
   interpolation from histogram. */
typedef enum CAMDEV_ENUM32 CamDeviceGtmCurveSelect_e {
    CAMDEV_GTM_LINEAR_SHIFT = 0,
    CAMDEV_GTM_PIECE_WISE_LINEAR = 1,
    CAMDEV_GTM_LOGARITHM_COMPRESSION = 2,
    CAMDEV_GTM_USER_CURVE = 3,
    CAMDEV_GTM_CURVE_MAX = 4
} CamDeviceGtmCurveSelect_t;

typedef enum CAMDEV_ENUM32 CamDeviceBlackWhiteCorMode_e {
    CAMDEV_BW_COR_MODE0 = 0,
    CAMDEV_BW_COR_MODE1 = 1,
    CAMDEV_BW_COR_MODE2 = 2,
    CAMDEV_BW_COR_MODE_MAX = 3
} CamDeviceBlackWhiteCorMode_t;

/* The value equals the number of bits to shift, 0 to 4, so it can be used as a number; 5 is only
   the bound. */
typedef enum CAMDEV_ENUM32 CamDeviceLinearShiftBit_e {
    CAMDEV_SHIFT_BIT_0 = 0,
    CAMDEV_SHIFT_BIT_1 = 1,
    CAMDEV_SHIFT_BIT_2 = 2,
    CAMDEV_SHIFT_BIT_3 = 3,
    CAMDEV_SHIFT_BIT_4 = 4,
    CAMDEV_SHIFT_BIT_MAX = 5
} CamDeviceLinearShiftBit_t;

/* Same seven-byte shape as CamDeviceWdrColorWeightConfig_t. Only gtmColorWeight has a table in the
   auto part. */
typedef struct CamDeviceGtmColorWeightConfig_s {
    uint8_t gtmRgbCoef[3];
    uint8_t gtmLightnessWeight;
    uint8_t gtmColorWeight[3];
} CamDeviceGtmColorWeightConfig_t;

/* The 4-byte mode is followed by four bytes of padding, so the doubles are at offsets 8, 16 and 24
   and the record has 32 bytes. The auto part keeps its two limits as single bytes, so conversion
   changes the type. */
typedef struct CamDeviceGtmBlackWhiteCorrectionConfig_s {
    CamDeviceBlackWhiteCorMode_t bwcorMode;
    float64_t bwcorMinLog CAMDEV_ALIGN8;
    float64_t bwcorMaxLog CAMDEV_ALIGN8;
    float64_t bwcorDampCoef CAMDEV_ALIGN8;
} CamDeviceGtmBlackWhiteCorrectionConfig_t;

/* All curve kinds share one record and gtmCurveSelect names the one meant. The doubles start at
   offset 8, userCurve at 48, and four tail bytes bring 564 up to 568 to keep the 8-byte alignment. */
typedef struct CamDeviceGtmCurveConfig_s {
    CamDeviceGtmCurveSelect_t gtmCurveSelect;
    CamDeviceLinearShiftBit_t shiftBit;
    float64_t pwlKneeXLog CAMDEV_ALIGN8;
    float64_t pwlKneeYLog CAMDEV_ALIGN8;
    float64_t pwlMaxLog CAMDEV_ALIGN8;
    float64_t pwlMinLog CAMDEV_ALIGN8;
    float32_t logKneeXLog;
    float32_t logKneeSlope;
    uint32_t userCurve[129];
} CamDeviceGtmCurveConfig_t;

/* Seven bytes and one of padding, then the corrections at offset 8 and the curve at 40, for 608
   bytes. The doubles inside give the record 8-byte alignment. */
typedef struct CamDeviceGtmManualConfig_s {
    CamDeviceGtmColorWeightConfig_t colorWeightCfg;
    CamDeviceGtmBlackWhiteCorrectionConfig_t blackWhiteCorrectionCfg;
    CamDeviceGtmCurveConfig_t curveCfg;
} CamDeviceGtmManualConfig_t;

/* Single settings of the histogram curve, embedded once in the auto part. Several of them, such as
   histMaxGain and histStrength, also exist there as tables over gain. */
typedef struct CamDeviceGtmCurveInfoConfig_s {
    CamDeviceGtmCurveMode_t gtmCurveMode;
    bool_t userCurveEn;
    uint8_t histContrastLimitLevel;
    uint8_t histLumaThrLog[4];
    uint16_t histLumaWeight[4];
    float32_t histHlcFactor;
    float32_t histLumaPresWeight;
    float32_t histCompressWeight;
    float32_t histMaxGain;
    float32_t histMinGain;
    float32_t histStrength;
    float32_t histDampCoef;
} CamDeviceGtmCurveInfoConfig_t;

typedef struct CamDeviceGtmAutoConfig_s {
    uint8_t autoLevel;
    float32_t gain[20];
    uint8_t bwcorMinLog[20];
    uint8_t bwcorMaxLog[20];
    uint8_t histContrastLimitLevel[20];
    float32_t histHlcFactor[20];
    /* Spelled in full here, while CamDeviceGtmCurveInfoConfig_t calls the field
       histLumaPresWeight. */
    float32_t histLumaPreserveWeight[20];
    float32_t histMaxGain[20];
    float32_t histMinGain[20];
    float32_t histStrength[20][20]; /* [EDR point][gain point] */
    uint8_t gtmColorWeight[20][3];
    uint16_t histLumaWeight[20][4];
    /* One complete 129-point curve for each gain point, 20 x 129 x 4 = 10320 bytes, which makes
       this the largest table of the record. */
    uint32_t userCurve[20][129];
    CamDeviceGtmCurveInfoConfig_t gtmCurveInfo;
    uint8_t edrLevel;
    /* The points of the first index of histStrength, although they are stored behind it. Gain
       points are the first index of the other tables, so the indices must not be swapped. */
    float32_t edr[20];
} CamDeviceGtmAutoConfig_t;

typedef struct CamDeviceGtmConfig_s {
    CamDeviceConfigMode_t configMode;
    CamDeviceGtmAutoConfig_t autoCfg;
    CamDeviceGtmManualConfig_t manualCfg;
} CamDeviceGtmConfig_t;

/* bwCorrectEnable reports the black and white correction apart from the module. The manual record
   has a mode for that correction but no switch. */
typedef struct CamDeviceGtmStatus_s {
    bool_t enable;
    bool_t bwCorrectEnable;
    CamDeviceConfigMode_t currentMode;
    CamDeviceGtmManualConfig_t currentCfg;
} CamDeviceGtmStatus_t;

/* ------------------------------------------------------------------------------------------
 * Demosaic (interface 2.0) with CAC, demoire, depurple, sharpen, sharpen-line and skin
 * ---------------------------------------------------------------------------------------- */

typedef enum CAMDEV_ENUM32 CamDeviceDepurCbCrMode_e {
    CAM_DEVICE_DMSC_DEPURPLE_CB_CR_MODE_DISABLE = 0,
    CAM_DEVICE_DMSC_DEPURPLE_CR_CHANNEL = 1,
    CAM_DEVICE_DMSC_DEPURPLE_CB_CHANNEL = 2,
    /* Equal to the CR and CB values combined, 1 + 2 = 3. Its misspelled ending is part of the
       interface. */
    CAM_DEVICE_DMSC_DEPURPLE_CB_CR_CHANNLE = 3,
    CAM_DEVICE_DMSC_DEPURPLE_MAX = 4
} CamDeviceDepurCbCrMode_t;

/* Two bytes, five 16-bit values and three more bytes make 15, rounded up to 16. Field order is the
   layout here, so the mixed widths must stay where they are. */
typedef struct CamDeviceDmscDemoireConfig_s {
    uint8_t dmscDemoireT1;
    uint8_t dmscDemoireT2Shift;
    uint16_t dmscDemoireR1;
    uint16_t dmscDemoireR2;
    uint16_t demoireEdgeR1;
    uint16_t demoireEdgeR2;
    uint16_t demoireEdgeT1;
    uint8_t demoireEdgeT2Shift;
    uint8_t dmscDemoireAreaThr;
    uint8_t dmscDemoireSatShrink;
} CamDeviceDmscDemoireConfig_t;

/* The 16-bit values come first and the four bytes last, so the record is 22 bytes without padding.
   Each field has a table of the same width in the auto part, in a different order. */
typedef struct CamDeviceDmscSharpenConfig_s {
    uint16_t dmscSharpenClipBlack;
    uint16_t dmscSharpenClipWhite;
    uint16_t dmscSharpenFactorBlack;
    uint16_t dmscSharpenFactorWhite;
    uint16_t dmscSharpenR1;
    uint16_t dmscSharpenR2;
    uint16_t dmscSharpenR3;
    uint16_t dmscSharpenT1;
    uint16_t dmscSharpenT3;
    uint8_t dmscSharpenSize;
    uint8_t dmscSharpenT2Shift;
    uint8_t dmscSharpenT4Shift;
    uint8_t dmscDenoiseStrength;
} CamDeviceDmscSharpenConfig_t;

/* Line sharpening exists in manual form only; the auto part has no table for it. One tail byte
   rounds the record up to 10. */
typedef struct CamDeviceDmscSharpenLineConfig_s {
    uint16_t dmscSharpenLineR1;
    uint16_t dmscSharpenLineR2;
    uint16_t dmscSharpenLineStrength;
    uint16_t dmscSharpenLineThr;
    uint8_t dmscSharpenLineThrShift1;
} CamDeviceDmscSharpenLineConfig_t;

/* Chroma limits are signed and may lie below zero, luma limits are unsigned. In each pair the
   maximum comes before the minimum, which matters for positional initialisers. */
typedef struct CamDeviceDmscSkinConfig_s {
    int16_t dmscSkinCbThrMax;
    int16_t dmscSkinCbThrMin;
    int16_t dmscSkinCrThrMax;
    int16_t dmscSkinCrThrMin;
    uint16_t dmscSkinYThrMax;
    uint16_t dmscSkinYThrMin;
} CamDeviceDmscSkinConfig_t;

/* The mode is a 4-byte enumeration here but a uint8_t table in the auto part, so each entry has to
   be converted rather than copied as memory. */
typedef struct CamDeviceDmscDepurpleConfig_s {
    CamDeviceDepurCbCrMode_t dmscDepurpleCbcrMode;
    uint8_t dmscDepurpleSatShrink;
    uint8_t dmscDepurpleThr;
} CamDeviceDmscDepurpleConfig_t;

/* Three coefficients each for blue and red, interleaved blue first, then a signed centre offset: 6
   x 4 + 2 x 2 = 28 bytes. */
typedef struct CamDeviceDmscCacConfig_s {
    float32_t aBlue;
    float32_t aRed;
    float32_t bBlue;
    float32_t bRed;
    float32_t cBlue;
    float32_t cRed;
    int16_t centerHoffs;
    int16_t centerVoffs;
} CamDeviceDmscCacConfig_t;

/* Sub-records with 2-byte alignment are packed closely: demoire at offset 6, sharpen at 22, line
   sharpening at 44, skin at 54. Two bytes of padding then put depurple at 68 and CAC at 76, for
   104 bytes. */
typedef struct CamDeviceDmscManualConfig_s {
    uint8_t demosaicThr;
    uint16_t dmscDirThrMax;
    uint16_t dmscDirThrMin;
    CamDeviceDmscDemoireConfig_t demoireCfg;
    CamDeviceDmscSharpenConfig_t sharpenCfg;
    CamDeviceDmscSharpenLineConfig_t sharpenLineCfg;
    CamDeviceDmscSkinConfig_t skinCfg;
    CamDeviceDmscDepurpleConfig_t depurpleCfg;
    CamDeviceDmscCacConfig_t cacCfg;
} CamDeviceDmscManualConfig_t;

typedef struct CamDeviceDmscAutoConfig_s {
    uint8_t autoLevel;
    float32_t gains[20];
    /* Sharpening and depurple are the only sub-functions with tables, and they bring their own
       switches per gain point. Demoire, skin, line sharpening and CAC are set through the manual
       record. */
    bool_t dmscSharpenEnable[20];
    bool_t dmscDepurpleEnable[20];
    uint16_t dmscSharpenFactorBlack[20];
    uint16_t dmscSharpenFactorWhite[20];
    uint16_t dmscSharpenClipBlack[20];
    uint16_t dmscSharpenClipWhite[20];
    uint16_t dmscSharpenT1[20];
    uint8_t dmscSharpenT2Shift[20];
    uint16_t dmscSharpenT3[20];
    uint8_t dmscSharpenT4Shift[20];
    uint8_t dmscDenoiseStrength[20];
    uint8_t dmscSharpenSize[20];
    uint16_t dmscSharpenR1[20];
    uint16_t dmscSharpenR2[20];
    uint16_t dmscSharpenR3[20];
    uint8_t dmscDepurpleSatShrink[20];
    uint8_t dmscDepurpleCbcrMode[20];
    uint8_t dmscDepurpleThr[20];
} CamDeviceDmscAutoConfig_t;

typedef struct CamDeviceDmscConfig_s {
    CamDeviceConfigMode_t configMode;
    CamDeviceDmscAutoConfig_t autoCfg;
    CamDeviceDmscManualConfig_t manualCfg;
} CamDeviceDmscConfig_t;

/* One switch for each of the six sub-functions, sent apart from their values. Depurple is last
   here but third among the sub-function flags of CamDeviceDmscStatus_t, so the flags must be
   matched by name. */
typedef struct CamDeviceDmscSubEnableConfig_s {
    bool_t cacEn;
    bool_t demoireEn;
    bool_t sharpenEn;
    bool_t sharpenLineEn;
    bool_t skinEn;
    bool_t depurpleEn;
} CamDeviceDmscSubEnableConfig_t;

/* Combines the module switch, the six sub-function switches and the values in one answer; setting
   them takes both the configuration and the sub-enable record. */
typedef struct CamDeviceDmscStatus_s {
    bool_t enable;
    bool_t cacEnable;
    bool_t dmscDemoireEnable;
    bool_t dmscDepurpleEnable;
    bool_t dmscSharpenEnable;
    bool_t dmscSharpenLineEnable;
    bool_t dmscSkinEnable;
    CamDeviceConfigMode_t currentMode;
    CamDeviceDmscManualConfig_t currentCfg;
} CamDeviceDmscStatus_t;

/* ------------------------------------------------------------------------------------------
 * Gamma correction (interface 1.0): 64-point curve
 * ---------------------------------------------------------------------------------------- */

typedef struct CamDeviceGcManualConfig_s {
    /* Two alternatives share this record: a standard curve given by standardVal, or the 64 values
       of curve. Likewise userCurveX says whether the x positions in curvePx are the caller's own. */
    bool_t standard;
    float32_t standardVal;
    uint16_t curve[64];
    bool_t userCurveX;
    uint32_t curvePx[64];
} CamDeviceGcManualConfig_t;

/* Carries y values only, 20 curves of 64 points or 2560 bytes. The x positions and the standard
   curve of the manual record have no counterpart, so the whole part is 2644 bytes. */
typedef struct CamDeviceGcAutoConfig_s {
    uint8_t autoLevel;
    float32_t gain[20];
    uint16_t curve[20][64];
} CamDeviceGcAutoConfig_t;

/* The mode member of this record is named mode. */
typedef struct CamDeviceGcConfig_s {
    CamDeviceConfigMode_t mode;
    CamDeviceGcAutoConfig_t autoCfg;
    CamDeviceGcManualConfig_t manualCfg;
} CamDeviceGcConfig_t;

typedef struct CamDeviceGcStatus_s {
    bool_t enable;
    CamDeviceConfigMode_t currentMode;
    CamDeviceGcManualConfig_t currentCfg;
} CamDeviceGcStatus_t;

/* ------------------------------------------------------------------------------------------
 * Functional safety (interface 1.0)
 * ---------------------------------------------------------------------------------------- */

typedef enum CAMDEV_ENUM32 CamDeviceFusaCrcLevel_e {
    CAMDEV_FUSA_CRC_LINE_ROI_LEVEL = 0,
    CAMDEV_FUSA_CRC_FRAME_LEVEL = 1,
    CAMDEV_FUSA_CRC_MAX = 2
} CamDeviceFusaCrcLevel_t;

/* Three values without a bound enumerator, unlike the CRC level above; a range check must compare
   with the last value. */
typedef enum CAMDEV_ENUM32 CamDeviceFusaCrcReverseMode_e {
    CAMDEV_FUSA_CRC_NOT_REVERSE = 0,
    CAMDEV_FUSA_CRC_TOTAL_REVERSE = 1,
    CAMDEV_FUSA_CRC_BYTE_REVERSE = 2
} CamDeviceFusaCrcReverseMode_t;

/* Each flag stands for one kind of fault and can be set by itself. The record reports nothing
   back. */
typedef struct CamDeviceFaultInjectConfig_s {
    bool_t ahbTimeOutEn;
    bool_t dupEn;
    bool_t ecc2bitEn;
    bool_t ecc1bitEn;
} CamDeviceFaultInjectConfig_t;

typedef struct CamDeviceFusaCrcRoiConfig_s {
    uint32_t crcRoiH;
    uint32_t crcRoiV;
} CamDeviceFusaCrcRoiConfig_t;

/* A region for each of three outputs, main and self 1 and 2, while level and reversal settings
   apply to all of them. Input reversal is a mode, output reversal merely a switch. */
typedef struct CamDeviceFusaCrcConfig_s {
    CamDeviceFusaCrcRoiConfig_t crcMpRoi;
    CamDeviceFusaCrcRoiConfig_t crcSp1Roi;
    CamDeviceFusaCrcRoiConfig_t crcSp2Roi;
    CamDeviceFusaCrcLevel_t crcLevel;
    CamDeviceFusaCrcReverseMode_t crcInRevEnMode;
    bool_t crcOutRevEn;
    bool_t crcXorEn;
} CamDeviceFusaCrcConfig_t;

/* One width and height pair; four of them make the 32-byte configuration below. */
typedef struct CamDeviceFusaPixelCountSize_s {
    uint32_t outH;
    uint32_t outV;
} CamDeviceFusaPixelCountSize_t;

/* Main resizer, self resizers 1 and 2, filter. */
typedef struct CamDeviceFusaPixelCountConfig_s {
    CamDeviceFusaPixelCountSize_t mrszSize;
    CamDeviceFusaPixelCountSize_t srsz1Size;
    CamDeviceFusaPixelCountSize_t srsz2Size;
    CamDeviceFusaPixelCountSize_t filtSize;
} CamDeviceFusaPixelCountConfig_t;

typedef struct CamDeviceFusaBistSize_s {
    uint32_t tpgBistImgHblank;
    uint32_t tpgBistImgVblank;
    uint32_t tpgBistImgHsize;
    uint32_t tpgBistImgVsize;
    uint32_t tpgBistSeed;
} CamDeviceFusaBistSize_t;

/* One checksum per component of an output frame. The first two test stages need only a single word
   per frame; the third stage uses this record for each output. */
typedef struct CamDeviceFusaBist2PathCrc_s {
    uint32_t yCrc;
    uint32_t cbCrc;
    uint32_t crCrc;
} CamDeviceFusaBist2PathCrc_t;

/* Each array has three entries, but the index differs in meaning: stages for tpgBistStage, frames
   for the checksums. The sizes add up to 60 + 12 + 12 + 3 x 36 = 192 bytes. */
typedef struct CamDeviceFusaBistConfig_s {
    CamDeviceFusaBistSize_t tpgBistStage[3];
    uint32_t bistCrcStage1Frm[3];
    uint32_t bistCrcStage2Frm[3];
    CamDeviceFusaBist2PathCrc_t bistMpCrcStage3Frm[3];
    CamDeviceFusaBist2PathCrc_t bistSp1CrcStage3Frm[3];
    CamDeviceFusaBist2PathCrc_t bistSp2CrcStage3Frm[3];
} CamDeviceFusaBistConfig_t;

/* Status words of the safety mechanisms carried by a safety event. */
typedef struct CamDeviceFuSaMisVal_s {
    uint32_t fusaEcc1MisVal;
    uint32_t fusaEcc2MisVal;
    uint32_t fusaEcc3MisVal;
    uint32_t fusaEcc4MisVal;
    uint32_t fusaEcc5MisVal;
    uint32_t fusaEcc6MisVal;
    uint32_t fusaDupMisVal;
    uint32_t fusaParityMisVal;
    uint32_t fusaLv1MisVal;
} CamDeviceFuSaMisVal_t;

/* ------------------------------------------------------------------------------------------
 * Exposure measurement, version 2 (interface 2.0)
 * ---------------------------------------------------------------------------------------- */

typedef enum CAMDEV_ENUM32 CamDeviceExpV2Sel_e {
    /* Names the pipeline stage at which the measurement taps the picture. The bound is called
       CAMDEV_EXP_STATE_MAX, without the word for input. */
    CAMDEV_EXP_INPUT_SEL_DEGAMMA = 0,
    CAMDEV_EXP_INPUT_SEL_AWBGAIN = 1,
    CAMDEV_EXP_INPUT_SEL_WDR3 = 2,
    CAMDEV_EXP_INPUT_SEL_LSC = 3,
    CAMDEV_EXP_STATE_MAX = 4
} CamDeviceExpV2Sel_t;

/* Tells how many bits of each statistics cell carry data. The cells are 32 bits wide in any case,
   so the type changes their interpretation and not the array. */
typedef enum CAMDEV_ENUM32 CamDeviceExpV2StatisticsType_e {
    CAMDEV_EXP_8BIT_DATA = 0,
    CAMDEV_EXP_16BIT_DATA = 1,
    CAMDEV_EXP_24BIT_DATA = 2,
    CAMDEV_EXP_BIT_DATA_MAX = 3
} CamDeviceExpV2StatisticsType_t;

typedef struct CamDeviceExpV2Config_s {
    CamDeviceExpV2Sel_t inputSelect;
    bool_t windowSetCustomEnable;
} CamDeviceExpV2Config_t;

typedef struct CamDeviceExpV2Status_s {
    bool_t enable;
} CamDeviceExpV2Status_t;

typedef struct CamDeviceExpV2Statistics_s {
    /* 4096 words of 4 bytes put the type at offset 16384, behind the data it describes, and the
       record at 16388 bytes. It must be read whole before the cells can be interpreted. */
    uint32_t statistics[4096]; /* one cell per measuring window */
    CamDeviceExpV2StatisticsType_t type;
} CamDeviceExpV2Statistics_t;

/* ------------------------------------------------------------------------------------------
 * Colour processing (interface 1.0) and the YUV range of the output
 * ---------------------------------------------------------------------------------------- */

typedef enum CAMDEV_ENUM32 CamDeviceCprocYuvRangeType_e {
    /* Zero is the invalid value, so a cleared record does not name a range by accident. The gamut
       enumeration below differs: its 0 is already BT601. */
    CAMDEV_CPROC_YUV_RANGE_INVALID = 0,
    CAMDEV_CPROC_YUV_RANGE_LIMIT_RANGE = 1,
    CAMDEV_CPROC_YUV_RANGE_FULL_RANGE = 2,
    CAMDEV_CPROC_YUV_RANGE_MAX = 3
} CamDeviceCprocYuvRangeType_t;

typedef enum CAMDEV_ENUM32 CamDeviceCprocColorGamutType_e {
    CAMDEV_CPROC_COLOR_GAMUT_BT601 = 0,
    CAMDEV_CPROC_COLOR_GAMUT_BT709 = 1,
    CAMDEV_CPROC_COLOR_GAMUT_BT2020 = 2,
    CAMDEV_CPROC_COLOR_GAMUT_MAX = 3
} CamDeviceCprocColorGamutType_t;

/* Four floats, 16 bytes. The auto part has one 20-entry table for each of them, in the same order. */
typedef struct CamDeviceCprocManualConfig_s {
    float32_t contrast;
    float32_t bright;
    float32_t saturation;
    float32_t hue;
} CamDeviceCprocManualConfig_t;

/* Padding after autoLevel and five tables of 80 bytes give 404 bytes; with mode and manual part
   the configuration is 424. */
typedef struct CamDeviceCprocAutoConfig_s {
    uint8_t autoLevel;
    float32_t gains[20];
    float32_t contrast[20];
    float32_t bright[20];
    float32_t saturation[20];
    float32_t hue[20];
} CamDeviceCprocAutoConfig_t;

typedef struct CamDeviceCprocConfig_s {
    CamDeviceConfigMode_t configMode;
    CamDeviceCprocAutoConfig_t autoCfg;
    CamDeviceCprocManualConfig_t manualCfg;
} CamDeviceCprocConfig_t;

typedef struct CamDeviceCprocStatus_s {
    bool_t enable;
    CamDeviceConfigMode_t currentMode;
    CamDeviceCprocManualConfig_t currentCfg;
} CamDeviceCprocStatus_t;

/* The type name ends in RangeS_t, unlike its tag. useOutConvMatrix tells whether the matrix given
   here is meant. Coefficient c of row r is at r * 3 + c, so the green share of the Cb row is at 1
   * 3 + 1 = 4. */
typedef struct CamDeviceCprocYuvRange_s {
    bool_t useOutConvMatrix;
    float32_t rgbToyuvMatrix[9]; /* row-major: Y row, Cb row, Cr row */
    CamDeviceCprocYuvRangeType_t yuvRange;
    CamDeviceCprocColorGamutType_t gamut;
} CamDeviceCprocYuvRangeS_t;

/* ------------------------------------------------------------------------------------------
 * Green equilibration (interface 2.0)
 * ---------------------------------------------------------------------------------------- */

typedef struct CamDeviceGeManualConfig_s {
    float32_t threshold;
} CamDeviceGeManualConfig_t;

/* One threshold for each gain point: 4 + 80 + 80 = 164 bytes. The configuration adds the mode and
   the single manual threshold for 172. */
typedef struct CamDeviceGeAutoConfig_s {
    uint8_t autoLevel;
    float32_t gain[20];
    float32_t threshold[20];
} CamDeviceGeAutoConfig_t;

/* The mode member of this record is named mode. */
typedef struct CamDeviceGeConfig_s {
    CamDeviceConfigMode_t mode;
    CamDeviceGeAutoConfig_t autoCfg;
    CamDeviceGeManualConfig_t manualCfg;
} CamDeviceGeConfig_t;

typedef struct CamDeviceGeStatus_s {
    bool_t enable;
    CamDeviceConfigMode_t currentMode;
    CamDeviceGeManualConfig_t currentCfg;
} CamDeviceGeStatus_t;

/* ------------------------------------------------------------------------------------------
 * Companding, expand stage (interface 1.1)
 * ---------------------------------------------------------------------------------------- */

typedef enum CAMDEV_ENUM32 CamDeviceCpdType_e {
    /* Misspelled in the interface, so it has to be written this way. Expand is the only usable
       type, and the enumeration has no bound. */
    CAMDEV_CPD_TYPE_INAVLID = 0,
    CAMDEV_CPD_TYPE_EXPAND = 1
} CamDeviceCpdType_t;

typedef struct CamDeviceExpandConfig_s {
    /* Because only the low 8 bits are kept, a step of 300 would act as 300 - 256 = 44. Steps
       therefore have to stay within 0 to 255. */
    uint32_t expandCurveX[64]; /* segment x steps; the hardware keeps the low 8 bits */
    uint32_t expandCurveY[64];
    bool_t expandUseOutYcurve;
} CamDeviceExpandConfig_t;

/* No mode and no inner manual part: the expand record is the whole configuration. The status
   nevertheless has the usual currentMode. */
typedef struct CamDeviceCpdConfig_s {
    CamDeviceExpandConfig_t expandCfg;
} CamDeviceCpdConfig_t;

typedef struct CamDeviceCpdStatus_s {
    bool_t enable;
    CamDeviceConfigMode_t currentMode;
    CamDeviceExpandConfig_t currentCfg;
} CamDeviceCpdStatus_t;

/* ------------------------------------------------------------------------------------------
 * Digital gain (interface 1.0): manual only
 * ---------------------------------------------------------------------------------------- */

typedef struct CamDeviceDgManualConfig_s {
    /* Blue comes first and red last, the reverse of CamDeviceRawChannelFloat_t. Both are four
       floats, so a block copy would compile and swap red with blue and the two greens. */
    float32_t digitalGainB;
    float32_t digitalGainGb;
    float32_t digitalGainGr;
    float32_t digitalGainR;
} CamDeviceDgManualConfig_t;

/* Only a wrapper around the four gains; there is no mode to set, although the status reports one. */
typedef struct CamDeviceDgConfig_s {
    CamDeviceDgManualConfig_t manualCfg;
} CamDeviceDgConfig_t;

typedef struct CamDeviceDgStatus_s {
    bool_t enable;
    CamDeviceConfigMode_t currentMode;
    CamDeviceDgManualConfig_t currentCfg;
} CamDeviceDgStatus_t;

/* ------------------------------------------------------------------------------------------
 * Auto exposure (interface 4.0)
 * ---------------------------------------------------------------------------------------- */

typedef enum CAMDEV_ENUM32 CamDeviceAeSemMode_e {
    /* Zero selects fixed evaluation. The metadata value takes its input from the picture's
       metadata, and 3 is only the bound. */
    CAMDEV_AE_SCENE_EVALUATION_FIX = 0,
    CAMDEV_AE_SCENE_EVALUATION_ADAPTIVE = 1,
    CAMDEV_AE_SCENE_METADATA = 2,
    CAMDEV_AE_SCENE_EVALUATION_MAX = 3
} CamDeviceAeSemMode_t;

/* Only the user-defined value makes userDefinedPeriodus in CamDeviceAeFlickerMode_t meaningful;
   the 50 Hz and 60 Hz values imply their period. */
typedef enum CAMDEV_ENUM32 CamDeviceAeFlickerPeriod_e {
    CAMDEV_AE_FLICKER_PERIOD_OFF = 0,
    CAMDEV_AE_FLICKER_PERIOD_50Hz = 1,
    CAMDEV_AE_FLICKER_PERIOD_60Hz = 2,
    CAMDEV_AE_FLICKER_PERIOD_USER_DEFINED = 3,
    CAMDEV_AE_FLICKER_PERIOD_MAX = 4
} CamDeviceAeFlickerPeriod_t;

typedef enum CAMDEV_ENUM32 CamDeviceAePerformanceOptiMode_e {
    CAMDEV_AE_PERFORMANCE_NO_OPTIMIZATION = 0,
    CAMDEV_AE_PERFORMANCE_GENERAL_OPTIMIZATION = 1,
    CAMDEV_AE_PERFORMANCE_FAST_OPTIMIZATION = 2
} CamDeviceAePerformanceOptiMode_t;

/* IR is the only kind of extra light, so the bound is 1. The name CAMDEV_AE_MAX belongs to this
   enumeration alone and does not bound any other AE value. */
typedef enum CAMDEV_ENUM32 CamDeviceAeExLightType_e {
    CAMDEV_AE_IR_LIGHT = 0,
    CAMDEV_AE_MAX = 1
} CamDeviceAeExLightType_t;

typedef enum CAMDEV_ENUM32 CamDeviceAeStrategyMode_e {
    CAMDEV_AE_STRATEGY_OFF = 0,
    CAMDEV_AE_STRATEGY_HIGHLIGHT_PRIOR = 1,
    CAMDEV_AE_STRATEGY_LOWLIGHT_PRIOR = 2,
    CAMDEV_AE_STRATEGY_MAX = 3
} CamDeviceAeStrategyMode_t;

/* The numbers are the same as in CamDeviceAwbState_t. Zero is invalid, so a record that was never
   filled does not look like a running control. */
typedef enum CAMDEV_ENUM32 CamDeviceAeState_e {
    CAMDEV_AE_STATE_INVALID = 0,
    CAMDEV_AE_STATE_INITIALIZED = 1,
    CAMDEV_AE_STATE_STOPPED = 2,
    CAMDEV_AE_STATE_RUNNING = 3,
    CAMDEV_AE_STATE_LOCKED = 4,
    CAMDEV_AE_STATE_MAX = 5
} CamDeviceAeState_t;

typedef enum CAMDEV_ENUM32 CamDeviceAeFrontGroundType_e {
    CAMDEV_AE_FRONT_MODE = 0,
    CAMDEV_AE_FACE_MODE = 1,
    CAMDEV_AE_TOUCH_MODE = 2,
    CAMDEV_AE_FRONT_MODE_MAX = 3
} CamDeviceAeFrontGroundType_t;

/* Everything before frameCalEnable consists of 4-byte fields: the linear level is at offset 108,
   the HDR level at 176 and the window weights start at 188. The weights alone take 4096 bytes. */
typedef struct CamDeviceAeConfig_s {
    float32_t setPoint;
    float32_t tolerance;
    float32_t dampOver;
    float32_t dampUnder;
    float32_t dampUnderRatio;
    float32_t dampUnderGain;
    float32_t dampOverRatio;
    float32_t dampOverGain;
    float32_t motionFilter;
    float32_t motionThreshold;
    float32_t targetFilter;
    float32_t lowlightLinearRepress[8];
    float32_t lowlightLinearGain[8];
    uint32_t lowlightLinearLevel; /* entries used in the two tables above */
    float32_t lowlightHdrRepress[8];
    float32_t lowlightHdrGain[8];
    /* Counterpart of lowlightLinearLevel for the two HDR tables above. Both counts can reach 8,
       the length of the arrays. */
    uint32_t lowlightHdrLevel;
    float32_t wdrContrastMin;
    float32_t wdrContrastMax;
    float32_t expv2WindowWeight[1024]; /* one weight per exposure-statistics window */
    bool_t frameCalEnable;
    bool_t expDecomposeCustom;
    CamDeviceAePerformanceOptiMode_t performanceOptiMode;
    bool_t exLightEnable;
    CamDeviceAeExLightType_t exLightType;
    float32_t maxExpForExlight;
    float32_t minExpForExlight;
    /* Chooses which of the luma thresholds below is relevant, the highlight or the low light one;
       with the strategy off neither is. */
    CamDeviceAeStrategyMode_t aeStrategyMode;
    float32_t highLightLumathr;
    float32_t histRatioSlope;
    float32_t maxHistOffset;
    float32_t lowLightLumathr;
    float32_t lumindexCalib;
} CamDeviceAeConfig_t;

typedef struct CamDeviceAeFlickerMode_s {
    CamDeviceAeFlickerPeriod_t flickerPeriod;
    float32_t userDefinedPeriodus; /* microseconds, user-defined period only */
} CamDeviceAeFlickerMode_t;

/* Scene evaluation and flicker settings travel together, so changing one means sending the other
   as well. The record is 12 bytes. */
typedef struct CamDeviceAeMode_s {
    CamDeviceAeSemMode_t semMode;
    CamDeviceAeFlickerMode_t antiFlickerMode;
} CamDeviceAeMode_t;

typedef struct CamDeviceAeResult_s {
    float32_t meanluma;
    float32_t lumaIndex;
} CamDeviceAeResult_t;

/* The type says whether a face or a touched area is the foreground, and each has its own weight,
   so both weights can stay filled when the type changes. */
typedef struct CamDeviceAeFrontGroundConfig_s {
    CamDeviceAeFrontGroundType_t aeFrontGroundType;
    float32_t aeFaceWeight;
    float32_t aeTouchWeight;
} CamDeviceAeFrontGroundConfig_t;

/* One row of a user exposure table; the exposure time is in microseconds. */
typedef struct CamDeviceEsTable_s {
    float32_t exposureTime;
    float32_t aGain;
    float32_t dGain;
    float32_t ispGain;
} CamDeviceEsTable_t;

/* Eight rows of 16 bytes put the count at offset 128, behind the rows; three tail bytes make the
   record 132. Rows from expTableNum on carry no meaning. */
typedef struct CamDeviceExpTable_s {
    CamDeviceEsTable_t expTable[8];
    uint8_t expTableNum; /* rows used, at most 8 */
} CamDeviceExpTable_t;

/* A window of 8 bytes and its own weight, 12 bytes. roiWeight in the list below is a single
   further weight for the whole list. */
typedef struct CamDeviceRoiWindow_s {
    CamDeviceWindow_t window;
    float32_t weight;
} CamDeviceRoiWindow_t;

/* Regions of interest of AE and AWB. */
typedef struct CamDeviceRoi_s {
    /* The count is one byte, followed by three of padding, and the array keeps its full length
       whatever the count: 4 + 4 + 25 x 12 = 308 bytes. */
    uint8_t roiNum; /* windows used, at most 25 */
    float32_t roiWeight;
    CamDeviceRoiWindow_t roiWindow[25];
} CamDeviceRoi_t;

/* ------------------------------------------------------------------------------------------
 * Auto white balance (interface 4.0)
 * ---------------------------------------------------------------------------------------- */

typedef enum CAMDEV_ENUM32 CamDeviceAwbMode_e {
    CAMDEV_AWB_MODE = 0,
    /* The misspelling belongs to the interface. The per-frame metadata record has its own pair of
       values for the same choice, CamDeviceAwbWorkMode_t. */
    CAMDEV_AWB_METEDATA_MODE = 1
} CamDeviceAwbMode_t;

typedef enum CAMDEV_ENUM32 CamDeviceAwbPerformanceOptiMode_e {
    CAMDEV_AWB_PERFORMANCE_NO_OPTIMIZATION = 0,
    CAMDEV_AWB_PERFORMANCE_GENERAL_OPTIMIZATION = 1,
    CAMDEV_AWB_PERFORMANCE_FAST_OPTIMIZATION = 2
} CamDeviceAwbPerformanceOptiMode_t;

typedef enum CAMDEV_ENUM32 CamDeviceAwbState_e {
    CAMDEV_AWB_STATE_INVALID = 0,
    CAMDEV_AWB_STATE_INITIALIZED = 1,
    CAMDEV_AWB_STATE_STOPPED = 2,
    CAMDEV_AWB_STATE_RUNNING = 3,
    CAMDEV_AWB_STATE_LOCKED = 4,
    CAMDEV_AWB_STATE_MAX = 5
} CamDeviceAwbState_t;

/* Eight named illuminants, while the arrays over illuminations in the AWB configuration have ten
   entries. The bound 8 is thus not the length of those arrays. */
typedef enum CAMDEV_ENUM32 CamDeviceCalibIllumType_e {
    CAMDEV_CALIB_ILLUM_TYPE_A = 0,
    CAMDEV_CALIB_ILLUM_TYPE_D50 = 1,
    CAMDEV_CALIB_ILLUM_TYPE_D65 = 2,
    CAMDEV_CALIB_ILLUM_TYPE_D75 = 3,
    CAMDEV_CALIB_ILLUM_TYPE_F2 = 4,
    CAMDEV_CALIB_ILLUM_TYPE_F11 = 5,
    CAMDEV_CALIB_ILLUM_TYPE_F12 = 6,
    CAMDEV_CALIB_ILLUM_TYPE_H = 7,
    CAMDEV_CALIB_ILLUM_TYPE_MAX = 8
} CamDeviceCalibIllumType_t;

/* One switch for three integer preferences, named after the illuminants D65, CWF and A. */
typedef struct CamDeviceAwbTemPreferenceWeight_s {
    bool_t temptureEnbale;
    uint16_t preferenceD65;
    uint16_t preferenceCwf;
    uint16_t preferenceA;
} CamDeviceAwbTemPreferenceWeight_t;

/* A point in the rg and bg plane with a distance threshold. This form is used for the three fixed
   points and has no weight, unlike the custom form below. */
typedef struct CamDeviceAwbConfoundPosition_s {
    bool_t customPositionEnable;
    float32_t rg;
    float32_t bg;
    float32_t threshold;
} CamDeviceAwbConfoundPosition_t;

/* The enable flag of a custom confound point is one byte (0 or 1), not a bool_t. */
typedef struct CamDeviceAwbConfoundPositionCustom_s {
    uint8_t customPositionEnable;
    float32_t rg;
    float32_t bg;
    float32_t threshold;
    float32_t weight;
} CamDeviceAwbConfoundPositionCustom_t;

/* Has the fields of the custom confound point, but its flag is a bool_t instead of one byte.
   Copying field by field keeps the flag right where a block copy depends on the width of bool_t. */
typedef struct CamDeviceAwbCalibPoint_s {
    bool_t customPositionEnable;
    float32_t rg;
    float32_t bg;
    float32_t threshold;
    float32_t weight;
} CamDeviceAwbCalibPoint_t;

/* Brightness level i goes with weight i, 18 pairs. The AWB configuration holds ten of these
   records. */
typedef struct CamDeviceAwbLightWeightLevel_s {
    bool_t lightWeightLevelEnable;
    float32_t brightnessLevel[18];
    float32_t weight[18];
} CamDeviceAwbLightWeightLevel_t;

/* The gains are 16-bit integers, although brightness is a float and gains elsewhere in this header
   are mostly floats. One entry of each array forms a row. */
typedef struct CamDeviceAwbPreferenceGain_s {
    bool_t preferenceGainEnable;
    float32_t brightnessLevel[18];
    uint16_t grayRgain[18];
    uint16_t grayBgain[18];
} CamDeviceAwbPreferenceGain_t;

/* Two switches with separate jobs: damping as a whole, and whether manualDampCoff replaces the
   computed coefficient. The coefficient only matters with both set. */
typedef struct CamDeviceAwbDamping_s {
    bool_t useDamping;
    bool_t useManualDampCoff;
    float32_t manualDampCoff;
} CamDeviceAwbDamping_t;

/* Per-illumination data comes as arrays of ten, point lists as arrays of 25 with a count. Unused
   entries still travel, so the size is constant. */
typedef struct CamDeviceAwbConfig_s {
    float32_t confidenceThreshold[10];
    CamDeviceAwbTemPreferenceWeight_t temPreference;
    CamDeviceAwbConfoundPosition_t confoundPointCwf;
    CamDeviceAwbConfoundPosition_t confoundPointTl84;
    CamDeviceAwbConfoundPosition_t confoundPointD65;
    /* Switches the custom list as a whole, while each entry has its own flag too. A point takes
       part only if it lies below the count and both flags are set. */
    bool_t confoundPointCustomEnable;
    uint8_t confoundPointNum; /* entries of confoundPointCustom used, at most 25 */
    CamDeviceAwbConfoundPositionCustom_t confoundPointCustom[25];
    CamDeviceAwbLightWeightLevel_t lightWeightLevel[10];
    CamDeviceAwbPreferenceGain_t grayPreference[10];
    CamDeviceAwbPerformanceOptiMode_t performanceOptiMode;
    float32_t awbEnterLockThreshold;
    float32_t awbEnterUnlockThreshold;
    CamDeviceAwbDamping_t awbDampingCfg;
    bool_t awbFrameCal;
    float32_t nonLinearThd;
    bool_t calibPointCustomEnable;
    uint8_t calibPointNum; /* entries of calibPoint used, at most 25 */
    CamDeviceAwbCalibPoint_t calibPoint[25];
} CamDeviceAwbConfig_t;

typedef struct CamDeviceAwbResult_s {
    uint16_t awbCCT; /* correlated colour temperature found */
} CamDeviceAwbResult_t;

/* One weight per calibrated illumination. */
typedef float32_t CamDeviceAwbTemWeight_t[10];

/* Overrides for values that otherwise come from calibration, marked by useManualCalib. Each fade
   array is paired by index with the GainDist array behind it, 16 points per curve. */
typedef struct CamDeviceAwbCalibData_s {
    bool_t useManualCalib;
    float32_t rgProjIndoorMin;
    float32_t rgProjMax;
    float32_t kFactor;
    float32_t centerLineRg;
    float32_t centerLineBg;
    float32_t centerLineD;
    float32_t fade1[16];
    float32_t fade1GainDist[16];
    float32_t fade2[16];
    float32_t fade2GainDist[16];
    float32_t fIIRDampCoefAdd;
    float32_t fIIRDampCoefSub;
    float32_t fIIRDampFilterThreshold;
    float32_t fIIRDampingCoefMin;
    float32_t fIIRDampingCoefMax;
    float32_t fIIRDampingCoefInit;
    /* The only signed integer of the record; the other filter settings are floats. */
    int32_t expPriorFilterSizeMax;
} CamDeviceAwbCalibData_t;

typedef struct CamDeviceAwbFrontGroundConfig_s {
    bool_t faceAwbEnable;
    uint8_t roiNum;
    float32_t faceWeight;
    float32_t rg;
    float32_t bg;
} CamDeviceAwbFrontGroundConfig_t;

/* ------------------------------------------------------------------------------------------
 * Black level subtraction (interface 1.0): levels in the order of the input's 2 x 2 pattern
 * ---------------------------------------------------------------------------------------- */

typedef struct CamDeviceBlsManualConfig_s {
    /* Ordered by position in the pattern, not by colour: which colour bls[0] belongs to depends on
       the Bayer pattern. For RGGB it is red, for BGGR blue. */
    uint32_t bls[4]; /* top left, top right, bottom left, bottom right */
} CamDeviceBlsManualConfig_t;

/* The second index of the table is the same position as in the manual record, so row i is one
   complete manual setting for gains[i]. Size: 4 + 80 + 320 = 404 bytes. */
typedef struct CamDeviceBlsAutoConfig_s {
    uint8_t autoLevel;
    float32_t gains[20];
    uint32_t bls[20][4];
} CamDeviceBlsAutoConfig_t;

typedef struct CamDeviceBlsConfig_s {
    CamDeviceConfigMode_t configMode;
    CamDeviceBlsAutoConfig_t autoCfg;
    CamDeviceBlsManualConfig_t manualCfg;
} CamDeviceBlsConfig_t;

typedef struct CamDeviceBlsStatus_s {
    bool_t enable;
    CamDeviceConfigMode_t currentMode;
    CamDeviceBlsManualConfig_t currentCfg;
} CamDeviceBlsStatus_t;

/* ------------------------------------------------------------------------------------------
 * Colour correction matrix (interface 1.1): auto part, manual part, then the mode
 * ---------------------------------------------------------------------------------------- */

typedef struct CamDeviceCcmAutoConfig_s {
    /* The auto part holds strengths for the gain points and a damping, but no matrices; the only
       matrix in this configuration is the manual one. */
    uint8_t autoLevel;
    float32_t gains[20];
    float32_t damping;
    float32_t strength[20];
} CamDeviceCcmAutoConfig_t;

typedef struct CamDeviceCcmManualConfig_s {
    /* Coefficient c of row r is at r * 3 + c, and ccOffset[r] belongs to the same row. The record
       is 12 floats, 48 bytes. */
    float32_t ccMatrix[9]; /* row by row */
    float32_t ccOffset[3];
} CamDeviceCcmManualConfig_t;

/* With the mode last, autoCfg is at offset 0, manualCfg at 168 and configMode at 216. Generic code
   that writes the mode into the first word would overwrite autoLevel instead. */
typedef struct CamDeviceCcmConfig_s {
    CamDeviceCcmAutoConfig_t autoCfg;
    CamDeviceCcmManualConfig_t manualCfg;
    CamDeviceConfigMode_t configMode;
} CamDeviceCcmConfig_t;

typedef struct CamDeviceCcmStatus_s {
    bool_t enable;
    CamDeviceConfigMode_t currentMode;
    CamDeviceCcmManualConfig_t currentCfg;
} CamDeviceCcmStatus_t;

/* ------------------------------------------------------------------------------------------
 * Defect pixel cluster correction (interface 1.0): mode, manual part, then auto part
 * ---------------------------------------------------------------------------------------- */

typedef struct CamDeviceDpccManualConfig_s {
    bool_t bptEnable; /* table of known bad pixels */
    /* Entry i of both position arrays is one pixel, so the number must not exceed 2048. The arrays
       take 4096 bytes each and are sent whole even for a short list. */
    uint16_t bptNum;  /* entries of the two position tables used */
    uint8_t bptOutMode;
    uint16_t bptPosX[2048];
    uint16_t bptPosY[2048];
    uint8_t lineMadFac[2][3];
    uint8_t lineThresh[2][3];
    /* Three entries, matching the second index of the [2][3] arrays around it. */
    uint16_t methodsSet[3];
    uint8_t outMode;
    uint8_t pgFac[2][3];
    uint8_t rgFac[2][3];
    uint8_t rndOffs[2][3];
    uint8_t rndThresh[2][3];
    uint8_t roLimits[2][3];
    uint8_t setUse;
} CamDeviceDpccManualConfig_t;

/* One byte in place of tables over gain, so this module does not follow the usual auto shape. */
typedef struct CamDeviceDpccAutoConfig_s {
    uint8_t autoModeSelect; /* the preset the engine uses in auto mode */
} CamDeviceDpccAutoConfig_t;

/* The manual part comes before the auto part, as with lens shading. The single auto byte therefore
   lies behind more than 8 KB of manual data. */
typedef struct CamDeviceDpccConfig_s {
    CamDeviceConfigMode_t configMode;
    CamDeviceDpccManualConfig_t manualCfg;
    CamDeviceDpccAutoConfig_t autoCfg;
} CamDeviceDpccConfig_t;

typedef struct CamDeviceDpccStatus_s {
    bool_t enable;
    CamDeviceConfigMode_t currentMode;
    CamDeviceDpccManualConfig_t currentCfg;
} CamDeviceDpccStatus_t;

/* ------------------------------------------------------------------------------------------
 * Module auto-control: what the auto tables of the tuning modules are looked up by
 * ---------------------------------------------------------------------------------------- */

typedef enum CAMDEV_ENUM32 CamDeviceModuleAutoWorkMode_e {
    /* The same auto tables can be looked up by gain or by lux index. This choice is made once for
       the modules and not in their own configurations. */
    CAMDEV_MODULE_AUTO_GAIN_MODE = 0,
    CAMDEV_MODULE_AUTO_LUX_INDEX_MODE = 1,
    CAMDEV_MODULE_AUTO_MODE_MAX = 2
} CamDeviceModuleAutoWorkMode_t;

typedef struct CamDeviceModuleAutoCtrlConfig_s {
    CamDeviceModuleAutoWorkMode_t workMode;
} CamDeviceModuleAutoCtrlConfig_t;

/* ------------------------------------------------------------------------------------------
 * Camera device core: handle record, creation, pipeline, events
 * ---------------------------------------------------------------------------------------- */

/* The Linux side's record of one camera device (handle and message cookie). */
typedef struct CamDeviceContext_s {
    uint32_t ispHwId;    /* hardware pipe, 0 to 5 */
    uint32_t ispVtId;    /* virtual device within the pipe, 0 to 15 */
    /* Sixteen virtual devices per pipe keep the numbers distinct: pipe 2 with device 3 gives 35,
       and the highest is 5 * 16 + 15 = 95. Dividing by 16 gives the pipe back, the remainder the
       device. */
    uint32_t instanceId; /* ispHwId * 16 + ispVtId */
    uint32_t cookie;     /* incremented before each command sent for the device */
} CamDeviceContext_t;

/* Starts with an invalid value, so a zeroed create configuration does not silently select a
   source. */
typedef enum CAMDEV_ENUM32 CamDeviceInputType_e {
    CAMDEV_INPUT_TYPE_INVALID = 0,
    CAMDEV_INPUT_TYPE_SENSOR = 1,
    CAMDEV_INPUT_TYPE_IMAGE = 2,
    CAMDEV_INPUT_TYPE_TPG = 3
} CamDeviceInputType_t;

/* Value sets of the create configuration's words and of the path and chain numbers; the
 * records carry them as plain 32-bit words. */
typedef uint32_t CamDeviceStreamPortId;  /* camera port 1 to 4 */
/* Zero is outside this value set, so a cleared word is not a valid operation, while selection and
   register mode below do accept 0. */
typedef uint32_t CamDeviceMcmOperation;  /* 1 or 2 */
typedef uint32_t CamDeviceMcmSelection;  /* 0 or 1 */
typedef uint32_t CamDeviceMcmRegCfgMode; /* 0 or 1 */
typedef uint32_t CamDeviceOutputType;    /* 1 to 3 */
typedef uint32_t CamDevicePipeOutPath;   /* 0 main, 1 and 2 self, 3 raw, 4 HDR raw */
typedef uint32_t CamDeviceBufChainId;    /* 0 to 7 */

/* The create configuration that follows the instance identifier in the create command. */
typedef struct CamDeviceCreateConfig_s {
    /* Nineteen words, counting the name as five, make 76 bytes without padding. The spelling
       xPices and yPices is shared with the peers. */
    uint32_t ispHwId;
    CamDeviceInputType_t inputType;
    /* A fixed field of 20 bytes inside the record, not a pointer, so the name itself is sent. */
    char sensorName[20];
    uint32_t workMode; /* 1 stream, 2 multi-camera, 3 memory input */
    uint32_t mcmPortId;
    uint32_t mcmOperation;
    uint32_t mcmSelection;
    uint32_t mcmRegCfgMode;
    uint32_t tileOp;  /* 0 to 2; 0 leaves the joint mode unused */
    uint32_t tileNum; /* tile joint mode 0 to 3 */
    uint32_t xPices;  /* horizontal tile pieces, 1 to 4 */
    uint32_t yPices;  /* vertical tile pieces, 1 to 3 */
    uint32_t outputType;
    uint32_t seqPriority; /* 0 to 15 */
    uint32_t reserved;
} CamDeviceCreateConfig;

/* Module-enable word given at connect: one bit per pipeline module; bits that name no
 * module are ignored. */
typedef uint32_t CamDeviceModuleEnableMask_t;

/* The positions have gaps, such as bits 3, 5 and 8, so a module's bit cannot be found by counting.
   Masks are combined with OR: CCM, GC and WB together are 0x10 + 0x10000 + 0x800000 = 0x810010. */
#define CAMDEV_MODULE_EN_HDR (1u << 2)
#define CAMDEV_MODULE_EN_CCM (1u << 4)
#define CAMDEV_MODULE_EN_CPD (1u << 6)
#define CAMDEV_MODULE_EN_CNR (1u << 7)
#define CAMDEV_MODULE_EN_CPROC (1u << 9)
#define CAMDEV_MODULE_EN_DMSC (1u << 11)
#define CAMDEV_MODULE_EN_DG (1u << 12)
#define CAMDEV_MODULE_EN_DPCC (1u << 13)
#define CAMDEV_MODULE_EN_EE (1u << 15)
#define CAMDEV_MODULE_EN_GC (1u << 16)
#define CAMDEV_MODULE_EN_GE (1u << 17)
#define CAMDEV_MODULE_EN_GTM (1u << 18)
#define CAMDEV_MODULE_EN_LSC (1u << 19)
#define CAMDEV_MODULE_EN_RGBIR (1u << 22)
#define CAMDEV_MODULE_EN_WB (1u << 23)
#define CAMDEV_MODULE_EN_WDR (1u << 24)
#define CAMDEV_MODULE_EN_3DNR (1u << 25)
#define CAMDEV_MODULE_EN_2DNR (1u << 26)

/* Numbered differently from CamDeviceSensorNativeMode_t: 3DOL is 1 here and 2 there, 4DOL is 7
   here and 3 there. Assigning one to the other needs a translation. */
typedef enum CAMDEV_ENUM32 CamDeviceStitchingMode_e {
    CAMDEV_STITCHING_DUAL_DCG = 0,
    CAMDEV_STITCHING_3DOL = 1,
    CAMDEV_STITCHING_LINEBYLINE = 2,
    CAMDEV_STITCHING_16BIT_COMPRESS = 3,
    CAMDEV_STITCHING_DUAL_DCG_NOWAIT = 4,
    CAMDEV_STITCHING_2DOL = 5,
    CAMDEV_STITCHING_L_AND_S = 6,
    CAMDEV_STITCHING_4DOL = 7,
    CAMDEV_STITCHING_MAX = 8
} CamDeviceStitchingMode_t;

/* Separate swap codes for the raw output and two others. The allowed values are zero or a single
   bit, so codes cannot be added together. */
typedef struct CamDevicePipeOutSwap_s {
    uint32_t rawSwap; /* each 0, 1, 2, 4 or 8 */
    uint32_t swap1;
    uint32_t swap2;
} CamDevicePipeOutSwap_t;

/* Format of an output path (main, self 1, self 2, raw, HDR raw). */
typedef struct CamDevicePipeOutFmt_s {
    uint32_t width;
    uint32_t height;
    uint32_t outType;  /* 0 or 1 */
    uint32_t format;   /* 0 to 30, 31 none set */
    /* Given as the number of bits, whereas CamDevicePipeInFmt_t uses the codes 0 to 2. A 10-bit
       picture is 10 here and 1 there. */
    uint32_t bitDepth; /* 8, 10 or 12 */
    uint32_t alpha;    /* formats 12 and 17, low 8 bits */
    uint32_t yuvOrder; /* 0 to 5 */
    CamDevicePipeOutSwap_t swap;
    /* Four offsets against two strides, so they do not share an index. With the swap words the
       record is 64 bytes long, all of it 32-bit words. */
    uint32_t bufOffset[4];
    uint32_t bufStride[2]; /* YUV/RGB line stride, raw line stride */
} CamDevicePipeOutFmt_t;

/* Format of an input path (memory input 0, memory input 1, test pattern). */
typedef struct CamDevicePipeInFmt_s {
    uint32_t width;
    uint32_t height;
    uint32_t inFormat; /* 0 to 16, 17 not set */
    uint32_t bitDepth; /* 0 8-bit, 1 10-bit, 2 12-bit */
    /* Describes the pixel order of raw input and can name RGB-IR patterns as well, since it uses
       the full enumeration. */
    CamDeviceRawPattern_t bayerPattern;
    CamDeviceStitchingMode_t stitchingMode;
} CamDevicePipeInFmt_t;

/* Configuration of a buffer chain, carried after the chain identifier. Block types:
 * 0 non-blocking, 1 timed (time-out in milliseconds), 2 blocking. */
typedef struct CamDeviceBufChainConfig_s {
    uint32_t userData;          /* kept for output chains 0 to 5 */
    /* One depth serves both queues, while each queue has its own block type and time-out below. */
    uint32_t queueDepth;        /* depth of both queues, buffers moved to the empty queue */
    uint32_t emptyQueBlockType;
    /* Only looked at with block type 1; the other two types either return at once or wait without
       limit. */
    uint32_t emptyQueTimeout;
    uint32_t fullQueBlockType;
    uint32_t fullQueTimeout;
} CamDeviceBufChainConfig_t;

/* ISP notification events; the class of an event is its identifier with the low 12 bits
 * cleared. */
typedef enum CAMDEV_ENUM32 ispNotifyEventId_e {
    ISP_NOTIFY_EVENT_ISP_BASE = 0x1000,
    /* Clearing the low 12 bits gives the class: 0x1011 becomes 0x1000, and 0x2101 becomes 0x2000,
       the memory interface base. */
    ISP_NOTIFY_EVENT_ISP_FUSA = 0x1011,
    ISP_NOTIFY_EVENT_MI_BASE = 0x2000,
    ISP_NOTIFY_EVENT_MP_YCBCR_ENTRY_DONE = 0x2100,
    ISP_NOTIFY_EVENT_MP_RAW_ENTRY_DONE = 0x2101,
    ISP_NOTIFY_EVENT_SP1_YCBCR_ENTRY_DONE = 0x2102,
    ISP_NOTIFY_EVENT_SP2_YCBCR_ENTRY_DONE = 0x2103,
    ISP_NOTIFY_EVENT_SW_EXCEPTION_BASE = 0x5000,
    /* Has the same value as its class base, so a switch can list only one of the two names. */
    ISP_NOTIFY_EVENT_SW_EXCEPTION_AUTO_CTRL = 0x5000
} ispNotifyEventId_t;

/* (event identifier, event data, user context) */
typedef void (*ispNotifyEventFunc_t)(const ispNotifyEventId_t eventId, void *pEventData, void *pUserContext);

/* The safety event has the number 0x1011 in both event enumerations, so it can be passed on
   unchanged apart from the cast. */
typedef enum CAMDEV_ENUM32 CamDeviceEventId_e {
    CAMDEV_ISP_EVENT_INVALID = 0,
    CAMDEV_ISP_EVENT_BASE = 0x1000,
    CAMDEV_ISP_EVENT_FUSA = 0x1011
} CamDeviceEventId_t;

/* Safety-event callback: raised with CAMDEV_ISP_EVENT_FUSA and the mechanisms' status words. */
typedef void (*CamDeviceEventFunc_t)(const CamDeviceEventId_t eventId, CamDeviceFuSaMisVal_t *pMisVal,
                                     void *pUserContext);

/* ------------------------------------------------------------------------------------------
 * Per-frame metadata of an image input
 * ---------------------------------------------------------------------------------------- */

typedef enum CAMDEV_ENUM32 CamDeviceAwbWorkMode_e {
    CAMDEV_AWB_WORK_MODE_KVO_CTRL = 0,
    CAMDEV_AWB_WORK_MODE_METADATA_CTRL = 1,
    CAMDEV_AWB_WORK_MODE_MAX = 2
} CamDeviceAwbWorkMode_t;

/* Same two values as for white balance, but separate types: exposure and white balance can be
   driven by metadata independently of each other. */
typedef enum CAMDEV_ENUM32 CamDeviceAeWorkMode_e {
    CAMDEV_AE_WORK_MODE_KVO_CTRL = 0,
    CAMDEV_AE_WORK_MODE_METADATA_CTRL = 1,
    CAMDEV_AE_WORK_MODE_MAX = 2
} CamDeviceAeWorkMode_t;

/* The maximum comes first, then minimum and step, so a positional initialiser for 1 to 100 starts
   with 100. */
typedef struct CamDeviceIntegerRange_s {
    uint32_t max;
    uint32_t min;
    uint32_t step;
} CamDeviceIntegerRange_t;

typedef struct CamDeviceFloatRange_s {
    float32_t max;
    float32_t min;
    float32_t step;
} CamDeviceFloatRange_t;

/* Named channels in the order red, green on the red row, green on the blue row, blue; used for
   gains per exposure and for the ISP's own gains. */
typedef struct CamDeviceRawChannelFloat_s {
    float32_t redChannel;
    float32_t grChannel;
    float32_t gbChannel;
    float32_t blueChannel;
} CamDeviceRawChannelFloat_t;

/* binNum says how many of the 256 counts are used. The record is always 4 + 1024 = 1028 bytes. */
typedef struct CamDeviceHistBins_s {
    uint32_t binNum;
    uint32_t bins[256];
} CamDeviceHistBins_t;

/* Five sets of 25 histograms, indexed by the same window as histRoiWin. The windows start at
   offset 2, the first histogram at 204, and the record reaches 204 + 5 x 25 x 1028 = 128704 bytes. */
typedef struct CamDeviceMetadataHist_s {
    uint8_t histWinNum;
    CamDeviceWindow_t histRoiWin[25];
    CamDeviceHistBins_t redChannelBins[25];
    CamDeviceHistBins_t grChannelBins[25];
    CamDeviceHistBins_t gbChannelBins[25];
    CamDeviceHistBins_t blueChannelBins[25];
    CamDeviceHistBins_t totalBins[25];
} CamDeviceMetadataHist_t;

/* Same arrangement as the histogram record, with one mean in place of 256 bins: 204 + 5 x 100 =
   704 bytes. */
typedef struct CamDeviceMetadataMeanLuma_s {
    uint8_t meanWinNum;
    CamDeviceWindow_t meanRoiWin[25];
    uint32_t redChannelMean[25];
    uint32_t grChannelMean[25];
    uint32_t gbChannelMean[25];
    uint32_t blueChannelMean[25];
    uint32_t totalMean[25];
} CamDeviceMetadataMeanLuma_t;

/* Indexed [exposure]; integration times in microseconds. */
typedef struct CamDeviceMetadataInfo_s {
    uint32_t chipId;
    /* Four bytes of padding follow chipId so that the 64-bit counter is at offset 8 on both sides
       of the mailbox. */
    uint64_t frameCount CAMDEV_ALIGN8;
    uint32_t apertureSize;
    uint32_t isoStrength;
    float32_t junctionTemperature;
    uint32_t blackLevelPedestal;
    uint8_t exposureNum;
    uint32_t integrationTime[4];
    CamDeviceIntegerRange_t integrationTimeRange[4];
    float32_t analogGain[4];
    CamDeviceFloatRange_t analogGainRange[4];
    float32_t digitalGain[4];
    CamDeviceFloatRange_t digitalGainRange[4];
    CamDeviceRawChannelFloat_t wbGain[4];
    float32_t dualConvGain[4];
    CamDeviceRawChannelFloat_t ispDgain;
    CamDeviceRawChannelFloat_t ispWbGain;
    float32_t luxIndex;
    float32_t totalGain;
    CamDeviceCcmStatus_t ccmConfig;
    /* Four histogram records are 514816 bytes, nearly the whole structure. Keep such a record off
       the stack; the database getter check allocates it on the heap for this reason. */
    CamDeviceMetadataHist_t histBins[4];
    CamDeviceMetadataMeanLuma_t meanLuma[4];
} CamDeviceMetadataInfo_t;

/* Far larger than one mailbox payload; the device reads only the fields up to ccmConfig. */
typedef struct CamDeviceMetadataConfig_s {
    CamDeviceAwbWorkMode_t modeAwb;
    CamDeviceAeWorkMode_t modeAe;
    CamDeviceMetadataInfo_t metaInfo;
} CamDeviceMetadataConfig_t;

/* ------------------------------------------------------------------------------------------
 * Sensor: modes, sensor list, controls
 * ---------------------------------------------------------------------------------------- */

typedef enum CAMDEV_ENUM32 CamDeviceSensorType_e {
    CAMDEV_SENSOR_TYPE_LINEAR = 0,
    CAMDEV_SENSOR_TYPE_STITCHING_HDR = 1,
    CAMDEV_SENSOR_TYPE_NATIVE_HDR = 2
} CamDeviceSensorType_t;

typedef enum CAMDEV_ENUM32 CamDeviceSensorNativeMode_e {
    CAMDEV_SENSOR_NATIVE_DCG = 0,
    CAMDEV_SENSOR_NATIVE_L_AND_S = 1,
    CAMDEV_SENSOR_NATIVE_3DOL = 2,
    CAMDEV_SENSOR_NATIVE_4DOL = 3,
    CAMDEV_SENSOR_NATIVE_DCG_SPD_VS = 4,
    CAMDEV_SENSOR_NATIVE_MODE_MAX = 5
} CamDeviceSensorNativeMode_t;

typedef enum CAMDEV_ENUM32 CamDeviceSensorAutoFocusMode_e {
    CAMDEV_SENSOR_AF_NOTSUPP = 0,
    CAMDEV_SENSOR_AF_MODE_CDAF = 1,
    CAMDEV_SENSOR_AF_MODE_PDAF = 2
} CamDeviceSensorAutoFocusMode_t;

/* The bounds describe the full area and the remaining fields the part in use. top comes before
   left, the opposite of a window's horizontal offset first. */
typedef struct CamDeviceSensorSize_s {
    uint32_t boundsWidth;
    uint32_t boundsHeight;
    uint32_t top;
    uint32_t left;
    uint32_t width;
    uint32_t height;
} CamDeviceSensorSize_t;

/* Companding is described by two bit widths. For a sensor that packs 16 bits into 12, xBit is 16
   and yBit 12. */
typedef struct CamDeviceSensorCompress_s {
    uint32_t enable;
    uint32_t xBit; /* bit width before companding */
    uint32_t yBit; /* bit width after companding */
} CamDeviceSensorCompress_t;

/* All fields are 4 bytes wide, so a mode takes 68 bytes without padding. */
typedef struct CamDeviceSensorModeInfo_s {
    uint32_t index;
    CamDeviceSensorSize_t size;
    CamDeviceSensorType_t sensorType;
    CamDeviceStitchingMode_t stitchingMode;
    CamDeviceSensorNativeMode_t nativeMode;
    uint32_t bitWidth;
    CamDeviceSensorCompress_t compress;
    CamDeviceRawPattern_t bayerPattern;
    uint32_t maxFps;
    CamDeviceSensorAutoFocusMode_t afMode;
} CamDeviceSensorModeInfo_t;

typedef struct CamDeviceSensorQuery_s {
    uint32_t number; /* modes filled */
    /* Twelve modes at most; entries from number on are not filled. The record is 4 + 12 x 68 = 820
       bytes. */
    CamDeviceSensorModeInfo_t sensorModeInfo[12];
} CamDeviceSensorQuery_t;

/* One mode of a sensor driver as the sensor list reports it, in the sensor interface's terms. */
typedef struct CamDeviceSensorDrvModeInfo_s {
    uint32_t index;
    uint32_t width;
    uint32_t height;
    /* The sensor interface's own enumerations are used here, unlike CamDeviceSensorModeInfo_t.
       Their numbers must be converted before they serve as the camera-device types. */
    IsiSensorHdrMode_t sensorType;
    uint32_t stitchingMode;
    uint32_t nativeMode;
    uint32_t bitWidth;
    IsiBayerPattern_t bayerPattern;
    uint32_t maxFps; /* frames per second */
    uint32_t afMode;
    uint32_t dataType;
    uint32_t itfType;
    IsiSensorAeInfo_t aeInfo;
} CamDeviceSensorDrvModeInfo_t;

/* Differs from CamDeviceSensorQuery_t in carrying the sensor's name and the driver's form of the
   modes, so the two answers cannot share a reader. */
typedef struct CamDeviceSensorListInfo_s {
    uint32_t number; /* modes filled */
    char name[20];
    CamDeviceSensorDrvModeInfo_t sensorModeInfo[12];
} CamDeviceSensorListInfo_t;

typedef struct CamDeviceSensorTestPattern_s {
    uint32_t enable;
    uint32_t pattern;
} CamDeviceSensorTestPattern_t;

/* The same three floats in the same order as CamDeviceFloatRange_t, maximum first; 12 bytes. */
typedef struct CamDeviceSensorRange_s {
    float32_t max;
    float32_t min;
    float32_t step;
} CamDeviceSensorRange_t;

/* Embedded-metadata attributes of a sensor, one bit each in mainAttr. */
typedef struct CamDeviceSensorMetadataAttr_s {
    uint32_t mainAttr;
} CamDeviceSensorMetadataAttr_t;

/* Further attributes have their own bits, so a word is tested with AND. Support with exposure time
   and analogue gain is 1 + 4 + 8 = 0xd. */
#define CAMDEV_SENSOR_METADATA_SUPPORT (1u << 0)
#define CAMDEV_SENSOR_METADATA_REG_INFO (1u << 1)
#define CAMDEV_SENSOR_METADATA_EXP_TIME (1u << 2)
#define CAMDEV_SENSOR_METADATA_AGAIN (1u << 3)
#define CAMDEV_SENSOR_METADATA_DGAIN (1u << 4)
#define CAMDEV_SENSOR_METADATA_BLS (1u << 5)
#define CAMDEV_SENSOR_METADATA_HIST (1u << 6)
#define CAMDEV_SENSOR_METADATA_MEAN_LUMA (1u << 7)
#define CAMDEV_SENSOR_METADATA_FRAME_CRC (1u << 8)

/* Ranges indexed [exposure]: linear, or long, short, very short. Times in microseconds. */
typedef struct CamDeviceSensorInfo_s {
    char sensorName[20];
    uint32_t sensorRevId;
    CamDeviceRawPattern_t bayerPattern;
    CamDeviceSensorTestPattern_t testPattern;
    /* Four ranges per quantity, one for each exposure. Three such arrays of 48 bytes stand between
       the test pattern and the metadata word, and the record is 184 bytes. */
    CamDeviceSensorRange_t aGainRange[4];
    CamDeviceSensorRange_t dGainRange[4];
    CamDeviceSensorRange_t intTimeRange[4];
    CamDeviceSensorMetadataAttr_t metaSupp;
} CamDeviceSensorInfo_t;

/* Sensor register: 16-bit address and value. */
typedef struct CamDeviceSensorRegister_s {
    uint16_t addr;
    uint16_t value;
} CamDeviceSensorRegister_t;

typedef struct CamDeviceSensorGain_s {
    /* The index is the exposure, as in CamDeviceSensorExposureControl_t, so entry i of gain and
       time describe the same exposure. */
    float32_t aGain[4]; /* one per exposure */
    float32_t dGain[4];
} CamDeviceSensorGain_t;

typedef struct CamDeviceSensorExposureControl_s {
    float32_t integrationTime[4]; /* microseconds */
} CamDeviceSensorExposureControl_t;

typedef struct CamDeviceSensorResolution_s {
    uint32_t width;
    uint32_t height;
} CamDeviceSensorResolution_t;

/* Gathers the current gains, times, size and frame rate with the connection flag, so one query
   gives a consistent view of the fields set by separate records. */
typedef struct CamDeviceSensorStatus_s {
    bool_t isConnected;
    CamDeviceSensorGain_t currGain;
    float32_t currIntTime[4]; /* microseconds */
    CamDeviceSensorResolution_t currRes;
    float32_t currFps;
} CamDeviceSensorStatus_t;

/* Decides whether position is a target or a step from the present place; the same number means
   different lens movements in the two modes. */
typedef enum CAMDEV_ENUM32 CamDeviceSensorFocusPosMode_e {
    CAMDEV_SENSOR_FOCUS_POS_ABSOLUTE = 0,
    CAMDEV_SENSOR_FOCUS_POS_RELATIVE = 1,
    CAMDEV_SENSOR_FOCUS_POS_MAX = 2
} CamDeviceSensorFocusPosMode_t;

typedef struct CamDeviceSensorFocusPos_s {
    CamDeviceSensorFocusPosMode_t posMode;
    uint32_t position;
} CamDeviceSensorFocusPos_t;

/* Lens calibration as the sensor driver reports it; the third word is the driver's. */
typedef struct CamDeviceSensorFocusCalib_s {
    uint32_t maxPos;
    uint32_t minPos;
    uint32_t param;
} CamDeviceSensorFocusCalib_t;

/* The first 58 bytes of the sensor's OTP record; the fields mean what the driver says. */
typedef struct CamDeviceSensorOtpInfo_s {
    uint16_t value0;
    uint16_t values1[12];
    uint8_t bytes2[11];
    /* Follows 11 single bytes and keeps value3 on an even offset, 38. With it named there is no
       hidden padding, and the fields add up to exactly 58 bytes. */
    uint8_t reserved;
    uint16_t value3;
    uint16_t value4;
    uint16_t value5;
    uint8_t bytes6[12];
    uint16_t value7;
} CamDeviceSensorOtpInfo_t;

/* Up to three metadata windows of four 16-bit values each, in the sensor driver's order. */
typedef struct CamDeviceSensorMetadataWin_s {
    uint8_t winNum;
    /* One byte of padding precedes the windows, which start at offset 2; the record is 26 bytes
       whether one window or three are used. */
    uint16_t window[3][4];
} CamDeviceSensorMetadataWin_t;

typedef struct CamDeviceSensorBls_s {
    /* The order is by sensor channel, while CamDeviceBlsManualConfig_t orders its levels by
       position in the pattern. Passing one to the other needs a mapping. */
    uint32_t bls[4]; /* in the sensor interface's channel order */
} CamDeviceSensorBls_t;

typedef struct CamDeviceSensorWb_s {
    float32_t gain[4]; /* in the sensor interface's channel order */
} CamDeviceSensorWb_t;

#ifdef __cplusplus
}
#endif

#include "cam_device_api_layout.h"

#endif
