// The MAX9295 serializers: the 13 records, their start-up tables as one base table and the
// rows in which each table differs, and the table player's serializer start-up.
#include "ms_fw_private.h"

namespace {

using ms_fw::RowEdit;

// Edit lists below name these rows counting from 1: row 4 is 0x0057 and row 28 is the end marker.
// Adding or removing a row here shifts every number they use. 0x0119 occurs twice, as rows 10 and
// 16, so an edit has to name the one it means.
constexpr IsiRegTableEntry_t kSerBase[] = {
    {0x02be, 0x80}, {0x02bf, 0x60}, {0x0053, 0x10}, {0x0057, 0x11}, {0x005b, 0x12}, {0x005f, 0x13},
    {0x0101, 0x4c}, {0x0109, 0x0c}, {0x0111, 0x4c}, {0x0119, 0x4c}, {0x0001, 0x48}, {0x0330, 0x00},
    {0x0331, 0x33}, {0x0332, 0xe0}, {0x0333, 0x04}, {0x0119, 0x4c}, {0x0314, 0x00}, {0x0316, 0x6c},
    {0x0318, 0x6c}, {0x031a, 0x00}, {0x0308, 0x7f}, {0x0311, 0x25}, {0x0002, 0xf3}, {0x02be, 0x90},
    {0x02bf, 0x60}, {0x03f1, 0x89}, {ISI_REG_SLEEP, 50}, {ISI_REG_END, 0},
};
constexpr size_t kSerRows = sizeof kSerBase / sizeof kSerBase[0];

// Link B's tables swap the stream identifiers of 0x0057 and 0x005b.
constexpr RowEdit kLinkB[] = {{RowEdit::kSet, 4, 0, 0x12}, {RowEdit::kSet, 5, 0, 0x11}};
// Tables 10 and 11 (deserializer 5) use the other stream identifiers and end the address
// translation set-up after 0x03f1.
constexpr RowEdit kDes5A[] = {
    {RowEdit::kSet, 7, 0, 0x4b},  {RowEdit::kSet, 8, 0, 0x0b},  {RowEdit::kSet, 9, 0, 0x4b},
    {RowEdit::kSet, 10, 0, 0x4b}, {RowEdit::kSet, 16, 0, 0x4b}, {RowEdit::kSet, 18, 0, 0x6b},
    {RowEdit::kSet, 19, 0, 0x6b}, {RowEdit::kMoveAfter, 24, 26, 0},
};
// The edits of kDes5A plus the link-B swap in rows 4 and 5. The move uses base positions: row 24
// (0x02be = 0x90) goes behind row 26, so 0x02bf and 0x03f1 each come one place earlier.
constexpr RowEdit kDes5B[] = {
    {RowEdit::kSet, 4, 0, 0x12},  {RowEdit::kSet, 5, 0, 0x11},  {RowEdit::kSet, 7, 0, 0x4b},
    {RowEdit::kSet, 8, 0, 0x0b},  {RowEdit::kSet, 9, 0, 0x4b},  {RowEdit::kSet, 10, 0, 0x4b},
    {RowEdit::kSet, 16, 0, 0x4b}, {RowEdit::kSet, 18, 0, 0x6b}, {RowEdit::kSet, 19, 0, 0x6b},
    {RowEdit::kMoveAfter, 24, 26, 0},
};
// Five drops and one insertion turn 28 rows into 24. Base row 24 stays, so 0x02be = 0x90 is
// written twice, once right after 0x031a and again after 0x0002.
constexpr RowEdit kTable12[] = {
    {RowEdit::kDrop, 1, 0, 0},    {RowEdit::kDrop, 2, 0, 0},    {RowEdit::kDrop, 11, 0, 0},
    {RowEdit::kDrop, 25, 0, 0},   {RowEdit::kDrop, 26, 0, 0},   {RowEdit::kSet, 7, 0, 0x4b},
    {RowEdit::kSet, 8, 0, 0x0b},  {RowEdit::kSet, 9, 0, 0x4b},  {RowEdit::kSet, 10, 0, 0x4b},
    {RowEdit::kSet, 18, 0, 0x00}, {RowEdit::kSet, 19, 0, 0x00}, {RowEdit::kSet, 22, 0, 0x20},
    {RowEdit::kSet, 23, 0, 0x23}, {RowEdit::kInsertAfter, 20, 0x02be, 0x90},
};
// An array cannot have zero elements, so the unedited table passes one edit that matches nothing.
constexpr RowEdit kNone[] = {{RowEdit::kSet, 0, 0, 0}};  // row 0 names no row

constexpr auto kLinkATable = ms_fw::expand<kSerRows>(kSerBase, kNone);
constexpr auto kLinkBTable = ms_fw::expand<kSerRows>(kSerBase, kLinkB);
constexpr auto kDes5ATable = ms_fw::expand<kSerRows>(kSerBase, kDes5A);
constexpr auto kDes5BTable = ms_fw::expand<kSerRows>(kSerBase, kDes5B);
constexpr auto kTable12Rows = ms_fw::expand<kSerRows>(kSerBase, kTable12);
static_assert(kLinkATable.count == 28 && kDes5BTable.count == 28 && kTable12Rows.count == 24, "table rows");
// These indices count from 0, unlike the edits: base row 24 moved behind row 26 ends up as
// rows[25].
static_assert(kDes5ATable.rows[25].reg == 0x02be && kDes5ATable.rows[24].reg == 0x03f1, "0x02be after 0x03f1");
static_assert(kTable12Rows.rows[17].reg == 0x02be && kTable12Rows.rows[16].reg == 0x031a, "0x02be after 0x031a");

void write_failed(const char *func, int, uint32_t row, uint16_t reg, uint8_t, RESULT r) {
  trace(0, MS_FW_ERROR, "%s: HalWriteI2CReg failed at reg_index %lu, addr 0x%x (error=%d)\n", func,
        static_cast<unsigned long>(row), reg, r);
}

// The count comes in as a literal from the array below, so an edit that changes a table's length
// must change that literal too. Records for the same link point at one shared constant table.
constexpr SerInstance_t record(const IsiRegTableEntry_t *table, uint32_t count) {
  return SerInstance_t{0, 0, FMC_STATE_IDLE, table, count, max9295_init, max9295_deinit};
}

}  // namespace

extern "C" {

// Record k uses the table numbered k: even tables link A, odd link B; 10 and 11 belong to
// deserializer 5.
SerInstance_t max9295_instance[FMC_SERIALIZERS] = {
    record(kLinkATable.rows, 28), record(kLinkBTable.rows, 28), record(kLinkATable.rows, 28),
    record(kLinkBTable.rows, 28), record(kLinkATable.rows, 28), record(kLinkBTable.rows, 28),
    record(kLinkATable.rows, 28), record(kLinkBTable.rows, 28), record(kLinkATable.rows, 28),
    record(kLinkBTable.rows, 28), record(kDes5ATable.rows, 28), record(kDes5BTable.rows, 28),
    record(kTable12Rows.rows, 24),
};

// Bus and address are read from the record, which starts with both at 0, so they have to be filled
// in before this call. A record that is not idle returns success without touching the bus.
RESULT max9295_init(SerInstance_t *ser) {
  if (ser == nullptr) {
    trace(0, MS_FW_ERROR, "%s: ser_inst is NULL\n", __func__);
    return RET_NULL_POINTER;
  }
  if (ser->state != FMC_STATE_IDLE) {
    trace(0, MS_FW_ALWAYS, "Serializer Already in Running state(%d)\n\r", ser->state);
    return RET_SUCCESS;
  }
  const uint8_t device = ms_fw::dev(ser->address);
  osSleep(100);
  const RESULT r = ms_fw::play_table(__func__, static_cast<uint8_t>(ser->busId), device, ser->initTable,
                                     ser->initCount, {false, 0}, write_failed);
  // The state stays idle after a failure, so the next call plays the whole table again from its
  // first row.
  if (r != RET_SUCCESS) return r;
  ser->state = FMC_STATE_RUNNING;
  osSleep(100);
  return RET_SUCCESS;
}

RESULT max9295_deinit(SerInstance_t *ser) {
  if (ser == nullptr) {
    trace(0, MS_FW_ERROR, "%s: ser_inst is NULL\n", __func__);
    return RET_NULL_POINTER;
  }
  // The write goes out whatever the state is. If it fails, the record keeps its state, and a
  // running serializer still counts as running for max9295_init.
  if (const RESULT r = ms_fw::wr(static_cast<uint8_t>(ser->busId), ms_fw::dev(ser->address), 0x0010, 2, 0x80);
      r != RET_SUCCESS) {
    trace(0, MS_FW_ERROR, "%s: HalWriteI2CReg failed for deinit reset (error=%d)\n", __func__, r);
    return r;
  }
  ser->state = FMC_STATE_IDLE;
  return RET_SUCCESS;
}

}  // extern "C"

namespace ms_fw {
void restart_max9295() {
  // Only the run-time fields are cleared; table, count and function pointers keep their values
  // from the initializer.
  for (SerInstance_t &s : max9295_instance) s.busId = s.address = s.state = 0;
}
}  // namespace ms_fw
