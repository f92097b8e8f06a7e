#include "brn_cache.h"
#include "brn_sysreg.h"

using namespace brn;

namespace {

unsigned log2_ceil(uint32_t v) {
  unsigned n = 0;
  while ((1u << n) < v) n++;
  return n;
}

// A cache is invalidated before it is switched on, so no stale line is ever hit.
void enable(uint32_t sctlr_bit, void (*invalidate)(void)) {
  if (sysreg::SCTLR::read() & sctlr_bit) return;
  invalidate();
  dsb();
  sysreg::SCTLR::set_bits(sctlr_bit);
  isb();
}

void disable(uint32_t sctlr_bit) {
  dsb();
  sysreg::SCTLR::clear_bits(sctlr_bit);
  isb();
}

}  // namespace

extern "C" void Brn_DCacheInvalidate(void) {
  const uint32_t saved = irq_save();
  sysreg::CSSELR::write(0);  // level 1, data
  isb();
  const uint32_t ccsidr = sysreg::CCSIDR::read();
  const uint32_t line_shift = (ccsidr & 0x7) + 4;  // log2 of the line length in bytes
  const uint32_t ways = ((ccsidr >> 3) & 0x3FF) + 1;
  const uint32_t sets = ((ccsidr >> 13) & 0x7FFF) + 1;
  const unsigned way_shift = 32 - log2_ceil(ways);
  for (uint32_t way = 0; way < ways; way++)
    for (uint32_t set = 0; set < sets; set++)
      sysreg::DCISW::write((ways > 1 ? way << way_shift : 0) | (set << line_shift));
  dsb();
  irq_restore(saved);
}

extern "C" void Brn_DCacheEnable(void) { enable(bits::kSctlrC, Brn_DCacheInvalidate); }

extern "C" void Brn_DCacheDisable(void) { disable(bits::kSctlrC); }

extern "C" void Brn_DCacheFlush(void) {}

extern "C" void Brn_DCacheFlushRange(uint32_t, uint32_t) {}

extern "C" void Brn_ICacheInvalidate(void) {
  sysreg::ICIALLU::write(0);
  dsb();
  isb();
}

extern "C" void Brn_ICacheEnable(void) { enable(bits::kSctlrI, Brn_ICacheInvalidate); }

extern "C" void Brn_ICacheDisable(void) { disable(bits::kSctlrI); }
