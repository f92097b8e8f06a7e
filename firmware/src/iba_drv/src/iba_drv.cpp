// Input buffer adapters: the kept records and their register programming.
#include <string.h>

#include "brn_io.h"
#include "cam_device_api.h"
#include "iba_drv.h"
#include "iba_regs.h"
#include "trace.h"

CREATE_TRACER(IBA_INFO, "IBA_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(IBA_ERR, "IBA_ERR: ", TRACE_LEVEL_ERROR, 1);

extern "C" {
// Zero at start, so enable is 0 and base is 0 until iba_Map_Load stores a record. That function is
// the one place here that sets base and enable, and it sets them together, so a record with enable
// 1 also has its window address. iba_set_format relies on this.
iba_inst iba_conf_array[IBA_ISP_COUNT][IBA_PER_ISP];
}

namespace {

// Twelve 32-bit words; a field added or resized here would shift what is read from the command's
// payload.
static_assert(sizeof(iba_inst) == 48, "the record as Linux sends it");

constexpr uint32_t kMaxInstance = MBOX_INSTANCE_COUNT - 1;
constexpr uint32_t kMaxIsp = IBA_ISP_COUNT - 1;
constexpr uint32_t kMaxIba = IBA_PER_ISP - 1;

// Only the pointer is kept, so the table must outlive its use. While it is null, iba_Map_Load
// keeps records but programs nothing.
const IbaDeviceOps *deviceOps = nullptr;

void writeReg(uint32_t addr, uint32_t value) {
  trace(0, IBA_INFO, "RPU:IBA reg add 0x%x ,val 0x%x \n", addr, value);
  Brn_Out32(addr, value);
}

// Needs rec.base to be the window address already. The size comes as arguments, vertical before
// horizontal, the reverse of the order in the record.
void iba_set_resolution(const iba_inst &rec, uint32_t vres, uint32_t hres) {
  writeReg(rec.base + iba::kVres, vres);
  writeReg(rec.base + iba::kHres, hres);
}

// The register takes a code, not the width itself: 4 pixels per clock is written as 3. A width
// such as 3 has no code, so the register keeps its old value and the caller gets RET_WRONG_CONFIG.
RESULT iba_set_Pixel_Width(const iba_inst &rec) {
  uint32_t code;
  switch (rec.pixel_width) {
    case 1: code = 1; break;
    case 2: code = 2; break;
    case 4: code = 3; break;
    default:
      trace(0, IBA_ERR, "IBA set pixel width failure pixel_width-%d \n", static_cast<int>(rec.pixel_width));
      return RET_WRONG_CONFIG;
  }
  writeReg(rec.base + iba::kPixelWidth, code);
  return RET_SUCCESS;
}

void iba_set_virtual_channel(const iba_inst &rec) { writeReg(rec.base + iba::kVirtualChannel, rec.virtual_channel); }

// Both ISPs of a pair share one word, so the adapter 3 record programmed last decides. ISP 4
// writes 0 to kDemux[2] and ISP 5 writes 1 to the same word.
void setDemux(const iba_inst &rec) {
  if (rec.iba_no != iba::kDemuxAdapter) {
    trace(0, IBA_INFO, "RPU :ISP-%d, IBA-%d - IBA demux not applicable!!\n", static_cast<int>(rec.ispno),
          static_cast<int>(rec.iba_no));
    return;
  }
  const bool even = rec.ispno % 2 == 0;
  writeReg(iba::kDemux[rec.ispno / 2], even ? 0 : 1);
  trace(0, IBA_INFO, even ? "RPU :ISP-%d, IBA-%d - IBA demux enabled!!\n" : "RPU :ISP-%d, IBA-%d - IBA demux disabled!!\n",
        static_cast<int>(rec.ispno), static_cast<int>(rec.iba_no));
}

// The port of a sensor device, checked against what its hardware pipe has.
RESULT checkPort(uint32_t hwPipe, uint32_t mcmPortId) {
  // MCM ports count from 1, so an identifier of 0 becomes -1, which both checks below refuse. Port
  // 3 becomes 2: accepted on an even pipe, refused on an odd one.
  const int port = static_cast<int>(mcmPortId) - 1;
  if (hwPipe % 2 == 0 && (port < 0 || port > 3)) {
    trace(0, IBA_ERR, "ERROR: port_no = %d is invalid. Valid range-> [0,1,2,3] \n", port);
    return RET_WRONG_CONFIG;
  }
  if (hwPipe % 2 == 1 && (port < 0 || port > 1)) {
    trace(0, IBA_ERR, "ERROR: port_no = %d is invalid. Valid range-> [0,1] \n", port);
    return RET_WRONG_CONFIG;
  }
  trace(0, IBA_INFO, "RPU: IBA port_no = %d \n", port);
  return RET_SUCCESS;
}

}  // namespace

extern "C" void iba_set_device_ops(const IbaDeviceOps *ops) { deviceOps = ops; }

extern "C" RESULT iba_Map_Load(payload_template *packet) {
  if (!packet) return RET_NULL_POINTER;
  const uint32_t instance = mbox_instance_of(packet);
  iba_inst rec;
  if (!mbox_payload_get(*packet, sizeof instance, &rec)) return RET_INVALID_PARM;
  trace(0, IBA_INFO, "RPU: Sizeof iba_inst is %d \n", static_cast<int>(sizeof rec));
  trace(0, IBA_INFO, "RPU-Debug:instance_id#  -> %d \n", static_cast<int>(instance));
  // The full command is 4 + 48 = 52 bytes. One of 51 bytes is refused here and traced as a record
  // of 47.
  if (packet->payload_size < sizeof instance + sizeof rec) {
    trace(0, IBA_ERR, "ERROR: iba_Map_Load - record of %u bytes, %u expected\n",
          packet->payload_size > sizeof instance ? packet->payload_size - 4 : 0, static_cast<unsigned>(sizeof rec));
    return RET_INVALID_PARM;
  }
  // Must come before the window and array accesses below, which use ispno and iba_no as indexes.
  if (instance > kMaxInstance || rec.ispno > kMaxIsp || rec.iba_no > kMaxIba) {
    trace(0, IBA_ERR,
          "ERROR: Invalid iba_Map_Load - instance_id=%u (valid 0-%u), ispno=%u (valid 0-%u), iba_no=%u (valid 0-%u)\n",
          instance, kMaxInstance, rec.ispno, kMaxIsp, rec.iba_no, kMaxIba);
    return RET_INVALID_PARM;
  }
  // The two ISPs of a pair get the same window: ISP 2 or 3 with adapter 1 gives 0xE8620000 +
  // 0x1000 = 0xE8621000.
  rec.base = iba::window(rec.ispno, rec.iba_no);
  // Kept before the device is looked at, so the record stays even when there is no sensor, the
  // port is refused or the width is refused, and iba_set_format can use it later.
  iba_conf_array[rec.ispno][rec.iba_no] = rec;
  trace(0, IBA_INFO, "RPU_DEBUG:IBA info, vres-%d,vhres-%d,isp-%d,ibaid-%d,instanceid-%d \n",
        static_cast<int>(rec.vres), static_cast<int>(rec.hres), static_cast<int>(rec.ispno),
        static_cast<int>(rec.iba_no), static_cast<int>(instance));

  uint32_t inputType = CAMDEV_INPUT_TYPE_INVALID, hwPipe = 0, mcmPortId = 0;
  if (!deviceOps || !deviceOps->GetInput || deviceOps->GetInput(instance, &inputType, &hwPipe, &mcmPortId) != 0 ||
      inputType != CAMDEV_INPUT_TYPE_SENSOR) {
    trace(0, IBA_INFO, "Input type is not Streaming \n");
    return RET_SUCCESS;
  }
  trace(0, IBA_INFO, "APU: Sizeof iba_inst is %d portid:%d\n", static_cast<int>(sizeof rec),
        static_cast<int>(mcmPortId));
  // Checked ahead of enable, so a wrong port is reported for a disabled adapter too.
  if (const RESULT rc = checkPort(hwPipe, mcmPortId); rc != RET_SUCCESS) return rc;

  if (rec.enable != 1) return RET_SUCCESS;
  iba_set_resolution(rec, rec.vres, rec.hres);
  // A refused width is reported, but the other registers are still set.
  const RESULT width = iba_set_Pixel_Width(rec);
  iba_set_virtual_channel(rec);
  setDemux(rec);
  return width;
}

extern "C" RESULT iba_set_format(uint32_t ispNo, uint32_t ibaNo, uint32_t vres, uint32_t hres) {
  if (ispNo > kMaxIsp || ibaNo > kMaxIba) {
    trace(0, IBA_ERR, "iba_set_format: invalid isp_no=%u (valid 0-%u) or iba_no=%u (valid 0-%u)\n", ispNo, kMaxIsp,
          ibaNo, kMaxIba);
    return RET_INVALID_PARM;
  }
  iba_inst &rec = iba_conf_array[ispNo][ibaNo];
  // The size is stored even if the adapter turns out not to be enabled; the next command 351 for
  // this adapter replaces the whole record, size included.
  rec.vres = vres;
  rec.hres = hres;
  if (rec.enable != 1) {
    trace(0, IBA_ERR, "IBA not enabled \n");
    return RET_WRONG_CONFIG;
  }
  // Only the two size registers are rewritten; pixel width, virtual channel and demultiplexer keep
  // what they had.
  iba_set_resolution(rec, vres, hres);
  return RET_SUCCESS;
}
