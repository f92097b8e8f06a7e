// What both halves of the wide-dynamic-range driver share: the block geometry, computed by the
// defaults in double and by the lower half in single precision, and the table packing.
#pragma once

#include <stdint.h>

#include "isp_block.h"

namespace isp_wdr5 {

// The block size and its norms from a picture of w x h: 16 x 16 blocks, the remainders as
// masks. A picture under 16 pixels gives a block size of 0, whose norms stay 0.
template <class Real>
void geometry(LumicIspWdr5Dev_t &r, uint32_t w, uint32_t h) {
  using isp_block::put;
  const uint16_t bw = static_cast<uint16_t>(w >> 4), bh = static_cast<uint16_t>(h >> 4);
  constexpr Real kOne = 1048576, kHalf = static_cast<Real>(1.5);
  put(r.blockWidth, bw);
  put(r.blockHeight, bh);
  put(r.blockAreaNorm, bw && bh ? static_cast<uint32_t>(kOne / (static_cast<Real>(bw) * static_cast<Real>(bh))) : 0u);
  put(r.blockHeightNorm, bh ? static_cast<uint32_t>(kOne / (static_cast<Real>(bh) * kHalf)) : 0u);
  put(r.blockWidthNorm, bw ? static_cast<uint32_t>(kOne / (static_cast<Real>(bw) * kHalf)) : 0u);
  put(r.normConst, 1025u);
  // The pixels past the last whole block: w - 16 x blockWidth, whatever the register held.
  put(r.widthRemainderMask, static_cast<uint16_t>((1u << (w & 15u)) - 1));
  put(r.heightRemainderMask, static_cast<uint16_t>((1u << (h & 15u)) - 1));
}

// The eleven pending flags of the tables that wait for frame end, in record order.
using Wdr5Flag = uint32_t LumicIspWdr5Dev_t::*;
inline constexpr Wdr5Flag kPendingFlags[] = {
    &LumicIspWdr5Dev_t::wdr5_histogram_w_data_changed,           &LumicIspWdr5Dev_t::wdr5_lut_shift_w_data_changed,
    &LumicIspWdr5Dev_t::wdr5_gammapre_w_data_changed,            &LumicIspWdr5Dev_t::wdr5_gammadown_w_data_changed,
    &LumicIspWdr5Dev_t::wdr5_entropy_w_data_changed,             &LumicIspWdr5Dev_t::wdr5_lut_shift0_w_data_changed,
    &LumicIspWdr5Dev_t::wdr5_lut_distance_weight_w_data_changed, &LumicIspWdr5Dev_t::wdr5_difference_weight_w_data_changed,
    &LumicIspWdr5Dev_t::wdr5_flat_factor_w_data_changed,         &LumicIspWdr5Dev_t::wdr5_flat_level_w_data_changed,
    &LumicIspWdr5Dev_t::wdr5_sat_shift_w_data_changed};

// How a table's values go into its words.
enum class Packing : uint8_t {
  A,       // 20-bit values, three in two words (the middle one split), the last two plain
  B,       // 10-bit, three per word from the top
  C,       // 9-bit, three per word from the top
  D,       // 16-bit, two per word from the bottom
  E,       // 5-bit, six per word from the top
  F,       // 4-bit, eight per word from the top
  FPlain,  // as F, a single value left over goes as a plain word
  G,       // 7-bit, four per word from the top, the value left over plain
};

// Packs count values into words; returns the number of words (at most 91).
uint32_t pack(uint32_t *values, uint32_t count, Packing p, uint32_t *words);
uint32_t pack(uint8_t *values, uint32_t count, Packing p, uint32_t *words);

}  // namespace isp_wdr5
