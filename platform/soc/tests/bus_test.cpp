/*
 * Puts a recording device on the register bus and checks what reaches it, which windows the bus
 * accepts and which accesses end the process. The fixture attaches the device at kBase with a
 * window of 0x100 bytes before each test and detaches it afterwards, so the tests build their
 * other windows around that one. The device's callbacks find their log through the context pointer
 * given at attach. One test reads a second, stateless device from several threads while the main
 * thread changes the table.
 */
#include <errno.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "soc_bus.h"

namespace {

struct Access {
  bool write;
  uint32_t offset;
  unsigned width;
  uint32_t value;
  // Lets whole logs be compared with ==, which checks the order of accesses as well as their
  // fields.
  bool operator==(const Access &) const = default;
};

// A device that answers reads with 0xA0000000 | offset and refuses offset 0x40.
struct Recorder {
  std::vector<Access> log;
  static bool read(void *ctx, uint32_t offset, unsigned width, uint32_t *value) {
    // A refused access returns before the log, so it leaves no entry.
    if (offset == 0x40) return false;
    *value = 0xA0000000u | offset;
    static_cast<Recorder *>(ctx)->log.push_back({false, offset, width, *value});
    return true;
  }
  static bool write(void *ctx, uint32_t offset, unsigned width, uint32_t value) {
    if (offset == 0x40) return false;
    static_cast<Recorder *>(ctx)->log.push_back({true, offset, width, value});
    return true;
  }
};

const SocDeviceOps kRecorderOps = {Recorder::read, Recorder::write};
constexpr uint32_t kBase = 0x40000000;

class SocBus : public ::testing::Test {
 protected:
  void SetUp() override {
    const SocDevice dev = {"recorder", kBase, 0x100, &kRecorderOps, &rec_};
    ASSERT_EQ(soc_bus_attach(&dev), 0);
  }
  void TearDown() override { soc_bus_detach(kBase); }
  Recorder rec_;
};

TEST_F(SocBus, AccessesReachTheDeviceWithOffsetAndWidth) {
  EXPECT_EQ(soc_reg_read32(kBase + 0x10), 0xA0000010u);
  EXPECT_EQ(soc_reg_read16(kBase + 0x22), 0x0022u);  // narrowed to the access width
  EXPECT_EQ(soc_reg_read8(kBase + 0xFF), 0xFFu);
  soc_reg_write32(kBase + 0xFC, 0x12345678);
  soc_reg_write16(kBase + 0x02, 0xBEEF);
  soc_reg_write8(kBase + 0x01, 0x5A);
  // The log holds the device's side: the 16-bit read is recorded as 0xA0000022, although the
  // caller received 0x0022.
  const std::vector<Access> want = {
      {false, 0x10, 4, 0xA0000010}, {false, 0x22, 2, 0xA0000022}, {false, 0xFF, 1, 0xA00000FF},
      {true, 0xFC, 4, 0x12345678},  {true, 0x02, 2, 0xBEEF},      {true, 0x01, 1, 0x5A},
  };
  EXPECT_EQ(rec_.log, want);
  EXPECT_STREQ(soc_bus_owner(kBase + 0xFF), "recorder");
  // Offset 0xFF is the last byte of the window and 0x100 the first one outside it.
  EXPECT_EQ(soc_bus_owner(kBase + 0x100), nullptr);
}

// A device without a block write gets the words one by one, in order; an empty block is nothing.
TEST_F(SocBus, ABlockReachesADeviceWithoutItsOwnAsSingleWrites) {
  const uint32_t values[] = {7, 8, 9};
  soc_reg_write32_block(kBase + 0x20, values, 3);
  soc_reg_write32_block(kBase + 0x20, values, 0);
  // All three words go to offset 0x20: a block feeds one register and does not step through
  // addresses.
  const std::vector<Access> want = {{true, 0x20, 4, 7}, {true, 0x20, 4, 8}, {true, 0x20, 4, 9}};
  EXPECT_EQ(rec_.log, want);
}

TEST_F(SocBus, RefusesOverlappingAndEmptyWindows) {
  struct Case {
    uint32_t base, size;
    int result;
  };
  // In order: the same window, 16 bytes over its start, the last 4 bytes, a window around it, an
  // empty one, and one whose end passes 32 bits (0xFFFFFF00 + 0x200).
  for (const Case &c : {Case{kBase, 0x100, -EEXIST}, Case{kBase - 0x10, 0x20, -EEXIST},
                        Case{kBase + 0xFC, 0x10, -EEXIST}, Case{kBase - 0x100, 0x1000, -EEXIST},
                        Case{kBase + 0x100, 0, -EINVAL}, Case{0xFFFFFF00, 0x200, -EINVAL}}) {
    const SocDevice dev = {"other", c.base, c.size, &kRecorderOps, nullptr};
    EXPECT_EQ(soc_bus_attach(&dev), c.result) << std::hex << c.base << "+" << c.size;
  }
  // Neighbours on both sides fit.
  for (uint32_t base : {kBase - 0x10, kBase + 0x100}) {
    const SocDevice dev = {"neighbour", base, 0x10, &kRecorderOps, nullptr};
    EXPECT_EQ(soc_bus_attach(&dev), 0);
    EXPECT_EQ(soc_bus_detach(base), 0);
  }
  // Detaching takes the exact base; an address inside the window does not find it.
  EXPECT_EQ(soc_bus_detach(kBase + 4), -ENOENT);
}

// Accesses from other threads keep reaching their device while windows come and go beside it:
// the look-up never sees a table being changed.
TEST_F(SocBus, AccessesRunWhileOtherWindowsAreAttachedAndDetached) {
  // The answer depends on the offset alone, so three threads can read at once without sharing
  // state, which Recorder's log would not allow.
  static const SocDeviceOps kConstantOps = {
      [](void *, uint32_t offset, unsigned, uint32_t *value) {
        *value = 0xC0000000u | offset;
        return true;
      },
      nullptr};
  const SocDevice constant = {"constant", kBase + 0x200, 0x100, &kConstantOps, nullptr};
  ASSERT_EQ(soc_bus_attach(&constant), 0);
  std::atomic<bool> done{false};
  std::atomic<unsigned> wrong{0};
  std::vector<std::thread> readers;
  for (int t = 0; t < 3; ++t)
    readers.emplace_back([&] {
      while (!done.load())
        if (soc_reg_read32(kBase + 0x200 + 0x10) != 0xC0000010u) wrong++;
    });
  for (uint32_t round = 0; round < 300; ++round) {
    // Cycles through seven bases, 0x40001000 to 0x40001600; round 7 is back at the first, which
    // works only because each round detaches its window.
    const uint32_t base = kBase + 0x1000 + (round % 7) * 0x100;
    const SocDevice other = {"other", base, 0x100, &kRecorderOps, nullptr};
    const bool attached = soc_bus_attach(&other) == 0;
    if (attached) {
      EXPECT_STREQ(soc_bus_owner(base + 0x80), "other");
    }
    // Leaves the loop instead of asserting: an ASSERT would return with the readers still running,
    // and destroying a joinable std::thread terminates the process.
    if (!attached || soc_bus_detach(base) != 0) {
      ADD_FAILURE() << "round " << round;
      break;
    }
  }
  done = true;
  for (std::thread &reader : readers) reader.join();
  EXPECT_EQ(wrong.load(), 0u);
  // Comes after the joins, since a reader still running would hit an unclaimed address.
  EXPECT_EQ(soc_bus_detach(kBase + 0x200), 0);
}

using SocBusDeathTest = SocBus;

TEST_F(SocBusDeathTest, AccessNoModelServesIsAFault) {
  // Each statement runs in a child process, so the fault ends only the child and its error output
  // is matched against the pattern.
  EXPECT_DEATH(soc_reg_read32(0x12345678), "soc: fault: unclaimed register read32 at 0x12345678");
  EXPECT_DEATH(soc_reg_write8(kBase + 0x100, 1), "unclaimed register write8 at 0x40000100");
  EXPECT_DEATH(soc_reg_read16(kBase + 0x40), "recorder has no register for read16 at 0x40000040");
  EXPECT_DEATH(soc_reg_write32(kBase + 0x40, 0), "recorder has no register for write32");
  // Offset 2 lies inside the window and Recorder would answer it, so this refusal is the bus's
  // own.
  EXPECT_DEATH(soc_reg_read32(kBase + 0x02), "misaligned register read32 at 0x40000002");
  const uint32_t word = 1;
  EXPECT_DEATH(soc_reg_write32_block(kBase + 0x40, &word, 1), "recorder has no register for write32");
  EXPECT_DEATH(soc_reg_write32_block(kBase + 0x100, &word, 1), "unclaimed register write32 at 0x40000100");
}

}  // namespace
