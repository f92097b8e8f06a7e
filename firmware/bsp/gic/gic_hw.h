// Interrupt controller registers (version 3 with affinity routing).
#ifndef GIC_HW_H
#define GIC_HW_H

#include <stdint.h>

namespace brn::gic {

// Distributor.
constexpr uint32_t kDistCtlr = 0x0000;
constexpr uint32_t kDistIgroupr = 0x0080;     // + 4 per 32 interrupts
constexpr uint32_t kDistIsenabler = 0x0100;
constexpr uint32_t kDistIcenabler = 0x0180;
constexpr uint32_t kDistIpriorityr = 0x0400;  // one byte per interrupt
constexpr uint32_t kDistIcfgr = 0x0C00;       // two bits per interrupt
constexpr uint32_t kDistIrouter = 0x6000;     // eight bytes per interrupt

constexpr uint32_t kCtlrEnableGrp0 = 1u << 0;
constexpr uint32_t kCtlrEnableGrp1 = 1u << 1;
constexpr uint32_t kCtlrAffinityRouting = 0x30;  // for both security states

constexpr uint32_t isenabler(uint32_t id) { return kDistIsenabler + 4 * (id / 32); }
constexpr uint32_t icenabler(uint32_t id) { return kDistIcenabler + 4 * (id / 32); }
constexpr uint32_t igroupr(uint32_t id) { return kDistIgroupr + 4 * (id / 32); }
constexpr uint32_t ipriorityr(uint32_t id) { return kDistIpriorityr + (id & ~3u); }
constexpr uint32_t icfgr(uint32_t id) { return kDistIcfgr + 4 * (id / 16); }
constexpr uint32_t irouter(uint32_t id) { return kDistIrouter + 8 * id; }
constexpr uint32_t bit(uint32_t id) { return 1u << (id % 32); }
constexpr uint32_t byte_shift(uint32_t id) { return 8 * (id % 4); }
constexpr uint32_t cfg_shift(uint32_t id) { return 2 * (id % 16); }

// Redistributors: one frame pair per core of the cluster.
constexpr uint32_t kRedistFrames[] = {0xE2100000, 0xE2120000};
constexpr uint32_t kRedistTyperAffinity = 0x000C;  // upper word of the type register
constexpr uint32_t kRedistWaker = 0x0014;
constexpr uint32_t kWakerBits = 0x7;
constexpr uint32_t kSgiFrame = 0x10000;
constexpr uint32_t kRedistIgroupr0 = kSgiFrame + 0x0080;
constexpr uint32_t kRedistIsenabler0 = kSgiFrame + 0x0100;
constexpr uint32_t kRedistIcenabler0 = kSgiFrame + 0x0180;
constexpr uint32_t kRedistIpriorityr = kSgiFrame + 0x0400;
constexpr uint32_t kRedistIcfgr1 = kSgiFrame + 0x0C04;  // the private peripheral interrupts

// Processor interface.
constexpr uint32_t kSreEnable = 0xF;
constexpr uint32_t kPriorityMaskAll = 0xFF;
constexpr uint32_t kIarIdMask = 0x3FF;
constexpr uint32_t kPriorityImplemented = 0xF8;

}  // namespace brn::gic

#endif
