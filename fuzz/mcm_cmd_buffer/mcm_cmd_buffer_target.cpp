// A multi-camera device's command buffer under register traffic of any content: each 8-byte
// operation {kind, table, offset, value} writes or reads a register, writes or reads a
// table (of any count), builds a run list or reads or patches it. Whatever came before,
// every run list built has its fixed shape: an even count ending in the end entry, each
// fixed row its own register or nothing, each table slice its table's data register or
// nothing, the update-control registers at their slots.
#include <stdint.h>
#include <string.h>

#include <vector>

#include "fuzz_support.h"
#include "hal_api.h"
#include "isp_cmd_buffer_api.h"
#include "rtos_host.h"
#include "soc/gic.h"
#include "soc/timestamp.h"
#include "soc/ttc.h"
#include "soc_cpu.h"
#include "soc_isp.h"
#include "soc_memory.h"
#include "soc_testing.h"
#include "trace.h"

namespace {

constexpr unsigned kIsp = 3;

struct Models {
  KvoMmbHandle_t *mmb = nullptr;
  HalIspContext_t hal = {};  // register access only: no interrupts, no reset pulse
};

Models &models() {
  static Models m = [] {
    glb_level = 0;
    static soc_testing::ScratchMemoryFile memory;
    FUZZ_CHECK(soc_memory_attach(memory.path().c_str(), SOC_MEM_MASK(SOC_MEM_SHM) | SOC_MEM_MASK(SOC_MEM_CORE9)) == 0);
    soc_cpu_set_affinity(4, 1);  // core 9
    FUZZ_CHECK(soc_gic_attach() == 0 && soc_ttc_attach() == 0 && soc_timestamp_attach() == 0);
    FUZZ_CHECK(soc_isp_attach() == 0);
    Models x;
    rtosRunAsTask([&] { x.mmb = KvoMmbOpen(); });
    FUZZ_CHECK(x.mmb != nullptr);
    x.hal.refCount = 1;
    x.hal.ispId = kIsp;
    x.hal.regBase = soc_isp_base(kIsp);
    return x;
  }();
  return m;
}

// A no-operation entry (which may carry its row's offset and default) or a write of reg.
bool nopOr(const IspCmdBufferEntry_t &e, uint32_t reg) {
  return (e.cmd >> 27) == ISP_CMD_OP_NOP || e.cmd == ISP_CMD_WRITE(reg);
}

void checkShape(const IspCmdBufferRunInfo_t &info) {
  FUZZ_CHECK(info.currCmdNum == 6850 && info.currCmdNum % 2 == 0);
  const IspCmdBufferEntry_t *e = info.regCmdBuffer;
  FUZZ_CHECK(e[info.currCmdNum - 1].cmd == ISP_CMD_END && e[info.currCmdNum - 1].value == 0);
  for (uint32_t r = 0; r < ISP_CMD_DEV_REG_NUM; r++) {
    if (r == 4) continue;  // 0x5b40 := 0 in 0x400's row
    FUZZ_CHECK(nopOr(e[r], ispCmdBufferDevReg[r].offset));
  }
  uint32_t at = ISP_CMD_DEV_REG_NUM;
  for (const IspCmdBufferTableDef_t &t : ispCmdBufferTables)
    for (uint32_t i = 0; i < t.words; i++, at++) FUZZ_CHECK(nopOr(e[at], t.dataReg));
  for (uint32_t s = 0; s < ISP_CMD_UPDATE_CTRL_REG_NUM; s++)
    FUZZ_CHECK(e[at + s].cmd == ISP_CMD_WRITE(updateCtrlRegs[ISP_CMD_UPDATE_CTRL_REG_NUM - 1 - s]));
  for (uint32_t s = ISP_CMD_UPDATE_CTRL_REG_NUM; s < ISP_CMD_CTRL_AREA; s++)
    FUZZ_CHECK(nopOr(e[at + s], 0x1300));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Models &m = models();
  soc_isp_reset();
  rtosRunAsTask([&] {
    IspCmdBufferConfig_t cfg = {nullptr, m.mmb, &m.hal, 1, kIsp, (size & 1) ? ISP_CMD_SEL_MODE_2 : ISP_CMD_SEL_MODE_0};
    FUZZ_CHECK(IspCmdBufferInit(&cfg) == RET_SUCCESS);
    IspCmdBufferHandle_t h = cfg.handle;
    std::vector<uint32_t> words(4096);
    for (size_t i = 0; i + 8 <= size; i += 8) {
      const uint8_t kind = data[i], table = data[i + 1];
      uint16_t offset16;
      uint32_t value;
      memcpy(&offset16, data + i + 2, 2);
      memcpy(&value, data + i + 4, 4);
      const uint32_t offset = offset16 & ~3u;  // up to 0xfffc: past the map as well
      uint32_t out = 0;
      switch (kind % 8) {
        case 0: IspCmdBufferWriteReg(h, offset, value); break;
        case 1: IspCmdBufferReadReg(h, offset, &out); break;
        case 2: {
          // A table by number or any register as its data port, with any count.
          const uint32_t reg = table < 2 * ISP_CMD_TABLE_NUM ? ispCmdBufferTables[table % ISP_CMD_TABLE_NUM].dataReg : offset;
          const uint16_t count = static_cast<uint16_t>(value % 2 ? h->pCmdBuffer->tables[table % ISP_CMD_TABLE_NUM].realUsedNum
                                                                 : (value >> 16) % words.size());
          for (uint32_t k = 0; k < count; k++) words[k] = value + k;
          IspCmdBufferWriteTblAll(h, reg, words.data(), count);
          break;
        }
        case 3: IspCmdBufferReadTbl(h, offset, &out); break;
        case 4: {
          IspCmdBufferRunInfo_t info = {};
          FUZZ_CHECK(IspCmdBufferGetRunBuffer(h, &info, 0) == RET_SUCCESS);
          checkShape(info);
          break;
        }
        case 5: IspCmdBufferReadRunReg(h, offset, &out); break;
        case 6: IspCmdBufferWriteRunReg(h, offset, value); break;
        default: IspCmdBufferWriteReg(h, 0x2960 + (table % 4) * 4, value); break;  // the variable table's counts
      }
    }
    IspCmdBufferRunInfo_t info = {};
    FUZZ_CHECK(IspCmdBufferGetRunBuffer(h, &info, 0) == RET_SUCCESS);
    checkShape(info);
    FUZZ_CHECK(IspCmdBufferDeinit(h) == RET_SUCCESS);
  });
  return 0;
}
