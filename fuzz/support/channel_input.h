// What the mailbox fuzz targets share: an input read as a hostile peer's doings on one channel
// (raw slots, control-block words, interrupts), and the bounded waits around them.
//
// Input: a sequence of operations, each led by one byte:
//   op % 3 == 0  a slot: a 16-bit length n, then up to n bytes written as the slot's first bytes
//   op % 3 == 1  a control word: its number (byte, modulo the block's ten words), a 32-bit value
//   op % 3 == 2  the receiver's interrupt raised
#ifndef TALVERN_FUZZ_CHANNEL_INPUT_H
#define TALVERN_FUZZ_CHANNEL_INPUT_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "mbox_msg.h"

namespace fuzz_channel {

constexpr uint32_t kControlWords = sizeof(fifo_control) / sizeof(uint32_t);

inline uint32_t load(const uint32_t &word) { return __atomic_load_n(&word, __ATOMIC_ACQUIRE); }
inline void store(uint32_t &word, uint32_t value) { __atomic_store_n(&word, value, __ATOMIC_RELEASE); }

struct Peer {
  std::function<void(const uint8_t *bytes, size_t size)> slot;
  std::function<void()> ring;
};

// Plays the input on the channel whose control block is `control`.
inline void play(const uint8_t *data, size_t size, fifo_control &control, const Peer &peer) {
  const uint8_t *p = data;
  const uint8_t *const end = data + size;
  auto take = [&](size_t bytes) {
    uint32_t v = 0;
    bytes = std::min(bytes, static_cast<size_t>(end - p));
    memcpy(&v, p, bytes);
    p += bytes;
    return v;
  };
  auto *pWords = reinterpret_cast<uint32_t *>(&control);
  while (p < end) {
    switch (take(1) % 3) {
      case 0: {
        // The length is taken before what is left is measured (the two as arguments of one
        // call have no order).
        const size_t length = take(2);
        const size_t bytes = std::min<size_t>(length, static_cast<size_t>(end - p));
        peer.slot(p, bytes);
        p += bytes;
        break;
      }
      case 1: {
        const uint32_t index = take(1) % kControlWords;
        store(pWords[index], take(4));
        break;
      }
      default:
        peer.ring();
        break;
    }
  }
}

// Waits until done() holds, at most guardMs (a guard, not a timing).
inline void waitUntil(const std::function<bool()> &done, int guardMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(guardMs);
  while (!done() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The receiver read everything, or stopped at indices it does not take.
inline bool drainedOrStopped(const fifo_control &control) {
  const uint32_t r = load(control.read_index), w = load(control.write_index);
  return r == w || r >= MBOX_ITEM_TOTAL || w >= MBOX_ITEM_TOTAL;
}

// The sender mends what is its own: the geometry (from a saved copy) and its write index, at
// the receiver's index or 0. The receiver's index is the receiver's to restart.
inline void mendSenderWords(fifo_control &control, const fifo_control &geometry) {
  auto *pWords = reinterpret_cast<uint32_t *>(&control);
  for (uint32_t i = 0; i + 2 < kControlWords; i++) pWords[i] = reinterpret_cast<const uint32_t *>(&geometry)[i];
  const uint32_t r = load(control.read_index);
  store(control.write_index, r < MBOX_ITEM_TOTAL ? r : 0u);
}

}  // namespace fuzz_channel

#endif
