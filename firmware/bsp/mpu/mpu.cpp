#include "brn_mpu.h"

#include "brn_cache.h"
#include "brn_sysreg.h"

using namespace brn;

extern "C" BrnMpuConfigEntry Mpu_Config[BRN_MPU_REGIONS];

namespace {

constexpr uint64_t kRegionAlign = ~uint64_t{0x3F};  // regions are 64-byte granular
constexpr uint32_t kPrlarEnable = 1u;

bool in_use(const BrnMpuConfigEntry &e) { return e.Flags & BRN_MPU_ENTRY_IN_USE; }

void select(uint32_t region) {
  sysreg::PRSELR::write(region);
  isb();
}

void disable_region(uint32_t region) {
  select(region);
  sysreg::PRLAR::clear_bits(kPrlarEnable);
}

// The region ends at (base + size) rounded down to 64 bytes, that last block included.
void program_region(uint32_t region, const BrnMpuConfigEntry &e) {
  const uint32_t base = static_cast<uint32_t>(e.BaseAddress & kRegionAlign);
  const uint32_t limit = static_cast<uint32_t>((e.BaseAddress + e.Size) & kRegionAlign);
  select(region);
  sysreg::PRBAR::write(base | (e.Attribute & 0x1F));
  sysreg::PRLAR::write(limit | (((e.Attribute >> 8) & 0x7) << 1) | kPrlarEnable);
}

// In-use entries first, by base address; stable, and the table has sixteen entries.
void sort_entries() {
  auto before = [](const BrnMpuConfigEntry &a, const BrnMpuConfigEntry &b) {
    if (in_use(a) != in_use(b)) return in_use(a);
    return in_use(a) && a.BaseAddress < b.BaseAddress;
  };
  for (uint32_t i = 1; i < BRN_MPU_REGIONS; i++) {
    const BrnMpuConfigEntry e = Mpu_Config[i];
    uint32_t j = i;
    for (; j > 0 && before(e, Mpu_Config[j - 1]); j--) Mpu_Config[j] = Mpu_Config[j - 1];
    Mpu_Config[j] = e;
  }
}

// Runs change with the caches off when they were on, as the protection map changes.
template <typename Change>
void with_caches_off(Change change) {
  const uint32_t sctlr = sysreg::SCTLR::read();
  if (sctlr & bits::kSctlrC) Brn_DCacheDisable();
  if (sctlr & bits::kSctlrI) Brn_ICacheDisable();
  dsb();
  change();
  isb();
  if (sctlr & bits::kSctlrC) Brn_DCacheEnable();
  if (sctlr & bits::kSctlrI) Brn_ICacheEnable();
}

}  // namespace

BrnMpuConfigEntry Mpu_Config[BRN_MPU_REGIONS];

extern "C" void Brn_SetAttributeBasedOnConfig(uint32_t sort) {
  if (sort) sort_entries();
  uint32_t region = 0;
  dsb();
  for (const BrnMpuConfigEntry &e : Mpu_Config) {
    if (!in_use(e)) continue;
    program_region(region++, e);
  }
  for (; region < BRN_MPU_REGIONS; region++) disable_region(region);
  dsb();
  isb();
}

extern "C" void Init_MPU(void) {
  for (uint32_t region = 0; region < BRN_MPU_REGIONS; region++) disable_region(region);
  for (BrnMpuConfigEntry &e : Mpu_Config) e = BrnMpuConfigEntry{};
  for (uint32_t i = 0; i < BRN_MPU_REGIONS && InitialMpu_Config[i].Size != 0; i++) {
    const BrnMpuInitEntry &init = InitialMpu_Config[i];
    Mpu_Config[i].RegionStatus = BRN_MPU_REGION_ENABLED;
    Mpu_Config[i].BaseAddress = init.BaseAddress & kRegionAlign;
    Mpu_Config[i].Size = init.Size;
    Mpu_Config[i].Attribute = static_cast<uint32_t>(init.Attribute);
    Mpu_Config[i].Flags = BRN_MPU_ENTRY_IN_USE;
  }
  Brn_SetAttributeBasedOnConfig(1);
}

extern "C" uint32_t Brn_AddEntryToMPUConfig(uint64_t base, uint64_t size, uint32_t attribute) {
  for (BrnMpuConfigEntry &e : Mpu_Config) {
    if (in_use(e)) continue;
    e = BrnMpuConfigEntry{BRN_MPU_REGION_ENABLED, attribute, base & kRegionAlign, size, BRN_MPU_ENTRY_IN_USE};
    return 0;
  }
  return 1;
}

extern "C" uint32_t Brn_RemoveEntryFromMPUConfig(uint64_t base, uint64_t size) {
  for (BrnMpuConfigEntry &e : Mpu_Config) {
    if (in_use(e) && e.BaseAddress == (base & kRegionAlign) && e.Size == size) {
      e = BrnMpuConfigEntry{};
      return 0;
    }
  }
  return 1;
}

extern "C" void Brn_EnableMPU(void) {
  with_caches_off([] { sysreg::SCTLR::set_bits(bits::kSctlrM); });
}

extern "C" void Brn_DisableMPU(void) {
  with_caches_off([] {
    sysreg::SCTLR::clear_bits(bits::kSctlrM);
    sysreg::BPIALL::write(0);
  });
}

extern "C" void Brn_DisableMPURegionByRegNum(uint32_t region) {
  if (region >= BRN_MPU_REGIONS) return;
  with_caches_off([region] { disable_region(region); });
  Mpu_Config[region].RegionStatus = 0;
}
