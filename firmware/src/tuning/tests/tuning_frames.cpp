/*
 * Reads a byte string as a script of calls on the tuning modules and returns an empty string, or a
 * text naming the module that broke a rule. run creates an instance of each entry of kModules on
 * one driver, then takes an opcode at a time and calls the chosen step through that entry's
 * function pointers. Records, gains and switches are cut from the same bytes by Input, so the
 * script fixes the whole sequence. After a call the result must be a known code and reported
 * values must be finite. gHand and gBins carry data between steps and are shared by the file, so
 * runs must not overlap.
 */
#include "tuning_frames.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "a2dnr.h"
#include "abls.h"
#include "accm.h"
#include "acproc.h"
#include "ademosaic2.h"
#include "adpcc.h"
#include "aee.h"
#include "age.h"
#include "agc.h"
#include "agtm.h"
#include "alsc.h"
#include "argbir.h"
#include "awdr52.h"
#include "soc_isp.h"

namespace tuningframes {
namespace {

// A cursor over the script that never runs past its end; the caller keeps the bytes alive for as
// long as it is used.
struct Input {
  const uint8_t *p;
  size_t left;
  // The next n bytes (zeros once the input is used up).
  void take(void *out, size_t n) {
    const size_t k = n < left ? n : left;
    // Zeroing first gives a short read a defined tail: with 3 bytes left and 8 asked for, the
    // record gets those 3 and five zeros. Without it the rest would be whatever was in memory, and
    // the same script could behave differently from run to run.
    std::memset(out, 0, n);
    std::memcpy(out, p, k);
    p += k;
    left -= k;
  }
  uint8_t byte() {
    uint8_t b = 0;
    take(&b, 1);
    return b;
  }
  // Gains a table never holds as often as ordinary ones.
  float gain() {
    static const float kOdd[] = {NAN, INFINITY, -INFINITY, 1e-40f, 0.0f, -1.0f, 1e30f, 2.0f};
    const uint8_t k = byte();
    if (k < 64) return kOdd[k % 8];
    if (k < 128) {
      float f;
      // Any bit pattern is possible here, so this branch can produce NaN and infinities as well.
      take(&f, sizeof f);
      return f;
    }
    return 1.0f + (k - 128) / 8.0f;
  }
};

// The codes a step may answer with. A new code that a module can return has to be added here, or
// run reports it as an error.
bool allowed(RESULT rc) {
  switch (rc) {
    case RET_SUCCESS: case RET_FAILURE: case RET_BUSY: case RET_CANCELED: case RET_OUT_OF_RANGE:
    case RET_WRONG_HANDLE: case RET_NULL_POINTER: case RET_WRONG_STATE: case RET_INVALID_PARM:
    case RET_WRONG_CONFIG:
      return true;
    default:
      return false;
  }
}

// Reads n values starting at v, so the caller passes the first element of a run of at least n that
// lie next to each other in memory.
template <class T>
bool finite(const T &v, size_t n) {
  for (size_t i = 0; i < n; i++)
    if (!std::isfinite((&v)[i])) return false;
  return true;
}

// What the engine hands from step to step within a frame: tone mapping's EDR pair to WDR
// (the bytes may also set it), the AWB weights to lens shading.
struct Handover {
  float edr;
  uint32_t edrValid;
  float weights[ALSC_AWB_WEIGHTS];
  uint32_t awbValid;
};
Handover gHand;

// The tone-mapping bins the model's next frame reports, set from the bytes: none, one bin, or
// any 16-bit counts (the block's width; weighted by up to 2^16 they pass 32 bits).
struct Bins {
  // Two 16-bit bins share a word, hence half as many words as bins.
  uint32_t words[AGTM_HIST_BINS / 2];
  uint32_t lo, hi;
  // Called by the ISP model at the end of a frame, not by the script: the bytes only fill the
  // record, and the model picks it up from there.
  static void load(SocIspStep *s, void *arg) {
    auto *b = static_cast<Bins *>(arg);
    soc_isp_step_table_load(s, 0x0A20, b->words, AGTM_HIST_BINS / 2);
    soc_isp_step_write(s, 0x0A24, b->lo);
    soc_isp_step_write(s, 0x0A28, b->hi);
  }
};
Bins gBins;

// A store of two illuminations whose second profile fails the size test: its slot stays empty.
CamCalibDbHandle_t lscStore() {
  // Built at the first call and reused by later ones, so the profiles are the same in each run
  // whatever the script does.
  static CamCalibDbHandle_t db = [] {
    CamCalibDbHandle_t h = nullptr;
    CamCalibDbCreate(&h);
    for (int i = 0; i < 2; i++) {
      CamCalibDbIllumination_t ill = {};
      std::snprintf(ill.name, sizeof ill.name, "I%d", i);
      std::snprintf(ill.alscProfiles[0], sizeof ill.alscProfiles[0], "I%d_lsc", i);
      auto p = std::make_unique<CamCalibDbLscProfile_t>();
      std::snprintf(p->name, sizeof p->name, "I%d_lsc", i);
      std::snprintf(p->resolution, sizeof p->resolution, "1920x1080");
      std::snprintf(p->illumination, sizeof p->illumination, "I%d", i);
      p->vignetting = 100;
      for (auto &x : p->sectSizeX) x = 60;
      // Entries 0 to 15 add up to 15 * 34 + 30 = 540 for the first profile, half of the 1080
      // lines, but to 16 * 40 = 640 for the second. That mismatch is what makes the second one
      // fail.
      for (auto &y : p->sectSizeY) y = static_cast<uint16_t>(i == 0 ? 34 : 40);
      p->sectSizeY[15] = static_cast<uint16_t>(i == 0 ? 30 : 40);
      // Each 33 by 33 sample table is filled as one flat run from its first element. The k % 7
      // part makes neighbouring samples differ, and 100 * i sets the two profiles apart.
      for (uint16_t *t : {&p->sampleRed[0][0], &p->sampleGreenR[0][0], &p->sampleGreenB[0][0], &p->sampleBlue[0][0]})
        for (uint32_t k = 0; k < 33 * 33; k++) t[k] = static_cast<uint16_t>(1024 + 100 * i + k % 7);
      CamCalibDbAddIllumination(h, &ill);
      CamCalibDbAddLscProfile(h, p.get());
    }
    return h;
  }();
  return db;
}

// Weights of every kind: NaN, zeros, one beyond the loaded illuminations, any floats.
void takeWeights(Input &in) {
  const uint8_t k = in.byte();
  // Cleared first, so the cases below need to name only the weights that are not zero.
  std::memset(gHand.weights, 0, sizeof gHand.weights);
  switch (k % 5) {
    case 0: gHand.weights[0] = NAN, gHand.weights[1] = 0.5f; break;
    case 1: break;
    case 2: gHand.weights[9] = 1; break;
    case 3: gHand.weights[0] = 0.6f, gHand.weights[1] = 0.4f; break;
    default: in.take(gHand.weights, sizeof gHand.weights); break;
  }
  // The same byte also decides validity, by its bit 3: 8 gives 8 % 5 = 3, the 0.6 and 0.4 pair,
  // marked valid, while 3 gives the same pair marked not valid.
  gHand.awbValid = (k >> 3) & 1;
}

// Not a module code: a frame reported an EDR it had not measured.
constexpr RESULT kBadEdr = 0x7bad;

// One module behind the same six steps.
struct Module {
  const char *name;
  // Hands the handle out through its own parameter because the modules return it in different
  // fields of the instance record.
  RESULT (*init)(AModuleInstConfig_t *, void **);
  RESULT (*release)(void *);
  // Both this and config take what they need from the script, so how many bytes a step uses
  // depends on the module it is sent to.
  RESULT (*table)(void *, Input &);
  RESULT (*config)(void *, Input &);
  RESULT (*mode)(void *, uint32_t);
  RESULT (*frame)(void *, float);
  RESULT (*onOff)(void *, bool);
  // Sets the flag to false when a reported value is not finite; the result code is returned
  // separately and run judges the two on their own.
  RESULT (*status)(void *, bool *finiteOut);
};

// Builds a step that fills a record with raw script bytes and hands it to the setter. Nothing is
// corrected on the way, so counts, enumerations and floats can hold any value and the module has
// to cope. The record is freed as soon as the setter returns.
#define RAW(Setter, Handle, Record)                                                               \
  [](void *h, Input &in) {                                                                        \
    auto r = std::make_unique<Record>();                                                          \
    in.take(r.get(), sizeof(Record));                                                             \
    return Setter(static_cast<Handle>(h), r.get());                                               \
  }

// The position in this table is part of the script format, since the opcode selects a module by
// index. Inserting or moving an entry changes what an existing script does.
const Module kModules[] = {
    {"2dnr",
     [](AModuleInstConfig_t *c, void **h) { const RESULT rc = A2DnrInit(c); *h = c->hModule; return rc; },
     [](void *h) { A2DnrDisable(static_cast<A2DnrHandle_t>(h)); return A2DnrDeinit(static_cast<A2DnrHandle_t>(h)); },
     RAW(A2DnrSetAutoParamTable, A2DnrHandle_t, A2DnrAutoParamTable_t),
     [](void *h, Input &in) {
       auto r = std::make_unique<A2DnrConfig_t>();
       in.take(r.get(), sizeof *r);
       A2DnrLumaCurve_t curve;
       in.take(&curve, sizeof curve);
       // The answer to the curve is dropped; only the result of the main configuration goes back
       // to run.
       A2DnrLumaSetCurve(static_cast<A2DnrHandle_t>(h), &curve);
       return A2DnrSetConfigure(static_cast<A2DnrHandle_t>(h), r.get());
     },
     [](void *h, uint32_t m) { return A2DnrSetMode(static_cast<A2DnrHandle_t>(h), m); },
     [](void *h, float g) { return A2DnrProcessFrame(static_cast<A2DnrHandle_t>(h), g); },
     [](void *h, bool on) {
       return on ? A2DnrEnable(static_cast<A2DnrHandle_t>(h)) : A2DnrDisable(static_cast<A2DnrHandle_t>(h));
     },
     [](void *h, bool *ok) {
       uint32_t running = 0, mode = 0;
       A2DnrStatus_t s = {};
       // Sigma is judged only if this call succeeds and the module is running; in other cases the
       // flag is set to true.
       const RESULT rc = A2DnrGetStatus(static_cast<A2DnrHandle_t>(h), &running, &mode, &s);
       *ok = rc != RET_SUCCESS || !running || std::isfinite(s.config.sigma);
       return rc;
     }},
    {"bls",
     [](AModuleInstConfig_t *c, void **h) { const RESULT rc = ABlsInit(c); *h = c->hModule; return rc; },
     [](void *h) { return ABlsRelease(static_cast<ABlsHandle_t>(h)); },
     RAW(ABlsSetAutoParamTable, ABlsHandle_t, ABlsAutoParamTable_t),
     [](void *h, Input &in) {
       ABlsConfig_t r;
       in.take(&r, sizeof r);
       // The raw bytes have also filled this pointer, so it must be cleared before the module can
       // follow it.
       r.hSensor = nullptr;  // no sensor here: the sensor path answers the interface's 8
       return ABlsSetConfigure(static_cast<ABlsHandle_t>(h), &r);
     },
     [](void *h, uint32_t m) { return ABlsSetMode(static_cast<ABlsHandle_t>(h), m); },
     [](void *h, float g) { return ABlsProcessFrame(static_cast<ABlsHandle_t>(h), g); },
     [](void *, bool) { return RET_SUCCESS; },
     [](void *h, bool *ok) {
       uint32_t running = 0, mode = 0;
       ABlsConfig_t s = {};
       *ok = true;
       return ABlsGetStatus(static_cast<ABlsHandle_t>(h), &running, &mode, &s);
     }},
    {"ccm",
     [](AModuleInstConfig_t *c, void **h) { const RESULT rc = ACcmInit(c); *h = c->hModule; return rc; },
     [](void *h) { ACcmDisable(static_cast<ACcmHandle_t>(h)); return ACcmDeinit(static_cast<ACcmHandle_t>(h)); },
     RAW(ACcmSetAutoConfigure, ACcmHandle_t, ACcmAutoConfig_t),
     RAW(ACcmSetConfigure, ACcmHandle_t, ACcmConfig_t),
     [](void *h, uint32_t m) { return ACcmSetMode(static_cast<ACcmHandle_t>(h), m); },
     [](void *h, float g) {
       // Only the gain comes from the script; the other inputs are the same in each frame.
       ACcmFrameInput_t in = {{0.25f, 0.75f}, g, 1};
       return ACcmProcessFrame(static_cast<ACcmHandle_t>(h), &in);
     },
     [](void *h, bool on) {
       return on ? ACcmEnable(static_cast<ACcmHandle_t>(h), nullptr) : ACcmDisable(static_cast<ACcmHandle_t>(h));
     },
     [](void *h, bool *ok) {
       uint32_t running = 0, mode = 0;
       // Starts as zeros, so a status call that fails without filling it still passes the finite
       // test, which here does not look at the result.
       ACcmConfig_t s = {};
       const RESULT rc = ACcmGetStatus(static_cast<ACcmHandle_t>(h), &running, &mode, &s);
       *ok = finite(s.ccMatrix[0], 9) && finite(s.ccOffset[0], 3);
       return rc;
     }},
    {"cproc",
     [](AModuleInstConfig_t *c, void **h) { const RESULT rc = ACprocInit(c); *h = c->hModule; return rc; },
     [](void *h) { ACprocDisable(static_cast<ACprocHandle_t>(h)); return ACprocDeinit(static_cast<ACprocHandle_t>(h)); },
     RAW(ACprocSetAutoParamTable, ACprocHandle_t, ACprocAutoParamTable_t),
     RAW(ACprocSetConfigure, ACprocHandle_t, ACprocConfig_t),
     [](void *h, uint32_t m) { return ACprocSetMode(static_cast<ACprocHandle_t>(h), m); },
     [](void *h, float g) { return ACprocProcessFrame(static_cast<ACprocHandle_t>(h), g); },
     [](void *h, bool on) {
       return on ? ACprocEnable(static_cast<ACprocHandle_t>(h)) : ACprocDisable(static_cast<ACprocHandle_t>(h));
     },
     [](void *h, bool *ok) {
       uint32_t running = 0, mode = 0;
       ACprocConfig_t s = {};
       const RESULT rc = ACprocGetStatus(static_cast<ACprocHandle_t>(h), &running, &mode, &s);
       *ok = finite(s.bright, 4);
       return rc;
     }},
    {"dpcc",
     [](AModuleInstConfig_t *c, void **h) { const RESULT rc = ADpccInit(c); *h = c->hModule; return rc; },
     [](void *h) { return ADpccRelease(static_cast<ADpccHandle_t>(h)); },
     RAW(ADpccSetAutoParamTable, ADpccHandle_t, uint8_t),
     RAW(ADpccSetConfig, ADpccHandle_t, ADpccConfig_t),
     [](void *h, uint32_t m) { return ADpccSetMode(static_cast<ADpccHandle_t>(h), m); },
     [](void *h, float) { return ADpccProcessFrame(static_cast<ADpccHandle_t>(h)); },
     [](void *h, bool on) {
       return on ? ADpccEnable(static_cast<ADpccHandle_t>(h)) : ADpccDisable(static_cast<ADpccHandle_t>(h));
     },
     [](void *h, bool *ok) {
       uint32_t running = 0, mode = 0;
       auto s = std::make_unique<ADpccConfig_t>();
       *ok = true;
       return ADpccGetStatus(static_cast<ADpccHandle_t>(h), &running, &mode, s.get());
     }},
    {"ge",
     [](AModuleInstConfig_t *c, void **h) {
       // This module returns its handle as a number in instanceIndex, not in hModule, so it is
       // cast back to a pointer. The entries for gc and ee do the same.
       const RESULT rc = AGeInit(c);
       *h = reinterpret_cast<void *>(c->instanceIndex);
       return rc;
     },
     [](void *h) { AGeDisable(static_cast<AGeHandle_t>(h)); return AGeDeinit(static_cast<AGeHandle_t>(h)); },
     RAW(AGeSetAutoParamTable, AGeHandle_t, AGeAutoParamTable_t),
     RAW(AGeSetConfigure, AGeHandle_t, float),
     [](void *h, uint32_t m) { return AGeSetMode(static_cast<AGeHandle_t>(h), m); },
     [](void *h, float g) { return AGeProcessFrame(static_cast<AGeHandle_t>(h), g); },
     [](void *h, bool on) { return on ? AGeEnable(static_cast<AGeHandle_t>(h)) : AGeDisable(static_cast<AGeHandle_t>(h)); },
     [](void *h, bool *ok) {
       uint32_t running = 0, mode = 0;
       float t = 0;
       const RESULT rc = AGeGetStatus(static_cast<AGeHandle_t>(h), &running, &mode, &t);
       *ok = std::isfinite(t);
       return rc;
     }},
    {"gc",
     [](AModuleInstConfig_t *c, void **h) {
       const RESULT rc = AGcInit(c);
       *h = reinterpret_cast<void *>(c->instanceIndex);
       return rc;
     },
     [](void *h) { AGcDisable(static_cast<AGcHandle_t>(h)); return AGcDeinit(static_cast<AGcHandle_t>(h)); },
     RAW(AGcSetAutoParamTable, AGcHandle_t, AGcAutoParamTable_t),
     RAW(AGcSetConfigure, AGcHandle_t, AGcConfig_t),
     [](void *h, uint32_t m) { return AGcSetMode(static_cast<AGcHandle_t>(h), m); },
     [](void *h, float g) { return AGcProcessFrame(static_cast<AGcHandle_t>(h), g); },
     [](void *h, bool on) { return on ? AGcEnable(static_cast<AGcHandle_t>(h)) : AGcDisable(static_cast<AGcHandle_t>(h)); },
     [](void *h, bool *ok) {
       uint32_t running = 0, mode = 0;
       AGcConfig_t s = {};
       const RESULT rc = AGcGetStatus(static_cast<AGcHandle_t>(h), &running, &mode, &s);
       *ok = std::isfinite(s.standardVal);
       return rc;
     }},
    {"dmsc",
     [](AModuleInstConfig_t *c, void **h) { const RESULT rc = ADemosaic2Init(c); *h = c->hModule; return rc; },
     [](void *h) {
       // The script may have left the module enabled, so it is switched off before Deinit. Only
       // Deinit's answer is returned, because a Disable that fails here is not what is being
       // judged.
       ADemosaic2Disable(static_cast<ADemosaic2Handle_t>(h));
       return ADemosaic2Deinit(static_cast<ADemosaic2Handle_t>(h));
     },
     RAW(ADemosaic2SetAutoParamTable, ADemosaic2Handle_t, ADemosaic2AutoParamTable_t),
     // The main and sub-block configurations, then a sub-block switch.
     [](void *p, Input &in) {
       auto h = static_cast<ADemosaic2Handle_t>(p);
       ADemosaic2CacConfig_t cac;
       ADemosaic2DemoireConfig_t demoire;
       ADemosaic2SharpenConfig_t sharpen;
       ADemosaic2SharpenLineConfig_t line;
       ADemosaic2SkinConfig_t skin;
       ADemosaic2DepurpleConfig_t depurple;
       ADemosaic2Config_t main;
       // All the records are taken before the first setter runs, so the position in the script
       // afterwards does not depend on which of them are accepted.
       in.take(&cac, sizeof cac);
       in.take(&demoire, sizeof demoire);
       in.take(&sharpen, sizeof sharpen);
       in.take(&line, sizeof line);
       in.take(&skin, sizeof skin);
       in.take(&depurple, sizeof depurple);
       in.take(&main, sizeof main);
       // The answers of these six setters are dropped; a refused sub-block record does not stop
       // the others from being tried.
       ADmscv2CacSetConfigure(h, &cac);
       ADemosaic2DemoireSetConfigure(h, &demoire);
       ADemosaic2SharpenSetConfigure(h, &sharpen);
       ADemosaic2SharpenLineSetConfigure(h, &line);
       ADemosaic2SkinSetConfigure(h, &skin);
       ADemosaic2DepurpleSetConfigure(h, &depurple);
       using Switch = RESULT (*)(ADemosaic2Handle_t);
       // Enable and disable alternate, and the modulus below must match the number of entries. A
       // byte of 14 gives 14 % 12 = 2, which is ADemosaic2DemoireEnable.
       static const Switch kSwitch[] = {ADmscv2CacEnable, ADmscv2CacDisable, ADemosaic2DemoireEnable,
                                        ADemosaic2DemoireDisable, ADemosaic2SharpenEnable, ADemosaic2SharpenDisable,
                                        ADemosaic2SharpenLineEnable, ADemosaic2SharpenLineDisable, ADemosaic2SkinEnable,
                                        ADemosaic2SkinDisable, ADemosaic2DepurpleEnable, ADemosaic2DepurpleDisable};
       const RESULT rc = kSwitch[in.byte() % 12](h);
       // A refused switch ends the step with its own code, and the main configuration is then not
       // set.
       if (rc != RET_SUCCESS) return rc;
       return ADemosaic2SetConfigure(h, &main);
     },
     [](void *h, uint32_t m) { return ADemosaic2SetMode(static_cast<ADemosaic2Handle_t>(h), m); },
     [](void *h, float g) { return ADemosaic2ProcessFrame(static_cast<ADemosaic2Handle_t>(h), g); },
     [](void *h, bool on) {
       return on ? ADemosaic2Enable(static_cast<ADemosaic2Handle_t>(h)) : ADemosaic2Disable(static_cast<ADemosaic2Handle_t>(h));
     },
     [](void *h, bool *ok) {
       uint32_t mode = 0;
       auto s = std::make_unique<ADemosaic2Status_t>();
       const RESULT rc = ADemosaic2GetStatus(static_cast<ADemosaic2Handle_t>(h), &mode, s.get());
       *ok = finite(s->cacCfg.aBlue, 6);
       return rc;
     }},
    {"ee",
     [](AModuleInstConfig_t *c, void **h) {
       const RESULT rc = AEeInit(c);
       *h = reinterpret_cast<void *>(c->instanceIndex);
       return rc;
     },
     [](void *h) { return AEeDeinit(static_cast<AEeHandle_t>(h)); },
     RAW(AEeSetAutoParamTable, AEeHandle_t, AEeAutoParamTable_t),
     // The main, CA and DCI configurations, then a curve-unit, CA or DCI switch.
     [](void *p, Input &in) {
       auto h = static_cast<AEeHandle_t>(p);
       AEeConfig_t main;
       AEeCaConfig_t ca;
       uint16_t dci[AEE_CURVE_POINTS];
       AEeDciCurveConfig_t curve;
       // As with the demosaic records, everything is read before the first call.
       in.take(&main, sizeof main);
       in.take(&ca, sizeof ca);
       in.take(dci, sizeof dci);
       in.take(&curve, sizeof curve);
       AEeCaSetConfigure(h, &ca);
       AEeDciSetConfigure(h, dci);
       AEeDciSetDciCurveConfigure(h, &curve);
       using Switch = RESULT (*)(AEeHandle_t);
       static const Switch kSwitch[] = {AEeCurveEnable, AEeCurveDisable, AEeCaEnable,
                                        AEeCaDisable,   AEeDciEnable,    AEeDciDisable};
       // Six switches, so a byte of 9 gives 9 % 6 = 3, which is AEeCaDisable.
       const RESULT rc = kSwitch[in.byte() % 6](h);
       if (rc != RET_SUCCESS) return rc;
       return AEeSetConfigure(h, &main);
     },
     [](void *h, uint32_t m) { return AEeSetMode(static_cast<AEeHandle_t>(h), m); },
     [](void *h, float g) { return AEeProcessFrame(static_cast<AEeHandle_t>(h), g); },
     [](void *h, bool on) { return on ? AEeEnable(static_cast<AEeHandle_t>(h)) : AEeDisable(static_cast<AEeHandle_t>(h)); },
     [](void *p, bool *ok) {
       auto h = static_cast<AEeHandle_t>(p);
       uint32_t running = 0, mode = 0;
       AEeConfig_t s = {};
       RESULT rc = AEeGetStatus(h, &running, &mode, &s);
       AEeDciStatus_t dci = {};
       bool_t on = BOOL_FALSE;
       // Asked even if the first status call failed; when both fail, the first one's code is the
       // one returned.
       const RESULT dciRc = AEeDciGetStatus(h, &dci, &on);
       *ok = std::isfinite(dci.dciCurveCfg.degamma) && finite(dci.dciCurveCfg.lowlumaIndex, 3);
       return rc != RET_SUCCESS ? rc : dciRc;
     }},
    {"gtm",
     [](AModuleInstConfig_t *c, void **h) { const RESULT rc = AGtmInit(c); *h = c->hModule; return rc; },
     [](void *h) { AGtmDisable(static_cast<AGtmHandle_t>(h)); return AGtmDeinit(static_cast<AGtmHandle_t>(h)); },
     [](void *h, Input &in) {
       auto r = std::make_unique<CamDeviceGtmAutoConfig_t>();
       in.take(r.get(), sizeof *r);
       // An odd byte folds the level into 1 to 3: 200 becomes 1 + 200 % 3 = 3. An even byte leaves
       // the raw level, so values far out of range are still tried.
       if (in.byte() & 1) r->edrLevel = static_cast<uint8_t>(1 + r->edrLevel % 3);  // EDR points more often
       return AGtmSetAutoParamTable(static_cast<AGtmHandle_t>(h), r.get());
     },
     // Colour weights, correction and curves, the correction switch, and the next frame's bins.
     [](void *p, Input &in) {
       auto h = static_cast<AGtmHandle_t>(p);
       CamDeviceGtmColorWeightConfig_t cw;
       CamDeviceGtmBlackWhiteCorrectionConfig_t bw;
       uint32_t select = 0, shift = 0, user[AGTM_CURVE_POINTS];
       AGtmPwlConfig_t pwl;
       AGtmLogCmpressConfig_t log;
       in.take(&cw, sizeof cw);
       in.take(&bw, sizeof bw);
       in.take(&select, sizeof select);
       in.take(&shift, sizeof shift);
       in.take(&pwl, sizeof pwl);
       in.take(&log, sizeof log);
       in.take(user, sizeof user);
       // One byte makes three choices: k % 3 the kind of histogram, bit 4 which half of a word the
       // single bin uses, and bit 3 whether the correction is switched on or off.
       const uint8_t k = in.byte();
       // With k % 3 equal to 0 nothing is added after this, which is the empty histogram.
       std::memset(gBins.words, 0, sizeof gBins.words);
       // k & 16 is either 0 or 16, so it serves directly as the shift: k = 1 fills the low bin of
       // the chosen word, k = 16 the high one.
       if (k % 3 == 1) gBins.words[in.byte() % (AGTM_HIST_BINS / 2)] = 0xFFFFu << (k & 16);
       if (k % 3 == 2) in.take(gBins.words, sizeof gBins.words);
       in.take(&gBins.lo, sizeof gBins.lo);
       in.take(&gBins.hi, sizeof gBins.hi);
       // These four answers are dropped; the step returns only that of the correction switch.
       AGtmSetConfigure(h, &cw);
       AGtmSetBwCorConfig(h, &bw);
       AGtmSetCurveSelect(h, &select);
       AGtmCurveSetConfig(h, &shift, &pwl, &log, user);
       return k & 8 ? AGtmBwCorEnable(h) : AGtmBwCorDisable(h);
     },
     [](void *h, uint32_t m) { return AGtmSetMode(static_cast<AGtmHandle_t>(h), m); },
     // A model frame with the chosen bins, then the step as the engine calls it.
     [](void *h, float g) {
       // Has to come before the step: at the end of this model frame Bins::load puts the chosen
       // bins where the module will read them.
       soc_isp_frame(0, 1);
       // Cleared so that a pair marked valid afterwards must come from this very frame and not
       // from an earlier one or from the WDR step that sets it from bytes.
       gHand.edr = 0, gHand.edrValid = 0;
       const RESULT rc = AGtmProcessFrame(static_cast<AGtmHandle_t>(h), &gHand.edr, &gHand.edrValid, g);
       // Takes precedence over the module's own result, so a bad value is reported even if the
       // step claims success.
       if (gHand.edrValid && !std::isfinite(gHand.edr)) return kBadEdr;
       return rc;
     },
     [](void *h, bool on) { return on ? AGtmEnable(static_cast<AGtmHandle_t>(h)) : AGtmDisable(static_cast<AGtmHandle_t>(h)); },
     [](void *h, bool *ok) {
       uint32_t running = 0, mode = 0;
       AGtmStatus_t s = {};
       const RESULT rc = AGtmGetStatus(static_cast<AGtmHandle_t>(h), &running, &mode, &s);
       *ok = std::isfinite(s.bwCor.bwcorMinLog) && std::isfinite(s.bwCor.bwcorMaxLog) && std::isfinite(s.bwCor.bwcorDampCoef);
       return rc;
     }},
    {"wdr",
     [](AModuleInstConfig_t *c, void **h) { const RESULT rc = AWdr52Init(c); *h = c->hModule; return rc; },
     [](void *h) { AWdr52Disable(static_cast<AWdr52Handle_t>(h)); return AWdr52Deinit(static_cast<AWdr52Handle_t>(h)); },
     [](void *h, Input &in) {
       auto r = std::make_unique<CamDeviceWdrAutoConfig_t>();
       in.take(r.get(), sizeof *r);
       return AWdrv52SetAutoConfig(static_cast<AWdr52Handle_t>(h), r.get());
     },
     // Every manual sub-block record, the user curve, the light switch and an EDR pair.
     [](void *p, Input &in) {
       auto h = static_cast<AWdr52Handle_t>(p);
       auto m = std::make_unique<AWdr52Config_t>();
       auto u = std::make_unique<CamDeviceWdrGammaUpConfig_t>();
       in.take(m.get(), sizeof *m);
       in.take(u.get(), sizeof *u);
// AWDR52_STORAGE applies this to each sub-block it lists, which gives one SetConfig call per
// member of the record. A sub-block added to that list is therefore covered here without further
// change. The answers are dropped.
#define WDR_STORE(Prefix, member, Type) Prefix##SetConfig(h, &m->member);
       AWDR52_STORAGE(WDR_STORE)
#undef WDR_STORE
       AWdr52GammaUpSetConfig(h, u.get());
       // Raw bytes, so the value may be NaN or infinite while marked valid. WDR frames see this
       // pair until the next tone-mapping frame clears it.
       in.take(&gHand.edr, sizeof gHand.edr);
       gHand.edrValid = in.byte() & 1;
       return in.byte() & 1 ? AWdrv52HaloColorFadingEnable(h) : AWdrv52HaloColorFadingDisable(h);
     },
     [](void *h, uint32_t m) { return AWdr52SetMode(static_cast<AWdr52Handle_t>(h), m); },
     [](void *h, float g) { return AWdr52ProcessFrame(static_cast<AWdr52Handle_t>(h), &gHand.edr, &gHand.edrValid, g); },
     [](void *h, bool on) { return on ? AWdr52Enable(static_cast<AWdr52Handle_t>(h)) : AWdr52Disable(static_cast<AWdr52Handle_t>(h)); },
     [](void *h, bool *ok) {
       uint32_t running = 0, mode = 0;
       auto s = std::make_unique<AWdr52Config_t>();
       // The floats are judged only after a successful call on a running module, as in the 2dnr
       // entry.
       const RESULT rc = AWdrv52GetStatus(static_cast<AWdr52Handle_t>(h), &running, &mode, s.get());
       *ok = rc != RET_SUCCESS || !running ||
             (std::isfinite(s->degammaCfg.degamma) && std::isfinite(s->gainLimitationCfg.maxGain) &&
              std::isfinite(s->saturationAdjustmentCfg.satRange) && std::isfinite(s->highLightCfg.hlcBaseLog) &&
              std::isfinite(s->manualGtmCfg.logAnchorXLog) && finite(s->haloColorFadingCfg.lightRedThrLog[0], 24));
       return rc;
     }},
    {"lsc",
     [](AModuleInstConfig_t *c, void **h) { const RESULT rc = ALscInit(c); *h = c->hModule; return rc; },
     [](void *h) { ALscDisable(static_cast<ALscHandle_t>(h)); return ALscDeinit(static_cast<ALscHandle_t>(h)); },
     RAW(ALscSetAutoConfigure, ALscHandle_t, CamDeviceLscAutoConfig_t),
     [](void *h, Input &in) {
       auto r = std::make_unique<CamDeviceLscManualConfig_t>();
       in.take(r.get(), sizeof *r);
       // The weights are not part of this configuration: they go to gHand and are used by later
       // lens shading frames.
       takeWeights(in);
       return ALscSetConfigure(static_cast<ALscHandle_t>(h), r.get());
     },
     [](void *h, uint32_t m) { return ALscSetMode(static_cast<ALscHandle_t>(h), m); },
     [](void *h, float g) { return ALscProcessFrame(static_cast<ALscHandle_t>(h), gHand.weights, gHand.awbValid, g); },
     [](void *h, bool on) {
       // The store of profiles is handed over at each enable, so the first enable in the program
       // is also what builds it.
       return on ? ALscEnable(static_cast<ALscHandle_t>(h), lscStore()) : ALscDisable(static_cast<ALscHandle_t>(h));
     },
     [](void *h, bool *ok) {
       uint32_t running = 0, mode = 0;
       auto s = std::make_unique<CamDeviceLscManualConfig_t>();
       *ok = true;
       return ALscGetStatus(static_cast<ALscHandle_t>(h), &running, &mode, s.get());
     }},
    {"rgbir",
     [](AModuleInstConfig_t *c, void **h) { const RESULT rc = ARgbirInit(c); *h = c->hModule; return rc; },
     [](void *h) { ARgbirDisable(static_cast<ARgbirHandle_t>(h)); return ARgbirRelease(static_cast<ARgbirHandle_t>(h)); },
     RAW(ARgbirSetInternalConfigure, ARgbirHandle_t, ARgbirInternalConfig_t),
     RAW(ARgbirSetConfigure, ARgbirHandle_t, ARgbirConfig_t),
     [](void *h, uint32_t m) { return ARgbirSetMode(static_cast<ARgbirHandle_t>(h), m); },
     // No per-frame step: the patterns and the IR path, from the value's integer part.
     [](void *p, float g) {
       auto h = static_cast<ARgbirHandle_t>(p);
       // The range is tested before the cast because converting NaN, a negative or a too large
       // float to an unsigned integer is undefined. Such gains become 7.
       const uint32_t v = std::isfinite(g) && g >= 0 && g < 64 ? static_cast<uint32_t>(g) : 7;
       // The lowest bit picks the call and the rest is its argument, from 0 to 31: gain 5.9
       // becomes 5 and sets output pattern 2, gain 4 selects IR path 2. Large arguments are there
       // to be refused.
       return v & 1 ? ARgbirSetOutBpt(h, v >> 1) : ARgbirSetIrSel(h, v >> 1);
     },
     [](void *p, bool on) {
       auto h = static_cast<ARgbirHandle_t>(p);
       // Done for on and off alike and with the answers dropped, so these two settings are also
       // changed while the module is disabled.
       ARgbirRcccEnable(h), ARgbirIrRawOutDisable(h);
       return on ? ARgbirEnable(h) : ARgbirDisable(h);
     },
     [](void *h, bool *ok) {
       uint32_t running = 0, rccc = 0, raw = 0, mode = 0;
       ARgbirConfig_t s = {};
       const RESULT rc = ARgbirGetStatus(static_cast<ARgbirHandle_t>(h), &running, &rccc, &raw, &mode, &s);
       *ok = finite(s.ccMatrix[0], 12);
       return rc;
     }},
};
// Sizes the handle array in run and is the modulus for the opcode's module number.
constexpr size_t kCount = sizeof kModules / sizeof kModules[0];

}  // namespace

size_t moduleCount() { return kCount; }

// counts may be null; otherwise it needs 16 entries, and the results are added to what is already
// there, so a caller can total several runs.
std::string run(LumicDrvHandle_t driver, const uint8_t *data, size_t size, uint32_t *counts) {
  Input in{data, size};
  void *handles[kCount] = {};
  std::string error;
  // Both records outlive a run, so without this a script could start with weights, an EDR pair or
  // bins left by the previous one.
  gHand = {};
  gBins = {};
  // A picture the WDR block can be enabled on, and the tone-mapping bins the bytes choose.
  LumicIspSetAcqResolution(driver, 0, 0, 1920, 1080);
  // Ties the hook to this scope: it is registered as the object is made and removed on every way
  // out of run, the early return for a failed init included.
  struct Engine {
    int id = soc_isp_engine_add(SOC_ISP_PHASE_FRAME_END, Bins::load, &gBins);
    ~Engine() { soc_isp_engine_remove(id); }
  } engine;
  for (size_t m = 0; m < kCount; m++) {
    // A fresh record for each module, so no Init sees a handle or index written by the one before
    // it.
    AModuleInstConfig_t cfg = {};
    cfg.hLumic = driver;
    if (kModules[m].init(&cfg, &handles[m]) != RET_SUCCESS) return std::string(kModules[m].name) + ": init failed";
  }
  // Ends at 256 steps, at the end of the script or at the first error. The input is tested before
  // an opcode is read, but a step may still run out in the middle and then works on zeros.
  for (int step = 0; step < 256 && in.left > 0 && error.empty(); step++) {
    // The low three bits are the operation and the upper five the module: 83 is 10 * 8 + 3, so it
    // runs a frame of entry 10, wdr. The upper part goes up to 31 and wraps around the table.
    const uint8_t op = in.byte();
    const Module &mod = kModules[(op >> 3) % kCount];
    void *h = handles[(op >> 3) % kCount];
    RESULT rc = RET_SUCCESS;
    bool ok = true;
    switch (op & 7) {
      case 0: rc = mod.table(h, in); break;
      case 1: rc = mod.config(h, in); break;
      // Gives 0 to 3, so a value past the modes 0 to 2 is tried as well.
      case 2: rc = mod.mode(h, in.byte() % 4); break;
      case 3:
      // Two of the eight codes lead here, as they do for status through the default, so frames
      // come up twice as often as a table or a mode change.
      case 4: rc = mod.frame(h, in.gain()); break;
      case 5: rc = mod.onOff(h, in.byte() & 1); break;
      default: rc = mod.status(h, &ok); break;
    }
    // The bounds keep the index inside the caller's array; results outside them are not counted
    // but are still judged below.
    if (counts && rc >= 0 && rc < 16) counts[rc]++;
    if (!allowed(rc)) error = std::string(mod.name) + ": result " + std::to_string(rc);
    if (!ok) error = std::string(mod.name) + ": a reported value is not finite";
  }
  // Runs after an error too, so each module is released in any case: the release call stands first
  // in the condition. A failure is reported only if there is no earlier error to keep.
  for (size_t m = 0; m < kCount; m++)
    if (kModules[m].release(handles[m]) != RET_SUCCESS && error.empty()) error = std::string(kModules[m].name) + ": release";
  return error;
}

}  // namespace tuningframes
