/* The calibration record "CLB": the calibration of one camera sensor as a calibration generator
 * produces it (identification header with resolutions and frame rates, the sensor calibration
 * proper and a system section), and isLoaded, true once a calibration was loaded.
 *
 * Every list has a fixed capacity and an 8-bit count beside it; only the first count entries are
 * meaningful. The record holds no pointer, so a byte copy is a complete copy; its byte layout is
 * the first record of the binary image. */
#ifndef T_DATABASE_CALIBRATION_H
#define T_DATABASE_CALIBRATION_H

#include <stdbool.h>
#include <stdint.h>

#include "t_common_buffer.h"
#include "t_common_dqueue.h"
#include "t_database_api.h"
#include "t_json_value.h"

TCOMMON_BEGIN_DECLS

typedef struct {
  char name[50];
  float fps;
} TDatabaseCalibrationHeaderResolutionFramerate_t;

typedef struct {
  char name[50];
  char id[50];
  uint16_t width;
  uint16_t height;
  TDatabaseCalibrationHeaderResolutionFramerate_t framerate[5];
  uint8_t framerateNumber;
} TDatabaseCalibrationHeaderResolution_t;

typedef struct {
  char date[50];
  char creator[50];
  char sensorName[50];
  char sampleName[50];
  char generatorVersion[50];
  TDatabaseCalibrationHeaderResolution_t resolutions[1];
  uint8_t resolutionNumber;
} TDatabaseCalibrationHeader_t;

/* IIR damping of the global AWB parameters. */
typedef struct Iir {
  float dampCoefAdd;
  float dampCoefSub;
  float dampFilterThreshold;
  float dampingCoefMin;
  float dampingCoefMax;
  float dampingCoefInit;
  int32_t expPriorFilterSizeMax;
  int32_t expPriorFilterSizeMin;
  float expPriorMiddle;
} TDatabaseCalibrationIir_t;

typedef struct {
  char name[50];
  char resolution[50];
  float svdMeanValue[3];
  float pcaMatrix[6];
  float centerLine[3];
  float afRg2[16];
  float afMaxDist2[16];
  float afRg1[16];
  float afMaxDist1[16];
  float afGlobalFade2[16];
  float afGlobalGainDistance2[16];
  float afGlobalFade1[16];
  float afGlobalGainDistance1[16];
  float fRgProjIndoorMin;
  float fRgProjMax;
  float fRgProjMaxSky;
  float fRgProjOutdoorMin;
  char awbClipOutDoor[50];
  float kFactor;
  float afFade2[6];
  int32_t afCbMinRegionMax[6];
  int32_t afCrMinRegionMax[6];
  int32_t afMaxCSumRegionMax[6];
  int32_t afCbMinRegionMin[6];
  int32_t afCrMinRegionMin[6];
  int32_t afMaxCSumRegionMin[6];
  int32_t regionSize;
  float regionSizeInc;
  float regionSizeDec;
  TDatabaseCalibrationIir_t iir;
} TDatabaseCalibrationSensorAwbGlobal_t;

/* Gaussian model of an illuminant. */
typedef struct Gmm {
  float invCovMatrix[4];
  float gaussianScalingFactor;
  float tau[2];
  float gaussianMeanValue[2];
} TDatabaseCalibrationGmm_t;

typedef struct Alsc {
  char resolution[50];
  char profile[200];
} TDatabaseCalibrationAlsc_t;

typedef struct SatCt {
  int32_t gain[4];
  int32_t saturation[4];
} TDatabaseCalibrationSatCt_t;

typedef struct VigCt {
  int32_t gain[4];
  int32_t vignetting[4];
} TDatabaseCalibrationVigCt_t;

typedef struct Acc {
  char profile[200];
} TDatabaseCalibrationAcc_t;

typedef struct {
  char name[50];
  char doorType[50];
  TDatabaseCalibrationGmm_t gmm;
  TDatabaseCalibrationAlsc_t alsc;
  float manualWb[4];
  float manualCcMatrix[9];
  float manualCcOffset[3];
  char awbType[50];
  TDatabaseCalibrationSatCt_t satCt;
  TDatabaseCalibrationVigCt_t vigCt;
  TDatabaseCalibrationAcc_t acc;
} TDatabaseCalibrationSensorAwbIllumination_t;

typedef struct {
  float sensorGains;
  TDatabaseCalibrationSensorAwbGlobal_t globals[1];
  uint8_t globalNumber;
  TDatabaseCalibrationSensorAwbIllumination_t illuminations[7];
  uint8_t illuminationNumber;
} TDatabaseCalibrationSensorAwb_t;

typedef struct {
  char name[50];
  char resolution[50];
  int32_t data[4];
  uint8_t bitWidth;
  float sensorGains;
} TDatabaseCalibrationSensorBls_t;

typedef struct {
  char name[50];
  float saturation;
  float ccMatrix[9];
  float ccOffset[3];
  float wb[4];
  float sensorGains;
} TDatabaseCalibrationSensorCc_t;

typedef struct {
  float sensorGains;
  char name[50];
  char resolution[50];
  char illumination[50];
  int32_t sectors;
  int32_t no;
  int32_t xo;
  int32_t yo;
  uint16_t sectSizeX[32];
  uint16_t sectSizeY[32];
  int32_t vignetting;
  uint16_t sampleRed[33][33];
  uint16_t sampleGreenR[33][33];
  uint16_t sampleGreenB[33][33];
  uint16_t sampleBlue[33][33];
} TDatabaseCalibrationSensorLsc_t;

typedef struct {
  TDatabaseCalibrationSensorAwb_t awb;
  TDatabaseCalibrationSensorBls_t bls[1];
  uint8_t blsNumber;
  TDatabaseCalibrationSensorCc_t cc[14];
  uint8_t ccNumber;
  TDatabaseCalibrationSensorLsc_t lsc[8];
  uint8_t lscNumber;
} TDatabaseCalibrationSensor_t;

typedef struct System {
  char afpsDefault[50];
} TDatabaseCalibrationSystem_t;

typedef struct {
  TDatabaseCalibrationHeader_t header;
  TDatabaseCalibrationSensor_t sensor;
  TDatabaseCalibrationSystem_t system;
  bool isLoaded;
} TDatabaseCalibration_t;

/* Zeroes the whole record (isLoaded false, every count 0). 13 for NULL. */
TDATABASE_API int TDatabaseProtocolCalibration_reset(TDatabaseCalibration_t* pConfig);

/* The JSON layout: the members "header", "sensor" and "system" of a document. Reading takes each
 * key that is present (an absent, null or mistyped member leaves its field, or gives 0, "" or
 * false); a list takes the number of its items as its count: more items than its capacity (1
 * resolution, 5 frame rates, 1 AWB global, 7 illuminations, 1 BLS, 14 CC, 8 LSC profiles)
 * answer 6 (RET_OUT_OF_RANGE), a list given as an object with members 13. Writing puts every key,
 * each list as many items as its count says (at most its capacity; none: null). Neither touches
 * isLoaded.
 *
 * TDatabaseProtocolCalibration_parse: the zero-terminated JSON text pText into the record, which
 * is changed only when the whole document was read: 0; 13 a NULL argument or a top-level value
 * that is not an object; the JSON reader's code; 6 or 13 as above; 5 no memory.
 * TDatabaseProtocolCalibrationJson_parse: a parsed document, mapped in place.
 * ..._serialize: adds the three members to the object pValue. */
TDATABASE_API int TDatabaseProtocolCalibration_parse(const char* pText, TDatabaseCalibration_t* pConfig);
TDATABASE_API int TDatabaseProtocolCalibration_serialize(TDatabaseCalibration_t* pConfig, TJsonValue_t* pValue);
TDATABASE_API int TDatabaseProtocolCalibrationJson_parse(TJsonValue_t* pValue, TDatabaseCalibration_t* pConfig);
TDATABASE_API int TDatabaseProtocolCalibrationJson_serialize(TDatabaseCalibration_t* pConfig, TJsonValue_t* pValue);

/* The raw image (81032 bytes, the record's own layout). Parse reads one whole image at the
 * buffer's offset and advances the offset past it, making every text end in its field and every
 * flag 0 or 1, and sets isLoaded: 13 a NULL argument; 6 the buffer holds no whole image after
 * its offset (nothing read). Serialize fills an empty buffer (pBegin NULL) with an owned image,
 * offset at its end: 13 a NULL argument or a buffer with bytes; 5 no memory (the buffer stays
 * empty). */
TDATABASE_API int TDatabaseProtocolCalibrationBinary_parse(TCommonBuffer_t* pBuffer, TDatabaseCalibration_t* pConfig);
TDATABASE_API int TDatabaseProtocolCalibrationBinary_serialize(TDatabaseCalibration_t* pConfig, TCommonBuffer_t* pBuffer);

/* Finds the first occurrence of pKey in the text at pBuffer->pBegin (ending at its terminating
 * zero, and at pBuffer->size when that is set), then the first "[" after it and the first "]"
 * after that, and appends to hDQueue a pointer to the first character of every run of
 * non-blank characters between the two brackets (commas do not separate: "1,2, 3" gives "1,2,"
 * and "3"). The items point into the caller's text and are not terminated; the queue must not
 * free them. 0; 15 (RET_WRONG_CONFIG) key, "[" or "]" missing, nothing queued; 13 a NULL or
 * empty argument. A failed push is traced and the next item taken. */
TDATABASE_API int TDatabaseCalibrationTxt_extractArray(TCommonBuffer_t* pBuffer, const char* pKey, TCommonDQueueHandle_t hDQueue);

TCOMMON_END_DECLS

#endif
