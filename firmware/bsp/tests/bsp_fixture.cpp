// The region table the board-support tests program: deliberately out of order, ended by an
// entry of size 0 before the sixteenth.
#include "brn_mpu.h"

extern "C" const BrnMpuInitEntry InitialMpu_Config[BRN_MPU_REGIONS] = {
    {0x80000000, 0x1FFFFFFF, BRN_MPU_ATTR_INDEX(1) | BRN_MPU_AP_RW},
    {0x00000000, 0x1FFF, BRN_MPU_AP_RO},
    {0x1E0A8013, 0x43FFFF, BRN_MPU_ATTR_INDEX(3) | BRN_MPU_SH_INNER | BRN_MPU_AP_RW},  // unaligned base
    {0x00002000, 0x1E000, BRN_MPU_AP_RW | BRN_MPU_XN},
    {0, 0, 0},
    {0xF0000000, 0xBFFFFFF, BRN_MPU_AP_RW},  // after the end: never programmed
};
