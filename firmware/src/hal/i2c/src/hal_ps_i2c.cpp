// The PS controller kind: controller 0, shared by the four cores, set up once per run;
// every transfer holds the I2C0 inter-core lock.
#include "amp_core_data.h"
#include "brn_ps_iic.h"
#include "brn_scugic.h"
#include "hal_i2c_private.h"

CREATE_TRACER(HALPSI2C_INFO, "HALPSI2C_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(HALPSI2C_ERROR, "HALPSI2C_ERROR: ", TRACE_LEVEL_ERROR, 1);
CREATE_TRACER(HALPSI2C_DEBUG, "HALPSI2C_DEBUG: ", TRACE_LEVEL_INFO, 0);
CREATE_TRACER(HALPSI2C_REG_INFO, "HALPSI2C_REG_INFO: ", TRACE_LEVEL_INFO, 0);
CREATE_TRACER(HALPSI2C_REG_DEBUG, "HALPSI2C_REG_DEBUG: ", TRACE_LEVEL_INFO, 0);

// The driver instances, by bus; only the first is initialised (bus 0 only).
BnIicPs g_Iic[3] = {};

namespace {

using hal_i2c::Deadline;

constexpr uint32_t kControllerBase = 0xF1940000;
constexpr uint32_t kSetupHz = 100000, kFastHz = 400000;
constexpr uint8_t kMaxFrame = 6;  // register address and data

// The I2C0 lock for one scope; a failed lock operation leaves the core stuck.
class I2c0Lock {
 public:
  I2c0Lock() { get_i2c_lock(); }
  ~I2c0Lock() { release_i2c_lock(); }
  I2c0Lock(const I2c0Lock &) = delete;
  I2c0Lock &operator=(const I2c0Lock &) = delete;
};

// The bus frees with the stop after a transfer; a bus that stays claimed is a time-out.
RESULT wait_bus_free(BnIicPs *inst) {
  Deadline deadline;
  while (BnIicPs_BusIsBusy(inst)) {
    if (deadline.passed()) {
      trace(0, HALPSI2C_ERROR, "%s: bus stays busy\r\n", __func__);
      return RET_TIMEOUT;
    }
    osTaskYield();
  }
  return RET_SUCCESS;
}

// The register address, high byte first.
uint8_t address_frame(uint8_t *frame, uint16_t regAddr, uint8_t regAddrSize) {
  uint8_t n = 0;
  if (regAddrSize == 2) frame[n++] = static_cast<uint8_t>(regAddr >> 8);
  frame[n++] = static_cast<uint8_t>(regAddr);
  return n;
}

RESULT write_polled(BnIicPs *inst, uint8_t devAddr, uint16_t regAddr, uint8_t regAddrSize, uint8_t *data,
                    uint8_t dataSize) {
  const uint8_t capacity = static_cast<uint8_t>(kMaxFrame - 1 - (regAddrSize == 2));
  if (dataSize > capacity) {
    trace(0, HALPSI2C_ERROR, "Data size %d exceeds buffer capacity (max %d bytes)\r\n", dataSize, capacity);
    return RET_FAILURE;
  }
  uint8_t frame[kMaxFrame];
  const uint8_t n = address_frame(frame, regAddr, regAddrSize);
  for (uint8_t i = 0; i < dataSize; i++) frame[n + i] = data[i];
  I2c0Lock lock;
  const uint32_t r = BnIicPs_MasterSendPolled(inst, frame, n + dataSize, devAddr);
  if (r != BNST_SUCCESS) {
    if (regAddrSize == 2) trace(0, HALPSI2C_ERROR, "Failed writepolled iic: %d\r\n", r);
    else trace(0, HALPSI2C_ERROR, "Failed writepolled iic\r\n");
    return static_cast<RESULT>(r);
  }
  return wait_bus_free(inst);
}

// The address write and the data read under one hold of the lock: no other core's
// transfer comes between them.
RESULT read_polled(BnIicPs *inst, uint8_t devAddr, uint16_t regAddr, uint8_t regAddrSize, uint8_t *data,
                   uint8_t dataSize) {
  uint8_t frame[2];
  const uint8_t n = address_frame(frame, regAddr, regAddrSize);
  trace(0, HALPSI2C_DEBUG, "read Data:slaveaddr:0x%x,readsize:%d\n", devAddr, dataSize);
  trace(0, HALPSI2C_DEBUG, "offset:0x%x\n", regAddr);
  I2c0Lock lock;
  if (uint32_t r = BnIicPs_MasterSendPolled(inst, frame, n, devAddr); r != BNST_SUCCESS)
    return static_cast<RESULT>(r);
  if (RESULT r = wait_bus_free(inst); r != RET_SUCCESS) return r;
  trace(0, HALPSI2C_DEBUG, "wait for data\n");
  if (uint32_t r = BnIicPs_MasterRecvPolled(inst, data, dataSize, devAddr); r != BNST_SUCCESS) {
    trace(0, HALPSI2C_ERROR, "BnIicPs_MasterRecvPolled failed:\n");
    return static_cast<RESULT>(r);
  }
  if (RESULT r = wait_bus_free(inst); r != RET_SUCCESS) return r;
  for (uint8_t i = 0; i < dataSize; i++) trace(0, HALPSI2C_REG_INFO, "RECAPI:recv buffer 0x%x\n", data[i]);
  return RET_SUCCESS;
}

using Transfer = RESULT (*)(BnIicPs *, uint8_t, uint16_t, uint8_t, uint8_t *, uint8_t);

RESULT run(Transfer op, uint8_t busId, uint8_t devAddr, uint16_t regAddr, uint8_t regAddrSize, uint8_t *data,
           uint8_t dataSize) {
  if (busId != 0) return RET_FAILURE;  // only the first instance is initialised
  if (regAddrSize != 1 && regAddrSize != 2) {
    trace(0, HALPSI2C_ERROR, "will support only reg_addr_size = 1 and 2\n");
    return RET_FAILURE;
  }
  return op(&g_Iic[busId], devAddr, regAddr, regAddrSize, data, dataSize);
}

RESULT IicPsInit() {
  const BnIicPs_Config *config = BnIicPs_LookupConfig(kControllerBase);
  if (config == nullptr) {
    trace(0, HALPSI2C_ERROR, "Failed in func %s at Line=%d\n\r", __func__, __LINE__);
    return RET_FAILURE;
  }
  // The controller is the other cores' too: its set-up waits for their transfers, and its
  // reset is skipped once one of them has set it up.
  I2c0Lock lock;
  BnIicPs_SetSetUpElsewhere(i2c_controllerinit_status);
  if (BnIicPs_CfgInitialize(&g_Iic[0], config, config->BaseAddress) != BNST_SUCCESS) {
    trace(0, HALPSI2C_ERROR, "Failed in func %s at Line=%d\n\r", __func__, __LINE__);
    return RET_FAILURE;
  }
  if (i2c_controllerinit_status() == 1) {
    trace(0, HALPSI2C_INFO, "Already other core did Reset ,so current core Avoids it\n\r");
    return RET_SUCCESS;
  }
  if (BnIicPs_SelfTest(&g_Iic[0]) != BNST_SUCCESS) {
    trace(0, HALPSI2C_ERROR, "BnIicps selftest failed\r\n");
    return RET_FAILURE;
  }
  return static_cast<RESULT>(BnIicPs_SetSClk(&g_Iic[0], kSetupHz));
}

RESULT Brn_psI2c_HalI2cInit(uint8_t busId) {
  if (busId != 0) {
    trace(0, HALPSI2C_ERROR, "%s: the PS controller serves bus 0 only, not %d\r\n", __func__, busId);
    return RET_FAILURE;
  }
  clear_shared_mem();
  const RESULT r = IicPsInit();
  trace(0, r == RET_SUCCESS ? HALPSI2C_INFO : HALPSI2C_ERROR, r == RET_SUCCESS ? "IICPS init done\r\n" : "IICPS init failed\r\n");
  return r;
}

RESULT Brn_psI2c_HalI2cReadReg(uint8_t busId, uint8_t devAddr, uint16_t regAddr, uint8_t regAddrSize, uint8_t *data,
                               uint8_t dataSize) {
  return run(read_polled, busId, devAddr, regAddr, regAddrSize, data, dataSize);
}

RESULT Brn_psI2c_HalI2cWriteReg(uint8_t busId, uint8_t devAddr, uint16_t regAddr, uint8_t regAddrSize, uint8_t *data,
                                uint8_t dataSize) {
  return run(write_polled, busId, devAddr, regAddr, regAddrSize, data, dataSize);
}

const HalI2cApiOps_t HalPsI2cApiOps = {nullptr, Brn_psI2c_HalI2cInit, nullptr, Brn_psI2c_HalI2cReadReg,
                                       Brn_psI2c_HalI2cWriteReg};

}  // namespace

extern "C" const HalI2cApiOps_t *HalPsI2cGetOps(void) { return &HalPsI2cApiOps; }

extern "C" RESULT revert_to_400khz(void) {
  trace(0, HALPSI2C_INFO, "Reverting to 400Khz Setting\n\r");
  if (g_Iic[0].IsReady != BN_COMPONENT_IS_READY) return RET_WRONG_STATE;
  I2c0Lock lock;
  return static_cast<RESULT>(BnIicPs_SetSClk(&g_Iic[0], kFastHz));
}
