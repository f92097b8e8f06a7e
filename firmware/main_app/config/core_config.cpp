// The per-core part of the image, compiled once per core with TALVERN_CORE.
#include "brn_mpu.h"
#include "rpu_memory_map.h"

namespace {
constexpr uint64_t kNormalRO = BRN_MPU_ATTR_INDEX(0) | BRN_MPU_AP_RO;  // write-through cached
constexpr uint64_t kNormalRW = BRN_MPU_ATTR_INDEX(0) | BRN_MPU_AP_RW;
constexpr uint64_t kStronglyOrdered = BRN_MPU_ATTR_INDEX(3) | BRN_MPU_SH_INNER | BRN_MPU_AP_RW;
constexpr uint64_t kDevice = BRN_MPU_ATTR_INDEX(1) | BRN_MPU_AP_RW;
}  // namespace

// Sizes are limit offsets: a region ends with the 64-byte block at base + size. The vector
// region stops at 0x1FFF so that it does not share a block with the boot data at 0x2000.
extern "C" const BrnMpuInitEntry InitialMpu_Config[BRN_MPU_REGIONS] = {
    {0x00000000, 0x1FFF, kNormalRO},                                         // vectors and reset code
    {0x00002000, 0x1E000, kNormalRW},                                        // boot data
    {RPU_FW_START_ADDR, RPU_FW_SIZE, kNormalRW},                             // image, data, heaps, stacks
    {RPU_TRACE_LOG_START_ADDR, RPU_TRACE_LOG_SIZE, kStronglyOrdered},        // trace log
    {RPU_LOAD_CALIB_START_ADDR, RPU_LOAD_CALIB_PRIV_MEM_SIZE, kStronglyOrdered},  // calibration, private memory
    {RPU_MBOX_START_ADDR, RPU_MBOX_RPUSHM_SIZE, kStronglyOrdered},            // mailbox and shared area
    {0x80000000, 0x1FFFFFFF, kDevice},
    {0xA0000000, 0x17FFFFFF, kDevice},
    {0xBBE00000, 0x1FFFFF, kNormalRW},                                       // on-chip memory
    {0xC0000000, 0x20FFFFFF, kDevice},
    {0xE2000000, 0x1FFFFF, kDevice},                                         // interrupt controller
    {0xE8000000, 0x7FFFFF, kDevice},
    {0xEA000000, 0x3FFFFFF, kDevice},                                        // inter-processor interrupts
    {0xF0000000, 0xBFFFFFF, kDevice},                                        // serial port, timers, I2C
};
