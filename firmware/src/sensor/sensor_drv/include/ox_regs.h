/* What the OX sensors share: the gain register layouts (analogue 4.4 in two registers, digital
 * 4.10 in three), the white-balance and black-level blocks, the test-pattern registers and a
 * request clamp that takes NaN to the minimum. */
#ifndef OX_REGS_H
#define OX_REGS_H

#include <stdint.h>

#include <array>

#include "isi_sensor_types.h"

namespace ox_regs {

/* Analogue gain code (gain x 16): bits 4-7 in the low nibble, then bits 0-3 in the high one. */
constexpr std::array<uint8_t, 2> again_bytes(uint32_t code) {
  return {static_cast<uint8_t>((code / 16) & 0x0f), static_cast<uint8_t>((code & 0x0f) * 16)};
}
constexpr uint32_t again_code(uint8_t hi, uint8_t lo) { return ((hi * 16u) & 0xf0u) | ((lo / 16u) & 0x0fu); }

/* Digital gain code (gain x 1024): bits 10-13, bits 2-9, bits 0-1 in the two top bits. */
constexpr std::array<uint8_t, 3> dgain_bytes(uint32_t code) {
  return {static_cast<uint8_t>((code / 1024) & 0x0f), static_cast<uint8_t>((code / 4) & 0xff),
          static_cast<uint8_t>((code * 64) & 0xff)};
}
constexpr uint32_t dgain_code(uint8_t b0, uint8_t b1, uint8_t b2) {
  return ((b0 * 1024u) & 0x3c00u) | ((b1 * 4u) & 0x3fcu) | ((b2 / 64u) & 3u);
}

/* Register pairs of a 15-bit white-balance code and of a 10-bit black level, high byte first. */
constexpr std::array<uint8_t, 2> wb_bytes(uint32_t code) {
  return {static_cast<uint8_t>((code / 256) & 0x7f), static_cast<uint8_t>(code & 0xff)};
}
constexpr std::array<uint8_t, 2> blc_bytes(uint32_t level) {
  return {static_cast<uint8_t>((level / 256) & 3), static_cast<uint8_t>(level & 0xff)};
}

/* The four white-balance blocks (B, Gb, Gr, R pairs each), the black-level pairs. */
constexpr uint16_t kWbBlocks[4] = {0x5280, 0x5480, 0x5680, 0x5880};
constexpr uint16_t kBlcFirst = 0x4026;
/* Test pattern: the four controls (0x1f on, 0x1e off), then bit 0 of each channel. */
constexpr uint16_t kTpgControls[4] = {0x5004, 0x5005, 0x5006, 0x5007};
constexpr uint16_t kTpgChannels[4] = {0x5240, 0x5440, 0x5640, 0x5840};

/* A request clamped to [lo, hi]; NaN takes the minimum, infinities their end. */
constexpr float32_t clamp(float32_t v, float32_t lo, float32_t hi) { return !(v >= lo) ? lo : v > hi ? hi : v; }
constexpr float32_t clamp(float32_t v, const IsiGainInfo_t &r) { return clamp(v, r.min, r.max); }

/* A non-negative float to an unsigned count, saturating (no undefined conversion). */
constexpr uint32_t to_count(double v) {
  return !(v > 0) ? 0u : v >= 4294967295.0 ? 0xffffffffu : static_cast<uint32_t>(v);
}

}  // namespace ox_regs

#endif
