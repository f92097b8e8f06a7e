/* Every public header, compiled as C. */
#include "t_database.h"

/* Checked while compiling, so a mismatch stops the build and nothing runs. The entry points in
   files.cpp compare a handle with 0, as they would a null pointer. */
_Static_assert(sizeof(TDatabaseHandle_t) == sizeof(void*), "handles are pointer-sized");
_Static_assert(sizeof(TDatabaseInput_t) == 168 && sizeof(TDatabaseSensor_t) == 116864, "the C layout is the C++ one");
_Static_assert(sizeof(TDatabaseCalibration_t) == 81032 && sizeof(TDatabaseTransmit_t) == 2704, "the C layout is the C++ one");
/* The first size traced with 8-byte size_t: a table is 1161 bytes, padded to 1164, and 20 make
   23280. After enable at offset 4 they end at 23284, tableIdx aligns to 23288, and the rest ends
   at 23324, padded to 23328. A 4-byte size_t would fail here. */
_Static_assert(sizeof(TDatabaseAuto2DNoiseReduction_5_2_t) == 23328 && sizeof(TDatabaseDefectPixelClusterCorrection_t) == 8270 &&
                   sizeof(TDatabaseDeMosaic_2_t) == 128 && sizeof(TDatabaseAutoEdgeEnhance_2_t) == 112928,
               "the C layout of the block records is the C++ one");
_Static_assert(sizeof(TDatabaseLensShadingCorrection_3_t) == 8832 && sizeof(TDatabaseAutoLensShadingCorrection_3_t) == 3336 &&
                   sizeof(TDatabaseWideDynamicRange_5_2_t) == 840 && sizeof(TDatabaseAutoWideDynamicRange_5_2_t) == 213328,
               "the C layout of the lens shading and wide dynamic range records is the C++ one");
/* Only the total is compared: swapping two members of equal size passes, and so does a bool that
   fits into padding. The shared message does not say which record differs. */
_Static_assert(sizeof(TDatabaseAutoGlobalToneMapping_t) == 253848 && sizeof(TDatabaseGlobalToneMapping_t) == 632 &&
                   sizeof(TDatabaseHistogram_t) == 176 && sizeof(TDatabaseHistogram_2_t) == 1056 &&
                   sizeof(TDatabaseRgbInfraredRadiation_2_1_t) == 108,
               "the C layout of the tone, histogram and RGB-IR records is the C++ one");
_Static_assert(sizeof(TDatabaseAutoExposure_4_t) == 5620 && sizeof(TDatabaseAutoExposureStatistics_2_t) == 16400 &&
                   sizeof(TDatabaseExposureControl_2_t) == 76,
               "the C layout of the exposure records is the C++ one");
_Static_assert(sizeof(TDatabaseAutoWhiteBalance_4_t) == 4680 && sizeof(TDatabaseAutoGreenEquilibration_t) == 3328 &&
                   sizeof(TDatabaseCompand_1_1_t) == 536 && sizeof(TDatabaseFocusControl_t) == 32,
               "the C layout of the white balance and small block records is the C++ one");
