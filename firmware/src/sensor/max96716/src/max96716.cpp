// The FMC board with six MAX96716 deserializers, two on each AXI bus: the first core powers
// the board up over PS bus 0, then every core remaps its own deserializers, marks them in the
// shared remapped word and merges its entries into the shared array.
#include <string.h>

#include "max96716.h"
#include "ms_fw_private.h"

namespace {

using namespace ms_fw;
using ms_fw::RowEdit;

// Passed to the transfers as it stands. The deserializer and serializer addresses further down are
// kept in 8-bit form instead and go through dev() first.
constexpr uint8_t kExpander = 0x22, kEnableRegister = 0x04;
// Lock is read from kCtrl3 for link A and from kCtrl9 for link B. The link's reset bit sits in
// kCtrl0 for A and in kCtrl1 for B.
constexpr uint16_t kCtrl0 = 0x0010, kCtrl1 = 0x0012, kCtrl3 = 0x0013, kCtrl9 = 0x5009, kGmsl1En = 0x0f00;
constexpr uint16_t kDevAddr = 0x0000;
// The two select bits take the FMC_LINK_* values as they are: 1 for A, 2 for B, 3 for both.
// FMC_LINK_NONE (4) lies outside the mask and must not be written through it.
constexpr uint8_t kLinkSelect = 0x03, kCtrl0Bit4 = 0x10, kLinkReset = 0x20;
// A probe gives up on a link after 3 reads of 50 ms each, about 150 ms. The enable pulse waits
// kPulseMs twice, so about 200 ms pass for each deserializer.
constexpr uint32_t kPollMs = 100, kProbeMs = 50, kProbeReads = 3, kPulseMs = 100;

// This core's copy of the shared init word, refreshed under the lock at the start of each set-up.
uint32_t fmcinitDone = 0;
uint32_t core_des_status = 0;  // this core has remapped its deserializers and published its array

// Constant start values, kept apart so that restart_max96716 can put the live array back. Power-up
// addresses 0x50 and 0x54 repeat from bus to bus, so a deserializer is identified by its bus
// together with its address until it has been remapped.
constexpr FmcDesEntry_t kDesArrAtStart[FMC_DES_ENTRIES] = {
    xylon_entry(0x50, 0x56, 0), xylon_entry(0x54, 0x58, 1), xylon_entry(0x50, 0x60, 2), xylon_entry(0x54, 0x62, 3),
    xylon_entry(0x50, 0x64, 4), xylon_entry(0x54, 0x68, 5), xylon_entry(0x54, 0x58, 6),
};

// max96716_Des1_init (every table but Des6); Des6 is the rows in which it differs.
constexpr IsiRegTableEntry_t kDesBase[] = {
    {ISI_REG_SLEEP, 50}, {0x0161, 0x31}, {0x0320, 0x2f}, {0x0323, 0x2f}, {0x0316, 0x80}, {0x0317, 0xbc},
    {0x0318, 0x00},      {0x0319, 0x6c}, {0x0333, 0x4e}, {0x040a, 0xd0}, {0x044a, 0xd0}, {0x048a, 0xd0},
    {0x04ca, 0xd0},      {0x044b, 0x07}, {0x046d, 0x15}, {0x044d, 0x2c}, {0x044e, 0x2c}, {0x044f, 0x00},
    {0x0450, 0x00},      {0x0451, 0x01}, {0x0452, 0x01}, {0x048b, 0x07}, {0x04ad, 0x15}, {0x048d, 0x2c},
    {0x048e, 0x6c},      {0x048f, 0x00}, {0x0490, 0x40}, {0x0491, 0x01}, {0x0492, 0x41}, {ISI_REG_SLEEP, 50},
    {ISI_REG_END, 0},
};
// Counts the closing ISI_REG_END row too, which gives 31.
constexpr size_t kDesRows = sizeof kDesBase / sizeof kDesBase[0];
// Edits count rows from 1, so row 0 names no row and the base table comes out unchanged. An array
// needs at least one element, hence this entry.
constexpr RowEdit kSame[] = {{RowEdit::kSet, 0, 0, 0}};
// Row numbers are those of kDesBase counted from 1, and insertions do not shift them. Set 16
// therefore changes 0x044d from 0x2c to 0x2b, although four rows were inserted before it. Edits
// that insert after the same row land in the order listed: 0x0050 to 0x0053 follow 0x0161 and end
// up at indexes 2 to 5.
constexpr RowEdit kDes6[] = {
    {RowEdit::kInsertAfter, 2, 0x0050, 0x00}, {RowEdit::kInsertAfter, 2, 0x0051, 0x01},
    {RowEdit::kInsertAfter, 2, 0x0052, 0x02}, {RowEdit::kInsertAfter, 2, 0x0053, 0x03},
    {RowEdit::kSet, 4, 0, 0x20},              {RowEdit::kSet, 5, 0, 0xac},
    {RowEdit::kSet, 6, 0, 0xbb},              {RowEdit::kSet, 7, 0, 0xb0},
    {RowEdit::kSet, 8, 0, 0x6a},              {RowEdit::kInsertAfter, 8, 0x0313, 0x62},
    {RowEdit::kInsertAfter, 8, 0x031a, 0x30}, {RowEdit::kSet, 16, 0, 0x2b},
    {RowEdit::kSet, 17, 0, 0x2b},             {RowEdit::kSet, 22, 0, 0x3f},
    {RowEdit::kSet, 23, 0, 0x55},             {RowEdit::kInsertAfter, 23, 0x04ae, 0x05},
    {RowEdit::kSet, 24, 0, 0x2b},             {RowEdit::kSet, 25, 0, 0xab},
    {RowEdit::kSet, 27, 0, 0x80},             {RowEdit::kSet, 29, 0, 0x81},
    {RowEdit::kInsertAfter, 29, 0x0493, 0x6b}, {RowEdit::kInsertAfter, 29, 0x0494, 0xeb},
    {RowEdit::kInsertAfter, 29, 0x0495, 0x40}, {RowEdit::kInsertAfter, 29, 0x0496, 0xc0},
    {RowEdit::kInsertAfter, 29, 0x0497, 0x41}, {RowEdit::kInsertAfter, 29, 0x0498, 0xc1},
};
constexpr auto kDes1Table = expand<kDesRows>(kDesBase, kSame);
// 31 base rows plus 13 inserted ones give 44. Adding or dropping an insertion changes this size,
// the assertion below and the count that get_max96716_des_array returns.
constexpr auto kDes6Table = expand<44>(kDesBase, kDes6);
static_assert(kDes1Table.count == 31 && kDes6Table.count == 44, "table rows");
// Pins the numbering from 1: with edits counted from 0, index 5 would hold 0x0052. Index 42 checks
// that the closing sleep is still the last row before the end marker.
static_assert(kDes6Table.rows[5].reg == 0x0053 && kDes6Table.rows[42].reg == ISI_REG_SLEEP, "rows that differ");

// The first core's board power-up on PS bus 0 (1-byte registers), read values traced.
struct PowerStep {
  uint8_t device, reg;
  bool write;
  // Bytes to transfer, at most 2 because value and trace hold two entries.
  uint8_t count;
  uint8_t value[2];
  // Pause after the step in milliseconds; 0 means none.
  uint32_t sleepMs;
  // One format for each byte read; a null one leaves that byte untraced. Write steps do not use
  // them.
  const char *trace[2];
};
// Steps run in this order and the first failing one ends the sequence. The last write leaves the
// enable register at 0x7f, so the lines of all six deserializers are high until setup_under_lock
// clears them one by one.
const PowerStep kPowerUp[] = {
    {0x2f, 0x00, true, 1, {0x04, 0}, 50, {}},
    {0x2f, 0x00, false, 1, {}, 0, {"potentiometer 2-4: Data Read is:[0]:0x%x\r\n"}},
    {0x4c, 0x60, false, 2, {}, 0, {"ldac before: Data Read is:[0]:0x%x\r\n", "ldac : Data Read is:[1]:0x%x\r\n"}},
    {0x4c, 0x60, true, 2, {0xff, 0xff}, 0, {}},
    {0x4c, 0x60, false, 2, {}, 0, {"ldac : after Data Read is:[0]:0x%x\r\n", "ldac : Data Read is:[1]:0x%x\r\n"}},
    {0x4c, 0x3f, false, 2, {}, 0, {"before Data Read is:[0]:0x%x\r\n", "Data Read is:[1]:0x%x\r\n"}},
    {0x4c, 0x3f, true, 2, {0xff, 0xff}, 0, {}},
    {0x4c, 0x3f, false, 2, {}, 0, {"after Data Read is:[0]:0x%x\r\n", "Data Read is:[1]:0x%x\r\n"}},
    {kExpander, 0x00, false, 1, {}, 0, {"expander 0x00: before :0x%x\n"}},
    {kExpander, 0x04, false, 1, {}, 0, {"expander 0x04: before :0x%x\n"}},
    {kExpander, 0x04, true, 1, {0x80, 0}, 100, {}},
    {kExpander, 0x04, false, 1, {}, 0, {"expander 0x04: after :0x%x\n"}},
    {kExpander, 0x00, false, 1, {}, 0, {"expander 0x00: after :0x%x\n"}},
    {kExpander, 0x0c, false, 1, {}, 0, {"expander 0x0c: before :0x%x\n"}},
    {kExpander, 0x0c, true, 1, {0x00, 0}, 100, {}},
    {kExpander, 0x0c, false, 1, {}, 0, {"expander 0x0c: after :0x%x\n"}},
    {kExpander, 0x04, false, 1, {}, 0, {"expander 0x0c: after :0x%x\n"}},
    {kExpander, 0x04, false, 1, {}, 0, {"expander 0x00: after :0x%x\n"}},
    {kExpander, 0x04, false, 1, {}, 0, {"expander 0x04: before :0x%x\n"}},
    {kExpander, 0x04, true, 1, {0x7f, 0}, 100, {}},
    {kExpander, 0x04, false, 1, {}, 0, {"expander 0x04-1: after :0x%x\n"}},
    {kExpander, 0x00, false, 1, {}, 0, {"expander 0x00: before :0x%x\n"}},
};

// Hands the result back so that a caller can report and return in one statement. func and line
// come from the place of failure.
RESULT read_failed(const char *func, int line, uint8_t device, RESULT r) {
  trace(0, MS_FW_ERROR, "%s:%d I2C read failed addr=0x%x (err=%d)\n", func, line, device, r);
  return r;
}
RESULT write_failed(const char *func, int line, uint8_t device, RESULT r) {
  trace(0, MS_FW_ERROR, "%s:%d I2C write failed addr=0x%x (err=%d)\n", func, line, device, r);
  return r;
}
// Fits write_failed to the callback play_table expects; the row and the register are dropped from
// the message.
void table_failed(const char *func, int line, uint32_t, uint16_t, uint8_t device, RESULT r) {
  write_failed(func, line, device, r);
}

// Returns from the enclosing function on failure, so it fits only functions that return RESULT and
// hold nothing that needs undoing. Register addresses are two bytes wide here, unlike the one-byte
// ones of the expander.
#define RD(bus, device, reg, value)                                                                \
  do {                                                                                            \
    if (const RESULT r_ = rd(bus, device, reg, 2, value); r_ != RET_SUCCESS) return read_failed(__func__, __LINE__, device, r_); \
  } while (0)
#define WR(bus, device, reg, value)                                                                \
  do {                                                                                            \
    if (const RESULT r_ = wr(bus, device, reg, 2, value); r_ != RET_SUCCESS) return write_failed(__func__, __LINE__, device, r_); \
  } while (0)

// Plays kPowerUp over the PS bus, which must be open already; init_des sees to that through
// InitIIC. Steps done before a failure are not undone, and a later call starts again from the
// first.
RESULT power_up() {
  for (const PowerStep &s : kPowerUp) {
    // A read overwrites the buffer, so the constant table is copied and not passed itself.
    uint8_t v[2] = {s.value[0], s.value[1]};
    const RESULT r = s.write ? HalWriteI2CReg(kPsBus, s.device, s.reg, 1, v, s.count)
                             : HalReadI2CReg(kPsBus, s.device, s.reg, 1, v, s.count);
    if (r != RET_SUCCESS) {
      trace(0, MS_FW_ERROR, s.write ? "%s:%d I2C write failedaddr=0x%x (err=%d)\n" : "%s:%d I2C read failedaddr=0x%x (err=%d)\n",
            "max96716_Xylon_Fmc_Setup", __LINE__, s.device, r);
      return r;
    }
    // The write flag is part of the loop condition, so write steps trace nothing.
    for (unsigned i = 0; !s.write && i < s.count; i++)
      if (s.trace[i] != nullptr) trace(0, MS_FW_INFO, s.trace[i], v[i]);
    if (s.sleepMs != 0) osSleep(s.sleepMs);
  }
  return RET_SUCCESS;
}

// Selects the given link or links, then sets the reset bit of A, or of B for any other value. The
// reset comes last so that it acts on the new selection. Nothing here waits for lock; the caller
// polls for it.
RESULT enable_link(uint8_t bus, uint8_t device, uint8_t links) {
  uint8_t v = 0;
  RD(bus, device, kCtrl0, &v);
  WR(bus, device, kCtrl0, static_cast<uint8_t>(v & ~kCtrl0Bit4));
  RD(bus, device, kCtrl0, &v);
  RD(bus, device, kGmsl1En, &v);
  // Replaces the two select bits and keeps the other six: 0x0f with link B gives (0x0f & 0xfc) | 2
  // = 0x0e.
  WR(bus, device, kGmsl1En, static_cast<uint8_t>((v & ~kLinkSelect) | links));
  RD(bus, device, kGmsl1En, &v);
  trace(0, MS_FW_INFO, "GMSL1_EN =%x\n\r", v);
  if (links == FMC_LINK_A) {
    trace(0, MS_FW_INFO, "Reset link-A\n");
    RD(bus, device, kCtrl0, &v);
    trace(0, MS_FW_INFO, "CTRL0 =%x\n\r", v);
    WR(bus, device, kCtrl0, static_cast<uint8_t>(v | kLinkReset));
  } else {
    trace(0, MS_FW_INFO, "Reset link-B\n");
    RD(bus, device, kCtrl1, &v);
    trace(0, MS_FW_INFO, "CTRL1 =%x\n\r", v);
    WR(bus, device, kCtrl1, static_cast<uint8_t>(v | kLinkReset));
    RD(bus, device, kCtrl1, &v);
    trace(0, MS_FW_INFO, "CTRL1 =%x\n\r", v);
  }
  return RET_SUCCESS;
}

// The caller must pass *locked as false: probe_lock writes it only when it sees the lock bit. A
// link without lock is therefore RET_SUCCESS with *locked still false, and an error means a failed
// transfer.
RESULT probe_link(uint8_t bus, uint8_t device, uint8_t links, uint16_t lockReg, bool *locked) {
  enable_link(bus, device, links);
  if (const RESULT r = probe_lock(bus, device, lockReg, kProbeReads, kProbeMs, locked); r != RET_SUCCESS)
    return read_failed("max96716_probe_if_links", __LINE__, device, r);
  return RET_SUCCESS;
}

// Tries the links one after the other, since selecting B replaces the selection of A. B is still
// selected at the end, so the remapping has to select its links anew.
void max96716_probe_if_links(uint8_t device, FmcDesEntry_t *des) {
  const uint8_t bus = GetI2cBusIdForDes(des->desIndex);
  trace(0, MS_FW_INFO, "Inside %s and I2C busid: %d\n", __func__, bus);
  bool a = false, b = false;
  // A failed transfer leaves linkStatus as the entry had it, and link B is then not tried.
  if (probe_link(bus, device, FMC_LINK_A, kCtrl3, &a) != RET_SUCCESS) return;
  if (probe_link(bus, device, FMC_LINK_B, kCtrl9, &b) != RET_SUCCESS) return;
  des->linkStatus = link_status(a, b);
}

// Only a timeout changes linkStatus, to the links that still count as usable; after a transfer
// error the probed value stays. With FMC_LINK_NONE, init_des later skips the register table and
// init_sensor finds no link for the pipe.
RESULT lost(FmcDesEntry_t *des, uint8_t keep, RESULT r) {
  if (r == RET_TIMEOUT) des->linkStatus = keep;
  trace(0, MS_FW_ERROR, "%s: link lock lost on Des-%d (err=%d)\n", "max96716_Remapping_des_addr", des->desIndex, r);
  return r;
}

// Brings one deserializer from its power-up address to its assigned one, probes the links, then
// moves each linked serializer and sets its sensor translation. The order matters: each device is
// reached through the one set up before it.
RESULT max96716_Remapping_des_addr(FmcDesEntry_t *des) {
  const uint8_t bus = GetI2cBusIdForDes(des->desIndex);
  trace(0, MS_FW_INFO, "Inside %s and Default Des Addr: 0x%x and Alias: 0x%x\n", __func__, des->defaultAddr,
        des->defaultAddr >> 1);
  trace(0, MS_FW_INFO, "I2C bus ID passed: %d\n", bus);
  // The first core cleared the enable lines after power-up, so the line has to be raised, with its
  // pauses, before the power-up address is used.
  max96716_Xylon_Deser_Enable(des->desIndex);
  trace(0, MS_FW_INFO, "%s - des:%d\n", __func__, des->desIndex);
  uint8_t v = 0;
  RD(bus, dev(des->defaultAddr), kDevAddr, &v);
  trace(0, MS_FW_INFO, "des_base before =%x\n", v);
  // The register takes the 8-bit form while transfers use the shifted one. For deserializer 0,
  // 0x56 is written at 0x28, and from then on the device is addressed at 0x2b.
  WR(bus, dev(des->defaultAddr), kDevAddr, des->assignedAddr);
  const uint8_t device = dev(des->assignedAddr);
  RD(bus, device, kDevAddr, &v);  // not compared
  trace(0, MS_FW_INFO, "des_base after =%x\n", v);
  max96716_probe_if_links(device, des);
  // The deserializer keeps its assigned address, but no serializer or sensor is touched.
  if (des->linkStatus == FMC_LINK_NONE) {
    trace(0, MS_FW_ERROR,
          "%s: No Sensor Available on link a/B on Deserializer- %d so not re-mapping Address of Serializer and Sensor\r\n",
          __func__, des->desIndex);
    return RET_FAILURE;
  }
  trace(0, MS_FW_INFO, "Re-mapping Ser & Sensor Addr at Des-[0x%x]\r\n", des->assignedAddr);
  const uint8_t *a = des->linkA, *b = des->linkB;
  // Link A is brought up alone first, so its serializer has left the power-up address before link
  // B joins. Two serializers that power up at the same address would otherwise answer together.
  if (des->linkStatus == FMC_LINK_BOTH) {
    trace(0, MS_FW_INFO, "Configure De-serializer in reverse splitter mode \r\n");
    trace(0, MS_FW_INFO, "Configure Link-A in reverse splitter mode \r\n");
    RD(bus, device, kCtrl0, &v);
    trace(0, MS_FW_INFO, "Rev Split before CTRL0: 0x%x\n", v);
    RD(bus, device, kCtrl0, &v);
    WR(bus, device, kCtrl0, static_cast<uint8_t>(v & ~kCtrl0Bit4));
    RD(bus, device, kCtrl0, &v);
    RD(bus, device, kGmsl1En, &v);
    WR(bus, device, kGmsl1En, static_cast<uint8_t>((v & ~kLinkSelect) | FMC_LINK_A));
    RD(bus, device, kGmsl1En, &v);
    trace(0, MS_FW_INFO, "A: GMSL1_EN =%x\n\r", v);
    // Unlike the probe, running out of polls is an error here, because the probe has already seen
    // this link locked.
    if (const RESULT r = poll_lock(bus, device, kCtrl3, kPollMs, "Poll for Lock...on link-A \r", "CTRL3_REG =%x \r\n");
        r != RET_SUCCESS)
      return lost(des, FMC_LINK_NONE, r);
    if (const RESULT r = move_serializer(bus, a[FMC_LINK_SER_DEFAULT], a[FMC_LINK_SER_ASSIGNED], true); r != RET_SUCCESS)
      return write_failed(__func__, __LINE__, dev(a[FMC_LINK_SER_DEFAULT]), r);
    trace(0, MS_FW_ALWAYS, "Serializer on link-A of Deserializer- %d is configured to Virtual Address-[0x%x]\r\n",
          des->desIndex, a[FMC_LINK_SER_ASSIGNED]);
    // Addressed at the assigned address, so this has to follow move_serializer. The first flag
    // also writes the three stream registers, the second reads register 0 beforehand.
    if (const RESULT r = translate(bus, a[FMC_LINK_SER_ASSIGNED], a[FMC_LINK_ALIAS], a[FMC_LINK_SENSOR], true, true);
        r != RET_SUCCESS)
      return write_failed(__func__, __LINE__, dev(a[FMC_LINK_SER_ASSIGNED]), r);
    trace(0, MS_FW_INFO, "Sensor on Ser-[0x%x] configured to sensor VA-[0x%x]\r\n", a[FMC_LINK_SER_ASSIGNED],
          a[FMC_LINK_ALIAS]);
    RD(bus, device, kCtrl0, &v);
    trace(0, MS_FW_INFO, "Link B CTRL0 before : 0x%x\n", v);
    RD(bus, device, kCtrl0, &v);
    // Clears the select bits and bit 4 in one write, then selects both links: 0x51 becomes 0x40 |
    // 3 = 0x43.
    WR(bus, device, kCtrl0, static_cast<uint8_t>((v & ~(kLinkSelect | kCtrl0Bit4)) | FMC_LINK_BOTH));
    RD(bus, device, kCtrl0, &v);
    RD(bus, device, kGmsl1En, &v);
    WR(bus, device, kGmsl1En, static_cast<uint8_t>((v & ~kLinkSelect) | FMC_LINK_BOTH));
    RD(bus, device, kGmsl1En, &v);
    trace(0, MS_FW_INFO, "B: GMSL1_EN =%x\n\r", v);
    WR(bus, device, kCtrl1, static_cast<uint8_t>(v | kLinkReset));
    RD(bus, device, kCtrl1, &v);
    trace(0, MS_FW_INFO, "Link B after RST: 0x%x\n", v);
    // Link A is fully set up by now, so a timeout on B reduces the entry to link A and does not
    // drop it. Both pipes of the deserializer then resolve to link A.
    if (const RESULT r = poll_lock(bus, device, kCtrl9, kPollMs, "Poll for Lock...on link-B \r", "CTRL9_REG =%x \r\n");
        r != RET_SUCCESS)
      return lost(des, FMC_LINK_A, r);
    RD(bus, dev(b[FMC_LINK_SER_DEFAULT]), kDevAddr, &v);
    trace(0, MS_FW_INFO, "Link B Ser Before %x\n", v);
    // Link A's serializer has moved away already, so this reaches the one on link B.
    WR(bus, dev(b[FMC_LINK_SER_DEFAULT]), kDevAddr, b[FMC_LINK_SER_ASSIGNED]);
    trace(0, MS_FW_ALWAYS, "Serializer on link-B of Des- %d configured to VA-[0x%x]\r\n", des->desIndex,
          b[FMC_LINK_SER_ASSIGNED]);
    if (const RESULT r = translate(bus, b[FMC_LINK_SER_ASSIGNED], b[FMC_LINK_ALIAS], b[FMC_LINK_SENSOR], false, true);
        r != RET_SUCCESS)
      return write_failed(__func__, __LINE__, dev(b[FMC_LINK_SER_ASSIGNED]), r);
    trace(0, MS_FW_INFO, "Sensor on Ser-[0x%x] configured to sensor VA-[0x%x]\r\n", b[FMC_LINK_SER_ASSIGNED],
          b[FMC_LINK_ALIAS]);
    return RET_SUCCESS;
  }
  // One link from here on, A or B. The status doubles as the select value, and link points at the
  // four address bytes that belong to it.
  const uint8_t status = des->linkStatus;
  const uint8_t *link = status == FMC_LINK_A ? a : b;
  RD(bus, device, kCtrl0, &v);
  trace(0, MS_FW_INFO, "before CTRL0 =%x \r\n", v);
  // With link B, 0x13 becomes (0x13 & ~0x13) | 2 = 0x02.
  WR(bus, device, kCtrl0, static_cast<uint8_t>((v & ~(kLinkSelect | kCtrl0Bit4)) | status));
  RD(bus, device, kCtrl0, &v);
  trace(0, MS_FW_INFO, "after CTRL0 =%x \r\n", v);
  WR(bus, device, status == FMC_LINK_A ? kCtrl0 : kCtrl1, static_cast<uint8_t>(v | kLinkReset));
  RD(bus, device, kGmsl1En, &v);
  WR(bus, device, kGmsl1En, static_cast<uint8_t>((v & ~kLinkSelect) | status));
  RD(bus, device, kGmsl1En, &v);
  trace(0, MS_FW_INFO, "GMSL1_EN =%x\n\r", v);
  // Null texts keep the polling silent.
  if (const RESULT r = poll_lock(bus, device, status == FMC_LINK_A ? kCtrl3 : kCtrl9, kPollMs, nullptr, nullptr);
      r != RET_SUCCESS)
    return lost(des, FMC_LINK_NONE, r);
  // Just the address write, without the read of register 0 that the two-link path does first.
  if (const RESULT r = move_serializer(bus, link[FMC_LINK_SER_DEFAULT], link[FMC_LINK_SER_ASSIGNED], false); r != RET_SUCCESS)
    return write_failed(__func__, __LINE__, dev(link[FMC_LINK_SER_DEFAULT]), r);
  if (const RESULT r = translate(bus, link[FMC_LINK_SER_ASSIGNED], link[FMC_LINK_ALIAS], link[FMC_LINK_SENSOR], false, false);
      r != RET_SUCCESS)
    return write_failed(__func__, __LINE__, dev(link[FMC_LINK_SER_ASSIGNED]), r);
  return RET_SUCCESS;
}

void max96716_on_board_topology() {
  trace(0, MS_FW_ALWAYS, "\n\r\tNew fmc - Max96716\n");
  trace(0, MS_FW_ALWAYS, "\n\r\tOn-Board Sensor Status==>");
  trace(0, MS_FW_ALWAYS, "\n\r\tDe-serializer\tSensor on link-a\tSensor on link-b\n\r ");
  trace_topology(max96716_des_arr);
}

void max96716_WrFmcDataTo_sharedmem() {
  array_to_shared(max96716_des_arr);
  trace(0, MS_FW_ALWAYS, "Des-arr loaded by Core-%x for all cores\r\n", cpu_id);
}

// Overwrites this core's whole array, so it has to run before remap_own and not after it.
void max96716_RdFmcReadFrom_sharedmem() {
  array_from_shared(max96716_des_arr);
  trace(0, MS_FW_ALWAYS, "Des-arr loaded for Core-%x \r\n", cpu_id);
}

// This core's deserializers: 0, or 1 when one of its buses cannot be opened.
RESULT remap_own() {
  trace(0, MS_FW_INFO, "Inside %s and Value of array: %d\n", "max96716_Xylon_Fmc_Setup", MAX96716_CORE_DES_MAP_SIZE);
  const CoreDesMapEntry_t *entry = nullptr;
  for (uint8_t i = 0; i < MAX96716_CORE_DES_MAP_SIZE && entry == nullptr; i++)
    if (max96716_core_des_map[i].core == cpu_id) entry = &max96716_core_des_map[i];
  // A core outside the map has nothing to remap and still succeeds, so the caller marks it as
  // done.
  if (entry == nullptr) {
    trace(0, MS_FW_INFO, "Warning: No deser mapping found for core %d\r\n", cpu_id);
    return RET_SUCCESS;
  }
  trace(0, MS_FW_INFO, "Core %d remapping %d deserializers\r\n", cpu_id, entry->count);
  for (uint8_t j = 0; j < entry->count && j < 3; j++) {
    const uint8_t index = entry->des[j], bus = entry->bus[j];
    HalI2cConfig_t config = {0, bus, HAL_I2C_KIND_AXI};
    // Only the low byte of the result counts as an error. Both deserializers of a core share one
    // bus in the map, so the same bus is opened for each of them.
    if (const RESULT r = HalI2cInit(&config); (r & 0xFF) != 0) {
      trace(0, MS_FW_ERROR, "%s: Failed to init I2C bus %d (err=%d)\n", "max96716_Xylon_Fmc_Setup", bus, r);
      return RET_FAILURE;
    }
    trace(0, MS_FW_INFO, "%s: I2C bus %d initialized successfully\n", "max96716_Xylon_Fmc_Setup", bus);
    const uint32_t mask = 1u << index;
    // Bit n stands for deserializer n, so index 3 gives 0x08. The word survives a pass that ended
    // early on a bus failure, and the repeated pass skips what is already marked. Its update below
    // is a separate read and write, which relies on the FMC lock being held.
    if (*DES_REMAPPED_STATUS_REG & mask) {
      trace(0, MS_FW_WARNING, "Des DS_%d already remapped by another core\r\n", index + 1);
      trace(0, MS_FW_WARNING, "    [status: 0x%08x, mask: 0x%08x]\r\n", *DES_REMAPPED_STATUS_REG, mask);
      continue;
    }
    trace(0, MS_FW_INFO, "Remapping deser DS_%d (I2C bus %d)\r\n", index + 1, bus);
    max96716_Remapping_des_addr(&max96716_des_arr[index]);  // marked even when it failed
    *DES_REMAPPED_STATUS_REG = *DES_REMAPPED_STATUS_REG | mask;
    trace(0, MS_FW_INFO, "    [Updated shared status: 0x%08x]\r\n", *DES_REMAPPED_STATUS_REG);
  }
  return RET_SUCCESS;
}

// Run with the FMC lock held. For example, core 6 comes first, powers the board, remaps 0 and 1
// and publishes. Core 7 then finds the init word at 1, loads that array, remaps 2 and 3 and
// publishes the merged result. A second call on core 7 changes nothing and returns 0.
RESULT setup_under_lock() {
  fmcinitDone = *FMC_INIT_STATUS_REG == 1;
  trace(0, MS_FW_INFO, "FMC_INIT_STATUS_REG=%x fmcinitDone=%x cpuid=%x\n\r", *FMC_INIT_STATUS_REG, fmcinitDone, cpu_id);
  RESULT result = RET_SUCCESS;
  if (!fmcinitDone) {
    trace(0, MS_FW_ALWAYS, "**********************************\r\n");
    trace(0, MS_FW_ALWAYS, "FMC Init Started...\r\n");
    if (const RESULT r = power_up(); r != RET_SUCCESS) return r;  // the board stays not powered up
    // A failure does not stop the loop: the results are ORed and returned at the end, after the
    // remapping has run. Starting from 0x7f, the six calls clear bits 0 to 5 and leave 0x40.
    for (uint8_t n = 0; n <= FMC_MAX_DES; n++) result |= max96716_Xylon_Deser_Disable(n);
    trace(0, MS_FW_ALWAYS, "Reverting  I2C Bus to 400KHz .....\r\n");
    revert_to_400khz();
    trace(0, MS_FW_ALWAYS, "Running I2C Bus at  400KHz .....\r\n");
    *FMC_INIT_STATUS_REG = 1;
    fmcinitDone = 1;
  } else if (core_des_status) {
    trace(0, MS_FW_WARNING, "Des-arr structure Already loaded for Core-%x \r\n", cpu_id);
  } else {
    // Start from the results of the cores before this one.
    max96716_RdFmcReadFrom_sharedmem();
    trace(0, MS_FW_ALWAYS, "Des-arr loaded for Core-%x from Shared mem\r\n", cpu_id);
  }
  trace(0, MS_FW_ALWAYS, "Remapping I2c Address on FMC started...\r\n");
  // Makes the remapping a single pass for each core, however many pipes call the set-up.
  if (!core_des_status) {
    if (remap_own() != RET_SUCCESS) return RET_FAILURE;  // this core's pass is repeated next time
    core_des_status = 1;
    max96716_on_board_topology();
    // Writes the whole array, not just this core's entries. Without the load above, the entries of
    // earlier cores would go back to their start values.
    max96716_WrFmcDataTo_sharedmem();
    trace(0, MS_FW_ALWAYS, "Des-arr written to Shared memory for other cores\r\n");
  }
  trace(0, MS_FW_ALWAYS, "Remapping I2c Address on FMC Done...\r\n");
  trace(0, MS_FW_ALWAYS, "FMC Init Done\r\n");
  trace(0, MS_FW_ALWAYS, "************************************\r\n");
  return result;
}

}  // namespace

extern "C" {

FmcDesEntry_t max96716_des_arr[FMC_DES_ENTRIES] = {kDesArrAtStart[0], kDesArrAtStart[1], kDesArrAtStart[2],
                                                   kDesArrAtStart[3], kDesArrAtStart[4], kDesArrAtStart[5],
                                                   kDesArrAtStart[6]};
// Each row holds the core, the count, the deserializers and their buses. The third slots are
// filler, and a 0 there would read as deserializer 0 or bus 0, so loops must stop at count.
const CoreDesMapEntry_t max96716_core_des_map[3] = {
    {6, 2, {0, 1, 0}, {1, 1, 0}}, {7, 2, {2, 3, 0}, {2, 2, 0}}, {8, 2, {4, 5, 0}, {3, 3, 0}}};
// Has to match the number of rows above; loops over the map rely on it, here and in
// GetI2cBusIdForDes.
const uint8_t MAX96716_CORE_DES_MAP_SIZE = 3;

RESULT max96716_Xylon_Deser_Enable(uint8_t n) { return enable_pulse(kExpander, kEnableRegister, n, kPulseMs); }

RESULT max96716_Xylon_Deser_Disable(uint8_t n) { return enable_clear(kExpander, kEnableRegister, n, 0); }

uint32_t get_max96716_des_array(const FmcDesEntry_t *des, const IsiRegTableEntry_t **table) {
  // Here *table is left untouched, whereas an index out of range sets it to null.
  if (des == nullptr || table == nullptr) {
    trace(0, MS_FW_ERROR, "%s:%d Invalid input params\n", __func__, __LINE__);
    return 0;
  }
  if (des->desIndex >= FMC_DES_ENTRIES) {
    *table = nullptr;
    return 0;
  }
  // Tables are numbered from 1 and indexes from 0, so index 5 takes the Des6 table.
  const bool six = des->desIndex == 5;
  *table = six ? kDes6Table.rows : kDes1Table.rows;
  return six ? 44 : 31;
}

// Loads the register table once. A failed load leaves setupState idle, so the next call plays the
// table again from its first row.
RESULT max96716_Xylon_Deser_setup(FmcDesEntry_t *des) {
  if (des == nullptr) return RET_NULL_POINTER;
  const uint8_t bus = GetI2cBusIdForDes(des->desIndex);
  // Two pipes share a deserializer, so the second pipe's init_des normally ends here with success.
  if (des->setupState != FMC_STATE_IDLE) {
    trace(0, MS_FW_WARNING, "De-Serializer Already in Running state(%d)\n\r", des->setupState);
    return RET_SUCCESS;
  }
  const IsiRegTableEntry_t *table = nullptr;
  const uint32_t rows = get_max96716_des_array(des, &table);
  if (table == nullptr) return RET_WRONG_CONFIG;
  if (const RESULT r = play_table(__func__, bus, dev(des->assignedAddr), table, rows, {false, 100}, table_failed);
      r != RET_SUCCESS)
    return r;
  // From now on des_stats reads this entry's pipe status.
  des->setupState = FMC_STATE_RUNNING;
  return RET_SUCCESS;
}

// The index is ignored: a call handles all deserializers of the calling core.
RESULT max96716_Xylon_Fmc_Setup(uint8_t) {
  RESULT r;
  {
    // Held to the end of the inner block, so it is released on each return path of
    // setup_under_lock and before the trace below.
    FmcLock lock;
    r = setup_under_lock();
  }
  trace(0, MS_FW_ALWAYS, "FMC init Lock Released \r\n");
  return r;
}

// The two empty tables, for sensor links and I2C access, are filled pipe by pipe by init_sensor
// and init_iic_access.
FmcBoard_t g_fmc_max96716 = {
    "max96716_xylon_fmc", max96716_Xylon_Fmc_Setup, max96716_Xylon_Deser_setup, max96716_Xylon_Deser_Enable,
    max96716_Xylon_Deser_Disable,
    FMC_XYLON_SERIALIZERS,
    {},
    {}};

}  // extern "C"

namespace ms_fw {
// Resets this core's state only; the shared init and remapped words keep their values.
void restart_max96716() {
  fmcinitDone = core_des_status = 0;
  memcpy(max96716_des_arr, kDesArrAtStart, sizeof max96716_des_arr);
}
}  // namespace ms_fw
