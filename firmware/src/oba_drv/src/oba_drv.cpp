// Output buffer adapters: one record programs one path of one ISP.
#include <string.h>

#include "brn_io.h"
#include "brn_printf.h"
#include "oba_drv.h"
#include "oba_regs.h"
#include "trace.h"

CREATE_TRACER(OBA_RPU_INFO, "OBA_RPU_INFO: ", TRACE_LEVEL_INFO, 1);

namespace {

// Twelve 32-bit words. With the four-byte instance identifier before them, a full command 352
// payload is 52 bytes.
static_assert(sizeof(oba_conf) == 48, "the record as Linux sends it");

constexpr uint32_t kIspCount = sizeof oba::kWindows / sizeof oba::kWindows[0];

// Expects rec.base to hold the adapter window already. Data format on path 1 of ISP 3 goes to
// 0xE8641000 + 0x08 + 1 * 0x04 = 0xE864100C.
RESULT setPathReg(const oba_conf &rec, uint32_t reg, uint32_t value) {
  if (rec.path_info > 1) return RET_INVALID_PARM;
  const uint32_t addr = rec.base + reg + rec.path_info * oba::kPathStride;
  trace(0, OBA_RPU_INFO, "RPU:oba reg add 0x%x ,val 0x%x \n", addr, value);
  Brn_Out32(addr, value);
  return RET_SUCCESS;
}

RESULT oba_set_pixelmode(const oba_conf &rec) { return setPathReg(rec, oba::kPixelMode, rec.pixel_mode); }
RESULT oba_set_dataformat(const oba_conf &rec) { return setPathReg(rec, oba::kDataFormat, rec.data_format); }
RESULT oba_set_datatype(const oba_conf &rec) { return setPathReg(rec, oba::kDataType, rec.data_type); }

}  // namespace

extern "C" RESULT oba_Map_Load(payload_template *packet) {
  if (!packet) return RET_NULL_POINTER;
  const uint32_t instance = mbox_instance_of(packet);
  oba_conf rec;
  if (!mbox_payload_get(*packet, sizeof instance, &rec)) return RET_INVALID_PARM;
  trace(0, OBA_RPU_INFO, "RPU-Debug:instance_id#  -> %d \n", static_cast<int>(instance));
  trace(0, OBA_RPU_INFO, "RPU: Sizeof iba_inst is %d \n", static_cast<int>(sizeof rec));
  // Judges the length the sender declared: 40 is below 52, so the record is refused before its
  // fields are used.
  if (packet->payload_size < sizeof instance + sizeof rec) return RET_INVALID_PARM;
  // Must come before the table lookup, which isp_instance indexes. A bad path is refused here even
  // when the record isn't enabled.
  if (rec.isp_instance >= kIspCount || rec.path_info > 1) return RET_INVALID_PARM;
  // Overwrites whatever base Linux sent, so the register addresses come from the table alone.
  rec.base = oba::kWindows[rec.isp_instance];
  brn_printf(" RPU_debug OBA: oba_conf.isp_instance %d , oba_conf.path_info %d , oba_conf.isp_instance %d  instanceId:%d\n",
             static_cast<int>(rec.isp_instance), static_cast<int>(rec.path_info), static_cast<int>(rec.isp_instance),
             static_cast<int>(rec.instance));
  brn_printf("address:0x%x\n", rec.base);
  // Any value but 1 succeeds without a write, so settings programmed earlier stay in force.
  if (rec.enable != 1) return RET_SUCCESS;
  trace(0, OBA_RPU_INFO, "%s %d  path_info :%d\n", "oba_Map_Load", __LINE__, static_cast<int>(rec.path_info));
  // Each write runs only if the one before it succeeded, and the first failure is the command's
  // result.
  RESULT rc = oba_set_pixelmode(rec);
  if (rc == RET_SUCCESS) rc = oba_set_dataformat(rec);
  if (rc == RET_SUCCESS) rc = oba_set_datatype(rec);
  return rc;
}
