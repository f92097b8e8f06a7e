// The multi-camera raw write paths on the models of core 9: line lengths, the registers of a
// started path, bypass and write configuration, the common registers the switch records, and
// the model's raw frames written into the latched buffer.
#include <gtest/gtest.h>

#include <string.h>

#include <vector>

#include "isp_mcm_wr_api.h"
#include "isp_switch_api.h"
#include "routing_fixture.h"
#include "soc_isp_mcm.h"
#include "switch_fixture.h"

namespace {

using haltest::inTask;
using routingtest::Traces;
using routingtest::Write;

TEST(McmWrLineLength, FollowsFormatAndAlignment) {
  // The result counts units of 16 bytes and is rounded up. Packed layout 0 with format 1 takes 10
  // bits a pixel: 1920 pixels are 19200 bits, or 150 units, and a single pixel still needs one.
  // Layout 1 puts 12 such pixels in a unit, which gives 160. With format 3 it holds 9, so 213.3
  // becomes 214. Format 9 is not known and counts like format 0, 8 bits a pixel.
  struct {
    uint32_t width, format, align, units;
  } const cases[] = {
      {1920, 1, 1, 160}, {1920, 1, 0, 150}, {1920, 5, 2, 0},   {1920, 2, 1, 192}, {1920, 3, 1, 214},
      {1920, 4, 1, 15},  {1920, 1, 2, 240}, {1920, 0, 0, 120}, {1920, 7, 0, 360}, {1920, 2, 0, 180},
      {1920, 3, 0, 210}, {1920, 6, 0, 240}, {1, 1, 0, 1},      {0, 1, 0, 0},      {1920, 9, 0, 120},
  };
  for (const auto &c : cases)
    EXPECT_EQ(mcm_calc_raw_lval(c.width, c.format, c.align), c.units) << c.width << " " << c.format << " " << c.align;
}

class McmWr : public switchtest::OnIsp<5, SOC_MEM_MASK(SOC_MEM_SHM) | SOC_MEM_MASK(SOC_MEM_CORE9)> {
 protected:
  std::vector<Write> written() { return routingtest::writes(kIsp); }
  uint32_t reg(uint32_t offset) { return soc_isp_peek(kIsp, offset); }
  // Zeroed for each test, so a path is disabled until the test fills its record.
  McmWrPathCfg_t paths_[MCM_WR_PATH_COUNT] = {};
};

TEST_F(McmWr, ADisabledPathOnlyMasksTheBusTimeOut) {
  soc_isp_log_clear();
  inTask([&] {
    mcm_set_data_path(hal_, 0, &paths_[0]);
    return 0;
  });
  EXPECT_EQ(written(), (std::vector<Write>{{0x1610, 0x1}}));
}

TEST_F(McmWr, AStartedPathIsProgrammedFromItsRecord) {
  // Enabled, format 4, layout 1, 1920 by 1080; the last member ends up in the low two bits of
  // 0x1608.
  paths_[0] = {1, 4, 1, 1920, 1080, 2};
  soc_isp_log_clear();
  ASSERT_EQ(inTask([&] { return isp_mcm_start(hal_, paths_, 0); }), 0);
  // Line lengths are written in bytes: 15 units of 16 make 240, and 1080 lines make 259200.
  const uint32_t len = 15 * 16;  // format 4, layout 1
  EXPECT_EQ(reg(0x1620), len);
  EXPECT_EQ(reg(0x1624), 1920u);
  EXPECT_EQ(reg(0x1628), 1080u);
  EXPECT_EQ(reg(0x162c), 1080u * len);
  EXPECT_EQ(reg(0x1694), len);
  // Format code 4 in mask 0x30 reaches bit 6; the layout goes to 0xc000.
  EXPECT_EQ(reg(0x1604) & 0xf0, 0x40u);
  EXPECT_EQ(reg(0x1604) & 0xc000, 0x4000u);
  EXPECT_EQ(reg(0x1608) & 0x3, 2u);
  EXPECT_EQ(reg(0x1300) & 0x40, 0x40u);
  EXPECT_EQ(reg(0x1600) & 0x1d, 0x1du) << "enable bit 2 with bits 0, 3 and 4";
  EXPECT_EQ(reg(0x16c0) & 0x40, 0x40u);
  EXPECT_EQ(reg(0x400) & 0x10, 0x10u);
  uint8_t port = 0;
  // The port number is asked from the HAL so that the expected value below does not rest on a
  // fixed one.
  ASSERT_EQ(HalPathAxiPortIdGet(hal_, HAL_MCM_WRITE_PATH, &port), RET_SUCCESS);
  EXPECT_EQ(reg(0x160c), (1u << 27) | (1u << 8) | port);
  // The stop clears the path's bits and nothing else.
  soc_reg_write32(soc_isp_base(kIsp) + 0x16c0, reg(0x16c0) | 0x3);
  ASSERT_EQ(inTask([&] { return isp_mcm_stop(hal_, 0); }), 0);
  EXPECT_EQ(reg(0x1300) & 0x40, 0u);
  EXPECT_EQ(reg(0x16c0), 0x3u);
}

TEST_F(McmWr, PathTwoUsesItsOwnGroupAndKeepsOtherBits) {
  // Set before the start, so both the start and the stop have to change the register by reading it
  // first: the path adds 0x4000 and later removes just that.
  soc_reg_write32(soc_isp_base(kIsp) + 0x56d0, 0x3);
  paths_[2] = {1, 1, 0, 640, 480, 0};
  ASSERT_EQ(inTask([&] { return isp_mcm_start(hal_, paths_, 2); }), 0);
  EXPECT_EQ(reg(0x56d0), 0x4003u);
  EXPECT_EQ(reg(0x1300) & (1u << 17), 1u << 17);
  // 640 pixels of 10 bits are 6400 bits, or 50 units, so the register holds 800 bytes.
  EXPECT_EQ(reg(0x5018), mcm_calc_raw_lval(640, 1, 0) * 16);
  EXPECT_EQ(reg(0x5000) & 0x1d, 0x1du);
  ASSERT_EQ(inTask([&] { return isp_mcm_stop(hal_, 2); }), 0);
  EXPECT_EQ(reg(0x56d0), 0x3u);
  EXPECT_EQ(reg(0x1300) & (1u << 17), 0u);
}

TEST_F(McmWr, BypassAndWriteConfiguration) {
  McmWrCfg_t cfg = {};
  cfg.bypassMode = 1;
  cfg.window[0] = {0x200, 1};
  cfg.window[1] = {0x201, 2};
  cfg.window[2] = {0x202, 3};
  // The second member is wider than its field on purpose: 0x1ff is cut to 0xff, and with 0x203
  // shifted up by 8 the register gets 0x203ff.
  cfg.window[3] = {0x203, 0x1ff};
  soc_isp_log_clear();
  ASSERT_EQ(inTask([&] { return isp_mcm_bypass(hal_, &cfg); }), 0);
  // Windows 2 and 3 go out before 0 and 1. The whole sequence is compared, so its order and the
  // absence of other writes count too.
  EXPECT_EQ(written(), (std::vector<Write>{{0x1200, 0x1},
                                           {0x1284, 0x20203},
                                           {0x1288, 0x203ff},
                                           {0x1290, 0x20001},
                                           {0x1294, 0x20102},
                                           {0x10, reg(0x10)}}));
  EXPECT_EQ(reg(0x10) & (1u << 21), 1u << 21);
  cfg.bypass = 1;
  cfg.path = 3;
  cfg.wrPath = 1;
  cfg.format[1] = 5;
  // Bit 14 is cut off, which leaves 0xabc, and the height goes into the upper half: 0x12340abc.
  cfg.width[1] = 0x4abc;   // 14 bits kept
  cfg.height[1] = 0x1234;
  cfg.lineValue = 0xfff12345;
  // The upper 12 bits belong to something else and must survive. The low 20 bits of the line value
  // replace the rest, which gives 0xabc12345.
  soc_reg_write32(soc_isp_base(kIsp) + 0x128c, 0xabc00000);
  soc_isp_log_clear();
  ASSERT_EQ(inTask([&] { return isp_mcm_cfg_wr(hal_, &cfg); }), 0);
  EXPECT_EQ(written(), (std::vector<Write>{{0x1208, 0x12340abc}, {0x128c, 0xabc12345}, {0x1200, 0x20001 | 6 | (5 << 8)}}));
  // The path number selects entries of the configuration's arrays, so 4 is refused before the
  // first write.
  cfg.wrPath = 4;
  soc_isp_log_clear();
  EXPECT_EQ(inTask([&] { return isp_mcm_cfg_wr(hal_, &cfg); }), -1);
  EXPECT_TRUE(written().empty());
}

TEST_F(McmWr, RawBuffersAndTheShadowAddress) {
  McmRawBuffer_t b = {1, 0x12345678, 0x2345678f};
  ASSERT_EQ(inTask([&] { return isp_mcm_set_raw_buffer(hal_, &b); }), 0);
  // The low four bits of the address are dropped, as they are for the size, which loses its bit 29
  // as well.
  EXPECT_EQ(reg(0x1640), 0x12345670u);
  EXPECT_EQ(reg(0x1644), 0x03456780u);
  EXPECT_EQ(reg(0x1648), 0u);
  b.path = 4;
  EXPECT_EQ(inTask([&] { return isp_mcm_set_raw_buffer(hal_, &b); }), -1);
  soc_reg_write32(soc_isp_base(kIsp) + 0x5058, 0x8000);
  EXPECT_EQ(inTask([&] { return isp_mcm_check_shd_addr(hal_, 0x8000, 3); }), 1);
  EXPECT_EQ(inTask([&] { return isp_mcm_check_shd_addr(hal_, 0x8010, 3); }), 0);
  // A path that does not exist answers 0 here, the same as an address not yet latched, and not the
  // -1 of the buffer call.
  EXPECT_EQ(inTask([&] { return isp_mcm_check_shd_addr(hal_, 0x8000, 4); }), 0);
}

TEST_F(McmWr, TheSwitchRecordsTheCommonRegistersOfTheWritePaths) {
  Traces t;
  int dev = 0;
  KvoMmbHandle_t *mmb = inTask([] { return KvoMmbOpen(); });
  SwitchInitConfig_t cfg = {nullptr, &dev, mmb, kIsp, 0, 0, 1};
  ASSERT_EQ(inTask([&] { return SwitchInit(&cfg); }), RET_SUCCESS);
  inTask([&] {
    VIHalWriteReg(hal_, 0x1300, 0x8000);
    // Bits 6, 17 and 18 belong to write paths, bit 3 does not. The record keeps the first three,
    // while the hardware gets the whole word.
    VIHalWriteReg(hal_, 0x1300, 0x60040 | 0x8);
    VIHalWriteReg(hal_, 0x1610, 0x1);
    return 0;
  });
  EXPECT_EQ(SwitchCommonShadow(cfg.hSwitch, 0x1300), 0x60040u) << "only the write paths' bits";
  EXPECT_EQ(reg(0x1300), 0x60048u) << "and the hardware is written";
  EXPECT_EQ(reg(0x1610), 0x1u);
  // 0x1610 is not among the recorded registers, so its shadow stays 0 although the hardware was
  // written.
  EXPECT_EQ(SwitchCommonShadow(cfg.hSwitch, 0x1610), 0u);
  EXPECT_EQ(inTask([&] { return SwitchDeInit(cfg.hSwitch, &dev); }), RET_SUCCESS);
  // Without a switch the write still reaches the hardware.
  inTask([&] {
    VIHalWriteReg(hal_, 0x1300, 0x40);
    return 0;
  });
  EXPECT_TRUE(t.has("Switch handle is NULL"));
  EXPECT_EQ(reg(0x1300), 0x40u);
  // Closed last, because the switch was configured with this allocator and had to be gone first.
  EXPECT_EQ(inTask([&] { return KvoMmbClose(mmb); }), RET_SUCCESS);
}

TEST_F(McmWr, TheModelWritesRawFramesIntoTheLatchedBuffer) {
  const uint32_t pa = soc_memory_region(SOC_MEM_SHM)->pa + 0x10000;
  const uint32_t pb = pa + 0x10000;
  // Clears both buffers, 0x10000 bytes each. The check behind the size limit needs zeros there.
  memset(reinterpret_cast<void *>(uintptr_t{pa}), 0, 0x20000);
  paths_[1] = {1, 1, 0, 100, 4, 0};  // 100 pixels of 10 bits: 8 units, 128-byte lines
  McmRawBuffer_t b = {1, pa, 0x180};  // room for three of the four lines
  // Must come before the start, since enabling the path latches the address that is set at that
  // moment.
  inTask([&] { return isp_mcm_set_raw_buffer(hal_, &b); });
  ASSERT_EQ(inTask([&] { return isp_mcm_start(hal_, paths_, 1); }), 0);
  EXPECT_EQ(reg(0x1660), pa) << "the enable latched the first buffer";
  b.baseAddr = pb;
  // Sets the second address while the path runs; the shadow keeps the first one, so the coming
  // frame still goes there.
  inTask([&] { return isp_mcm_set_raw_buffer(hal_, &b); });
  soc_isp_log_clear();
  ASSERT_EQ(soc_isp_mcm_frame(kIsp, 1, 1), 0);
  EXPECT_EQ(reg(0x1660), pa) << "the first frame went into it";
  // The frame end reached the HAL's handler (which reads and clears it).
  EXPECT_TRUE(haltest::eventually([&] {
    for (const SocIspAccess &a : routingtest::accesses(kIsp))
      if (!a.write && a.offset == 0x16d0 && (a.value & 0x80)) return true;
    return false;
  }));
  const auto *w = reinterpret_cast<const uint32_t *>(uintptr_t{pa});
  EXPECT_EQ(w[0], soc_isp_mcm_pattern(0, 1, 0, 0));
  EXPECT_EQ(w[32 + 1], soc_isp_mcm_pattern(0, 1, 4, 1));
  EXPECT_EQ(w[0x180 / 4 - 1], soc_isp_mcm_pattern(0, 1, 124, 2));
  EXPECT_EQ(w[0x180 / 4], 0u) << "bounded by the buffer size";
  // The next buffer is latched at the next frame start, unless the latch is held back.
  ASSERT_EQ(soc_isp_fault_mcm_latch_delay(kIsp, 1, 1), 0);
  ASSERT_EQ(soc_isp_mcm_frame(kIsp, 1, 1), 0);
  EXPECT_EQ(reg(0x1660), pa) << "the shadow still holds the older buffer";
  // The same buffer now holds the second frame, number 1, so a late latch means the older picture
  // has been overwritten.
  EXPECT_EQ(w[0], soc_isp_mcm_pattern(1, 1, 0, 0));
  ASSERT_EQ(soc_isp_mcm_frame(kIsp, 1, 1), 0);
  EXPECT_EQ(reg(0x1660), pb);
  EXPECT_EQ(reinterpret_cast<const uint32_t *>(uintptr_t{pb})[0], soc_isp_mcm_pattern(2, 1, 0, 0));
  EXPECT_EQ(soc_isp_mcm_frames(kIsp, 1), 3u);
  // A stopped path writes nothing.
  ASSERT_EQ(inTask([&] { return isp_mcm_stop(hal_, 1); }), 0);
  // Two frames pass with the path stopped, and the count must stay at three.
  ASSERT_EQ(soc_isp_mcm_frame(kIsp, 1, 2), 0);
  EXPECT_EQ(soc_isp_mcm_frames(kIsp, 1), 3u);
  // A buffer outside SoC memory is not written and ends no frame.
  const uint32_t errors = soc_isp_engine_errors(kIsp);
  b.baseAddr = 0x10;
  inTask([&] { return isp_mcm_set_raw_buffer(hal_, &b); });
  // The record of path 1 still stands from above, so the start latches the bad address at once.
  // The frame then adds one engine error and is not counted.
  ASSERT_EQ(inTask([&] { return isp_mcm_start(hal_, paths_, 1); }), 0);
  ASSERT_EQ(soc_isp_mcm_frame(kIsp, 1, 1), 0);
  EXPECT_EQ(soc_isp_engine_errors(kIsp), errors + 1);
  EXPECT_EQ(soc_isp_mcm_frames(kIsp, 1), 3u);
}

}  // namespace
