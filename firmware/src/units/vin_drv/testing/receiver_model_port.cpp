// The receiver HAL's calls as the receiver model's: the driver's MIPI record read field by
// field into the model's set-up, the parallel bus setting from its word.
#include "receiver_model_port.h"

#include "soc_receiver.h"
#include "vin_drv.h"

namespace receiver_model {
namespace {

RESULT answer(int rc) { return rc == 0 ? RET_SUCCESS : RET_FAILURE; }

RESULT open(uint8_t id) { return answer(soc_receiver_open(id)); }
RESULT close(uint8_t id) { return answer(soc_receiver_close(id)); }

RESULT mipiConfig(uint8_t id, const VinMipiConfig_t *c) {
  SocReceiverMipi m = {};
  m.left = c->left, m.top = c->top, m.width = c->width, m.height = c->height;
  m.data_type = c->dataType;
  m.lanes = c->laneCount;
  for (uint32_t i = 0; i < SOC_RECEIVER_VCS && i < VIN_MIPI_VC_COUNT; i++)
    m.vc[i] = {c->vc[i].enable, c->vc[i].embedded, c->vc[i].channel};
  return answer(soc_receiver_setup_mipi(id, &m));
}

RESULT dvpConfig(uint8_t id, const HalDvpConfig_t *c) { return answer(soc_receiver_setup_parallel(id, c->busSetting)); }

RESULT stream(uint8_t id, uint32_t on) { return answer(soc_receiver_stream(id, on != 0)); }

constexpr HalMipiPort_t kPort = {open, close, mipiConfig, dvpConfig, stream};

}  // namespace

const HalMipiPort_t *port() { return &kPort; }

Attached::Attached() {
  soc_receiver_reset();
  HalMipiSetPort(&kPort);
}

Attached::~Attached() {
  HalMipiSetPort(nullptr);
  soc_receiver_reset();
}

}  // namespace receiver_model
