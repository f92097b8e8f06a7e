// The FMC board with six MAX9296 deserializers, all on PS bus 0: the first core powers the
// board up, moves one deserializer of each address pair, probes the links, moves every
// serializer and programs its translation, then publishes the array; the other cores copy it.
#include <string.h>

#include "max9296.h"
#include "ms_fw_private.h"

namespace {

using namespace ms_fw;
using ms_fw::RowEdit;

constexpr uint8_t kPotentiometer = 0x2f, kLdac = 0x4c, kExpander = 0x20;
constexpr uint8_t kExpanderConfig = 0x01, kEnableRegister = 0x15, kBoardResetLine = 7;
constexpr uint16_t kCtrl0 = 0x0010, kCtrl3 = 0x0013, kDevAddr = 0x0000;
// Bit masks within kCtrl0: enable_link replaces bits 0, 1 and 4 and then sets bit 5, while the
// remapping pulses bit 6.
constexpr uint8_t kLinkSelect = 0x03, kCtrl0Bit4 = 0x10, kLinkReset = 0x20, kCtrl0Pulse = 0x40;
constexpr uint32_t kPollMs = 30, kProbeMs = 50, kProbeReads = 3;

uint32_t fmcinitDone = 0;     // this core has seen the board set up
uint32_t core_des_status = 0; // this core's des_arr holds the set-up result

// Arguments are the power-on address, the assigned address and the index. Entries 0 and 1 both
// start at 0xd0, so entry 0 moves to 0xd2 and leaves 0xd0 to entry 1; 2 and 3, and 4 and 5, work
// the same way. Entry 6 repeats the addresses of entry 1.
constexpr FmcDesEntry_t kDesArrAtStart[FMC_DES_ENTRIES] = {
    xylon_entry(0xd0, 0xd2, 0), xylon_entry(0xd0, 0xd0, 1), xylon_entry(0x94, 0x96, 2), xylon_entry(0x94, 0x94, 3),
    xylon_entry(0xd8, 0xda, 4), xylon_entry(0xd8, 0xd8, 5), xylon_entry(0xd0, 0xd0, 6),
};

// max9296_Des2_init; the other tables are the rows in which they differ from it.
constexpr IsiRegTableEntry_t kDesBase[] = {
    {ISI_REG_SLEEP, 50}, {0x0050, 0x00}, {0x0051, 0x01}, {0x0052, 0x02}, {0x0053, 0x03}, {0x0320, 0x2f},
    {0x0323, 0x20},      {0x0316, 0xac}, {0x0317, 0xbc}, {0x0318, 0xb0}, {0x0319, 0x6c}, {0x0313, 0x62},
    {0x031a, 0x30},      {0x0333, 0x4e}, {0x040a, 0xd0}, {0x044a, 0xd0}, {0x048a, 0xd0}, {0x04ca, 0xd0},
    {0x044b, 0x07},      {0x046d, 0x15}, {0x044d, 0x2c}, {0x044e, 0x2c}, {0x044f, 0x00}, {0x0450, 0x00},
    {0x0451, 0x01},      {0x0452, 0x01}, {0x048b, 0x07}, {0x04ad, 0x15}, {0x048d, 0x2c}, {0x048e, 0x6c},
    {0x048f, 0x00},      {0x0490, 0x40}, {0x0491, 0x01}, {0x0492, 0x41}, {ISI_REG_SLEEP, 50}, {ISI_REG_END, 0},
};
// Edits count base rows from 1, as in 14 for 0x0333, while the asserts below index from 0. The
// tables are expanded with room for one row more than the base, which kDes3 needs: its insertion
// makes 37 rows.
constexpr size_t kDesRows = sizeof kDesBase / sizeof kDesBase[0];
constexpr RowEdit kSame[] = {{RowEdit::kSet, 0, 0, 0}};
// The insertion follows base row 14, so 0x0334 lands at rows[14]. Later edits still use base
// numbers: 20 is 0x046d and 28 is 0x04ad, even though both sit one place further on in the result.
constexpr RowEdit kDes3[] = {{RowEdit::kSet, 7, 0, 0x2f},
                             {RowEdit::kInsertAfter, 14, 0x0334, 0xe4},
                             {RowEdit::kSet, 20, 0, 0x2a},
                             {RowEdit::kSet, 28, 0, 0x2a}};
// Ends on 0x001c = 0xff instead of the closing sleep and end rows: the row count ends it.
constexpr RowEdit kDes5[] = {
    {RowEdit::kSet, 6, 0, 0x21},  {RowEdit::kSet, 7, 0, 0x21},  {RowEdit::kSet, 14, 0, 0x1e},
    {RowEdit::kInsertAfter, 14, 0x0334, 0xe4}, {RowEdit::kSet, 28, 0, 0x2a}, {RowEdit::kSet, 30, 0, 0x2c},
    {RowEdit::kSet, 32, 0, 0x00}, {RowEdit::kSet, 34, 0, 0x01}, {RowEdit::kDrop, 35, 0, 0},
    {RowEdit::kDrop, 36, 0, 0},   {RowEdit::kInsertAfter, 34, 0x001c, 0xff},
};
// Edits shared by the tables of entries 5 and 6, kept as a macro so that both lists can splice
// them in after their own first rows.
#define DES6_ROWS                                                                                    \
  {RowEdit::kSet, 9, 0, 0xbb}, {RowEdit::kSet, 11, 0, 0x6a}, {RowEdit::kSet, 15, 0, 0x10},           \
      {RowEdit::kSet, 17, 0, 0x10}, {RowEdit::kSet, 18, 0, 0x10}, {RowEdit::kSet, 21, 0, 0x2b},      \
      {RowEdit::kSet, 22, 0, 0x2b}
constexpr RowEdit kDes6[] = {{RowEdit::kSet, 6, 0, 0x21}, DES6_ROWS};
constexpr RowEdit kDes7[] = {{RowEdit::kSet, 6, 0, 0x2f}, {RowEdit::kSet, 14, 0, 0x1e}, DES6_ROWS};
#undef DES6_ROWS

// Entry 0 gets a table that holds nothing but the end marker, so it carries no register settings.
constexpr IsiRegTableEntry_t kDes1[] = {{ISI_REG_END, 0}};
constexpr auto kDes2Table = expand<kDesRows + 1>(kDesBase, kSame);
constexpr auto kDes3Table = expand<kDesRows + 1>(kDesBase, kDes3);
constexpr auto kDes5Table = expand<kDesRows + 1>(kDesBase, kDes5);
constexpr auto kDes6Table = expand<kDesRows + 1>(kDesBase, kDes6);
constexpr auto kDes7Table = expand<kDesRows + 1>(kDesBase, kDes7);
static_assert(kDes2Table.count == 36 && kDes3Table.count == 37 && kDes5Table.count == 36, "table rows");
static_assert(kDes5Table.rows[35].reg == 0x001c && kDes3Table.rows[14].reg == 0x0334, "rows that differ");

struct DesTable {
  const IsiRegTableEntry_t *rows;
  uint32_t count;
};
// Indexed by desIndex, which get_des_array checks first. Entries 1 and 3 share one table. The
// counts are literals and must follow any change to the edit lists; for entry 4 the count is the
// only thing that ends the table.
const DesTable kDesTables[FMC_DES_ENTRIES] = {
    {kDes1, 1},          {kDes2Table.rows, 36}, {kDes3Table.rows, 37}, {kDes2Table.rows, 36},
    {kDes5Table.rows, 36}, {kDes6Table.rows, 36}, {kDes7Table.rows, 36},
};

// Hands the result back so that a caller can log and return in one statement.
RESULT failed(const char *func, int line, RESULT r) {
  trace(0, MS_FW_ERROR, "%s:%d Status=%d\n", func, line, r);
  return r;
}

void table_failed(const char *func, int line, uint32_t, uint16_t, uint8_t, RESULT r) { failed(func, line, r); }

// Returns from the enclosing function on the first failure, so it fits only functions that return
// RESULT. Steps already done are not undone. The call is evaluated once.
#define CHECK(call)                                                   \
  do {                                                                \
    if (const RESULT r_ = (call); r_ != RET_SUCCESS) return failed(__func__, __LINE__, r_); \
  } while (0)

// Enable lines are numbered by deserializer, not by array entry. xylon_Deser_Enable and
// xylon_Deser_Disable do not apply this mapping themselves, so code that starts from an entry has
// to.
uint8_t line_of(uint8_t desIndex) { return desIndex == 6 ? 1 : desIndex; }  // entry 6 is deserializer 1

// Replaces the link selection and then sets the reset bit in a second write, after reading the
// register again so that its other bits are kept. With 0x91 in the register and a link code of
// 0x02, the first write gives 0x82 and the second 0xa2.
RESULT enable_link(uint8_t device, uint8_t links) {
  uint8_t v = 0;
  CHECK(rmw(kPsBus, device, kCtrl0, 2, kLinkSelect | kCtrl0Bit4, links, &v));
  CHECK(rd(kPsBus, device, kCtrl0, 2, &v));
  CHECK(wr(kPsBus, device, kCtrl0, 2, static_cast<uint8_t>(v | kLinkReset)));
  return RET_SUCCESS;
}

// Up to three reads of the lock bit after enabling `links`; a failed read leaves *locked alone.
RESULT probe_link(uint8_t device, uint8_t links, bool *locked) {
  enable_link(device, links);
  CHECK(probe_lock(kPsBus, device, kCtrl3, kProbeReads, kProbeMs, locked));
  return RET_SUCCESS;
}

// Tries each link by itself, so that a lock can be credited to one link. If a read fails, it
// returns early and linkStatus keeps the value it had before; the caller then goes on with that
// value.
void probe_if_links(uint8_t device, FmcDesEntry_t *des) {
  bool a = false, b = false;
  if (probe_link(device, FMC_LINK_A, &a) != RET_SUCCESS) return;
  if (probe_link(device, FMC_LINK_B, &b) != RET_SUCCESS) return;
  des->linkStatus = link_status(a, b);  // the deserializer is left in link-B mode
}

// A lock poll that gives up: the links not yet moved and translated are dropped.
RESULT lost(FmcDesEntry_t *des, uint8_t keep, RESULT r) {
  // Only a timeout changes linkStatus. Any other error leaves the probed links in place and is
  // just logged and returned.
  if (r == RET_TIMEOUT) des->linkStatus = keep;
  return failed("Remapping_I2C_addressess", __LINE__, r);
}

// Brings up one deserializer: enable it, move it if it shares its address, pulse CTRL0, probe the
// links, then move and translate the serializer behind each locked link. The result matters less
// than des->linkStatus, since setup_under_lock drops the result and the entry is what the other
// cores receive.
RESULT Remapping_I2C_addressess(FmcDesEntry_t *des) {
  uint8_t device = dev(des->defaultAddr);
  CHECK(xylon_Deser_Enable(line_of(des->desIndex)));
  // The even entry of each pair leaves the shared address while its odd partner is still disabled.
  // The odd entries already sit at their assigned address and skip this step.
  if (des->desIndex == 0 || des->desIndex == 2 || des->desIndex == 4) {
    CHECK(wr(kPsBus, device, kDevAddr, 2, des->assignedAddr));
    // From here on the chip is addressed at its new address, and reading the register back there
    // shows that the move took effect. Bit 0 is ignored in the comparison: for entry 0 both 0xd2
    // and 0xd3 pass.
    device = dev(des->assignedAddr);
    uint8_t v = 0;
    CHECK(rd(kPsBus, device, kDevAddr, 2, &v));
    if ((v & 0xFEu) != des->assignedAddr) {
      trace(0, MS_FW_ERROR, "%s:%d Addr mismatch:expected=0x%x, actual=0x%x\n", __func__, __LINE__, des->assignedAddr, v);
      return RET_FAILURE;
    }
  }
  uint8_t ctrl0 = 0;
  CHECK(rd(kPsBus, device, kCtrl0, 2, &ctrl0));
  // The saved value is written back after the pause, which ends the pulse without disturbing other
  // bits: 0x11 becomes 0x51 and then 0x11 again.
  CHECK(wr(kPsBus, device, kCtrl0, 2, static_cast<uint8_t>(ctrl0 | kCtrl0Pulse)));
  osSleep(10);
  CHECK(wr(kPsBus, device, kCtrl0, 2, ctrl0));
  probe_if_links(device, des);
  if (des->linkStatus == FMC_LINK_NONE) {
    trace(0, MS_FW_ERROR, "%s: No SensorAvailable on Des-[0x%x],skipping address remap\n", __func__, des->assignedAddr);
    // With no link there is nothing to translate, so the deserializer is switched off again. A
    // failure to do that takes precedence over RET_NOT_AVAILABLE.
    const RESULT r = xylon_Deser_Disable(line_of(des->desIndex));
    return r != RET_SUCCESS ? r : RET_NOT_AVAILABLE;
  }
  device = dev(des->assignedAddr);
  const uint8_t *a = des->linkA, *b = des->linkB;
  if (des->linkStatus == FMC_LINK_BOTH) {
    trace(0, MS_FW_ALWAYS, "ConfigureDe-serializer in reversesplitter mode \r\n");
    // Link A is opened alone, so the write to its serializer's default address cannot reach link
    // B. This matters whenever both serializers start at the same address. The lock has to be
    // there first, because the serializer is reached through the link.
    CHECK(enable_link(device, FMC_LINK_A));
    if (const RESULT r = poll_lock(kPsBus, device, kCtrl3, kPollMs, "Poll for Lock...on link-A \r\n", "CTRL3_REG =%x \r\n");
        r != RET_SUCCESS)
      return lost(des, FMC_LINK_NONE, r);
    CHECK(move_serializer(kPsBus, a[FMC_LINK_SER_DEFAULT], a[FMC_LINK_SER_ASSIGNED], true));
    trace(0, MS_FW_ALWAYS, "Ser on link-Aof Des- %d is configuredto Virtual Addr-[0x%x]\r\n", des->desIndex,
          a[FMC_LINK_SER_ASSIGNED]);
    CHECK(translate(kPsBus, a[FMC_LINK_SER_ASSIGNED], a[FMC_LINK_ALIAS], a[FMC_LINK_SENSOR], true, true));
    trace(0, MS_FW_ALWAYS, "Sensor on Ser-[0x%x]is configured to sensorVirtual Addr-[0x%x]\r\n",
          a[FMC_LINK_SER_ASSIGNED], a[FMC_LINK_ALIAS]);
    // Both links are opened only once the serializer on A has left its default address; that
    // address then reaches just the one on B.
    CHECK(enable_link(device, FMC_LINK_BOTH));
    // Link A is already moved and translated here, so a timeout reduces linkStatus to A instead of
    // dropping the whole deserializer.
    if (const RESULT r = poll_lock(kPsBus, device, kCtrl3, kPollMs, "Poll for Lock...on link-B \r\n", "CTRL3_REG =%x \r\n");
        r != RET_SUCCESS)
      return lost(des, FMC_LINK_A, r);
    CHECK(move_serializer(kPsBus, b[FMC_LINK_SER_DEFAULT], b[FMC_LINK_SER_ASSIGNED], true));
    trace(0, MS_FW_ALWAYS, "Ser on link-Bof Des- %d is configuredto Virtual Addr-[0x%x]\r\n", des->desIndex,
          b[FMC_LINK_SER_ASSIGNED]);
    CHECK(translate(kPsBus, b[FMC_LINK_SER_ASSIGNED], b[FMC_LINK_ALIAS], b[FMC_LINK_SENSOR], false, true));
    trace(0, MS_FW_ALWAYS, "Sensor on Ser-[0x%x]is configured to sensorVirtual Addr-[0x%x]\r\n",
          b[FMC_LINK_SER_ASSIGNED], b[FMC_LINK_ALIAS]);
    return RET_SUCCESS;
  }
  const uint8_t *link = des->linkStatus == FMC_LINK_A ? a : b;
  // The probe left link B selected, so the link in use has to be selected again, even when it is
  // the only one that locked.
  CHECK(enable_link(device, des->linkStatus));
  if (const RESULT r = poll_lock(kPsBus, device, kCtrl3, kPollMs, nullptr, nullptr); r != RET_SUCCESS)
    return lost(des, FMC_LINK_NONE, r);
  CHECK(move_serializer(kPsBus, link[FMC_LINK_SER_DEFAULT], link[FMC_LINK_SER_ASSIGNED], false));
  CHECK(translate(kPsBus, link[FMC_LINK_SER_ASSIGNED], link[FMC_LINK_ALIAS], link[FMC_LINK_SENSOR], false, false));
  return RET_SUCCESS;
}

void on_board_topology() {
  trace(0, MS_FW_INFO, "\n\r\tOn-Board Sensor Status==>");
  trace(0, MS_FW_INFO, "\n\r\tDe-serializer\tSensor on link-a  Sensor on link-b\n\r ");
  trace_topology(des_arr);
}

// Runs with the FMC lock held, as does its counterpart below, so no core copies a half-written
// array.
void WrFmcDataTo_sharedmem() {
  array_to_shared(des_arr);
  trace(0, MS_FW_ALWAYS, "Des-arr structureloaded by Core-%x for all other cores\r\n", cpu_id);
}

void RdFmcReadFrom_sharedmem() {
  array_from_shared(des_arr);
  on_board_topology();
}

// Board power-up on PS bus 0; 0 or the failing transfer's result.
RESULT power_up() {
  // Each step relies on the one before it, and the first failing transfer ends the sequence.
  CHECK(wr(kPsBus, kPotentiometer, 0x00, 1, 0x04));
  osSleep(10);
  CHECK(wr(kPsBus, kLdac, 0x60, 1, 0xff));
  CHECK(wr(kPsBus, kLdac, 0x3f, 1, 0x00));
  CHECK(wr(kPsBus, kExpander, kExpanderConfig, 1, 0x00));
  osSleep(10);
  // The board reset line is set, held for a pause and cleared again. Read-modify-write leaves the
  // other lines in this register as they are.
  CHECK(rmw(kPsBus, kExpander, kEnableRegister, 1, 0, 1u << kBoardResetLine));
  osSleep(10);
  CHECK(rmw(kPsBus, kExpander, kEnableRegister, 1, 1u << kBoardResetLine, 0));
  osSleep(30);
  return RET_SUCCESS;
}

// Call with FmcLock held: the status word is tested here and set further down, and without the
// lock two cores could both find it clear and both run the board set-up.
RESULT setup_under_lock() {
  fmcinitDone = *FMC_INIT_STATUS_REG == 1;
  trace(0, MS_FW_INFO, "FMC_INIT_STATUS_REG=%x fmcinitDone=%x cpuid=%x\n\r", *FMC_INIT_STATUS_REG, fmcinitDone, cpu_id);
  if (fmcinitDone) {
    // The copy is made once per core. Another one could overwrite what this core has since
    // recorded in des_arr, such as setupState.
    if (core_des_status) {
      trace(0, MS_FW_ALWAYS, "Des-arr structurealready loaded for Core-%x \r\n", cpu_id);
    } else {
      RdFmcReadFrom_sharedmem();
      core_des_status = 1;
      trace(0, MS_FW_ALWAYS, "Des-arr structureloaded for Core-%x from Shared memory\r\n", cpu_id);
    }
    return RET_SUCCESS;
  }
  trace(0, MS_FW_ALWAYS, "****************************************\r\n");
  trace(0, MS_FW_ALWAYS, "FMC Init Started...\r\n");
  if (const RESULT r = power_up(); r != RET_SUCCESS) return r;  // FMC_INIT_STATUS_REG stays 0
  RESULT result = RET_SUCCESS;
  // All deserializers go off first, so that the remapping can switch them on one by one without
  // two answering at the same address. Results are ORed: any failure makes the sum nonzero, but
  // two different codes merge into one value. It does not stop the set-up.
  for (uint8_t n = 0; n <= FMC_MAX_DES; n++) result |= xylon_Deser_Disable(n);
  trace(0, MS_FW_ALWAYS, "Remapping I2c Address on FMC started...\r\n");
  // Ascending order is required: entry 0 has to leave 0xd0 before entry 1 is enabled there, and
  // deserializers that were remapped stay on.
  for (unsigned n = 0; n <= FMC_MAX_DES; n++) Remapping_I2C_addressess(&des_arr[n]);  // failures stay per deserializer
  trace(0, MS_FW_ALWAYS, "Remapping I2c Address on FMC Done...\r\n");
  trace(0, MS_FW_ALWAYS, "Reverting I2C Bus to 400KHz .....\r\n");
  revert_to_400khz();
  trace(0, MS_FW_ALWAYS, "Running I2C Bus at 400KHz .....\r\n");
  // The array goes out before the status word, both under the lock: a core that sees the
  // word set finds a complete array.
  WrFmcDataTo_sharedmem();
  // This core built the array itself, so later calls need not read it back from shared memory.
  core_des_status = 1;
  *FMC_INIT_STATUS_REG = 1;
  fmcinitDone = 1;
  trace(0, MS_FW_ALWAYS, "FMC Init Done\r\n");
  trace(0, MS_FW_ALWAYS, "************************************\r\n");
  on_board_topology();
  // Only the core that did the work sees a failed disable; later callers find the status word set
  // and get RET_SUCCESS.
  return result;
}

}  // namespace

extern "C" {

FmcDesEntry_t des_arr[FMC_DES_ENTRIES] = {kDesArrAtStart[0], kDesArrAtStart[1], kDesArrAtStart[2], kDesArrAtStart[3],
                                          kDesArrAtStart[4], kDesArrAtStart[5], kDesArrAtStart[6]};
const CoreDesMapEntry_t max9296_core_des_map[3] = {{6, 3, {1, 2, 3}, {0, 0, 0}}, {7, 0, {}, {}}, {8, 0, {}, {}}};

RESULT xylon_Deser_Enable(uint8_t n) { return enable_pulse(kExpander, kEnableRegister, n, 10); }

RESULT xylon_Deser_Disable(uint8_t n) { return enable_clear(kExpander, kEnableRegister, n, 10); }

// With a null argument *table is left untouched; with an index out of range it is set to null.
// Callers need the count as well as the pointer, because not every table has an end row. A
// desIndex of 2 yields kDes3Table and 37.
uint32_t get_des_array(const FmcDesEntry_t *des, const IsiRegTableEntry_t **table) {
  if (des == nullptr || table == nullptr) {
    trace(0, MS_FW_ERROR, "%s: NULL pointer (des=%p, Des_arr=%p)\n", __func__, des, table);
    return 0;
  }
  if (des->desIndex >= FMC_DES_ENTRIES) {
    trace(0, MS_FW_ERROR, "%s: Invalid Port_DES_index=%d\n", __func__, des->desIndex);
    *table = nullptr;
    return 0;
  }
  *table = kDesTables[des->desIndex].rows;
  return kDesTables[des->desIndex].count;
}

// Talks to the assigned address, so the board set-up must have run before. linkStatus is not
// consulted here. A failed table leaves the entry idle, and the next call starts over from the
// first row.
RESULT xylon_Deser_setup(FmcDesEntry_t *des) {
  if (des == nullptr) {
    trace(0, MS_FW_ERROR, "%s: des is NULL\n", __func__);
    return RET_NULL_POINTER;
  }
  if (des->setupState != FMC_STATE_IDLE) {
    trace(0, MS_FW_ALWAYS, "De-Serializer Already in Running state(%d)\n\r", des->setupState);
    return RET_SUCCESS;
  }
  const IsiRegTableEntry_t *table = nullptr;
  const uint32_t rows = get_des_array(des, &table);
  if (table == nullptr) return RET_WRONG_CONFIG;
  if (const RESULT r = play_table(__func__, kPsBus, dev(des->assignedAddr), table, rows, {true, 0}, table_failed);
      r != RET_SUCCESS)
    return r;
  des->setupState = FMC_STATE_RUNNING;
  return RET_SUCCESS;
}

// The index is ignored: whichever deserializer is asked for, the call sets up the whole board or
// copies the finished array.
RESULT xylon_Fmc_Setup(uint8_t) {
  RESULT r;
  {
    // The inner block ends the lock's lifetime before the release is traced.
    FmcLock lock;
    r = setup_under_lock();
  }
  trace(0, MS_FW_ALWAYS, "FMC init Lock Released \r\n");
  return r;
}

FmcBoard_t g_fmc_max9296 = {"max9296_xylon_fmc", xylon_Fmc_Setup, xylon_Deser_setup, xylon_Deser_Enable,
                            xylon_Deser_Disable,
                            FMC_XYLON_SERIALIZERS,
                            {},
                            {}};

}  // extern "C"

namespace ms_fw {
void restart_max9296() {
  // FMC_INIT_STATUS_REG is not touched. If it still reads 1, the next xylon_Fmc_Setup on this core
  // reloads des_arr from shared memory instead of powering the board up again.
  fmcinitDone = core_des_status = 0;
  memcpy(des_arr, kDesArrAtStart, sizeof des_arr);
}
}  // namespace ms_fw
