/* The simulator layout: a second JSON layout of the tuning records, in which a simulator takes
 * its pipeline configuration. A document's "root" array holds one auto object per auto record
 * (tagged "classname") and one pipeline object that carries the MISC and IOControl members and
 * the manual blocks in its array "driver" (each tagged "class").
 *
 * Also the records that only this layout fills: the ISP controller "ISP" and the 3A interface
 * "3AI_2". The database registers and resets them (all zero) and hands them out by key. */
#ifndef T_DATABASE_SIMULATOR_H
#define T_DATABASE_SIMULATOR_H

#include <stdbool.h>
#include <stdint.h>

#include "t_database_2dnr.h"
#include "t_database_api.h"
#include "t_database_auto.h"
#include "t_database_awb.h"
#include "t_database_bls.h"
#include "t_database_ccm.h"
#include "t_database_core.h"
#include "t_database_cproc.h"
#include "t_database_dmsc.h"
#include "t_database_dpcc.h"
#include "t_database_ee.h"
#include "t_database_exposure.h"
#include "t_database_gc.h"
#include "t_database_ge.h"
#include "t_database_gtm.h"
#include "t_database_htg.h"
#include "t_database_lsc.h"
#include "t_database_meta.h"
#include "t_database_misc.h"
#include "t_database_rgbir.h"
#include "t_database_sensor.h"
#include "t_database_small.h"
#include "t_database_wdr.h"
#include "t_json_value.h"

TCOMMON_BEGIN_DECLS

typedef struct {
  char class_[20];
  bool enable;
  uint32_t hwId; /* kept at run time */
} TDatabaseIsp_t;

typedef struct {
  char autoTable[256];
  bool awbEnable;
  bool cacEnable;
  bool ccEnable;
  bool enable;
  float integrationTime;
  bool lscEnable;
  uint16_t lscVersion;
  float sensorGain;
  char xml[256];
  bool metadataEnable;
  float metadataExposureGain[6];
  float metadataExposureTime[6];
  float metadataCCT[6];
  float metadataAwbGains[6][4];
  float maxExposureTime;
  char class_[20];
} TDatabase3AInterface_2_t;

TDATABASE_API int TDatabaseIsp_reset(TDatabaseIsp_t* pConfig);
TDATABASE_API int TDatabase3AInterface_2_reset(TDatabase3AInterface_2_t* pConfig);

/* The whole layout. Parse reads every element of "root" (an array; anything else has no
 * elements); an element whose class no block carries is passed over; the answer is the first
 * failing element's code, or 0. Serialize adds "root" with every auto object, then the pipeline
 * object and its 20 blocks, whatever the records hold. 13 for a handle 0 or a NULL document. */
TDATABASE_API int TDatabaseProtocolSimulator_parse(TDatabaseHandle_t handle, TJsonValue_t* pValue);
TDATABASE_API int TDatabaseProtocolSimulator_serialize(TDatabaseHandle_t handle, TJsonValue_t* pValue);

/* The metadata document {"root": {"metadata": {"frame_index", "image_int_time", "image_gain"}}}.
 * Parse answers 2 (RET_NOT_SUPPORT), reading nothing, when the document holds no such metadata
 * (an empty "root/metadata", or a "root" that is not an object): the caller then reads the
 * standard layout. */
TDATABASE_API int TDatabaseProtocolSimulator_meta_parse(TJsonValue_t* pValue, TDatabaseMeta_t* pConfig);
TDATABASE_API int TDatabaseProtocolSimulator_meta_serialize(TDatabaseMeta_t* pConfig, TJsonValue_t* pValue);

/* One pair per block, record and object: 13 for a NULL argument, else 0 (a serialize also
 * answers a failing creation of the arrays and objects it adds). A member that is missing
 * leaves its field as it was. */
#define TDATABASE_SIMULATOR_PAIR(name, Record)                                                     \
  TDATABASE_API int TDatabaseProtocolSimulator_##name##_parse(TJsonValue_t* pValue, Record* pConfig); \
  TDATABASE_API int TDatabaseProtocolSimulator_##name##_serialize(Record* pConfig, TJsonValue_t* pValue);

/* The pipeline object's own members and the controllers. */
TDATABASE_SIMULATOR_PAIR(misc, TDatabaseMisc_t)
TDATABASE_SIMULATOR_PAIR(metaDriver, TDatabaseMetaDriver_t)
TDATABASE_SIMULATOR_PAIR(isp, TDatabaseIsp_t)
TDATABASE_SIMULATOR_PAIR(sensor, TDatabaseSensor_t)
TDATABASE_SIMULATOR_PAIR(3AInterface_2, TDatabase3AInterface_2_t)
/* Auto objects of "root". */
TDATABASE_SIMULATOR_PAIR(auto2DNoiseReduction_5_2, TDatabaseAuto2DNoiseReduction_5_2_t)
TDATABASE_SIMULATOR_PAIR(autoBlackLevelSubtraction, TDatabaseAutoBlackLevelSubtraction_t)
TDATABASE_SIMULATOR_PAIR(AutoColorCorrectionMatrix_1_1, TDatabaseAutoColorCorrectionMatrix_1_1_t)
TDATABASE_SIMULATOR_PAIR(autoColorProcess_1_0, TDatabaseAutoColorProcess_1_0_t)
TDATABASE_SIMULATOR_PAIR(autoDefectPixelClusterCorrection, TDatabaseAutoDefectPixelClusterCorrection_t)
TDATABASE_SIMULATOR_PAIR(autoDeMosaic_2, TDatabaseAutoDeMosaic_2_t)
TDATABASE_SIMULATOR_PAIR(autoEdgeEnhance_2, TDatabaseAutoEdgeEnhance_2_t)
TDATABASE_SIMULATOR_PAIR(autoExposure_4, TDatabaseAutoExposure_4_t)
TDATABASE_SIMULATOR_PAIR(autoGammaCorrection_2, TDatabaseAutoGammaCorrection_2_t)
TDATABASE_SIMULATOR_PAIR(autoGlobalToneMapping, TDatabaseAutoGlobalToneMapping_t)
TDATABASE_SIMULATOR_PAIR(autoGreenEquilibration, TDatabaseAutoGreenEquilibration_t)
TDATABASE_SIMULATOR_PAIR(autoLensShadingCorrection_3, TDatabaseAutoLensShadingCorrection_3_t)
TDATABASE_SIMULATOR_PAIR(autoWhiteBalance_4, TDatabaseAutoWhiteBalance_4_t)
TDATABASE_SIMULATOR_PAIR(autoWideDynamicRange_5_2, TDatabaseAutoWideDynamicRange_5_2_t)
TDATABASE_SIMULATOR_PAIR(autoWorkMode, TDatabaseAutoWorkMode_t)
/* Manual blocks of "driver". */
TDATABASE_SIMULATOR_PAIR(2DNoiseReduction_5_2, TDatabase2DNoiseReduction_5_2_t)
TDATABASE_SIMULATOR_PAIR(autoExposureStatistics_2, TDatabaseAutoExposureStatistics_2_t)
TDATABASE_SIMULATOR_PAIR(blackLevelSubtraction, TDatabaseBlackLevelSubtraction_t)
TDATABASE_SIMULATOR_PAIR(colorCorrectionMatrix_1_1, TDatabaseColorCorrectionMatrix_1_1_t)
TDATABASE_SIMULATOR_PAIR(colorProcess_1_0, TDatabaseColorProcess_1_0_t)
TDATABASE_SIMULATOR_PAIR(compand_1_1, TDatabaseCompand_1_1_t)
TDATABASE_SIMULATOR_PAIR(defectPixelClusterCorrection, TDatabaseDefectPixelClusterCorrection_t)
TDATABASE_SIMULATOR_PAIR(deMosaic_2, TDatabaseDeMosaic_2_t)
TDATABASE_SIMULATOR_PAIR(digitalGain, TDatabaseDigitalGain_t)
TDATABASE_SIMULATOR_PAIR(edgeEnhance_2, TDatabaseEdgeEnhance_2_t)
TDATABASE_SIMULATOR_PAIR(gammaCorrection_2, TDatabaseGammaCorrection_2_t)
TDATABASE_SIMULATOR_PAIR(globalToneMapping, TDatabaseGlobalToneMapping_t)
TDATABASE_SIMULATOR_PAIR(greenEquilibration, TDatabaseGreenEquilibration_t)
TDATABASE_SIMULATOR_PAIR(histogram, TDatabaseHistogram_t)
TDATABASE_SIMULATOR_PAIR(histogram_2, TDatabaseHistogram_2_t)
TDATABASE_SIMULATOR_PAIR(lensShadingCorrection_3, TDatabaseLensShadingCorrection_3_t)
TDATABASE_SIMULATOR_PAIR(rgbInfraredRadiation_2_1, TDatabaseRgbInfraredRadiation_2_1_t)
TDATABASE_SIMULATOR_PAIR(whiteBalance_1_1, TDatabaseWhiteBalance_1_1_t)
TDATABASE_SIMULATOR_PAIR(wideDynamicRange_5_2, TDatabaseWideDynamicRange_5_2_t)

TCOMMON_END_DECLS

#endif
