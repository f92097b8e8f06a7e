/* libtunebank: the tuning database. */
#ifndef T_DATABASE_H
#define T_DATABASE_H

#include "t_database_2dnr.h"
#include "t_database_access.h"
#include "t_database_auto.h"
#include "t_database_awb.h"
#include "t_database_bls.h"
#include "t_database_calibration.h"
#include "t_database_ccm.h"
#include "t_database_common.h"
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
#include "t_database_initialization.h"
#include "t_database_lsc.h"
#include "t_database_meta.h"
#include "t_database_misc.h"
#include "t_database_path.h"
#include "t_database_rgbir.h"
#include "t_database_sensor.h"
#include "t_database_setting.h"
#include "t_database_simulator.h"
#include "t_database_small.h"
#include "t_database_text.h"
#include "t_database_transmit.h"
#include "t_database_tuning.h"
#include "t_database_wdr.h"

#ifdef __cplusplus
/* The registry key of each record structure, for C++ callers that name the structure:
 * TDatabaseRecordKey<TDatabaseMisc_t>::pKey is "MISC". A structure that is no record has none. */
template <class Record>
struct TDatabaseRecordKey;

/* Expands to a full specialization of the template that is only declared above, so asking for the
   key of an unlisted structure fails to compile instead of yielding a null key. The closing
   semicolon is left to each use. */
#define TDATABASE_RECORD_KEY(Record, key)                                                          \
  template <>                                                                                      \
  struct TDatabaseRecordKey<Record> {                                                              \
    static constexpr const char* pKey = key;                                                       \
  }

/* Listing a structure twice is a redefinition error, but the compiler accepts one key given to two
   structures, or a key set beside the wrong structure. Each pair therefore has to be checked by
   eye. */
TDATABASE_RECORD_KEY(TDatabaseCalibration_t, "CLB");
/* Some keys begin with a digit, so a key works as a string but not as a C identifier. */
TDATABASE_RECORD_KEY(TDatabase2DNoiseReduction_5_2_t, "2DNR_5_2");
/* The auto record is a type of its own with its own key, here the manual key with a leading A.
   Nothing derives one from the other, so both need a line. */
TDATABASE_RECORD_KEY(TDatabaseAuto2DNoiseReduction_5_2_t, "A2DNR_5_2");
TDATABASE_RECORD_KEY(TDatabase3AInterface_2_t, "3AI_2");
TDATABASE_RECORD_KEY(TDatabaseBlackLevelSubtraction_t, "BLS");
TDATABASE_RECORD_KEY(TDatabaseAutoBlackLevelSubtraction_t, "ABLS");
TDATABASE_RECORD_KEY(TDatabaseCModel_t, "C_MODEL");
TDATABASE_RECORD_KEY(TDatabaseColorCorrectionMatrix_1_1_t, "CCM_1_1");
TDATABASE_RECORD_KEY(TDatabaseAutoColorCorrectionMatrix_1_1_t, "ACCM_1_1");
TDATABASE_RECORD_KEY(TDatabaseColorProcess_1_0_t, "CP_1_0");
TDATABASE_RECORD_KEY(TDatabaseAutoColorProcess_1_0_t, "ACP_1_0");
TDATABASE_RECORD_KEY(TDatabaseCompand_1_1_t, "CPD_1_1");
TDATABASE_RECORD_KEY(TDatabaseDefectPixelClusterCorrection_t, "DPCC");
TDATABASE_RECORD_KEY(TDatabaseAutoDefectPixelClusterCorrection_t, "ADPCC");
TDATABASE_RECORD_KEY(TDatabaseDeMosaic_2_t, "DMSC_2");
TDATABASE_RECORD_KEY(TDatabaseAutoDeMosaic_2_t, "ADMSC_2");
TDATABASE_RECORD_KEY(TDatabaseDevice_t, "DVC");
TDATABASE_RECORD_KEY(TDatabaseDigitalGain_t, "DG");
TDATABASE_RECORD_KEY(TDatabaseDump_t, "DUMP");
TDATABASE_RECORD_KEY(TDatabaseEdgeEnhance_2_t, "EE_2");
TDATABASE_RECORD_KEY(TDatabaseAutoEdgeEnhance_2_t, "AEE_2");
TDATABASE_RECORD_KEY(TDatabaseExposureControl_2_t, "EC_2");
TDATABASE_RECORD_KEY(TDatabaseAutoExposure_4_t, "AE_4");
TDATABASE_RECORD_KEY(TDatabaseAutoExposureStatistics_2_t, "AES_2");
TDATABASE_RECORD_KEY(TDatabaseRam_t, "RAM");
TDATABASE_RECORD_KEY(TDatabaseFocusControl_t, "FC");
TDATABASE_RECORD_KEY(TDatabaseGammaCorrection_2_t, "GC_2");
TDATABASE_RECORD_KEY(TDatabaseAutoGammaCorrection_2_t, "AGC_2");
TDATABASE_RECORD_KEY(TDatabaseGlobalToneMapping_t, "GTM");
/* The largest record whose size header_check.c asserts: 253848 bytes, about 248 KiB. A local copy
   would take that much stack, so work on it through a pointer. */
TDATABASE_RECORD_KEY(TDatabaseAutoGlobalToneMapping_t, "AGTM");
TDATABASE_RECORD_KEY(TDatabaseGreenEquilibration_t, "GE");
TDATABASE_RECORD_KEY(TDatabaseAutoGreenEquilibration_t, "AGE");
TDATABASE_RECORD_KEY(TDatabaseHistogram_t, "HTG");
/* Not a second name for the record above: that one is 176 bytes and this one 1056, so swapping the
   two keys would pair a key with a structure of another size. */
TDATABASE_RECORD_KEY(TDatabaseHistogram_2_t, "HTG_2");
TDATABASE_RECORD_KEY(TDatabaseInput_t, "IPT");
TDATABASE_RECORD_KEY(TDatabaseIsp_t, "ISP");
TDATABASE_RECORD_KEY(TDatabaseLensShadingCorrection_3_t, "LSC_3");
TDATABASE_RECORD_KEY(TDatabaseAutoLensShadingCorrection_3_t, "ALSC_3");
/* The one key here with lower-case letters, so it cannot be had by upper-casing or abbreviating by
   the pattern of the others. */
TDATABASE_RECORD_KEY(TDatabaseMetaDriver_t, "IOControl");
/* TDatabase_metaLoad and TDatabase_metaSave query this record by its type's key and cast the
   untyped result to this structure, so key and structure must stay matched. */
TDATABASE_RECORD_KEY(TDatabaseMeta_t, "MT");
TDATABASE_RECORD_KEY(TDatabaseMisc_t, "MISC");
TDATABASE_RECORD_KEY(TDatabaseOutput_t, "OPT");
TDATABASE_RECORD_KEY(TDatabaseRegister_t, "RGT");
TDATABASE_RECORD_KEY(TDatabaseRgbInfraredRadiation_2_1_t, "RGBIR_2_1");
TDATABASE_RECORD_KEY(TDatabaseSensor_t, "SS");
/* TDatabase_metaSave reads protocol from this record to choose the layout of the saved meta
   document: the simulator's for TDatabaseSettingProtocol_Simulator, the standard one for other
   values. */
TDATABASE_RECORD_KEY(TDatabaseSetting_t, "ST");
TDATABASE_RECORD_KEY(TDatabaseTile_t, "TL");
TDATABASE_RECORD_KEY(TDatabaseTransmit_t, "TM");
TDATABASE_RECORD_KEY(TDatabaseWhiteBalance_1_1_t, "WB_1_1");
TDATABASE_RECORD_KEY(TDatabaseAutoWorkMode_t, "AWM");
TDATABASE_RECORD_KEY(TDatabaseAutoWhiteBalance_4_t, "AWB_4");
/* The key above is a prefix of this one, as HTG is of HTG_2, so keys have to be compared whole;
   matching by prefix would confuse the two records. */
TDATABASE_RECORD_KEY(TDatabaseAutoWhiteBalance_4_CalibData_t, "AWB_4_CD");
TDATABASE_RECORD_KEY(TDatabaseWideDynamicRange_5_2_t, "WDR_5_2");
/* The macro is undefined right after the list, so a new record's line has to go above that point,
   with its header included at the top. */
TDATABASE_RECORD_KEY(TDatabaseAutoWideDynamicRange_5_2_t, "AWDR_5_2");

#undef TDATABASE_RECORD_KEY
#endif

#endif
