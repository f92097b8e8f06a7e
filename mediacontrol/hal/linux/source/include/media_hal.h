/* The media HAL library (libpipehal): the records of media devices, entities and pads, the
 * per-ISP context the listener serves, the event listener thread and the sub-device access
 * routines. Results are ErrCode_E values. */
#ifndef MEDIA_HAL_H
#define MEDIA_HAL_H

#include <stdbool.h>
#include <stdint.h>

#include "cam_device_api.h"
#include "media_hal_log.h"
#include "media_hal_os.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef enum ErrCode_E {
    KVO_ERR_INVALID_DEVID = 1,
    KVO_ERR_INVALID_PORTID = 2,
    KVO_ERR_INVALID_CHNID = 3,
    KVO_ERR_ILLEGAL_PARAM = 4,
    KVO_ERR_EXIST = 5,
    KVO_ERR_UNEXIST = 6,
    KVO_ERR_NULL_PTR = 7,
    KVO_ERR_NOT_CONFIG = 8,
    KVO_ERR_NOT_SUPPORT = 9,
    KVO_ERR_NOT_PERM = 10,
    KVO_ERR_NOMEM = 11,
    KVO_ERR_NOBUF = 12,
    KVO_ERR_BUF_EMPTY = 13,
    KVO_ERR_BUF_FULL = 14,
    KVO_ERR_NOTREADY = 15,
    KVO_ERR_BADADDR = 17,
    KVO_ERR_BUSY = 18,
    KVO_ERR_TIMEOUT = 19,
    KVO_ERR_BUTT = 256,
} ErrCode_E;

typedef enum MediaEventId {
    MEDIA_EID_CREATE_PIPELINE = 0,
    MEDIA_EID_DESTROY_PIPELINE = 1,
    MEDIA_EID_SET_FMT = 2,
    MEDIA_EID_REQBUFS = 3,
    MEDIA_EID_QBUF = 4,
    MEDIA_EID_STREAMON = 5,
    MEDIA_EID_STREAMOFF = 6,
    MEDIA_EID_S_CTRL = 7,
    MEDIA_EID_G_CTRL = 8,
    MEDIA_EID_S_INTERVAL = 9,
    MEDIA_EID_LOAD_CALIB = 10,
    MEDIA_EID_LOAD_JSON = 11,
    MEDIA_EID_LOAD_FUSA = 12,
    MEDIA_EID_STOP_FUSA = 13,
    MEDIA_EID_MAX = 14,
} MediaEventId;

typedef enum MediaThreadStatus_e {
    MEDIA_THREAD_STOPPED = 0,
    MEDIA_THREAD_PREPARE = 1,
    MEDIA_THREAD_RUNNING = 2,
    MEDIA_THREAD_EXCEPTION = 3,
} MediaThreadStatus_e;

/* ---- media devices, entities, pads (media-controller discovery) ---- */

typedef struct ListHead_s {
    struct ListHead_s *Prev;
    struct ListHead_s *Next;
} ListHead_s;

struct MediaEntityAttr_s;
struct MediaDeviceAttr_s;

typedef struct MediaPadAttr_s {
    uint32_t Flags;
    uint32_t Index;
    struct MediaPadAttr_s *RemotePad;
    struct MediaEntityAttr_s *Entity;
} MediaPadAttr_s;

typedef struct MediaEventModule_s {
    int (*MediaEventProcess)(MediaPadAttr_s *Pad, int EventId, void *Data);
    void *Private; /* the ISP's MediaIspEventDev_s */
} MediaEventModule_s;

typedef struct MediaEntityAttr_s {
    uint32_t Id;
    char Name[32];
    char DevName[32]; /* the entity's device node; empty when none was found */
    uint32_t PadsCount;
    uint32_t LinksCount;
    MediaPadAttr_s *Pads;
    struct MediaDeviceAttr_s *MediaDev;
    ListHead_s List;
    MediaEventModule_s EventModule;
} MediaEntityAttr_s;

typedef struct McMediaHalHandle {
    int MediaFd;
} McMediaHalHandle;

typedef struct MediaDeviceAttr_s {
    McMediaHalHandle *HalHandle;
    int DevId;
    char DevName[32];
    os_mutex_t mutex; /* guards the entity list */
    ListHead_s EntitiesPool;
} MediaDeviceAttr_s;

/* ---- the per-ISP context the listener serves (the pipeline control service owns it) ---- */

typedef struct McIspHalHandle {
    int IspFd;
    int EventShmFd;
    void *EventShmPtr;
    uint32_t EventShmSize;
} McIspHalHandle;

typedef struct MediaIspSensorInfo_s {
    uint8_t Mode;
    char Name[64];
    char Calib[256];
    char ManuJson[256];
    char AutoJson[256];
    char OneJson[256];
    CamDeviceSensorModeInfo_t ModeInfo;
    uint32_t FrameRate;
} MediaIspSensorInfo_s;

#define MEDIA_ISP_PATH_MAX 4

typedef struct MediaIspPort_s {
    uint32_t RefCount;
    uint32_t CamDeviceRefMask;
    void *CamDeviceHandle; /* 64-byte block, its first 16 bytes a CamDeviceContext_t */
    MediaIspSensorInfo_s SensorInfo;
    uint32_t pathOutType[MEDIA_ISP_PATH_MAX]; /* 0 memory, 1 stream */
    uint32_t CameraConnectRefCnt;
    bool OneJsonMode;
    os_mutex_t MainLock;
    uintptr_t CamCommon;   /* the camera control library's handle from a calibration load to its JSON load */
    uint32_t CurIspAddr;   /* the register-access controls' address */
    uint16_t CurSensorAddr;
    uint8_t PathMask;      /* channels whose safety monitoring is armed */
    char FusaJson[256];
    void *FusaCfg;
} MediaIspPort_s;

#define MEDIA_ISP_PORT_MAX 4

typedef struct MediaIspEventDev_s {
    int DevId;
    uint32_t PortsMask;
    uint32_t io_mode;
    uint32_t RefCount;
    MediaIspPort_s IspPorts[MEDIA_ISP_PORT_MAX];
    McIspHalHandle HalHandle;
    os_pthread_attr_t PthreadAttr;
    os_pthread_t Pthread;
    int ThreadStatus; /* MediaThreadStatus_e; written by the creator and the listener */
    MediaEntityAttr_s *MediaEntity;
} MediaIspEventDev_s;

static inline int MediaThreadStatusGet(const MediaIspEventDev_s *c) {
    return __atomic_load_n(&c->ThreadStatus, __ATOMIC_ACQUIRE);
}
static inline void MediaThreadStatusSet(MediaIspEventDev_s *c, int s) {
    __atomic_store_n(&c->ThreadStatus, s, __ATOMIC_RELEASE);
}

/* ---- data records handed to the event hook ---- */

typedef struct MediaFmt {
    uint32_t Width;
    uint32_t Height;
    uint32_t PixelFormat; /* fourcc */
    uint32_t ColorSpace;
    uint32_t Quantization;
} MediaFmt;

typedef struct MediaPlane {
    uint32_t DmaAddr;
    uint32_t DmaSize;
} MediaPlane;

#define MEDIA_BUF_PLANES 8
typedef struct MediaBuf {
    uint32_t Index;
    uint32_t NumPlanes;
    MediaPlane Planes[MEDIA_BUF_PLANES];
} MediaBuf;

/* The control record of a control request, as laid in the event package from byte 56. */
#define MEDIA_CTRL_DATA_MAX 32704
typedef struct MediaCtrlAttr_s {
    uint32_t Cid;
    uint32_t DataSize;
    uint8_t CtrlData[MEDIA_CTRL_DATA_MAX];
} MediaCtrlAttr_s;

/* ---- the listener and the sub-device access routines ---- */

/* Thread entry; Param is the sub-device's MediaEntityAttr_s, its EventModule set. */
MEDIA_HAL_API void *MediaIspHalEventListenThread(void *Param);
MEDIA_HAL_API int MediaIspHalCreate(MediaEntityAttr_s *MediaEntity);
MEDIA_HAL_API int MediaIspHalDestroy(MediaEntityAttr_s *MediaEntity);
MEDIA_HAL_API int MediaIspHalSetFmt(MediaEntityAttr_s *MediaEntity, int Pad, MediaFmt *Format);
MEDIA_HAL_API int MediaIspHalSetFrameRate(MediaEntityAttr_s *MediaEntity, int Pad, float *FrameRate);
MEDIA_HAL_API int MediaIspHalBufDone(MediaEntityAttr_s *MediaEntity, int pad, MediaBuf *Buf);
MEDIA_HAL_API int MediaIspHalAllocBuf(MediaEntityAttr_s *MediaEntity, int Port, MediaBuf *BufInfo);
MEDIA_HAL_API int MediaIspHalFreeBuf(MediaEntityAttr_s *MediaEntity, int Port, MediaBuf *BufInfo);

/* Media-bus code and pixel fourcc: the fourcc of a code (carried: the fourcc the format
 * carries beside shared codes; 0 for a code in neither list), and the code of a fourcc
 * (4 and *code untouched for a fourcc without one). */
MEDIA_HAL_API uint32_t MediaHalCodeToFourcc(uint32_t code, uint32_t carried);
MEDIA_HAL_API int MediaHalFourccToCode(uint32_t fourcc, uint32_t *code);

/* ---- media-controller discovery ---- */

MEDIA_HAL_API int MediaDeviceHalCreate(MediaDeviceAttr_s *MediaDev);
MEDIA_HAL_API int MediaDeviceHalRelease(MediaDeviceAttr_s *MediaDev);
MEDIA_HAL_API int MediaDeviceHalCreateEntities(MediaDeviceAttr_s *MediaDev);
MEDIA_HAL_API int MediaDeviceHalDestroyEntities(MediaDeviceAttr_s *MediaDev);
MEDIA_HAL_API int MediaDeviceHalCreateLinks(MediaDeviceAttr_s *MediaDev);

/* The camera-device client's calibration pointer, taken from the process: set to the
 * calibration area for the length of a calibration load. */
extern uint8_t *cam_load_calib;

#ifdef __cplusplus
}
#endif

#endif
