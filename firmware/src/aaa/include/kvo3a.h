/* The 3A instance layer of the built-in library: one AE and one AWB instance per ISP instance index, its
 * algorithm context and its two I/O blocks, and the records that cross the layer between the
 * library adapter and the algorithm. Every call dispatches by a type word (0 AE, 2 AWB) through
 * one table of algorithm operations.
 *
 * Results are the layer's own numbers: 0 success, 1 a step of the algorithm failed, 2 an
 * unsupported mode or option value, 3 a NULL handle or argument, 4 a type word the call does
 * not handle. No thread, no lock: each instance is used by one controller at a time, under that
 * controller's mutex. */
#ifndef KVO3A_H
#define KVO3A_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define KVO3A_TYPE_AE 0u
#define KVO3A_TYPE_AWB 2u

#define KVO3A_MAX_INSTANCES 96u   /* hardware pipe x 16 + virtual device */
#define KVO3A_GRID_SIZE 32u       /* statistics blocks per row and per column */
#define KVO3A_STATS_WORDS 4096u   /* 32 x 32 blocks of R, Gr, Gb, B */
#define KVO3A_ROI_WINDOWS 25u

/* AE controller block: "in" fields are written through the setters, "out" fields by the
 * algorithm; the algorithm relies on outputs of the previous frame. */
typedef struct Kvo3AAeController_s {
  float intTimeStep;
  float aGainStep;
  float dGainStep;
  float maxIntTime;
  float minIntTime;
  float maxAGain;
  float minAGain;
  float maxDGain;
  float minDGain;
  float maxIspGain;
  float minIspGain;
  float minSensorGain; /* lux-index reference */
  float minIntTimeRef; /* lux-index reference */
  float intTime;       /* in: measured frame; out: new time */
  float sensorGain;
  float aGain;
  float dGain;
  float ispGain;       /* in: measured frame; out: new ISP gain */
  float meanLuma;
  float luxIndex;
  uint8_t irEnable;
  uint16_t irParam;
  uint16_t irMinStrength;
  uint16_t irMaxStrength;
  uint32_t irState;    /* 0 off, 1 being adjusted, 2 held */
  float irStrength;
  uint8_t irOn;
  float framesPerCycle;
} Kvo3AAeController_t;

typedef struct Kvo3AAeMetaDataController_s {
  float totalGain;
  float luxIndex;
} Kvo3AAeMetaDataController_t;

/* One instance of a kind for one ISP instance index. `users` counts the adapters that share it:
 * the last release destroys it. A call with the other kind's type word is not dispatched to it. */
typedef struct Kvo3AInstance_s {
  void *hAlgorithm;
  void *hController;
  void *hMetaDataController;
  uint32_t users;
  uint32_t type;
} Kvo3AInstance_t;

typedef struct Kvo3AEventData_s {
  uint8_t statsBitWidth;
  uint16_t windowHOffset;
  uint16_t windowVOffset;
  uint16_t windowWidth;
  uint16_t windowHeight;
  float wbGain[4];              /* AWB only */
  const uint32_t *statistics;   /* KVO3A_STATS_WORDS words */
  uint8_t gridSize;
  uint8_t hdrRatioValid;        /* AE only */
  float hdrRatio;               /* AE only */
} Kvo3AEventData_t;

typedef struct Kvo3ARoiWindow_s {
  float hOffset;
  float vOffset;
  float width;
  float height;
  float weight;
} Kvo3ARoiWindow_t;

typedef struct Kvo3ARoi_s {
  uint8_t roiNum;
  float roiWeight;
  Kvo3ARoiWindow_t roiWindow[KVO3A_ROI_WINDOWS];
} Kvo3ARoi_t;

typedef struct KvoAeMode_s {
  uint32_t semMode;        /* 0 fixed target, 1 adaptive, 2 metadata */
  uint32_t flickerPeriod;  /* 0 off, 1 50 Hz, 2 60 Hz, 3 user-defined */
  float userDefinedPeriodus;
} KvoAeMode_t;

typedef struct KvoAeAttributePar_s {
  float intTimeStep;
  float aGainStep;
  float dGainStep;
  float maxIntTime;
  float minIntTime;
  float maxAGain;
  float minAGain;
  float maxDGain;
  float minDGain;
  float maxIspGain;
  float minIspGain;
  float minSensorGain;
  float minIntTimeRef;
  uint8_t irEnable;
  uint16_t irParam;
  uint16_t irMinStrength;
  uint16_t irMaxStrength;
  float framesPerCycle;
} KvoAeAttributePar_t;

typedef struct KvoAeFramePar_s {
  float intTime;
  float sensorGain;
  float ispGain;
  uint8_t irOn;
  float irStrength;
} KvoAeFramePar_t;

typedef struct KvoAeResult_s {
  float intTime;
  float aGain;
  float dGain;
  float ispGain;
  float meanLuma;
  float luxIndex;
  uint8_t irOn;
  float irStrength;
  uint32_t irState;
} KvoAeResult_t;

/* AWB controller block: `blackLevel`, `intTime`, `totalGain` and `ispGain` are written through
 * the frame-parameter setter, the rest by the algorithm. */
typedef struct Kvo3AAwbController_s {
  float wbGain[4];      /* R, Gr, Gb, B */
  float blackLevel;     /* 12-bit scale */
  float intTime;
  float totalGain;
  float ispGain;
  float illuWeight[10];
  float whitePixel[10];
  uint16_t cct;         /* kelvin; 0 when too few white pixels were found */
} Kvo3AAwbController_t;

typedef struct Kvo3AAwbMetaDataController_s {
  float ccMatrix[9];
  float ccOffset[3];
  float illuWeight[10];
} Kvo3AAwbMetaDataController_t;

typedef struct KvoAwbMode_s {
  uint32_t mode; /* 0 normal, 1 metadata */
} KvoAwbMode_t;

typedef struct KvoAwbFramePar_s {
  float intTime;
  float totalGain;
  float ispGain;
  float blackLevel;
} KvoAwbFramePar_t;

typedef struct KvoAwbResult_s {
  float wbGain[4];
  float illuWeight[10];
  float whitePixel[10];
  uint16_t cct;
} KvoAwbResult_t;

typedef Kvo3AAwbMetaDataController_t KvoAwbMetaDataResult_t;

/* One record for both kinds; each adapter zeroes it and fills its part. */
typedef struct Kvo3AMetaDataEvent_s {
  uint8_t aeValid;
  uint8_t awbValid;
  uint32_t metaValue;
  float wbGain[4];
  float metadataExposureTime[4];
  float metadataGain[4];
  float integTimeMax;
  float ispDgain;
  Kvo3AEventData_t event;
  float minExposureTime;
  float minSensorGain;
  float setpoint;
  float windowWeight[1024];
} Kvo3AMetaDataEvent_t;

typedef struct KvoAeMetaDataResult_s {
  float totalGain;
  float luxIndex;
} KvoAeMetaDataResult_t;

/* Creation: the instance of the index, shared when it exists; NULL for an index of 96 or more
 * or when memory runs out (nothing is then left allocated). */
Kvo3AInstance_t *KvoAeCreateInstance(uint8_t index);
/* Drops one user of the instance when it is the one in the index's slot; the last user
 * destroys it and empties the slot. Another or a NULL pointer changes nothing. */
void Kvo3ADestroyAeInstance(Kvo3AInstance_t *instance, uint8_t index);
/* The same for the AWB instance of an index. */
Kvo3AInstance_t *KvoAwbCreateInstance(uint8_t index);
void Kvo3ADestroyAwbInstance(Kvo3AInstance_t *instance, uint8_t index);

/* The I/O block allocators: a zero-filled block, or NULL after a trace. */
Kvo3AAeController_t *createAeController(void);
Kvo3AAeMetaDataController_t *createMetaDataAeController(void);
void destroyAeController(Kvo3AAeController_t *block);
void destroyMetaDataAeController(Kvo3AAeMetaDataController_t *block);
Kvo3AAwbController_t *createAwbController(void);
Kvo3AAwbMetaDataController_t *createMetaDataAwbController(void);
void destroyAwbController(Kvo3AAwbController_t *block);
void destroyMetaDataAwbController(Kvo3AAwbMetaDataController_t *block);

/* Dispatching calls. A NULL instance answers 3; a type without an algorithm (or not the
 * instance's own) answers 0
 * (post event), 2 (metadata event) or 4 (the others); else the algorithm's result. */
uint32_t Kvo3APostEvent(Kvo3AInstance_t *instance, uint32_t type, const Kvo3AEventData_t *event);
uint32_t Kvo3AMetaDataEvent(Kvo3AInstance_t *instance, uint32_t type, const Kvo3AMetaDataEvent_t *event);
uint32_t Kvo3ASetConfig(Kvo3AInstance_t *instance, uint32_t type, const void *config);
uint32_t Kvo3ASetMode(Kvo3AInstance_t *instance, uint32_t type, const void *mode);
uint32_t Kvo3ASetROI(Kvo3AInstance_t *instance, uint32_t type, const Kvo3ARoi_t *roi);
uint32_t Kvo3AGetStatus(Kvo3AInstance_t *instance, uint32_t type, uint32_t *status);
uint32_t Kvo3AReset(Kvo3AInstance_t *instance, uint32_t type);

/* Block setters and getters: 0, or 3 for a NULL instance or record. */
uint32_t KvoAeSetAtrributionPar(Kvo3AInstance_t *instance, const KvoAeAttributePar_t *par);
uint32_t KvoAeSetFramePar(Kvo3AInstance_t *instance, const KvoAeFramePar_t *par);
uint32_t KvoAeGetResult(Kvo3AInstance_t *instance, KvoAeResult_t *result);
uint32_t KvoAeGetMetaDataResult(Kvo3AInstance_t *instance, KvoAeMetaDataResult_t *result);
uint32_t KvoAwbSetFramePar(Kvo3AInstance_t *instance, const KvoAwbFramePar_t *par);
uint32_t KvoAwbGetResult(Kvo3AInstance_t *instance, KvoAwbResult_t *result);
uint32_t KvoAwbGetMetaDataResult(Kvo3AInstance_t *instance, KvoAwbMetaDataResult_t *result);

#ifdef __cplusplus
}
#endif

#endif
