/* The ISP driver's upper half: one driver context per camera engine, its creation record,
 * handle and states, the life cycle with its chains of units, start and stop, capture and
 * input stop with their completion records, the ISP main unit and the module blocks. Every
 * call takes the handle first; register traffic leaves only through lumic_ioctl. */
#ifndef LUMIC_DRV_API_H
#define LUMIC_DRV_API_H

#include <stddef.h>
#include <stdint.h>

#include "binder_hal_api.h"
#include "hal_api.h"
#include "kvo_mmb.h"
#include "lumic_isp_dev.h"
#include "lumic_isp_pipe_api.h"
#include "lumic_isp_tone_api.h"
#include "result_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

// Lets a camera engine create and drive one ISP context and collect what the hardware reports. The
// engine fills a creation record, LumicDriverInit turns it into a context and returns the handle
// in the same record, and the later calls work on the state kept there. The units hang off the
// context as pointers, while the device structure shared with the binder sits inside it. Results
// come back three ways: directly as a RESULT, through a caller-owned completion record when a
// command is pending, or as event codes passed to registered callbacks. Compile-time checks at the
// end pin the record sizes and the statistics layout.
typedef struct LumicDrvContext_s LumicDrvContext_t;
typedef LumicDrvContext_t *LumicDrvHandle_t;

// Zero is the invalid state, so a context whose memory has just been cleared does not pass for an
// initialised one. The state decides what is allowed: the ISP unit takes an event callback in INIT
// or STOPPED and answers 12 otherwise, so code that changes the state also changes which calls
// succeed.
typedef enum {
  LUMIC_DRV_STATE_INVALID = 0,
  LUMIC_DRV_STATE_INIT = 1,
  LUMIC_DRV_STATE_RUNNING = 2,
  LUMIC_DRV_STATE_STOPPED = 3,
} LumicDrvState_t;

// Codes marked with a path are the first of a range, and the path is the code minus that base:
// 0x2007 is BUFFER_FLUSHED for path 2. The ranges sit close together: frame done takes 0x2000 to
// 0x2003, buffer flushed 0x2005 to 0x2009, full flushed 0x200c to 0x2010 and frame dropped 0x2012
// to 0x2015. A new code must stay out of them, and a handler that compares with the base alone
// sees path 0 only.
typedef enum {
  LUMIC_DRV_EVENT_CAPTURE_END = 0x100,
  LUMIC_DRV_EVENT_INPUT_STOPPED = 0x101,
  LUMIC_DRV_EVENT_PICTURE_SIZE_ERROR = 0x102,
  LUMIC_DRV_EVENT_DMA_DONE = 0x200,
  LUMIC_ISP_EVENT_FRAME_IN = 0x1002,
  LUMIC_ISP_EVENT_FRAME_END = 0x1003,
  LUMIC_ISP_EVENT_HISTOGRAM256 = 0x1005,
  LUMIC_ISP_EVENT_AFM = 0x1007,
  LUMIC_ISP_EVENT_HISTOGRAM = 0x100a,
  LUMIC_ISP_EVENT_EXPV2 = 0x100b,
  LUMIC_ISP_EVENT_HISTOGRAM64 = 0x100d,
  LUMIC_ISP_EVENT_FUSA = 0x1011,
  LUMIC_MI_EVENT_FRAME_DONE = 0x2000,     /* + path 0..3 */
  LUMIC_MI_EVENT_BUFFER_FLUSHED = 0x2005, /* + path 0..4 */
  LUMIC_MI_EVENT_RDMA_FLUSHED = 0x200a,
  LUMIC_MI_EVENT_FULL_FLUSHED = 0x200c,   /* + path 0..4 */
  LUMIC_MI_EVENT_FRAME_DROPPED = 0x2012,  /* + path 0..3 */
} LumicDrvEventId_t;

/* The creation record the camera engine fills; LumicDriverInit writes drvHandle. */
typedef struct {
  uint32_t regBaseOffset; /* 0, or 0x10000 for a second driver of the same ISP */
  uint32_t word2;         /* kept in the context */
  uint32_t word3;
  // Also a field of the context. It is one of the two pointers in this record, the other being
  // drvHandle, and they are why the size check at the end of the header applies to 32-bit targets
  // only.
  KvoMmbHandle_t *hMmb;
  uint32_t word5;
  uint32_t word6;
  LumicDrvHandle_t drvHandle; /* out */
  uint32_t instanceId;
  uint32_t inputType;
  uint32_t outputType;
  uint32_t workMode; /* 1, 2 or 3 */
  uint32_t portId;
  // This and mcmSelection have their ranges stated for work mode 3, so workMode has to be chosen
  // before these two values can be judged.
  uint32_t mcmOption;    /* 1 or 2 in work mode 3 */
  uint32_t mcmSelection; /* 0 or 1 in work mode 3 */
  uint32_t word15;
  uint32_t priority; /* 1..16 */
  uint32_t cascade;
  uint32_t tileJointMode;
  uint32_t tileProcess; /* 0 single ISP, 1 or 2 tile mode */
  // The two byte-sized counts are followed by two bytes of padding, because ispIndex needs a
  // four-byte boundary: on a 32-bit target they lie at 76 and 77 and ispIndex at 80. Adding a byte
  // field here would leave the size unchanged, so the size check would not notice it.
  uint8_t xPices;
  uint8_t yPices;
  uint32_t ispIndex;
  uint32_t devIndex;
  uint32_t sensorMode;
} LumicDrvConfig_t;

/* A completion record the caller owns; the driver calls func(event, 0, param, pUserContext). */
typedef void (*LumicDrvCmdCompletionFunc_t)(uint32_t event, uint32_t zero, uint32_t param, void *pUserContext);
// The context has one pointer each for a capture, an input stop and a DMA command, and they point
// at records of this type. The record therefore has to stay alive and unchanged while its command
// is pending; a local variable of a function that returns before the completion will not do.
typedef struct {
  LumicDrvCmdCompletionFunc_t func;
  void *pUserContext;
  uint32_t param;
} LumicDrvCmdCompletion_t;

/* The ISP unit's frame-in and frame-end callback. */
typedef void (*LumicIspEventCb_t)(uint32_t event, void *pData, void *pUserContext);

/* The ISP main unit's context. */
typedef struct {
  uint32_t mode; /* 1..7 as last given */
  // These fields stand in the argument order of LumicIspSetAcqProperties, where subSampling
  // appears as conv422. Several of them also have a setter of their own, so a value here may come
  // from either route.
  uint32_t sampleEdge, hSyncPol, vSyncPol, bayerPattern, subSampling, ccirSeq, fieldSelection;
  uint32_t ninth;
  uint32_t latencyFifo;
  uint32_t yConvRange, crConvRange;
  // The three windows follow the three resolution setters: acquisition, output formatter and image
  // stabilisation. Each has its own offset and size, so a new sensor size usually means looking at
  // all three.
  LumicIspWindow_t acqWindow;
  LumicIspWindow_t outWindow;
  LumicIspWindow_t isWindow;
  // Holds one callback at a time. A second registration is answered with 3 and has to be preceded
  // by LumicIspDeRegisterEventCb.
  LumicIspEventCb_t eventCb;
  void *eventUserContext;
  // The descriptor is embedded, not pointed to, so it lives exactly as long as this unit context.
  // The interrupt has to be disconnected before the context is freed, or LumicIspIrq could be
  // entered with a descriptor in released memory.
  HalIrqCtx_t irqCtx; /* source 0, "LumicIspIrq" */
  // Remembers that the doubling is done, so that it is not applied to its own result. A width of
  // 1920 becomes 3840 once; without the mark a second pass through mode 3 would make it 7680.
  uint32_t acqWidthDoubled; /* mode 3 has doubled the acquisition width already */
} LumicIspContext_t;

// The structure is visible in full because the units reach into it directly, so it is shared state
// rather than a private detail. Many fields carry the name of a field in LumicDrvConfig_t. A
// change in the order or size of the members needs every user of this header rebuilt.
struct LumicDrvContext_s {
  uint32_t regBaseOffset;
  uint32_t word2;
  LumicDrvState_t state;
  uint32_t ifSelect;
  // The link to the registers: lumic_ioctl sends its commands through it, and calls of the
  // lens-shading and safety units answer 8 when it is not there.
  BinderHalContext_t *hBinder;
  KvoMmbHandle_t *hMmb;
  HalIspContext_t *hHal;
  uint32_t tpgFlag;
  uint32_t staFrameCounter;
  // The number that LumicIspGetFrameCnt stores into the first word of a picture description. It
  // has 32 bits and wraps to 0 after 0xffffffff, so compare two counts by their difference, not by
  // which is larger.
  uint32_t frameCount;
  // One slot for each kind of command. The record belongs to the caller, so the driver may drop
  // this pointer but must not free what it points to.
  LumicDrvCmdCompletion_t *pCaptureCmd;
  LumicDrvCmdCompletion_t *pStopInputCmd;
  LumicDrvCmdCompletion_t *pDmaCmd;
  LumicIspContext_t *ispCtx;
  // Untyped, as are the other unit contexts below, so the compiler cannot notice a cast to the
  // wrong unit's type. ispCtx is the exception, since its type is defined above.
  void *miCtx;
  void *expV2Ctx;
  void *hist256Ctx;
  void *hist64Ctx;
  void *wdr5Ctx;
  uint32_t ispIndex;
  uint32_t inputType;
  uint32_t outputType;
  uint32_t workMode;
  uint32_t portId;
  uint32_t mcmOption;
  uint32_t mcmSelection;
  uint32_t word15;
  uint32_t priority;
  uint32_t cascade;
  uint32_t sensorMode;
  void *rdmaCtx;
  // Points to a LumicFuSaContext_t from the safety unit's init to its release. It stays untyped
  // because the safety header includes this one, and naming the type here would make the two
  // headers depend on each other.
  void *fusaCtx;
  // Held by value, and its first members have to match the head the binder reads; the check near
  // the end of the header guards devIndex and hVirtualHal. The safety settings live in its fusa
  // part, so they share the lifetime of the context.
  LumicIspDev_t ic_dev;
  uint32_t instanceId;
  uint32_t nrRelocEnabled;
  int lastResult;
  // Odd means a write is under way: from 4 it goes to 5 at the start and to 6 at the end. A reader
  // that sees the same even value before and after its work knows that no write came between. Both
  // steps are needed on each way out of a write, also after a failed command, or the parity stays
  // wrong from then on. Wrapping from 0xffffffff to 0 keeps the parity.
  uint32_t lscTablesVersion; /* +1 as a write of the stored lens-shading tables starts, +1 as it ends */
};

/* ---- Life cycle (results: the shared RESULT codes; 14 = pending) ---- */
RESULT LumicDriverInit(LumicDrvConfig_t *pConfig);
// Takes the address of the handle, where the neighbouring calls take the handle itself. Other
// copies of the handle, for instance the one in the creation record, are out of this call's reach
// and must not be used afterwards.
RESULT LumicDriverRelease(LumicDrvHandle_t *pHandle);
// Callbacks for the ISP unit and the safety unit have to be registered before this call or after a
// stop, because both refuse a registration with 12 while the driver runs.
RESULT LumicDriverStart(LumicDrvHandle_t handle);
RESULT LumicDriverStop(LumicDrvHandle_t handle);
// A result of 14 is not a failure: the command is accepted and its end is reported through pCmd.
// Code that treats each non-zero result as an error would give up a capture that is still running.
RESULT LumicDriverCaptureFrames(LumicDrvHandle_t handle, uint32_t frames, LumicDrvCmdCompletion_t *pCmd);
// Has a completion slot separate from that of the capture, so the two commands can be told apart
// while both are pending.
RESULT LumicDriverStopInput(LumicDrvHandle_t handle, LumicDrvCmdCompletion_t *pCmd);
RESULT LumicDriverReleaseCmd(LumicDrvHandle_t handle);
RESULT LumicDriverDmaCb(LumicDrvHandle_t handle, uint32_t event);
RESULT LumicDriverSetIfSelect(LumicDrvHandle_t handle, uint32_t ifSelect);
RESULT LumicGetHalCtx(LumicDrvHandle_t handle, HalIspContext_t **pHal);
RESULT LumicSetSensorMode(LumicDrvHandle_t handle, uint32_t mode);
RESULT LumicDriverGetImageResolution(LumicDrvHandle_t handle, uint32_t *pWidth, uint32_t *pHeight);
RESULT LumicSafetyReset(LumicDrvHandle_t handle);
RESULT LumicCfgStatusEnable(LumicDrvHandle_t handle, uint32_t enable);
RESULT LumicUpdateCfgStatus(LumicDrvHandle_t handle);
RESULT LumicFastStart(LumicDrvHandle_t handle);
RESULT LumicSystemInit(LumicDrvHandle_t handle);
RESULT LumicDriverSet_MiIrqInfo(LumicDrvHandle_t handle);
RESULT LumicDriverdel_MiIrqInfo(LumicDrvHandle_t handle);

/* The only way to the registers: the low 16 bits of cmd through the binder. */
RESULT lumic_ioctl(LumicDrvHandle_t handle, uint32_t cmd, void *arg);

/* ---- ISP main unit ---- */
RESULT LumicIspInit(LumicDrvHandle_t handle);
RESULT LumicIspRelease(LumicDrvHandle_t handle);
RESULT LumicIspStart(LumicDrvHandle_t handle);
RESULT LumicIspStop(LumicDrvHandle_t handle);
/* The unit's frame-in and frame-end callback, set while the driver is initialised or
 * stopped: 8, 12, 3 one already set, 13 null function. */
RESULT LumicIspRegisterEventCb(LumicDrvHandle_t handle, LumicIspEventCb_t func, void *pUserContext);
// Needed before a different callback can be set, since registering over an existing one is refused
// and does not replace it.
RESULT LumicIspDeRegisterEventCb(LumicDrvHandle_t handle);
RESULT LumicIspStartCapturing(LumicDrvHandle_t handle, uint32_t frames);
RESULT LumicIspDisable(LumicDrvHandle_t handle);
// Returns the answer itself and not a RESULT, so do not compare it with result codes. There is no
// separate way to report that the question could not be answered.
uint32_t LumicIsIspEnable(LumicDrvHandle_t handle);
// Takes 1 to 7, and the context keeps the last value given. Mode 3 also affects the acquisition
// width, so the mode and the acquisition window have to be considered together.
RESULT LumicIspSetMode(LumicDrvHandle_t handle, uint32_t mode);
RESULT LumicIspSetSampleEdge(LumicDrvHandle_t handle, uint32_t value);
RESULT LumicIspSetHsyncPol(LumicDrvHandle_t handle, uint32_t value);
RESULT LumicIspSetVsyncPol(LumicDrvHandle_t handle, uint32_t value);
RESULT LumicIspSetBayerPattern(LumicDrvHandle_t handle, uint32_t value);
RESULT LumicIspSetSubSampling(LumicDrvHandle_t handle, uint32_t value);
RESULT LumicIspSetSeqCcr(LumicDrvHandle_t handle, uint32_t value);
RESULT LumicIspSetFieldSelection(LumicDrvHandle_t handle, uint32_t value);
RESULT LumicIspSetLatencyFifo(LumicDrvHandle_t handle, uint32_t value);
// Ten values of the same type, so the compiler cannot catch two that are swapped. The first nine
// follow the field order of LumicIspContext_t, from sampleEdge to latencyFifo; extra has no field
// there.
RESULT LumicIspSetAcqProperties(LumicDrvHandle_t handle, uint32_t sampleEdge, uint32_t hSyncPol, uint32_t vSyncPol,
                                uint32_t bayerPattern, uint32_t conv422, uint32_t ccirSeq, uint32_t fieldSelection,
                                uint32_t ninth, uint32_t latencyFifo, uint32_t extra);
// Offsets come first, then the size, all as 16-bit values. A width that mode 3 doubles still fits
// into 16 bits only up to 32767, which becomes 65534.
RESULT LumicIspSetAcqResolution(LumicDrvHandle_t handle, uint16_t hOffset, uint16_t vOffset, uint16_t width,
                                uint16_t height);
RESULT LumicIspSetAcqBayerPattern(LumicDrvHandle_t handle, uint32_t pattern);
RESULT LumicIspSetOutputFormatterResolution(LumicDrvHandle_t handle, uint16_t hOffset, uint16_t vOffset,
                                            uint16_t width, uint16_t height);
RESULT LumicIspSetImageStabilizationResolution(LumicDrvHandle_t handle, uint16_t hOffset, uint16_t vOffset,
                                               uint16_t width, uint16_t height);
RESULT LumicIspNrRelocEnable(LumicDrvHandle_t handle);
RESULT LumicIspNrRelocDisable(LumicDrvHandle_t handle);
RESULT LumicIspWriteReg(LumicDrvHandle_t handle, uint32_t offset, uint32_t value);
RESULT LumicIspReadReg(LumicDrvHandle_t handle, uint32_t offset, uint32_t *pValue);
/* Writes frameCount into the first word of the picture description. */
RESULT LumicIspGetFrameCnt(LumicDrvHandle_t handle, uint32_t *pFrameCount);
RESULT LumicIspSetLowPower(LumicDrvHandle_t handle, uint32_t flag);
RESULT LumicIspSafetyReset(LumicDrvHandle_t handle);
// Entered with the interrupt descriptor instead of a driver handle, because that is what the HAL
// knows. The descriptor is the irqCtx member of LumicIspContext_t, which ties the interrupt to its
// unit.
int LumicIspIrq(HalIrqCtx_t *pIrqCtx);
RESULT LumicIspStitchingIsEnabled(LumicDrvHandle_t handle, uint32_t *pEnabled);
RESULT LumicIspStitchingGetSensorType(LumicDrvHandle_t handle, uint32_t *pType);
RESULT LumicIspStitchingGetLSRatio(LumicDrvHandle_t handle, uint32_t *pRatio);
RESULT LumicIspStitchingGetVSRatio(LumicDrvHandle_t handle, uint32_t *pRatio);

/* ---- Digital gain ---- */
RESULT LumicIspDgInit(LumicDrvHandle_t handle);
RESULT LumicIspDgRelease(LumicDrvHandle_t handle);
RESULT LumicIspDgSetConfig(LumicDrvHandle_t handle, const LumicIspDgConfig_t *pConfig);
RESULT LumicIspDgGetConfig(LumicDrvHandle_t handle, LumicIspDgConfig_t *pConfig);
RESULT LumicIspDgEnable(LumicDrvHandle_t handle);
RESULT LumicIspDgDisable(LumicDrvHandle_t handle);
RESULT LumicIspDgIsActivated(LumicDrvHandle_t handle, uint32_t *pEnabled);

/* ---- White-balance gains ---- */
RESULT LumicIspWbInit(LumicDrvHandle_t handle);
RESULT LumicIspWbRelease(LumicDrvHandle_t handle);
RESULT LumicIspWbEnable(LumicDrvHandle_t handle);
RESULT LumicIspWbDisable(LumicDrvHandle_t handle);
RESULT LumicIspWbGetGains(LumicDrvHandle_t handle, LumicIspWbGains_t *pGains);
RESULT LumicIspWbSetGains(LumicDrvHandle_t handle, const LumicIspWbGains_t *pGains);

/* ---- Crop (output paths 0..2) ---- */
RESULT LumicIspCropInit(LumicDrvHandle_t handle);
RESULT LumicIspCropRelease(LumicDrvHandle_t handle);
RESULT LumicIspEnableCrop(LumicDrvHandle_t handle, uint32_t path);
RESULT LumicIspSetCropOutputWindow(LumicDrvHandle_t handle, uint32_t path, const LumicIspCropWindow_t *pWindow);

/* ---- Test pattern generator ---- */
typedef struct {
  // The record is 52 bytes: four words, four half-words, two words and ten half-words, or 16 + 8 +
  // 8 + 20. The engine passes it in this layout, so the order of the fields is part of the
  // interface.
  uint32_t imageType;
  uint32_t bayerPattern;
  uint32_t colorDepth;
  uint32_t resolution;
  uint16_t pixleGap;
  uint16_t lineGap;
  uint16_t gapStandard;
  // Fills the fourth half-word, so that extraWord starts at offset 24 on a word boundary without
  // hidden padding.
  uint16_t reserved;
  uint32_t extraWord;
  uint32_t frameNum;
  uint16_t timing[10];
} LumicIspTpgConfig_t;
RESULT LumicIspTpgInit(LumicDrvHandle_t handle);
RESULT LumicIspTpgRelease(LumicDrvHandle_t handle);
RESULT LumicIspTpgEnable(LumicDrvHandle_t handle);
RESULT LumicIspTpgDisable(LumicDrvHandle_t handle);
RESULT LumicIspTpgConfig(LumicDrvHandle_t handle, const LumicIspTpgConfig_t *pConfig);
RESULT LumicIspSetTpgBypass(LumicDrvHandle_t handle, uint32_t flag);

/* ---- Colour processing ---- */
typedef struct {
  uint8_t contrast;
  // The one signed field here, so brightness can go below zero. It starts at offset 4, behind
  // three bytes of padding; compare two records field by field, since memcmp would also look at
  // the padding.
  int32_t bright;
  uint8_t saturation;
  uint8_t hue;
} LumicIspCprocConfig_t;
// Starts at 1, so a zeroed variable is neither range. LumicIspSetColorConversionRange uses the
// same numbers for its plain integers.
typedef enum { LUMIC_ISP_COLOR_CONV_RANGE_LIMITED = 1, LUMIC_ISP_COLOR_CONV_RANGE_FULL = 2 } LumicIspColorConvRange_t;
RESULT LumicIspCprocInit(LumicDrvHandle_t handle);
RESULT LumicIspCprocRelease(LumicDrvHandle_t handle);
RESULT LumicIspCprocEnable(LumicDrvHandle_t handle);
RESULT LumicIspCprocDisable(LumicDrvHandle_t handle);
RESULT LumicIspCprocSetConfig(LumicDrvHandle_t handle, const LumicIspCprocConfig_t *pConfig);
RESULT LumicIspCprocGetConfig(LumicDrvHandle_t handle, LumicIspCprocConfig_t *pConfig);
// Chroma comes before luma here, while LumicIspSetColorConversionRange takes luma first. Copying
// an argument list from one call to the other swaps the two ranges without a compiler error in C.
RESULT LumicIspCprocSetRanges(LumicDrvHandle_t handle, LumicIspColorConvRange_t chromaOut,
                              LumicIspColorConvRange_t lumaOut, LumicIspColorConvRange_t lumaIn);
RESULT LumicIspCprocGetRanges(LumicDrvHandle_t handle, LumicIspColorConvRange_t *pChromaOut,
                              LumicIspColorConvRange_t *pLumaOut, LumicIspColorConvRange_t *pLumaIn);

/* ---- Green equilibration ---- */
RESULT LumicIspGeInit(LumicDrvHandle_t handle);
RESULT LumicIspGeRelease(LumicDrvHandle_t handle);
RESULT LumicIspGeEnable(LumicDrvHandle_t handle);
RESULT LumicIspGeDisable(LumicDrvHandle_t handle);
RESULT LumicIspGeSetThreshold(LumicDrvHandle_t handle, uint16_t threshold);
// The threshold is set as 16 bits but read back through a 32-bit pointer. Give it a uint32_t; the
// address of a uint16_t cast to fit would let the call write past it.
RESULT LumicIspGeGetThreshold(LumicDrvHandle_t handle, uint32_t *pThreshold);

/* ---- Measurement units ---- */

/* The callback of the exposure and histogram units: event, the unit's result, user context. */
typedef void (*LumicMeasureEventCb_t)(uint32_t event, void *pResult, void *pUserContext);

/* One frame's exposure statistics: 32 x 32 blocks in row order, words R, Gr, Gb, B. */
typedef struct {
  // A value is found at (row * 32 + column) * 4 + channel, with channels 0 to 3 for R, Gr, Gb and
  // B. Row 1, column 2, Gb is (32 + 2) * 4 + 2 = 138; the last index is 4095.
  uint32_t data[4096];
} LumicIspExpV2Statistics_t;
#define LUMIC_EXP_24BIT_DATA 2u

RESULT LumicIspExpV2Init(LumicDrvHandle_t handle);
RESULT LumicIspExpV2Release(LumicDrvHandle_t handle);
RESULT LumicIspExpV2RegisterEventCb(LumicDrvHandle_t handle, LumicMeasureEventCb_t func, void *pUserContext);
RESULT LumicIspExpV2DeRegisterEventCb(LumicDrvHandle_t handle);
RESULT LumicIspExpV2Enable(LumicDrvHandle_t handle);
RESULT LumicIspExpV2Disable(LumicDrvHandle_t handle);
RESULT LumicIspExpV2IsEnabled(LumicDrvHandle_t handle, uint32_t *pEnabled);
RESULT LumicIspExpV2SetMeasuringWindow(LumicDrvHandle_t handle, uint16_t hOffset, uint16_t vOffset, uint16_t width,
                                       uint16_t height);
RESULT LumicIspExpV2GetMeasuringWindow(LumicDrvHandle_t handle, uint16_t *pHOffset, uint16_t *pVOffset,
                                       uint16_t *pWidth, uint16_t *pHeight);
RESULT LumicIspExpV2InputSel(LumicDrvHandle_t handle, uint32_t selection);
RESULT LumicIspExpV2GetInputSel(LumicDrvHandle_t handle, uint32_t *pSelection);
RESULT LumicIspExpV2SetSizeRatio(LumicDrvHandle_t handle, float ratio);
/* The statistics-ready step of the statistics-written interrupt. */
RESULT LumicIspExpV2SetStatistics(LumicDrvHandle_t handle);
// The output record takes 16 KiB, so a static or allocated buffer suits it better than the stack
// of a small task.
RESULT LumicIspExpV2GetStatistics(LumicDrvHandle_t handle, LumicIspExpV2Statistics_t *pStatistics,
                                  uint32_t *pDataType);

/* ---- Statistics output ---- */
#define LUMIC_STA_BLOCK_SIZE 18848u
#define LUMIC_STA_OFFSET_EXP 0u
// The exposure data ends at 16384, so 672 bytes lie between it and this section. Take the offset
// from here and do not compute it from the size of the exposure record.
#define LUMIC_STA_OFFSET_AFM 17056u
#define LUMIC_STA_OFFSET_HIST256 17080u
#define LUMIC_STA_OFFSET_HIST64 18104u
// The last section: 128 words from 18232 end at 18744, which leaves 104 bytes of the block unused
// by the sections named here.
#define LUMIC_STA_OFFSET_GTM 18232u
RESULT LumicIspStaInit(LumicDrvHandle_t handle);
RESULT LumicIspStaRelease(LumicDrvHandle_t handle);
RESULT LumicIspStaEnable(LumicDrvHandle_t handle);
RESULT LumicIspStaDisable(LumicDrvHandle_t handle);
RESULT LumicStitchStaEnable(LumicDrvHandle_t handle);
RESULT LumicStitchStaDisable(LumicDrvHandle_t handle);
/* The per-frame statistics step of the statistics-written interrupt. */
void LumicStaFrameProcess(LumicDrvHandle_t handle);

/* ---- 256-bin histogram ---- */
typedef struct {
  uint32_t bins[256];
} LumicIspHistBins_t;
RESULT LumicIspHistInit(LumicDrvHandle_t handle);
RESULT LumicIspHistRelease(LumicDrvHandle_t handle);
RESULT LumicIspHistRegisterEventCb(LumicDrvHandle_t handle, LumicMeasureEventCb_t func, void *pUserContext);
RESULT LumicIspHistDeRegisterEventCb(LumicDrvHandle_t handle);
RESULT LumicIspHistEnable(LumicDrvHandle_t handle);
RESULT LumicIspHistDisable(LumicDrvHandle_t handle);
RESULT LumicIspHistIsEnabled(LumicDrvHandle_t handle, uint32_t *pEnabled);
RESULT LumicIspHistSetMeasuringMode(LumicDrvHandle_t handle, uint32_t mode);
RESULT LumicIspHistGetMeasuringMode(LumicDrvHandle_t handle, uint32_t *pMode);
RESULT LumicIspHistSetMeasuringWindow(LumicDrvHandle_t handle, uint16_t hOffset, uint16_t vOffset, uint16_t width,
                                      uint16_t height);
RESULT LumicIspHistGetMeasuringWindow(LumicDrvHandle_t handle, uint16_t *pHOffset, uint16_t *pVOffset,
                                      uint16_t *pWidth, uint16_t *pHeight);
// Differs by one letter from LumicIspHistGetStatistics. This one fills the caller's record and
// returns a RESULT; the plural form takes only the handle and returns nothing, so it cannot tell
// its caller about an error.
RESULT LumicIspHistGetStatistic(LumicDrvHandle_t handle, LumicIspHistBins_t *pBins);
void LumicIspHistSignal(LumicDrvHandle_t handle);
void LumicIspHistGetStatistics(LumicDrvHandle_t handle);

/* ---- 64-bin histogram ---- */
typedef struct {
  // Only 32 words, although the block is called a 64-bin histogram. A loop over this array has to
  // stop at 32; one that runs to 64 would read 128 bytes beyond the record.
  uint32_t bins[32];
} LumicIspHist64Bins_t;
RESULT LumicIspHist64Init(LumicDrvHandle_t handle);
RESULT LumicIspHist64Release(LumicDrvHandle_t handle);
RESULT LumicIspHist64RegisterEventCb(LumicDrvHandle_t handle, LumicMeasureEventCb_t func, void *pUserContext);
RESULT LumicIspHist64DeRegisterEventCb(LumicDrvHandle_t handle);
RESULT LumicIspHist64Enable(LumicDrvHandle_t handle);
RESULT LumicIspHist64Disable(LumicDrvHandle_t handle);
RESULT LumicIspHist64IsEnabled(LumicDrvHandle_t handle, uint32_t *pEnabled);
RESULT LumicIspHist64SetMeasuringMode(LumicDrvHandle_t handle, uint32_t mode);
RESULT LumicIspHist64GetMeasuringMode(LumicDrvHandle_t handle, uint32_t *pMode);
RESULT LumicIspHist64SetMeasuringChannel(LumicDrvHandle_t handle, uint32_t channel);
RESULT LumicIspHist64GetMeasuringChannel(LumicDrvHandle_t handle, uint32_t *pChannel);
RESULT LumicIspHist64SetMeasuringWindow(LumicDrvHandle_t handle, uint16_t hOffset, uint16_t vOffset, uint16_t width,
                                        uint16_t height);
RESULT LumicIspHist64GetMeasuringWindow(LumicDrvHandle_t handle, uint16_t *pHOffset, uint16_t *pVOffset,
                                        uint16_t *pWidth, uint16_t *pHeight);
RESULT LumicIspHIST64SetSubSampleRange(LumicDrvHandle_t handle, uint8_t shift, uint16_t offset);
RESULT LumicIspHist64SetCoeff(LumicDrvHandle_t handle, float r, float g, float b);
RESULT LumicIspHist64GetCoeff(LumicDrvHandle_t handle, float *pR, float *pG, float *pB);
// As with the 256-bin unit, the singular name hands the bins to a caller and the plural one works
// on the handle alone.
RESULT LumicIspHist64GetStatistic(LumicDrvHandle_t handle, LumicIspHist64Bins_t *pBins);
void LumicIspHist64Signal(LumicDrvHandle_t handle);
void LumicIspHist64GetStatistics(LumicDrvHandle_t handle);

#ifdef __cplusplus
}

// The binder sees the device structure through its own head type, so both must place these members
// at the same offsets. A field inserted before them stops the build here. The checks are compiled
// for C++ only, so a build of C sources alone does not run them.
static_assert(offsetof(LumicIspDev_t, devIndex) == offsetof(BinderIcDevHead_t, devIndex) &&
                  offsetof(LumicIspDev_t, hVirtualHal) == offsetof(BinderIcDevHead_t, hVirtualHal),
              "the device structure begins with the head the binder knows");
static_assert(sizeof(LumicIspExpV2Statistics_t) == 16384, "one frame's exposure statistics");
static_assert(sizeof(LumicIspHistBins_t) == 1024 && sizeof(LumicIspHist64Bins_t) == 128, "histogram results");
static_assert(sizeof(LumicIspTpgConfig_t) == 52, "the test-pattern configuration the engine passes");
// The statistics-output block's sections in order, each where the one before ends (the
// auto-focus results are six words, the tone-mapping histogram 128), inside one block.
static_assert(LUMIC_STA_OFFSET_EXP + sizeof(LumicIspExpV2Statistics_t) <= LUMIC_STA_OFFSET_AFM &&
                  LUMIC_STA_OFFSET_AFM + 6 * sizeof(uint32_t) == LUMIC_STA_OFFSET_HIST256 &&
                  LUMIC_STA_OFFSET_HIST256 + sizeof(LumicIspHistBins_t) == LUMIC_STA_OFFSET_HIST64 &&
                  LUMIC_STA_OFFSET_HIST64 + sizeof(LumicIspHist64Bins_t) == LUMIC_STA_OFFSET_GTM &&
                  LUMIC_STA_OFFSET_GTM + 128 * sizeof(uint32_t) <= LUMIC_STA_BLOCK_SIZE && LUMIC_STA_BLOCK_SIZE == 2356 * 8,
              "the statistics-output block");

#if UINTPTR_MAX == 0xffffffffu
// On a 64-bit host the two pointer members grow and the total is no longer 92, hence the condition
// around the check.
static_assert(sizeof(LumicDrvConfig_t) == 92, "the creation record the camera engine fills");
#endif
#endif

#endif
