/* The per-frame metadata call of an image input. Its record and store belong to the per-frame
 * chain; the call is declared once that is built in. */
#ifndef CAM_ENGINE_FRAME_METADATA_H
#define CAM_ENGINE_FRAME_METADATA_H

#if __has_include("cam_engine_chain.h")
#include "cam_engine_chain.h"

#ifdef __cplusplus
extern "C" {
#endif

#define CAM_ENGINE_HAS_FRAME_METADATA 1
/* 0; 8 null handle; 9 null record or, for the firmware's own AWB, no AWB controller; 2 a
 * sensor type other than 0 to 2; else the digital-gain or AWB result. */
RESULT CamEngineSetPerFrameMetadata(CamEngineHandle_t h, const CamEngineFrameMetadata_t *pMetadata);

#ifdef __cplusplus
}
#endif
#endif

#endif
