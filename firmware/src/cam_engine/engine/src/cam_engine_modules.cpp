// The tuning modules an engine owns, brought up and released as one table in bring-up order.
// Every step runs whatever the others returned; the first failure is the result. A member
// stays null until its module exists, so a release step skips it. A new module is one row and
// its two one-line entry points.
#include "a2dnr.h"
#include "abls.h"
#include "accm.h"
#include "acproc.h"
#include "ademosaic2.h"
#include "adpcc.h"
#include "aee.h"
#include "agc.h"
#include "age.h"
#include "agtm.h"
#include "alsc.h"
#include "argbir.h"
#include "awdr52.h"
#include "cam_engine_ctx.h"
#include "isp_block_list.h"

CREATE_TRACER(CAM_ENGINE_MOD_ERROR, "CAM_ENGINE_ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace {

// Where a module's Init writes its handle.
enum class HandleWord : uint8_t { kSecond, kThird };

using ModuleCall = RESULT (*)(void *);

template <typename Handle, RESULT (*F)(Handle)>
RESULT call(void *h) {
  return F(static_cast<Handle>(h));
}

struct ModuleRow {
  IspBlockId_t block;
  void *CamEngineModules_t::*member;  // null: a placeholder step that does nothing
  RESULT (*init)(AModuleInstConfig_t *);
  HandleWord handleWord;
  ModuleCall disable;  // null: released without a disable
  ModuleCall release;
  const char *initStep, *releaseStep;  // the sequence's messages
  const char *initFailure, *disableFailure, *releaseFailure;  // the step's own messages
};

constexpr ModuleRow kModules[] = {
    {ISP_BLOCK_DPCC, &CamEngineModules_t::hADpcc, ADpccInit, HandleWord::kSecond, nullptr,
     call<ADpccHandle_t, ADpccRelease>, "%s (initializing DPCC failed -> RESULT=%d)\n",
     "%s (releasing DPCC failed -> RESULT=%d)\n", "%s: Initialization of ADPCC failed (%d)\n", nullptr,
     "%s: Can't release ADPCC (%d)\n"},
    {ISP_BLOCK_EE, &CamEngineModules_t::hAEe, AEeInit, HandleWord::kThird, nullptr, call<AEeHandle_t, AEeDeinit>,
     "%s (initializing AEE failed -> RESULT=%d)\n", "%s (releasing AEE failed -> RESULT=%d)\n",
     "%s: Initialization of AEE failed (%d)\n", nullptr, "%s: Can't release AEE (%d)\n"},
    {ISP_BLOCK_2DNR, &CamEngineModules_t::hA2Dnr, A2DnrInit, HandleWord::kSecond, nullptr,
     call<A2DnrHandle_t, A2DnrDeinit>, "%s (initializing A2DNR failed -> RESULT=%d)\n",
     "%s (releasing A2DNR failed -> RESULT=%d)\n", "%s: Initialization of A2DNR failed (%d)\n", nullptr,
     "%s: Can't release A2DNR (%d)\n"},
    {ISP_BLOCK_3DNR, nullptr, nullptr, HandleWord::kSecond, nullptr, nullptr,
     "%s (initializing A3DNR failed -> RESULT=%d)\n", "%s (releasing A3DNR failed -> RESULT=%d)\n", nullptr, nullptr,
     nullptr},
    {ISP_BLOCK_WDR, &CamEngineModules_t::hAWdr52, AWdr52Init, HandleWord::kSecond,
     call<AWdr52Handle_t, AWdr52Disable>, call<AWdr52Handle_t, AWdr52Deinit>,
     "%s (initializing AWDR52 failed -> RESULT=%d)\n", "%s (releasing AWDR52 failed -> RESULT=%d)\n",
     "%s: Initialization of AWDR52 failed (%d)\n", "%s: Can't stop WDR52 (%d)\n", "%s: Can't release WDR52 (%d)\n"},
    {ISP_BLOCK_CPROC, &CamEngineModules_t::hACproc, ACprocInit, HandleWord::kSecond,
     call<ACprocHandle_t, ACprocDisable>, call<ACprocHandle_t, ACprocDeinit>,
     "%s (initializing CPROC failed -> RESULT=%d)\n", "%s (releasing CPROC failed -> RESULT=%d)\n",
     "%s: Initialization of ACPROC failed (%d)\n", "%s: Can't stop CPROC (%d)\n", "%s: Can't release CPROC (%d)\n"},
    {ISP_BLOCK_LSC, &CamEngineModules_t::hALsc, ALscInit, HandleWord::kSecond, call<ALscHandle_t, ALscDisable>,
     call<ALscHandle_t, ALscDeinit>, "%s (initializing LSC failed -> RESULT=%d)\n",
     "%s (releasing LSC failed -> RESULT=%d)\n", "%s: Initialization of ALSC failed (%d)\n",
     "%s: Can't stop LSC (%d)\n", "%s: Can't release LSC (%d)\n"},
    {ISP_BLOCK_GC, &CamEngineModules_t::hAGc, AGcInit, HandleWord::kThird, call<AGcHandle_t, AGcDisable>,
     call<AGcHandle_t, AGcDeinit>, "%s (initializing GC failed -> RESULT=%d)\n",
     "%s (releasing GC failed -> RESULT=%d)\n", "%s: Initialization of AGC failed (%d)\n", "%s: Can't stop GC (%d)\n",
     "%s: Can't release GC (%d)\n"},
    {ISP_BLOCK_GE, &CamEngineModules_t::hAGe, AGeInit, HandleWord::kThird, call<AGeHandle_t, AGeDisable>,
     call<AGeHandle_t, AGeDeinit>, "%s (initializing GE failed -> RESULT=%d)\n",
     "%s (releasing GE failed -> RESULT=%d)\n", "%s: Initialization of AGE failed (%d)\n", "%s: Can't stop GE (%d)\n",
     "%s: Can't release GE (%d)\n"},
    {ISP_BLOCK_DMSC, &CamEngineModules_t::hADemosaic2, ADemosaic2Init, HandleWord::kSecond,
     call<ADemosaic2Handle_t, ADemosaic2Disable>, call<ADemosaic2Handle_t, ADemosaic2Deinit>,
     "%s (initializing DMSC2 failed -> RESULT=%d)\n", "%s (releasing demosaic failed -> RESULT=%d)\n",
     "%s: Initialization of Dmsc2 failed (%d)\n", "%s: Can't stop Dmsc2 (%d)\n", "%s: Can't release Dmsc2 (%d)\n"},
    {ISP_BLOCK_BLS, &CamEngineModules_t::hABls, ABlsInit, HandleWord::kSecond, nullptr, call<ABlsHandle_t, ABlsRelease>,
     "%s (initializing BLS failed -> RESULT=%d)\n", "%s (releasing BLS failed -> RESULT=%d)\n",
     "%s: Initialization of ABLS failed (%d)\n", nullptr, "%s: Can't release ABLS (%d)\n"},
    {ISP_BLOCK_GTM, &CamEngineModules_t::hAGtm, AGtmInit, HandleWord::kSecond, call<AGtmHandle_t, AGtmDisable>,
     call<AGtmHandle_t, AGtmDeinit>, "%s (initializing GTM failed -> RESULT=%d)\n",
     "%s (releasing gtm failed -> RESULT=%d)\n", "%s: Initialization of AGtm failed (%d)\n",
     "%s: Can't disable AGtm (%d)\n", "%s: Can't release AGtm (%d)\n"},
    {ISP_BLOCK_CCM, &CamEngineModules_t::hACcm, ACcmInit, HandleWord::kSecond, call<ACcmHandle_t, ACcmDisable>,
     call<ACcmHandle_t, ACcmDeinit>, "%s (initializing ccm failed -> RESULT=%d)\n",
     "%s (releasing CCM failed -> RESULT=%d)\n", "%s: Initialization of ACCM failed (%d)\n",
     "%s: Can't stop CCM (%d)\n", "%s: Can't release CCM (%d)\n"},
    {ISP_BLOCK_RGBIR, &CamEngineModules_t::hARgbir, ARgbirInit, HandleWord::kSecond,
     call<ARgbirHandle_t, ARgbirDisable>, call<ARgbirHandle_t, ARgbirRelease>,
     "%s (initializing RGBIR failed -> RESULT=%d)\n", "%s (releasing RGBIR failed -> RESULT=%d)\n",
     "%s: Initialization of ARGBIR failed (%d)\n", "%s: Can't stop ARGBIR (%d)\n", "%s: Can't release ARGBIR (%d)\n"},
};

const ModuleRow &rowOf(IspBlockId_t block) {
  for (const ModuleRow &r : kModules)
    if (r.block == block) return r;
  __builtin_unreachable();
}

RESULT initStep(CamEngineContext_t *c, const ModuleRow &r, const char *fn) {
  if (!c) return RET_WRONG_HANDLE;
  if (!r.init) return RET_SUCCESS;
  AModuleInstConfig_t inst{};
  inst.hLumic = c->hLumic;
  if (const RESULT rc = r.init(&inst); rc != RET_SUCCESS) {
    trace(0, CAM_ENGINE_MOD_ERROR, r.initFailure, fn, rc);
    return rc;
  }
  c->modules.*r.member = r.handleWord == HandleWord::kSecond ? inst.hModule : reinterpret_cast<void *>(inst.instanceIndex);
  return RET_SUCCESS;
}

RESULT releaseStep(CamEngineContext_t *c, const ModuleRow &r, const char *fn) {
  if (!c) return RET_WRONG_HANDLE;
  if (!r.member) return RET_SUCCESS;
  void *h = c->modules.*r.member;
  if (!h) return RET_SUCCESS;
  RESULT first = RET_SUCCESS;
  if (r.disable) {
    if (const RESULT rc = r.disable(h); rc != RET_SUCCESS) {
      trace(0, CAM_ENGINE_MOD_ERROR, r.disableFailure, fn, rc);
      first = rc;
    }
  }
  if (const RESULT rc = r.release(h); rc != RET_SUCCESS) {
    trace(0, CAM_ENGINE_MOD_ERROR, r.releaseFailure, fn, rc);
    if (first == RET_SUCCESS) first = rc;
  }
  // Cleared whatever happened, so a failing module is never released twice.
  c->modules.*r.member = nullptr;
  return first;
}

// Every step of the table in order, whatever the others returned; the first failure is the
// result.
RESULT runAll(CamEngineContext_t *c, RESULT (*step)(CamEngineContext_t *, const ModuleRow &, const char *),
              const char *ModuleRow::*message, const char *fn) {
  if (!c) return RET_WRONG_HANDLE;
  RESULT first = RET_SUCCESS;
  for (const ModuleRow &r : kModules) {
    if (const RESULT rc = step(c, r, fn); rc != RET_SUCCESS) {
      trace(0, CAM_ENGINE_MOD_ERROR, r.*message, fn, rc);
      if (first == RET_SUCCESS) first = rc;
    }
  }
  return first;
}

}  // namespace

extern "C" {

RESULT CamEngineModulesInit(CamEngineHandle_t h) { return runAll(h, initStep, &ModuleRow::initStep, __func__); }

RESULT CamEngineModulesRelease(CamEngineHandle_t h) {
  return runAll(h, releaseStep, &ModuleRow::releaseStep, __func__);
}

RESULT CamEngineInitDpcc(CamEngineHandle_t h) { return initStep(h, rowOf(ISP_BLOCK_DPCC), __func__); }
RESULT CamEngineReleaseDpcc(CamEngineHandle_t h) { return releaseStep(h, rowOf(ISP_BLOCK_DPCC), __func__); }
RESULT CamEngineInitAEe(CamEngineHandle_t h) { return initStep(h, rowOf(ISP_BLOCK_EE), __func__); }
RESULT CamEngineReleaseAEe(CamEngineHandle_t h) { return releaseStep(h, rowOf(ISP_BLOCK_EE), __func__); }
RESULT CamEngine2DnrInit(CamEngineHandle_t h) { return initStep(h, rowOf(ISP_BLOCK_2DNR), __func__); }
RESULT CamEngine2DnrRelease(CamEngineHandle_t h) { return releaseStep(h, rowOf(ISP_BLOCK_2DNR), __func__); }
RESULT CamEngine3DnrInit(CamEngineHandle_t) { return RET_SUCCESS; }
RESULT CamEngine3DnrRelease(CamEngineHandle_t) { return RET_SUCCESS; }
RESULT CamEngineInitAWdr52(CamEngineHandle_t h) { return initStep(h, rowOf(ISP_BLOCK_WDR), __func__); }
RESULT CamEngineReleaseAWdr52(CamEngineHandle_t h) { return releaseStep(h, rowOf(ISP_BLOCK_WDR), __func__); }
RESULT CamEngineInitAcproc(CamEngineHandle_t h) { return initStep(h, rowOf(ISP_BLOCK_CPROC), __func__); }
RESULT CamEngineReleaseAcproc(CamEngineHandle_t h) { return releaseStep(h, rowOf(ISP_BLOCK_CPROC), __func__); }
RESULT CamEngineInitAlsc(CamEngineHandle_t h) { return initStep(h, rowOf(ISP_BLOCK_LSC), __func__); }
RESULT CamEngineReleaseAlsc(CamEngineHandle_t h) { return releaseStep(h, rowOf(ISP_BLOCK_LSC), __func__); }
RESULT CamEngineInitAGc(CamEngineHandle_t h) { return initStep(h, rowOf(ISP_BLOCK_GC), __func__); }
RESULT CamEngineReleaseAGc(CamEngineHandle_t h) { return releaseStep(h, rowOf(ISP_BLOCK_GC), __func__); }
RESULT CamEngineInitAGe(CamEngineHandle_t h) { return initStep(h, rowOf(ISP_BLOCK_GE), __func__); }
RESULT CamEngineReleaseAGe(CamEngineHandle_t h) { return releaseStep(h, rowOf(ISP_BLOCK_GE), __func__); }
RESULT CamEngineInitADmsc2(CamEngineHandle_t h) { return initStep(h, rowOf(ISP_BLOCK_DMSC), __func__); }
RESULT CamEngineReleaseADmsc2(CamEngineHandle_t h) { return releaseStep(h, rowOf(ISP_BLOCK_DMSC), __func__); }
RESULT CamEngineInitABls(CamEngineHandle_t h) { return initStep(h, rowOf(ISP_BLOCK_BLS), __func__); }
RESULT CamEngineReleaseABls(CamEngineHandle_t h) { return releaseStep(h, rowOf(ISP_BLOCK_BLS), __func__); }
// The tone-mapping group answers a null engine with 13, as its other calls do.
RESULT CamEngineGtmInit(CamEngineHandle_t h) {
  return h ? initStep(h, rowOf(ISP_BLOCK_GTM), __func__) : RET_INVALID_PARM;
}
RESULT CamEngineGtmRelease(CamEngineHandle_t h) {
  return h ? releaseStep(h, rowOf(ISP_BLOCK_GTM), __func__) : RET_INVALID_PARM;
}
RESULT CamEngineInitAccm(CamEngineHandle_t h) {
  if (!h) trace(0, CAM_ENGINE_MOD_ERROR, "%s: The ACcmHandle_t handle is NULL\n", __func__);
  return initStep(h, rowOf(ISP_BLOCK_CCM), __func__);
}
RESULT CamEngineReleaseAccm(CamEngineHandle_t h) {
  if (!h) trace(0, CAM_ENGINE_MOD_ERROR, "%s: The ACcmHandle_t handle is NULL\n", __func__);
  return releaseStep(h, rowOf(ISP_BLOCK_CCM), __func__);
}
RESULT CamEngineInitARgbir(CamEngineHandle_t h) { return initStep(h, rowOf(ISP_BLOCK_RGBIR), __func__); }
RESULT CamEngineReleaseARgbir(CamEngineHandle_t h) { return releaseStep(h, rowOf(ISP_BLOCK_RGBIR), __func__); }

}  // extern "C"
