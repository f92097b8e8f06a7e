// Device services on the memory-block allocator: resource memory for Linux and for the
// firmware-memory buffer pools.
#include "cam_device_internal.h"

extern "C" {

RESULT CamDeviceAllocResMemory(KvoMmbHandle_t *hMmb, uint32_t size, uint32_t *pAddr, uint32_t *pAddr2) {
  if (!hMmb) return RET_NULL_POINTER;
  if (!pAddr || !pAddr2) return RET_NULL_POINTER;
  uint32_t second = 0;
  const uint32_t addr = KvoMmbAlloc(hMmb, size, &second, 0);
  if (addr == 0xffffffffu) return RET_FAILURE;
  *pAddr2 = second;
  *pAddr = addr;
  return RET_SUCCESS;
}

RESULT CamDeviceFreeResMemory(KvoMmbHandle_t *hMmb, uint32_t addr) {
  if (!hMmb) return RET_NULL_POINTER;
  return KvoMmbFree(hMmb, addr);
}

RESULT KvoCamDeviceAllocResMemory(CamDeviceHandle_t h, uint32_t size, uint32_t *pAddr, uint32_t *pAddr2) {
  CamDeviceCtx_t *c = camdev::ctxOf(h);
  if (!c) {
    trace(0, CAM_DEV_ERROR, "%s: init Cam Device Context firstly!\n", __func__);
    return RET_WRONG_HANDLE;
  }
  if (!pAddr || !pAddr2) {
    trace(0, CAM_DEV_ERROR, "%s: invaild input pointer\n", __func__);
    return RET_NULL_POINTER;
  }
  if (size == 0) return RET_WRONG_CONFIG;
  return CamDeviceAllocResMemory(c->hHalHolder, size, pAddr, pAddr2);
}

RESULT KvoCamDeviceFreeResMemory(CamDeviceHandle_t h, uint32_t addr) {
  CamDeviceCtx_t *c = camdev::ctxOf(h);
  if (!c) {
    trace(0, CAM_DEV_ERROR, "%s: init Cam Device Context firstly!\n", __func__);
    return RET_WRONG_HANDLE;
  }
  return CamDeviceFreeResMemory(c->hHalHolder, addr);
}

}  // extern "C"
