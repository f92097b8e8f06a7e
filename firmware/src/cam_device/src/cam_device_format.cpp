// Path formats and ISP windows. The output formats (engine data mode, layout, alignment,
// accepted output types and the buffer-size parameters) and the input formats (read format)
// are one table each, read by the conversion, the type check, the start records and the
// size query.
#include "cam_device_formats.h"
#include "cam_device_internal.h"
#include "cam_device_word.h"

namespace camdev {

// format: data mode, layout, alignment, outType 0, outType 1, picture type, container bits,
// packing (sizable false: the size query refuses the format).
const OutFormatRow kOutFormats[kOutFormatCount] = {
    {4, 2, 0, true, true, true, 4, 32, 0},     {4, 1, 0, false, true, false, 0, 0, 0},
    {4, 2, 3, true, false, true, 4, 32, 3},    {4, 2, 2, true, false, true, 4, 32, 2},
    {4, 3, 0, true, false, true, 4, 16, 0},    {4, 3, 2, true, false, true, 4, 16, 2},
    {5, 2, 0, true, true, true, 5, 32, 0},     {5, 1, 0, false, true, false, 0, 0, 0},
    {5, 2, 3, true, false, true, 5, 32, 3},    {5, 2, 2, true, false, true, 5, 32, 2},
    {3, 1, 0, true, true, true, 3, 48, 0},     {3, 3, 0, true, false, true, 3, 16, 0},
    {3, 3, 3, true, false, true, 3, 16, 1},    {6, 1, 0, true, true, true, 6, 48, 0},
    {6, 1, 3, true, false, true, 6, 48, 3},    {6, 1, 2, true, false, true, 6, 48, 2},
    {7, 3, 0, true, false, true, 7, 16, 0},    {7, 3, 3, true, false, true, 7, 16, 3},
    {7, 1, 0, true, true, true, 7, 48, 0},     {10, 3, 0, true, false, true, 10, 16, 0},
    {13, 3, 0, true, false, true, 13, 16, 0},  {13, 3, 3, true, false, true, 13, 16, 3},
    {13, 3, 2, true, false, true, 13, 16, 2},  {11, 3, 0, true, false, true, 11, 16, 0},
    {11, 3, 3, true, false, true, 11, 16, 3},  {11, 3, 2, true, false, true, 11, 16, 2},
    {14, 3, 0, true, false, true, 14, 16, 0},  {14, 3, 3, true, false, true, 14, 16, 3},
    {14, 3, 2, true, false, true, 14, 16, 2},  {15, 3, 0, true, false, true, 15, 16, 0},
    {18, 3, 0, true, true, true, 18, 16, 0},
};

// inFormat: data-format code, miAlign code.
const InFormatRow kInFormats[kInFormatCount] = {
    {10, 0}, {13, 0}, {13, 3}, {13, 2}, {11, 0}, {11, 3}, {11, 2}, {14, 0}, {14, 3},
    {14, 2}, {15, 0}, {17, 0}, {18, 0}, {19, 0}, {11, 0}, {11, 0}, {11, 0},
};

uint32_t bitDepthCode(uint32_t bitDepth) { return bitDepth == 10 ? 1 : bitDepth == 12 ? 2 : 0; }

}  // namespace camdev

namespace {

using camdev::kOutFormats;

uint32_t swapOf(uint32_t v) {
  if (v == 0 || v == 1 || v == 2 || v == 4 || v == 8) return v;
  trace(0, CAM_DEV_WARN, " %s: unsupport yuv y swap value=%d\n", "CamDeviceCovertSwapType", v);
  return 0;
}

CamDeviceCtx_t *connected(CamDeviceHandle_t h, RESULT &rc, RESULT nullResult, const char *fn) {
  CamDeviceCtx_t *c = camdev::ctxOf(h);
  if (!c) {
    rc = nullResult;
    return nullptr;
  }
  if (c->devState < CAMDEV_STATE_CONNECTED) {
    trace(0, CAM_DEV_ERROR, " %s: Wrong state %d, camera not connect!\n", fn, c->devState);
    rc = RET_WRONG_STATE;
    return nullptr;
  }
  return c;
}

// A connected device and an output path below the path count.
CamDeviceCtx_t *outPath(CamDeviceHandle_t h, uint32_t path, RESULT &rc, RESULT nullResult, const char *fn) {
  CamDeviceCtx_t *c = connected(h, rc, nullResult, fn);
  if (c && path >= CAMDEV_OUT_PATHS) {
    trace(0, CAM_DEV_ERROR, " %s: parameter path=%d out of range\n", fn, path);
    rc = RET_OUT_OF_RANGE;
    return nullptr;
  }
  return c;
}

// A connected device and a window record: 8, 12 and 9 otherwise.
CamDeviceCtx_t *windowDevice(CamDeviceHandle_t h, const CamDeviceWindow_t *w, RESULT &rc, const char *fn) {
  CamDeviceCtx_t *c = camdev::ctxOf(h);
  rc = !c ? RET_WRONG_HANDLE : c->devState < CAMDEV_STATE_CONNECTED ? RET_WRONG_STATE : !w ? RET_NULL_POINTER : RET_SUCCESS;
  if (!c) trace(0, CAM_DEV_ERROR, " %s: NUll pointer of cam device handle\n", fn);
  return rc == RET_SUCCESS ? c : nullptr;
}

}  // namespace

extern "C" {

void CamDeviceOutFmtToPathConfig(uint32_t path, const CamDevicePipeOutFmt_t *f, CamEnginePathConfig_t *p) {
  *p = {};
  p->width = static_cast<uint16_t>(f->width);
  p->height = static_cast<uint16_t>(f->height);
  p->outType = (f->outType == 1 && path <= 3) ? 1 : 0;
  if (f->format < camdev::kOutFormatCount) {
    const camdev::OutFormatRow &r = kOutFormats[f->format];
    p->dataMode = r.dataMode, p->layout = r.layout, p->alignMode = r.align;
  }
  p->yuvBit = camdev::bitDepthCode(f->bitDepth);
  p->swap[0] = swapOf(f->swap.rawSwap);
  if (f->format <= 18) p->swap[1] = swapOf(f->swap.swap1), p->swap[2] = swapOf(f->swap.swap2);
  if (f->yuvOrder <= 5) {
    p->yuvOrder = f->yuvOrder;
  } else {
    trace(0, CAM_DEV_WARN, " %s: unsupport yuv order format=%d\n", __func__, f->yuvOrder);
  }
  p->alpha = 255;
  if (f->format == 12 || f->format == 17) {
    const uint32_t a = f->alpha & 0xffu;
    p->alpha = p->yuvBit == 0 ? a : p->yuvBit == 1 ? (a > 3 ? 3 : a) : 255;
  }
  for (unsigned i = 0; i < 4; i++) p->bufOffset[i] = f->bufOffset[i];
  for (unsigned i = 0; i < 2; i++) p->stride[i] = f->bufStride[i];
}

RESULT CamDeviceCheckOutputTypeWithFormat(uint32_t path, const CamDevicePipeOutFmt_t *f) {
  if (!f) return RET_NULL_POINTER;
  if (path >= CAMDEV_OUT_PATHS) {
    trace(0, CAM_DEV_ERROR, " %s: parameter path=%d out of range\n", __func__, path);
    return RET_OUT_OF_RANGE;
  }
  if (path == 4) return RET_SUCCESS;
  if (f->format >= camdev::kOutFormatCount || f->outType > 1) return RET_NOT_SUPPORT;
  const camdev::OutFormatRow &r = kOutFormats[f->format];
  return (f->outType == 0 ? r.type0 : r.type1) ? RET_SUCCESS : RET_NOT_SUPPORT;
}

RESULT CamDeviceEngineSetOutPathFmt(CamDeviceCtx_t *c, uint32_t path) {
  if (!c) return RET_WRONG_HANDLE;
  if (path >= CAMDEV_OUT_PATHS) return RET_OUT_OF_RANGE;
  const CamDevicePipeOutFmt_t &f = c->outFmt[path];
  if (const RESULT rc = CamDeviceCheckOutputTypeWithFormat(path, &f); rc != RET_SUCCESS) {
    trace(0, CAM_DEV_ERROR, "%s: check output type with output format(%d)\n", __func__, f.format);
    return rc;
  }
  uint32_t enginePath = 0;
  if (const RESULT rc = CamDeviceConvertPath(path, &enginePath); rc != RET_SUCCESS) return rc;
  CamEnginePathConfig_t p;
  CamDeviceOutFmtToPathConfig(path, &f, &p);
  const RESULT rc = CamEngineSetPathConfig(c->hCamEngine, enginePath, &p);
  if (rc != RET_SUCCESS) trace(0, CAM_DEV_ERROR, "%s: set path config failed(%d)\n", __func__, rc);
  return rc;
}

RESULT KvoCamDeviceSetOutFormat(CamDeviceHandle_t h, uint32_t path, const CamDevicePipeOutFmt_t *pFmt) {
  camdev::Scope s(CAM_DEV_INFO, __func__);
  if (!h) return RET_WRONG_HANDLE;
  if (!pFmt) {
    trace(0, CAM_DEV_ERROR, " %s: NUll pointer of cam device input param\n", __func__);
    return RET_WRONG_HANDLE;
  }
  RESULT rc = RET_SUCCESS;
  CamDeviceCtx_t *c = outPath(h, path, rc, RET_WRONG_HANDLE, __func__);
  if (!c) return rc;
  if (c->pathStreamingMask & (1u << path)) {
    trace(0, CAM_DEV_ERROR,
          " %s: path is in streaming state, cannot set format, please stop path %d firslty! \n", __func__, path);
    return RET_WRONG_STATE;
  }
  CamDevicePipeOutFmt_t f = *pFmt;
  if (path == 4) {
    f.width = c->inputWidth;
    f.height = c->inputHeight;
    f.format = 23;
    trace(0, CAM_DEV_INFO, " %s: HDR RAW path Can not support change format\n", __func__);
    c->outFmt[4] = f;
    return RET_SUCCESS;
  }
  c->outFmt[path] = f;
  rc = CamDeviceEngineSetOutPathFmt(c, path);
  if (rc != RET_SUCCESS) trace(0, CAM_DEV_ERROR, "%s: cam device config output path format failed %d!\n", __func__, rc);
  return rc;
}

RESULT KvoCamDeviceGetOutFormat(CamDeviceHandle_t h, uint32_t path, CamDevicePipeOutFmt_t *pFmt) {
  if (!h || !pFmt) {
    trace(0, CAM_DEV_ERROR, " %s: NUll pointer of cam device input param\n", __func__);
    return RET_NULL_POINTER;
  }
  RESULT rc = RET_SUCCESS;
  CamDeviceCtx_t *c = outPath(h, path, rc, RET_NULL_POINTER, __func__);
  if (!c) return rc;
  *pFmt = c->outFmt[path];
  return RET_SUCCESS;
}

// Every check runs before anything is stored, so a refused set leaves the stored format, its
// read format and the input description as they were.
RESULT KvoCamDeviceSetInFormat(CamDeviceHandle_t h, uint32_t path, const CamDevicePipeInFmt_t *pFmt) {
  camdev::Scope s(CAM_DEV_INFO, __func__);
  CamDeviceCtx_t *c = camdev::ctxOf(h);
  if (!c) {
    trace(0, CAM_DEV_ERROR, "%s: init Cam Device Context firstly!\n", __func__);
    return RET_WRONG_HANDLE;
  }
  if (c->inputType != CAMDEV_INPUT_TYPE_IMAGE && c->inputType != CAMDEV_INPUT_TYPE_TPG && c->workMode != 2)
    return RET_NOT_AVAILABLE;
  if (!pFmt) return RET_NULL_POINTER;
  const CamDevicePipeInFmt_t f = *pFmt;
  if (path >= CAMDEV_IN_PATHS) {
    trace(0, CAM_DEV_ERROR, " %s: parameter path=%d out of range\n", __func__, path);
    return RET_WRONG_CONFIG;
  }
  // The pattern and stitching words are the caller's numbers until checked.
  const uint32_t pattern = camdev_word(f.bayerPattern);
  if (!camdev_names<CamDeviceRawPattern_t>(pattern)) {
    trace(0, CAM_DEV_ERROR, " %s: parameter bayerpattern=%d out of range\n", __func__, pattern);
    return RET_WRONG_CONFIG;
  }
  if (f.inFormat >= camdev::kInFormatCount) {
    trace(0, CAM_DEV_ERROR, " %s: parameter inFormat=%d out of range\n", __func__, f.inFormat);
    return RET_WRONG_CONFIG;
  }
  if (pattern >= CAMDEV_RAW_RGBIR_PAT_RCCC) {
    trace(0, CAM_DEV_ERROR, " %s: unsupport baypattern=%d\n", __func__, pattern);
    return RET_NOT_SUPPORT;
  }
  const bool describe = c->inputState != 1;
  if ((c->inputType == CAMDEV_INPUT_TYPE_TPG || describe) && f.bitDepth > 2) {
    trace(0, CAM_DEV_ERROR, " %s: unsupport input bit depth=%d\n", __func__, f.bitDepth);
    return RET_NOT_SUPPORT;
  }
  if (path == 1) {
    if (f.inFormat <= 13 && f.inFormat != 4) return RET_NOT_SUPPORT;
    if (const uint32_t stitching = camdev_word(f.stitchingMode); !camdev_names<CamDeviceStitchingMode_t>(stitching)) {
      trace(0, CAM_DEV_ERROR, " %s: Load HDR image stitch mode (%d) config error!\n", __func__, stitching);
      return RET_WRONG_CONFIG;
    }
  }
  c->inFmt[path] = f;
  CamDeviceInMiFmt_t &mi = c->inMiFmt[path];
  mi.width = f.width;
  mi.height = f.height;
  if (pattern <= CAMDEV_RAW_RGB_PAT_BGGR) mi.bayer = 17 + pattern;
  if (path <= 1) mi.dataFormat = camdev::kInFormats[f.inFormat].dataFormat, mi.miAlign = camdev::kInFormats[f.inFormat].miAlign;
  if (!describe) return RET_SUCCESS;
  c->inputHdrMode = (path == 1 && f.inFormat > 13) ? 1 : 0;
  c->inputWidth = static_cast<uint16_t>(f.width);
  c->inputHeight = static_cast<uint16_t>(f.height);
  c->inputBayerPattern = static_cast<CamDeviceRawPattern_t>(pattern);
  c->inputFormat = f.inFormat;
  c->inputBitWidth = 8 + 2 * f.bitDepth;
  c->inputAfMode = 0;
  c->inputState = 1;
  return RET_SUCCESS;
}

RESULT KvoCamDeviceGetInFormat(CamDeviceHandle_t h, uint32_t path, CamDevicePipeInFmt_t *pFmt) {
  if (!h || !pFmt) {
    trace(0, CAM_DEV_ERROR, " %s: NUll pointer of cam device input param\n", __func__);
    return RET_NULL_POINTER;
  }
  if (path >= CAMDEV_IN_PATHS) {
    trace(0, CAM_DEV_ERROR, " %s: parameter path=%d out of range\n", __func__, path);
    return RET_WRONG_CONFIG;
  }
  *pFmt = camdev::ctxOf(h)->inFmt[path];
  return RET_SUCCESS;
}

RESULT KvoCamDeviceSetIspWindow(CamDeviceHandle_t h, uint32_t path, const CamDeviceWindow_t *pWindow) {
  RESULT rc = RET_SUCCESS;
  CamDeviceCtx_t *c = windowDevice(h, pWindow, rc, __func__);
  if (!c) return rc;
  rc = RET_WRONG_CONFIG;
  if (path >= CAMDEV_OUT_PATHS) {
    trace(0, CAM_DEV_ERROR, " %s: not config right output path 0x%x\n", __func__, path);
    return rc;
  }
  uint32_t enginePath = 0;
  if (path > 2) {
    trace(0, CAM_DEV_ERROR, " %s: not config right output path 0x%x\n", "CamDeviceEngineSetIspWindow", path);
  } else if ((rc = CamDeviceConvertPath(path, &enginePath)) == RET_SUCCESS) {
    CamEngineWindow_t w[3] = {};
    w[enginePath] = {pWindow->hOffset, pWindow->vOffset, pWindow->width, pWindow->height};
    rc = CamEngineSetPathCropWindows(c->hCamEngine, w);
    if (rc != RET_SUCCESS) trace(0, CAM_DEV_ERROR, " %s: config crop window error %d\n", "CamDeviceEngineSetIspWindow", rc);
  }
  if (rc != RET_SUCCESS) {
    trace(0, CAM_DEV_ERROR, "%s: set ISP window error(ret: %d)\n", __func__, rc);
    return rc;
  }
  c->ispWindow[path] = *pWindow;
  return RET_SUCCESS;
}

RESULT KvoCamDeviceGetIspWindow(CamDeviceHandle_t h, uint32_t path, CamDeviceWindow_t *pWindow) {
  RESULT rc = RET_SUCCESS;
  CamDeviceCtx_t *c = windowDevice(h, pWindow, rc, __func__);
  if (!c) return rc;
  if (path > 2) {
    trace(0, CAM_DEV_ERROR, " %s: not config right output path 0x%x\n", __func__, path);
    return RET_WRONG_CONFIG;
  }
  CamEngineWindow_t w[3] = {};
  if ((rc = CamEngineGetPathCropWindows(c->hCamEngine, w)) != RET_SUCCESS) {
    trace(0, CAM_DEV_ERROR, " %s: get crop window error %d\n", "CamDeviceEngineGetIspWindow", rc);
    trace(0, CAM_DEV_ERROR, "%s: get ISP window error(ret: %d)\n", __func__, rc);
    return rc;
  }
  *pWindow = {w[path].hOffset, w[path].vOffset, w[path].width, w[path].height};
  c->ispWindow[path] = *pWindow;
  return RET_SUCCESS;
}

}  // extern "C"
