// The AE controller: context and its defaults, registration with an AE library and release,
// start, stop and state (the 3A controller template's); the ISP calls in force.
#include <string.h>

#include "ae_ctrl_internal.h"

CREATE_TRACER(AE_CTRL_INFO, "AE_CTRL_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(AE_CTRL_WARN, "AE_CTRL_WARN: ", TRACE_LEVEL_WARN, 1);
CREATE_TRACER(AE_CTRL_ERROR, "AE_CTRL_ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace {

// The initialiser is positional, so the order here must follow the members of AeCtrlIspOps_t.
constexpr AeCtrlIspOps_t kDriverOps = {LumicIspExpV2GetMeasuringWindow, LumicIspDgIsActivated, LumicIspDgGetConfig,
                                       LumicIspDgSetConfig};
// One table serves all controllers of the process, and just its address is kept, so a table given
// to AeCtrlSetIspOps must outlive its use.
const AeCtrlIspOps_t *gIspOps = &kDriverOps;

}  // namespace

namespace aectrl {

const AeCtrlIspOps_t &isp() { return *gIspOps; }

// Fields not named here keep what the context already held.
void inputDefaults(AeiInput_t *in) {
  in->userDefinedPeriodus = 150.0f;
  in->roi.roiWeight = 0.5f;
  in->setPoint = 50.0f;
  in->tolerance = 20.0f;
  in->dampOver = in->dampUnder = in->dampUnderRatio = 0.5f;
  in->dampUnderGain = 1.0f;
  in->dampOverRatio = 2.0f;
  in->dampOverGain = 1.0f;
  in->motionFilter = 0.5f;
  // The algorithm's own values: both must lie inside (0, 1), as the configuration check asks.
  in->motionThreshold = 0.7f;
  in->targetFilter = 0.5f;
  // Four gain and repress pairs are in use: 1.0 at gain 4, 0.8 at 8, 0.6 at 16 and 0.4 at 32. The
  // zeros behind them lie past the level count of 4 set below.
  const float repress[8] = {1.0f, 0.8f, 0.6f, 0.4f, 0, 0, 0, 0};
  const float gain[8] = {4, 8, 16, 32, 0, 0, 0, 0};
  memcpy(in->lowlightLinearRepress, repress, sizeof repress);
  memcpy(in->lowlightLinearGain, gain, sizeof gain);
  memcpy(in->lowlightHdrRepress, repress, sizeof repress);
  memcpy(in->lowlightHdrGain, gain, sizeof gain);
  in->lowlightLinearLevel = in->lowlightHdrLevel = 4;
  in->wdrContrastMin = 10.0f;
  in->wdrContrastMax = 110.0f;
  for (float &w : in->expv2WindowWeight) w = 1.0f;
  // The step must be 1, 2 or 4: AeCtrlGetConfig answers RET_NOT_SUPPORT for another value, so a
  // zero here would make it fail until a configuration is set.
  in->performanceMode = 1;
  in->highLightLumathr = 180.0f;
  in->histRatioSlope = 15.0f;
  in->maxHistOffset = 0.5f;
  in->lowLightLumathr = 20.0f;
}

RESULT Traits::createLibrary(AeCtrlContext_t *c, const AeCtrlConfig_t *config) {
  AeiConfig_t lib{};
  lib.index = config->index;
  lib.pAeiLib = config->pAeiLib;
  const RESULT r = AeiCreate(&lib);
  // The handle is stored whatever the result is. lib starts zeroed, so a create that writes no
  // handle leaves NULL here, and the settings calls then refuse to work.
  c->hAeiHandle = lib.hAei;
  return r;
}

void Traits::initialise(AeCtrlContext_t *c, const AeCtrlConfig_t *config) {
  c->hLumic = config->hLumic;
  c->hSensor = config->hSensor;
  c->state = c->prevState = AE_CTRL_STATE_INITIALIZED;
  inputDefaults(&c->input);
  c->firstStart = 1;
  c->hdrBaseRatio = 1.0f;
}

}  // namespace aectrl

using namespace aectrl;

// NULL selects the driver's table again, so isp() has a table to return in either case.
extern "C" void AeCtrlSetIspOps(const AeCtrlIspOps_t *ops) { gIspOps = ops ? ops : &kDriverOps; }

extern "C" RESULT AeCtrlRegister(AeCtrlConfig_t *config) { return Controller::registerWith(config, "AeCtrlRegister"); }

extern "C" RESULT AeCtrlUnRegister(AeCtrlContext_t *c, uint8_t index) {
  return Controller::unregister(c, index, "AeCtrlUnRegister");
}

extern "C" RESULT AeCtrlStart(AeCtrlContext_t *c) { return Controller::start(c, "AeCtrlStart"); }

extern "C" RESULT AeCtrlStop(AeCtrlContext_t *c) { return Controller::stop(c, AE_CTRL_STATE_STOPPED, "AeCtrlStop"); }

extern "C" RESULT AeCtrlGetStatus(AeCtrlContext_t *c, uint32_t *state) {
  return Controller::status(c, state, "AeCtrlGetStatus");
}
