// The read DMA's lower half (group 0x34): the port set-up the ISP unit sends once.
#include "isp_block.h"
#include "isp_drv_priv.h"
#include "trace.h"

CREATE_TRACER(ISP_MI_RDMA_INFO, "ISP_MI_RDMA_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(ISP_MI_RDMA_ERROR, "ISP_MI_RDMA_ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace {

// Four whole-register writes, whatever the port index: the read channel's defaults, the
// raw-path time-out off and the channel's idle state.
RESULT isp_ioc_init_dma(LumicIspDev_t *dev, void *) {
  isp_write_reg(dev, 0x1284, 0x00020001);
  isp_write_reg(dev, 0x1288, 0x00020001);
  isp_write_reg(dev, 0x1610, 1);
  isp_write_reg(dev, 0x1200, 1);
  return RET_SUCCESS;
}

constexpr isp_block::SubCmd kRdmaSubs[] = {
    {ISP_DRV_CMD_RDMA_INIT, isp_ioc_init_dma},
};
constexpr isp_block::Rows kRdma = {ISP_BLOCK_COUNT, 0x34, 19, "isp_drv_mi_rdma_priv_cmd", kRdmaSubs,
                                   sizeof kRdmaSubs / sizeof kRdmaSubs[0], nullptr, isp_block::Policy::None};

}  // namespace

extern "C" RESULT isp_drv_mi_rdma_priv_cmd(LumicIspDev_t *pDev, uint32_t cmd, void *pArg) {
  return isp_block::lower(kRdma, ISP_MI_RDMA_INFO, ISP_MI_RDMA_ERROR, pDev, cmd, pArg);
}
