/* The calibration store: the calibration data Linux loads for one camera device, kept as six
 * lists of records (resolutions, global auto-white-balance data, illuminations, lens-shading,
 * colour-correction and black-level profiles).
 *
 * The camera-device core creates a store, fills it record by record and releases it as a
 * whole. Every add copies the record and the arrays it points to, so the caller may free its
 * own at once. Records are never changed or removed before the release; look-ups hand out
 * pointers into the store that stay valid until then (borrowed, never freed by the reader).
 * The store takes no lock: it is filled before any reader runs.
 *
 * Fixed-size strings are compared within their size only, so a name that fills its field
 * without a terminator is handled correctly.
 *
 * Results: RET_SUCCESS; RET_WRONG_HANDLE (8) for a null store; RET_NULL_POINTER (9) for a
 * null record, or an array pointer that is null while its count is not 0; RET_INVALID_PARM
 * (13) for an empty required string, a zero width or height, a duplicate name, a null out
 * pointer, name or data; RET_OUT_OF_RANGE (6) for a value out of range or an array count above
 * its capacity below; RET_OUT_OF_MEMORY (5), after which the store is exactly as before;
 * RET_NOT_SUPPORT (2) when no resolution has the asked size. */
#ifndef CAM_CALIBDB_API_H
#define CAM_CALIBDB_API_H

#include <stdint.h>

#include "cam_device_types.h"
#include "cam_list.h"
#include "result_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

#define CAM_CALIBDB_NAME_SIZE 20u            /* names, illuminations, metadata strings */
#define CAM_CALIBDB_RESOLUTION_NAME_SIZE 50u /* resolution names and references to them */
#define CAM_CALIBDB_ACC_PROFILES_SIZE 200u
#define CAM_CALIBDB_ALSC_PROFILES 10u
#define CAM_CALIBDB_LSC_SECTORS 32u
#define CAM_CALIBDB_LSC_SAMPLES 33u
#define CAM_CALIBDB_CC_MATRIX_SIZE 9u
#define CAM_CALIBDB_CC_OFFSET_SIZE 3u
#define CAM_CALIBDB_WB_GAINS 4u
#define CAM_CALIBDB_BLS_CHANNELS 4u

/* Capacities of the arrays an add copies: what a calibration holds at most. A larger count
 * would read past the caller's arrays and is refused. */
#define CAM_CALIBDB_MAX_FRAMERATES 5u   /* frame rates of one resolution */
#define CAM_CALIBDB_MAX_CURVE_POINTS 16u /* each AWB global curve */
#define CAM_CALIBDB_MAX_FADE_REGIONS 6u  /* the seven AWB fade and region arrays */
#define CAM_CALIBDB_MAX_CT_POINTS 4u     /* saturation and vignetting curves of an illumination */

typedef struct CamCalibDbMetaData_s {
    char date[CAM_CALIBDB_NAME_SIZE];
    char creator[CAM_CALIBDB_NAME_SIZE];
    char generatorVersion[CAM_CALIBDB_NAME_SIZE];
    char sensorName[CAM_CALIBDB_NAME_SIZE];
    char sampleName[CAM_CALIBDB_NAME_SIZE];
} CamCalibDbMetaData_t;

typedef struct CamCalibDbSystemData_s {
    bool_t afpsDefault;
} CamCalibDbSystemData_t;

typedef struct CamCalibDbFramerate_s {
    char name[CAM_CALIBDB_NAME_SIZE];
    float32_t fps;
} CamCalibDbFramerate_t;

/* Key: width and height (not unique; the first added wins). */
typedef struct CamCalibDbResolution_s {
    void *p_next;
    char name[CAM_CALIBDB_RESOLUTION_NAME_SIZE];
    uint16_t width;  /* pixels */
    uint16_t height; /* pixels */
    uint32_t id;
    const CamCalibDbFramerate_t *framerate; /* framerateNumber entries, null when 0 */
    uint8_t framerateNumber;
} CamCalibDbResolution_t;

/* Key: resolution (not unique). Each array holds its count of 4-byte elements, null for 0. */
typedef struct CamCalibDbAwbGlobal_s {
    void *p_next;
    char name[CAM_CALIBDB_NAME_SIZE];
    char resolution[CAM_CALIBDB_RESOLUTION_NAME_SIZE];
    float32_t svdMeanValue[3];
    float32_t pcaMatrix[6];
    float32_t centerLine[3];
    float32_t kFactor;
    const float32_t *afRg1;      /* rg1Number */
    const float32_t *afMaxDist1; /* rg1Number */
    const float32_t *afRg2;      /* rg2Number */
    const float32_t *afMaxDist2; /* rg2Number */
    uint16_t rg1Number;
    uint16_t rg2Number;
    const float32_t *afGlobalFade1;         /* globalFade1Number */
    const float32_t *afGlobalGainDistance1; /* globalFade1Number */
    const float32_t *afGlobalFade2;         /* globalFade2Number */
    const float32_t *afGlobalGainDistance2; /* globalFade2Number */
    uint16_t globalFade1Number;
    uint16_t globalFade2Number;
    const float32_t *afFade2; /* this and the six region limits: fadeRegionNumber */
    const int32_t *afCbMinRegionMax;
    const int32_t *afCrMinRegionMax;
    const int32_t *afMaxCSumRegionMax;
    const int32_t *afCbMinRegionMin;
    const int32_t *afCrMinRegionMin;
    const int32_t *afMaxCSumRegionMin;
    uint16_t fadeRegionNumber;
    float32_t fRgProjIndoorMin;
    float32_t fRgProjOutdoorMin;
    float32_t fRgProjMax;
    float32_t fRgProjMaxSky;
    char awbClipOutDoor[CAM_CALIBDB_NAME_SIZE];
    int32_t regionSize;
    float32_t regionSizeInc;
    float32_t regionSizeDec;
    /* damping filter */
    float32_t dampCoefAdd;
    float32_t dampCoefSub;
    float32_t dampFilterThreshold;
    float32_t dampingCoefMin;
    float32_t dampingCoefMax;
    float32_t dampingCoefInit;
    int32_t expPriorFilterSizeMax;
    int32_t expPriorFilterSizeMin;
    float32_t expPriorMiddle;
} CamCalibDbAwbGlobal_t;

/* Key: name, unique in the store. */
typedef struct CamCalibDbIllumination_s {
    void *p_next;
    char name[CAM_CALIBDB_NAME_SIZE];
    uint32_t aux;      /* its low byte travels with the illumination in AWB control */
    uint32_t doorType; /* 1 indoor, 0 outdoor */
    uint32_t awbType;  /* 1 automatic, 0 otherwise */
    float32_t manualCcMatrix[CAM_CALIBDB_CC_MATRIX_SIZE]; /* 3x3, row by row */
    float32_t manualCcOffset[CAM_CALIBDB_CC_OFFSET_SIZE];
    float32_t manualWb[CAM_CALIBDB_WB_GAINS];
    /* Gaussian model */
    float32_t gaussianMeanValue[2];
    float32_t invCovMatrix[4];
    float32_t gaussianScalingFactor;
    float32_t tau[2];
    /* saturation over gain */
    uint8_t satCtNumber;
    const int32_t *satCtGain;       /* satCtNumber, null when 0 */
    const int32_t *satCtSaturation; /* satCtNumber, null when 0 */
    /* vignetting over gain */
    uint8_t vigCtNumber;
    const int32_t *vigCtGain;       /* vigCtNumber, null when 0 */
    const int32_t *vigCtVignetting; /* vigCtNumber, null when 0 */
    uint32_t reserved0;
    char accProfiles[CAM_CALIBDB_ACC_PROFILES_SIZE]; /* colour-correction profile names */
    char alscResolution[CAM_CALIBDB_RESOLUTION_NAME_SIZE];
    uint32_t reserved1;
    char alscProfiles[CAM_CALIBDB_ALSC_PROFILES][CAM_CALIBDB_NAME_SIZE]; /* lens shading uses the first */
} CamCalibDbIllumination_t;

/* Key: name, unique in the store. */
typedef struct CamCalibDbLscProfile_s {
    void *p_next;
    char name[CAM_CALIBDB_NAME_SIZE];
    char resolution[CAM_CALIBDB_RESOLUTION_NAME_SIZE]; /* "<width>x<height>" */
    char illumination[CAM_CALIBDB_NAME_SIZE];
    int32_t vignetting; /* above 0 */
    uint16_t sectors;
    uint16_t no;
    uint16_t xo;
    uint16_t yo;
    uint16_t sectSizeX[CAM_CALIBDB_LSC_SECTORS]; /* pixels */
    uint16_t sectSizeY[CAM_CALIBDB_LSC_SECTORS]; /* pixels */
    uint16_t sampleRed[CAM_CALIBDB_LSC_SAMPLES][CAM_CALIBDB_LSC_SAMPLES];
    uint16_t sampleGreenR[CAM_CALIBDB_LSC_SAMPLES][CAM_CALIBDB_LSC_SAMPLES];
    uint16_t sampleGreenB[CAM_CALIBDB_LSC_SAMPLES][CAM_CALIBDB_LSC_SAMPLES];
    uint16_t sampleBlue[CAM_CALIBDB_LSC_SAMPLES][CAM_CALIBDB_LSC_SAMPLES];
} CamCalibDbLscProfile_t;

/* Key: name, unique in the store. */
typedef struct CamCalibDbCcProfile_s {
    void *p_next;
    char name[CAM_CALIBDB_NAME_SIZE];
    float32_t saturation; /* above 0.0 */
    float32_t ccMatrix[CAM_CALIBDB_CC_MATRIX_SIZE];
    float32_t ccOffset[CAM_CALIBDB_CC_OFFSET_SIZE];
    float32_t wb[CAM_CALIBDB_WB_GAINS];
} CamCalibDbCcProfile_t;

/* Key: resolution (not unique). */
typedef struct CamCalibDbBlsProfile_s {
    void *p_next;
    char name[CAM_CALIBDB_NAME_SIZE];
    char resolution[CAM_CALIBDB_RESOLUTION_NAME_SIZE];
    uint16_t data[CAM_CALIBDB_BLS_CHANNELS]; /* one black level per Bayer channel */
} CamCalibDbBlsProfile_t;

typedef struct CamCalibDbContext_s {
    CamCalibDbMetaData_t metaData;
    List resolutionList;
    List awbGlobalList;
    List illuminationList; /* in adding order */
    List lscProfileList;
    List ccProfileList;
    List blsProfileList;
    CamCalibDbSystemData_t systemData; /* kept, no getter */
} CamCalibDbContext_t;

typedef CamCalibDbContext_t *CamCalibDbHandle_t; /* null: no store */

/* A new empty store. 9 for a null out pointer, 5 without memory. */
RESULT CamCalibDbCreate(CamCalibDbHandle_t *pHandle);
/* Frees every record, array and the store and nulls *pHandle; 8 when there is no store. */
RESULT CamCalibDbRelease(CamCalibDbHandle_t *pHandle);

/* Copies each string of at most 20 characters; a shorter one is padded with zeros, a longer
 * one keeps its first 20 without a terminator. */
RESULT CamCalibDbSetMetaData(CamCalibDbHandle_t handle, const CamCalibDbMetaData_t *pMetaData);
RESULT CamCalibDbSetSystemData(CamCalibDbHandle_t handle, const CamCalibDbSystemData_t *pSystemData);

/* Each add checks the store, then the record (9 null, then its fields in order), then the
 * array counts, then (where the name is unique) the name, then copies. */
RESULT CamCalibDbAddResolution(CamCalibDbHandle_t handle, const CamCalibDbResolution_t *pResolution);
RESULT CamCalibDbAddAwbGlobal(CamCalibDbHandle_t handle, const CamCalibDbAwbGlobal_t *pAwbGlobal);
RESULT CamCalibDbAddIllumination(CamCalibDbHandle_t handle, const CamCalibDbIllumination_t *pIllumination);
RESULT CamCalibDbAddLscProfile(CamCalibDbHandle_t handle, const CamCalibDbLscProfile_t *pLscProfile);
RESULT CamCalibDbAddCcProfile(CamCalibDbHandle_t handle, const CamCalibDbCcProfile_t *pCcProfile);
RESULT CamCalibDbAddBlsProfile(CamCalibDbHandle_t handle, const CamCalibDbBlsProfile_t *pBlsProfile);

/* Copies the name of the first resolution of that size; 2 when there is none, with all 50
 * characters of `name` zero. */
RESULT CamCalibDbGetResolutionNameByWidthHeight(CamCalibDbHandle_t handle, uint16_t width,
                                                uint16_t height,
                                                char name[CAM_CALIBDB_RESOLUTION_NAME_SIZE]);

/* The look-ups below answer 0 with the first match, or with null when nothing matches. */
RESULT CamCalibDbGetAwbGlobalByResolution(CamCalibDbHandle_t handle, const char *resolution,
                                          const CamCalibDbAwbGlobal_t **ppAwbGlobal);
RESULT CamCalibDbGetNoOfIlluminations(CamCalibDbHandle_t handle, int32_t *pNumber);
/* Zero-based in adding order; null past the end or for a negative index. */
RESULT CamCalibDbGetIlluminationByIdx(CamCalibDbHandle_t handle, int32_t idx,
                                      const CamCalibDbIllumination_t **ppIllumination);
RESULT CamCalibDbGetLscProfileByName(CamCalibDbHandle_t handle, const char *name,
                                     const CamCalibDbLscProfile_t **ppLscProfile);
RESULT CamCalibDbGetCcProfileByName(CamCalibDbHandle_t handle, const char *name,
                                    const CamCalibDbCcProfile_t **ppCcProfile);
RESULT CamCalibDbGetBlsProfileByResolution(CamCalibDbHandle_t handle, const char *resolution,
                                           const CamCalibDbBlsProfile_t **ppBlsProfile);

#ifdef __cplusplus
}
#endif

#include "cam_calibdb_layout.h"

#endif
