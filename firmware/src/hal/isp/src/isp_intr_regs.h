// Interrupt status and clear registers of an ISP window, as its interrupt handler reads them.
#ifndef ISP_INTR_REGS_H
#define ISP_INTR_REGS_H

#include <stdint.h>

#include "hal_api.h"

namespace isp_intr {

struct StatusReg {
  const char *name; // trace name
  uint32_t mis;     // masked status
  uint32_t icr;     // clear: write the value read
  uint32_t source;  // interrupt source posted
};

// Safety groups, in the order the handler serves them (sources 19..27).
constexpr StatusReg kSafety[] = {
    {"fusa_ecc_mis1", 0x5B5C, 0x5B64, HAL_ISR_SRC_SAFETY + 0}, {"fusa_ecc_mis2", 0x5B70, 0x5B78, HAL_ISR_SRC_SAFETY + 1},
    {"fusa_ecc_mis3", 0x5B84, 0x5B8C, HAL_ISR_SRC_SAFETY + 2}, {"fusa_ecc_mis4", 0x5B98, 0x5BA0, HAL_ISR_SRC_SAFETY + 3},
    {"fusa_ecc_mis5", 0x5BAC, 0x5BB4, HAL_ISR_SRC_SAFETY + 4}, {"fusa_ecc_mis6", 0x5C4C, 0x5C54, HAL_ISR_SRC_SAFETY + 5},
    {"fusa_dup_mis", 0x5BC0, 0x5BC8, HAL_ISR_SRC_SAFETY + 6},  {"fusa_parity_mis", 0x5BD4, 0x5BDC, HAL_ISR_SRC_SAFETY + 7},
    {"fusa_lv1_mis1", 0x5B48, 0x5B50, HAL_ISR_SRC_SAFETY + 8},
};
static_assert(kSafety[8].source == HAL_ISR_SRC_SAFETY_LAST);
constexpr StatusReg kFrontEnd = {"isp_fe_mis", 0x3D74, 0x3D78, HAL_ISR_SRC_FRONT_END};
constexpr StatusReg kCore = {"isp mis", 0x05C4, 0x05C8, HAL_ISR_SRC_ISP};
constexpr StatusReg kMi0 = {"mi mis0", 0x16D0, 0x16D8, HAL_ISR_SRC_MI0};
constexpr StatusReg kMi1 = {"mi mis1", 0x16D4, 0x16DC, HAL_ISR_SRC_MI1};
constexpr StatusReg kMi2 = {"mi mis2", 0x16F0, 0x16F4, HAL_ISR_SRC_MI2};
constexpr StatusReg kMi3 = {"mi mis3", 0x56D8, 0x56DC, HAL_ISR_SRC_MI3};

// Memory-interface status 0 and 2: what source 14 takes of each.
constexpr uint32_t kMi2ToSrc14 = 0x20000700;
constexpr uint32_t kMi0ToSrc14 = 0x3F;
// Memory-interface status 0: the multi-camera write paths 0 and 1, the read-DMA bits, the
// statistics write path.
constexpr uint32_t kMi0McmPath0 = 1u << 6, kMi0McmPath1 = 1u << 7;
constexpr uint32_t kMi0Rdma = 0x0100001B;
constexpr uint32_t kMi0Stats = 1u << 2;
constexpr uint32_t kMi0RdmaIdle = 1u << 24;
// Memory-interface status 3: the multi-camera write paths 2 and 3.
constexpr uint32_t kMi3McmPath2 = 1u << 14, kMi3McmPath3 = 1u << 15;

}  // namespace isp_intr

#endif
