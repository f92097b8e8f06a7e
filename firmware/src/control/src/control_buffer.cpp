// The buffer command hooks, the pools' address lists, the full-buffer registration records and
// the buffers sent to Linux as 390 or 394.
#include <string.h>

#include "brn_printf.h"
#include "control_buffer.h"
#include "control_device.h"
#include "control_device_rows.h"
#include "fw_addr.h"
#include "kvo_mmb.h"
#include "mbox_interface.h"
#include "oslayer.h"

namespace control {
namespace {

constexpr uint32_t kNotifiedChains = 4;  // the output chains whose full buffers go to Linux
constexpr uint32_t kMetadataBytes = 1024;
constexpr uint32_t kDisplayCookie = 51;

// The lists of a mode-1 pool: the chain refers to them until its pool is destroyed.
struct PoolLists {
  uint32_t *base;
  uint32_t *ipl;
};
PoolLists poolLists[MBOX_INSTANCE_COUNT][CAMDEV_BUF_CHAINS];

void freeLists(PoolLists &l) {
  if (l.base) (void)osFree(l.base);
  if (l.ipl) (void)osFree(l.ipl);
  l = {};
}

// The user data of a chain's full-buffer notification.
struct ChainReg {
  CamDeviceBufChainCtx_t *chain;
  uint32_t instance;
  uint32_t hwPipe;
  uint32_t workMode;
  uint32_t mcmPort;  // MCM port identifier minus 1
  uint32_t chainId;
};
ChainReg ctrlBufChainCtx[MBOX_INSTANCE_COUNT][kNotifiedChains];

bool compat() { return __atomic_load_n(&LinuxCompatFlag, __ATOMIC_RELAXED) == 1; }

CamDeviceCtx_t *ctxOf(CamDeviceHandle_t h) { return static_cast<CamDeviceCtx_t *>(h); }

CamDeviceBufChainCtx_t *chainOf(CamDeviceHandle_t h, uint32_t chain) {
  CamDeviceCtx_t *d = ctxOf(h);
  return d && chain < CAMDEV_BUF_CHAINS ? d->bufCtrl.pBufChainCtx[chain] : nullptr;
}

bool imageInput(CamDeviceHandle_t h) { return ctxOf(h) && ctxOf(h)->inputType == CAMDEV_INPUT_TYPE_IMAGE; }

// A mode-1 buffer must lie in the core's private memory: its address becomes a DMA target.
bool inBufferMemory(uint32_t addr, uint32_t size) {
  const uint64_t start = KvoMmbRegionConfig.privStart, end = start + KvoMmbRegionConfig.privSize;
  return addr >= start && uint64_t(addr) + size <= end;
}

template <class T>
void put(uint8_t *at, T v) {
  memcpy(at, &v, sizeof v);
}

struct Writer {
  payload_template *p;
  template <class T>
  void add(T v) {
    put(p->payload + p->payload_size, v);
    p->payload_size += sizeof v;
  }
  void bytes(const void *src, uint32_t n) {
    if (src) memcpy(p->payload + p->payload_size, src, n);
    else memset(p->payload + p->payload_size, 0, n);
    p->payload_size += n;
  }
};

// 394: the short form for a sensor input, the long form with the metadata for an image input.
void sendBufferToApu(const BufMgmtBuffer_t *b, const ChainReg &reg, bool longForm) {
  auto *p = static_cast<payload_template *>(osMalloc(sizeof(payload_template)));
  if (!p) {
    brn_printf("%s: Failed to allocate memory for packet\n", "SendBufferToAPU");
    return;
  }
  memset(p, 0, MBOX_PACKET_HEADER_SIZE);  // the writer below writes every payload byte it sends
  p->type = CMD;
  p->cookie = kDisplayCookie;
  Writer w{p};
  w.add(reg.instance), w.add(reg.hwPipe), w.add(reg.workMode), w.add(reg.mcmPort), w.add(reg.chainId);
  if (longForm) w.bytes(b->pMetaData, kMetadataBytes);
  w.add(b->bufAddr);
  if (longForm) w.add(b->bufSize), w.add(b->inUse), w.add(b->isFull);
  w.add(b->index);
  if (longForm) w.add(b->bufMode), w.add(b->secondAddr);
  w.add(fw_addr_from_ptr(b));
  if (Send_Command(RPU_2_APU_CMD_DISPLAY_BUFFER, p, p->payload_size, MBOX_LINUX_PROCESSOR, mbox_get_core_id()) != 0)
    brn_printf("[RPU-Failure] %s %d\n", "SendBufferToAPU", 343);
  (void)osFree(p);
}

void send390(const BufMgmtBuffer_t *b, const ChainReg &reg) {
  auto *p = static_cast<payload_template *>(osMalloc(sizeof(payload_template)));
  if (!p) {
    brn_printf("%s: Failed to allocate memory for packet\n", "CtrlCamDeviceFullBufferQueNotifyCb");
    return;
  }
  memset(p, 0, MBOX_PACKET_HEADER_SIZE);  // the record is written whole
  p->type = CMD;
  p->cookie = mbox_next_cookie();
  packBufferRecord(p->payload, reg.instance, reg.chainId, b);
  p->payload_size = device::kBufferRecordSize;
  const int rc = Send_Command(RPU_2_APU_MB_CMD_FULL_BUFFER_INFORM, p, p->payload_size, MBOX_LINUX_PROCESSOR,
                              mbox_get_core_id());
  if (rc != 0)
    brn_printf("[RPU-Failure] %s %d Send_Command failed, result: %d\n", "CtrlCamDeviceFullBufferQueNotifyCb", 441, rc);
  (void)osFree(p);
}

}  // namespace

void releasePoolLists(uint32_t instance) {
  if (instance >= MBOX_INSTANCE_COUNT) return;
  for (PoolLists &l : poolLists[instance]) freeLists(l);
}

void packBufferRecord(uint8_t *rec, uint32_t instance, uint32_t chain, const BufMgmtBuffer_t *b) {
  put(rec + 0, instance);
  put(rec + 4, chain);
  put(rec + 8, b->bufAddr);
  put(rec + 12, b->bufSize);
  put(rec + 16, b->inUse);
  put(rec + 20, b->isFull);
  put(rec + 24, b->index);
  put(rec + 25, b->bufMode);
  put(rec + 29, fw_addr_from_ptr(b));
  if (b->pMetaData) memcpy(rec + 33, b->pMetaData, kMetadataBytes);
  else memset(rec + 33, 0, kMetadataBytes);
}

namespace device {

RESULT initBufChain(Call &c) {
  brn_printf("type: %d\n", int(c.p->type));
  brn_printf("cookie: %d\n", int(c.p->cookie));
  brn_printf("payload_size: %d\n", int(c.p->payload_size));
  const auto k = c.at<CamDeviceBufChainConfig_t>(8);
  return KvoCamDeviceInitBufChain(c.h, c.word(1), &k);
}

RESULT deInitBufChain(Call &c) {
  brn_printf("type: %d\n", int(c.p->type));
  brn_printf("cookie: %d\n", int(c.p->cookie));
  brn_printf("payload_size: %d\n", int(c.p->payload_size));
  return KvoCamDeviceDeInitBufChain(c.h, c.word(1));
}

// Any N is taken. An output path holds two buffers (the one written and the next) and hands
// one on only when a third replaces it: a pool of fewer than three never delivers a frame,
// and a mode-2 pool lives in the core's open region (8 KB), which holds one small buffer.
RESULT createBufPool(Call &c) {
  const uint32_t chain = c.word(1), mode = c.word(2), n = c.word(3), size = c.word(4);
  // The description (24 + 8N bytes) must lie inside the payload before a list is read.
  if (24 + 8 * uint64_t(n) > c.p->payload_size) return RET_WRONG_CONFIG;
  if (mode == 1)
    for (uint32_t i = 0; i < n; i++)
      if (!inBufferMemory(c.at<uint32_t>(20 + 4 * i), size)) return RET_WRONG_CONFIG;
  const uint32_t bytes = n ? 4 * n : 4;
  PoolLists l{static_cast<uint32_t *>(osMalloc(bytes)), static_cast<uint32_t *>(osMalloc(bytes))};
  if (!l.base || !l.ipl) {
    freeLists(l);
    return RET_OUT_OF_MEMORY;
  }
  memcpy(l.base, c.p->payload + 20, 4 * n);
  memcpy(l.ipl, c.p->payload + 24 + 4 * n, 4 * n);
  CamDeviceBufPoolConfig_t k = {mode, n, size, l.base, c.at<uint32_t>(20 + 4 * n), l.ipl};
  const RESULT rc = KvoCamDeviceCreateBufPool(c.h, chain, &k);
  // Mode 1: the chain refers to the lists until its pool goes; mode 2 made its own.
  if (rc == RET_SUCCESS && mode == 1 && chain < CAMDEV_BUF_CHAINS) poolLists[c.instance][chain] = l;
  else freeLists(l);
  return rc;
}

RESULT destroyBufPool(Call &c) {
  const uint32_t chain = c.word(1);
  const RESULT rc = KvoCamDeviceDestroyBufPool(c.h, chain);
  if (rc == RET_SUCCESS && chain < CAMDEV_BUF_CHAINS) freeLists(poolLists[c.instance][chain]);
  return rc;
}

RESULT setupBufMgmt(Call &c) {
  const uint32_t chain = c.word(1);
  CamDeviceBufChainCtx_t *ch = chainOf(c.h, chain);
  ChainReg *reg = ch && chain < kNotifiedChains ? &ctrlBufChainCtx[c.instance][chain] : nullptr;
  if (reg) {
    reg->chain = ch;
    reg->instance = c.instance;
    if (compat()) {
      const CamDeviceCtx_t *d = ctxOf(c.h);
      *reg = {ch, c.instance, d->ispHwId, d->workMode, d->mcmPortId - 1, chain};
    }
  }
  const RESULT rc = KvoCamDeviceSetupBufMgmt(c.h, chain);
  if (rc != RET_SUCCESS) {
    brn_printf("can not set up buf mgmt, the result is %d.\n", rc);
    return rc;
  }
  if (!reg) return RET_SUCCESS;
  const RESULT r = BufMgmtRegisterFullBufNotifyCb(ch->bufMgmtHandle, CtrlCamDeviceFullBufferQueNotifyCb, reg);
  if (r != RET_SUCCESS) {
    brn_printf("%s BufMgmtRegisterFullBufNotifyCb failed %d.\n", "ControlKvoCamDeviceSetupBufMgmt", r);
    return RET_FAILURE;
  }
  return RET_SUCCESS;
}

RESULT releaseBufMgmt(Call &c) {
  const uint32_t chain = c.word(1);
  CamDeviceBufChainCtx_t *ch = chainOf(c.h, chain);
  if (ch && chain < kNotifiedChains && ch->bufMgmtHandle) {
    const RESULT r = BufMgmtDeRegisterFullBufNotifyCb(ch->bufMgmtHandle);
    if (r != RET_SUCCESS) {
      brn_printf("%s BufMgmtDeRegisterFullBufNotifyCb failed %d.\n", "ControlKvoCamDeviceReleaseBufMgmt", r);
      return RET_FAILURE;
    }
  }
  const RESULT rc = KvoCamDeviceReleaseBufMgmt(c.h, chain);
  if (rc != RET_SUCCESS) brn_printf("can not release buf mgmt, the result is %d.\n", rc);
  return rc;
}

RESULT dequeue(Call &c) {
  BufMgmtBuffer_t *b = nullptr;
  const RESULT rc = KvoCamDeviceDeQueBuffer(c.h, c.word(1), &b);
  if (rc != RET_SUCCESS) return rc;
  alignas(4) uint8_t rec[kBufferRecordSize];
  packBufferRecord(rec, c.instance, c.word(1), b);
  memcpy(c.out, rec + 8, kBufferRecordSize - 8);
  return RET_SUCCESS;
}

RESULT enqueue(Call &c) {
  // The long form when not in compatibility mode or for an image input.
  const bool longForm = !compat() || imageInput(c.h);
  const uint32_t at = longForm ? 29 : 9;
  if (c.p->payload_size < at + 4) return RET_WRONG_CONFIG;
  // The device core takes the cookie only when it designates a descriptor of the chain's
  // pool that Linux holds; nothing is read through it before.
  return KvoCamDeviceEnQueBuffer(c.h, c.word(1), static_cast<BufMgmtBuffer_t *>(fw_ptr_from_addr(c.at<uint32_t>(at))));
}

}  // namespace device
}  // namespace control

extern "C" {

RESULT CtrlCamDeviceFullBufferQueNotifyCb(uint32_t event, void *pUserData) {
  using control::ChainReg;
  if (!pUserData) {
    brn_printf("%s: invalid user context pointer\n", __func__);
    return RET_NULL_POINTER;
  }
  if (event != BUF_MGMT_EVENT_FULL_BUFFER) {
    brn_printf("%s: unsupportd cmd %d\n", __func__, int(event));
    return RET_NOT_SUPPORT;
  }
  const ChainReg &reg = *static_cast<const ChainReg *>(pUserData);
  const uint32_t chain = reg.chain ? reg.chain->chainId : UINT32_MAX;
  if (chain >= control::kNotifiedChains || reg.instance >= MBOX_INSTANCE_COUNT) return RET_INVALID_PARM;
  // Read on the engine's thread while instance threads create and destroy.
  CamDeviceHandle_t h = __atomic_load_n(&gInst[reg.instance], __ATOMIC_ACQUIRE);
  BufMgmtBuffer_t *b = nullptr;
  if (KvoCamDeviceDeQueBuffer(h, chain, &b) != RET_SUCCESS || !b) {
    brn_printf("Cam Device can not deque buffer.\n");
    return RET_FAILURE;
  }
  if (control::compat()) control::sendBufferToApu(b, reg, control::imageInput(h));
  else control::send390(b, {reg.chain, reg.instance, reg.hwPipe, reg.workMode, reg.mcmPort, chain});
  return RET_SUCCESS;
}

RESULT ControlKvoCamDeviceInitBufChain(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_INIT_BUF_CHAIN); }
RESULT ControlKvoCamDeviceDeInitBufChain(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_DEINIT_BUF_CHAIN); }
RESULT ControlKvoCamDeviceGetBufferSize(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_GET_BUFFER_SIZE); }
RESULT ControlKvoCamDeviceCreateBufPool(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_CREATE_BUFFER_POOL); }
RESULT ControlKvoCamDeviceDestoryBufPool(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_DESTORY_BUFFER_POOL); }
RESULT ControlKvoCamDeviceSetupBufMgmt(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_SETUP_BUF_MGMT); }
RESULT ControlKvoCamDeviceReleaseBufMgmt(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_RELEASE_BUF_MGMT); }
RESULT ControlKvoCamDeviceDeQueBuffer(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_DEQUE_BUFFER); }
RESULT ControlKvoCamDeviceEnQueBuffer(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_ENQUE_BUFFER); }
RESULT ControlKvoCamDeviceGetBufMgmt(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_GET_BUFFER_MGMT); }

}  // extern "C"
