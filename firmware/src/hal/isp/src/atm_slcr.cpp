// System-control set-up of an ISP's AXI ports at streaming start.
#include <atomic>

#include "brn_io.h"
#include "hal_api.h"
#include "hal_atm_slcr.h"
#include "trace.h"

CREATE_TRACER(ATM_SLCR_INFO, "ATM_SLCR_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(ATM_SLCR_WARN, "ATM_SLCR_WARN: ", TRACE_LEVEL_WARN, 1);
CREATE_TRACER(ATM_SLCR_ERR, "ATM_SLCR_ERR: ", TRACE_LEVEL_ERROR, 1);

extern "C" {
uint32_t AtmInitFlag[6] = {};
}

namespace {

// The second ISP of each tile has its block at +0x2094 from the first one's.
constexpr uint32_t atm_slcr_base_addrs[HAL_ISP_COUNT] = {0xE8581000, 0xE8583094, 0xE8681000,
                                                         0xE8683094, 0xE8781000, 0xE8783094};
constexpr uint32_t kProgramming = 0x94;  // 1 while the block is being programmed

// One port register: value = the nibbles (p+1), (p+2), ... from the lowest, p the path's
// AXI port (low 4 bits).
struct PortReg {
  uint32_t path;
  uint32_t offset;
  const char *name;
  uint32_t nibbles;
  bool skipPortZero;
};
constexpr PortReg kPortRegs[] = {
    {HAL_ISP_MAIN_PATH, 0x7C, "MP_W_AXI", 4, false},      {HAL_ISP_SELF1_PATH, 0x80, "SP1_W_AXI", 3, true},
    {HAL_ISP_SELF2_READ_PATH, 0x84, "SP2_R_AXI", 1, false}, {HAL_ISP_SELF2_PATH, 0x88, "SP2_W_AXI", 1, false},
    {HAL_MCM_WRITE_PATH, 0x8C, "MCM_W_AXI", 4, false},    {HAL_MCM_READ_PATH, 0x90, "MCM_R_AXI", 2, false},
};

constexpr uint32_t portValue(uint32_t port, uint32_t nibbles) {
  uint32_t v = 0;
  for (uint32_t k = 0; k < nibbles; k++) v |= ((port & 0xF) + 1 + k) << (4 * k);
  return v;
}
static_assert(portValue(0, 4) == 0x4321 && portValue(4, 3) == 0x765 && portValue(9, 4) == 0xDCBA &&
                  portValue(13, 2) == 0xFE,
              "the port words of the six paths");

// Address words 0x04..0x78: with 64-bit buffers these take the high address word.
constexpr uint32_t kHighWords[] = {0x08, 0x10, 0x18, 0x28, 0x30, 0x38, 0x50, 0x58, 0x60, 0x68, 0x70};
constexpr uint32_t kFirstAddrWord = 0x04, kLastAddrWord = 0x78, kLast32BitWord = 0x48;

bool isHighWord(uint32_t offset) {
  for (uint32_t o : kHighWords)
    if (o == offset) return true;
  return false;
}

// Devices of one ISP may start at once in different instance threads: the count and the
// programming of a block run under one lock.
std::atomic_flag atmLock = ATOMIC_FLAG_INIT;

}  // namespace

extern "C" {

void atm_write_register(uint32_t addr, uint32_t value) {
  trace(0, ATM_SLCR_INFO, "ATM write-debug: addr=0x%x, data=0x%x\n", addr, value);
  Brn_Out32(addr, value);
}

int configure_atm_slcr_reg(CamDeviceCtx_t *hCamDev, uint32_t high_mem_addr, uint32_t is64Bit,
                           uint8_t start_stop_event) {
  if (!hCamDev) {
    trace(0, ATM_SLCR_ERR, "%s %d: Returning as hCamDev NULL\n", __func__, __LINE__);
    return RET_INVALID_PARM;
  }
  const uint32_t isp = hCamDev->ispHwId;
  // Checked before the per-ISP count is touched.
  if (isp >= HAL_ISP_COUNT) {
    trace(0, ATM_SLCR_ERR, "Error: Invalid ISP_ID %d\n", static_cast<int>(isp));
    return RET_FAILURE;
  }
  osYieldLockGuard guard(atmLock);
  if (hCamDev->workMode == CAM_DEVICE_WORK_MODE_MCM) {
    uint32_t &count = AtmInitFlag[isp];
    if (start_stop_event == ATM_SLCR_START) {
      if (count != 0) {
        count++;
        trace(0, ATM_SLCR_INFO, "ATM ISP HwId ref incremented to %d\n", static_cast<int>(count));
        return RET_SUCCESS;  // already programmed
      }
      count = 1;
    } else if (count != 0) {
      count--;
      trace(0, ATM_SLCR_INFO, "ATM ISP HwId ref decremented to %d\n", static_cast<int>(count));
    }
  }
  if (start_stop_event != ATM_SLCR_START) {
    trace(0, ATM_SLCR_INFO, "ATM does not deinit, returning\n");
    return RET_SUCCESS;
  }
  trace(0, ATM_SLCR_INFO, "%s %d ISP_ID: %d high_mem_addr: %d %s-bit addr\n", __func__, __LINE__,
        static_cast<int>(isp), static_cast<int>(high_mem_addr), is64Bit ? "64" : "32");
  const uint32_t base = atm_slcr_base_addrs[isp];
  atm_write_register(base + kProgramming, 1);
  for (const PortReg &r : kPortRegs) {
    uint8_t port = 0;
    if (HalPathAxiPortIdGet(nullptr, r.path, &port) != RET_SUCCESS) {
      trace(0, ATM_SLCR_ERR, "%s unsupport ISP path: %d", __func__, static_cast<int>(r.path));
      return RET_OUT_OF_RANGE;
    }
    trace(0, ATM_SLCR_INFO, "path %d AXI port id %d\n", static_cast<int>(r.path), static_cast<int>(port));
    if (r.skipPortZero && port == 0) continue;
    const uint32_t value = portValue(port, r.nibbles);
    trace(0, ATM_SLCR_INFO, "Writing to %s: addr=0x%x, value=0x%x\n", r.name, base + r.offset, value);
    atm_write_register(base + r.offset, value);
  }
  const uint32_t last = is64Bit ? kLastAddrWord : kLast32BitWord;
  for (uint32_t off = kFirstAddrWord; off <= last; off += 4)
    atm_write_register(base + off, is64Bit && isHighWord(off) ? high_mem_addr : 0);
  atm_write_register(base + kProgramming, 0);
  return RET_SUCCESS;
}

}  // extern "C"
