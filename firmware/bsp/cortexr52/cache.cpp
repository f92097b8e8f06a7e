#include "brn_cache.h"
#include "brn_sysreg.h"

using namespace brn;

namespace {

unsigned log2_ceil(uint32_t v) {
  unsigned n = 0;
  while ((1u << n) < v) n++;
  return n;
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

extern "C" void Brn_DCacheEnable(void) {
  if (sysreg::SCTLR::read() & bits::kSctlrC) return;
  Brn_DCacheInvalidate();
  dsb();
  sysreg::SCTLR::set_bits(bits::kSctlrC);
  isb();
}

extern "C" void Brn_DCacheDisable(void) {
  dsb();
  sysreg::SCTLR::clear_bits(bits::kSctlrC);
  isb();
}

extern "C" void Brn_DCacheFlush(void) {}

extern "C" void Brn_DCacheFlushRange(uint32_t, uint32_t) {}

extern "C" void Brn_ICacheInvalidate(void) {
  sysreg::ICIALLU::write(0);
  dsb();
  isb();
}

extern "C" void Brn_ICacheEnable(void) {
  if (sysreg::SCTLR::read() & bits::kSctlrI) return;
  Brn_ICacheInvalidate();
  sysreg::SCTLR::set_bits(bits::kSctlrI);
  isb();
}

extern "C" void Brn_ICacheDisable(void) {
  dsb();
  sysreg::SCTLR::clear_bits(bits::kSctlrI);
  isb();
}
