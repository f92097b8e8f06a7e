// Rows of the module calls written by hand (those whose own checks or conversions differ from
// the row forms), so that the shared tests and the fuzz target reach every call. Their
// arguments are taken from the three buffers a row is given: a pointer argument is the buffer,
// an integer argument is read from the start of it. Calls keyed ISP_BLOCK_COUNT belong to no
// single block (ISP-wide calls, video input, colour space).
#include <string.h>

#include <type_traits>
#include <utility>

#include "agtm.h"
#include "cam_engine_calls.h"

namespace cam_engine::calls {
namespace {

using H = CamEngineHandle_t;

template <class T>
T argOf(void *p) {
  if constexpr (std::is_pointer_v<T>) {
    return static_cast<T>(p);
  } else {
    T v{};
    if (p) memcpy(&v, p, sizeof v);
    return v;
  }
}

template <class T>
constexpr size_t pointee() {
  if constexpr (std::is_pointer_v<T>) {
    using P = std::remove_cv_t<std::remove_pointer_t<T>>;
    if constexpr (std::is_void_v<P>) {
      return 0;
    } else {
      return sizeof(P);
    }
  } else {
    return sizeof(T);
  }
}

template <class... A, size_t... I>
RESULT callWith(RESULT (*f)(H, A...), H h, void *const (&p)[3], std::index_sequence<I...>) {
  return f(h, argOf<A>(p[I < 2 ? I : 2])...);  // arguments beyond the third share the third buffer
}
template <class... A>
constexpr size_t arity(RESULT (*)(H, A...)) {
  return sizeof...(A);
}
template <auto F>
RESULT invokeAny(H h, void *a, void *b, void *c) {
  void *const p[3] = {a, b, c};
  return callWith(F, h, p, std::make_index_sequence<arity(F)>{});
}
template <class... A>
constexpr size_t largest(RESULT (*)(H, A...)) {
  size_t n = 0;
  ((n = pointee<A>() > n ? pointee<A>() : n), ...);
  return n;
}

void noEvent(uint32_t, void *, void *) {}

// X(block, call, state rule, code for null pointers, record size or 0: the largest argument's)
#define CE_OWN_(block, fn, rule, code, size)                                                                  \
  Entry {                                                                                                     \
    #fn, ISP_BLOCK_##block, Op::kOther, Rule::rule, code, NullAt::kBefore,                                    \
        static_cast<uint16_t>((size) != 0 ? (size) : largest(fn)), invokeAny<fn>                                   \
  }
const Entry kEntries[] = {
    CE_OWN_(2DNR, CamEngine2DnrInit, kNone, 0, 0),
    CE_OWN_(2DNR, CamEngine2DnrRelease, kNone, 0, 0),
    CE_OWN_(BLS, CamEngineBlsGetBitWidth, kNone, 9, 0),
    CE_OWN_(BLS, CamEngineBlsGetStatus, kRun, 9, 0),
    CE_OWN_(BLS, CamEngineBlsSetBitWidth, kNone, 0, 0),
    CE_OWN_(CCM, CamEngineCcmEnable, kNone, 0, 0),
    CE_OWN_(CCM, CamEngineCcmGetMode, kRun, 9, 0),
    CE_OWN_(CCM, CamEngineCcmGetModeForStatus, kNone, 9, 0),
    CE_OWN_(CCM, CamEngineCcmGetStatus, kRun, 8, 0),
    CE_OWN_(CCM, CamEngineCcmSetMode, kRun, 9, 0),
    CE_OWN_(CPD, CamEngineCmpdExpandGetConfig, kRun, 9, 0),
    CE_OWN_(CPD, CamEngineCmpdExpandSetConfig, kRun, 9, 0),
    CE_OWN_(CPD, CamEngineCpdExpandGetStatus, kRun, 9, 0),
    CE_OWN_(COUNT, CamEngineCsmSetConfig, kRun, 9, 9 * sizeof(float)),
    CE_OWN_(DG, CamEngineDgGetConfig, kRun, 9, 0),
    CE_OWN_(DG, CamEngineDgGetStatus, kRun, 9, 0),
    CE_OWN_(DG, CamEngineDgSetConfig, kRun, 9, 0),
    CE_OWN_(TPG, CamEngineDisableTpg, kNone, 0, 0),
    CE_OWN_(DMSC, CamEngineDmsc2GetStatus, kRun, 9, 0),
    CE_OWN_(EE, CamEngineEeGetEeMode, kNone, 9, 0),
    CE_OWN_(EE, CamEngineEeGetStatus, kRun, 9, 0),
    CE_OWN_(TPG, CamEngineEnableTpg, kNone, 0, 0),
    CE_OWN_(EXPV2, CamEngineExpV2GetStatistics, kRun, 9, 16384),
    CE_OWN_(EXPV2, CamEngineExpV2SetInputSel, kRun, 0, 0),
    CE_OWN_(EXPV2, CamEngineExpv2GetInputSel, kRun, 9, 0),
    CE_OWN_(EXPV2, CamEngineExpv2GetMeasuringWindow, kRun, 9, 0),
    CE_OWN_(EXPV2, CamEngineExpv2IsEnable, kRun, 9, 0),
    CE_OWN_(EXPV2, CamEngineExpv2SetMeasuringWindow, kRun, 9, 0),
    CE_OWN_(COUNT, CamEngineGetAutoWorkMode, kNone, 9, 0),
    CE_OWN_(WB, CamEngineGetNativeHdrWbCurentGains, kNone, 13, 16),
    CE_OWN_(WB, CamEngineGetRgbirWbCurentGains, kNone, 13, 16),
    CE_OWN_(COUNT, CamEngineGetYuvRangeConfig, kNone, 8, 0),
    CE_OWN_(GTM, CamEngineGtmBlackWhiteCorrectionEnGetConfig, kNone, 0, 0),
    CE_OWN_(GTM, CamEngineGtmCurveGetConfig, kNone, 0, 0),
    CE_OWN_(GTM, CamEngineGtmCurveSetConfig, kNone, 0, 0),
    CE_OWN_(GTM, CamEngineGtmGetStatus, kRun, 9, 0),
    CE_OWN_(GTM, CamEngineGtmGetCurrentPara, kNone, 9, 0),
    CE_OWN_(GTM, CamEngineGtmCurveGetCurrentConfig, kNone, 9, 0),
    CE_OWN_(GTM, CamEngineGtmCurveGetCurrentCurveSelect, kNone, 9, 0),
    CE_OWN_(GTM, CamEngineGtmCurveGetCurrentShiftBit, kNone, 9, 0),
    CE_OWN_(GTM, CamEngineGtmInit, kNone, 0, 0),
    CE_OWN_(GTM, CamEngineGtmRelease, kNone, 0, 0),
    CE_OWN_(HIST64, CamEngineHist64GetConfig, kRun, 9, 0),
    CE_OWN_(HIST64, CamEngineHist64IsEnabled, kRun, 9, 0),
    CE_OWN_(HIST64, CamEngineHist64SetCoeff, kNone, 9, 0),
    CE_OWN_(HIST64, CamEngineHist64SetConfig, kRun, 9, 0),
    CE_OWN_(HIST64, CamEngineHist64SetHist64Channel, kNone, 9, 0),
    CE_OWN_(HIST64, CamEngineHist64SetHist64Mode, kNone, 9, 0),
    CE_OWN_(HIST256, CamEngineHistGetConfig, kRun, 9, 0),
    CE_OWN_(HIST256, CamEngineHistGetHist256Mode, kNone, 9, 0),
    CE_OWN_(HIST256, CamEngineHistIsEnabled, kRun, 9, 0),
    CE_OWN_(HIST256, CamEngineHistSetConfig, kRun, 9, 0),
    CE_OWN_(HIST256, CamEngineHistSetHist256Mode, kNone, 9, 0),
    CE_OWN_(GE, CamEngineInitAGe, kNone, 0, 0),
    CE_OWN_(FUSA, CamEngineIspFuSaCrcGetConfig, kRun, 9, 0),
    CE_OWN_(FUSA, CamEngineIspFuSaCrcGetLevel, kNone, 9, 0),
    CE_OWN_(FUSA, CamEngineIspFuSaCrcGetRoi, kNone, 9, 0),
    CE_OWN_(FUSA, CamEngineIspFuSaCrcSetConfig, kRun, 9, 0),
    CE_OWN_(FUSA, CamEngineIspFuSaCrcSetCrcLevelandRoi, kNone, 9, 0),
    CE_OWN_(FUSA, CamEngineIspFuSaCrcSetInReverse, kNone, 9, 0),
    CE_OWN_(FUSA, CamEngineIspFuSaCrcSetOutReverse, kNone, 9, 0),
    CE_OWN_(FUSA, CamEngineIspFuSaCrcSetRoi, kNone, 9, 0),
    CE_OWN_(FUSA, CamEngineIspFuSaCrcSetXor, kNone, 9, 0),
    CE_OWN_(FUSA, CamEngineIspFuSaPixelCountGetConfig, kRun, 9, 0),
    CE_OWN_(FUSA, CamEngineIspFuSaPixelCountSetConfig, kRun, 0, 0),
    CE_OWN_(FUSA, CamEngineIspFuSaTimeOutEnable, kRun, 0, 0),
    CE_OWN_(LSC, CamEngineLscEnable, kRun, 0, 0),
    CE_OWN_(COUNT, CamEngineReadRegister, kNone, 8, 0),
    CE_OWN_(GE, CamEngineReleaseAGe, kNone, 0, 0),
    CE_OWN_(RGBIR, CamEngineRgbirGetCurrentConfig, kNone, 9, 0),
    CE_OWN_(RGBIR, CamEngineRgbirGetOutBpt, kNone, 9, 0),
    CE_OWN_(RGBIR, CamEngineRgbirGetSp1IrSel, kNone, 9, 0),
    CE_OWN_(RGBIR, CamEngineRgbirGetStatus, kRun, 9, 0),
    CE_OWN_(RGBIR, CamEngineRgbirSetMode, kRun, 0, 0),
    CE_OWN_(RGBIR, CamEngineRgbirSetOutBpt, kNone, 0, 0),
    CE_OWN_(RGBIR, CamEngineRgbirSetSp1IrSel, kNone, 0, 0),
    CE_OWN_(RGBIR, CamEngineRgbirWbSetGains, kNone, 13, 16),
    CE_OWN_(COUNT, CamEngineSetAutoWorkMode, kNone, 0, 0),
    CE_OWN_(COUNT, CamEngineSetLowPower, kNone, 0, 0),
    CE_OWN_(WB, CamEngineSetNativeHdrWbGains, kNone, 13, 16),
    CE_OWN_(COUNT, CamEngineSetYuvRangeConfig, kNone, 8, 0),
    CE_OWN_(TPG, CamEngineTpgConfig, kNone, 13, 0),
    CE_OWN_(COUNT, CamEngineVideoInSetMcmWrCfg, kNone, 13, 0),
    CE_OWN_(COUNT, CamEngineVideoInSetPath, kNone, 0, 0),
    CE_OWN_(WB, CamEngineWbDisable, kRun, 0, 0),
    CE_OWN_(WB, CamEngineWbEnable, kRun, 0, 0),
    CE_OWN_(WB, CamEngineWbGainsIsInRange, kNone, 13, 16),
    CE_OWN_(WB, CamEngineWbGetConfig, kRun, 13, 16),
    CE_OWN_(WB, CamEngineWbGetCurentConfig, kRun, 13, 16),
    CE_OWN_(WB, CamEngineWbGetCurentGains, kNone, 13, 16),
    CE_OWN_(WB, CamEngineWbGetStatus, kRun, 13, 16),
    CE_OWN_(WB, CamEngineWbSetConfig, kRun, 13, 16),
    CE_OWN_(WB, CamEngineWbSetGains, kNone, 13, 16),
    CE_OWN_(WDR, CamEngineWdrv52HaloColorFadingEnGetConfig, kRun, 13, 0),
    CE_OWN_(COUNT, CamEngineWriteRegister, kNone, 0, 0),
    Entry{"CamEngineIspFuSaRegisterEventCb", ISP_BLOCK_FUSA, Op::kOther, Rule::kNone, 0, NullAt::kBefore, 0,
          [](H h, void *a, void *, void *) -> RESULT {
            // The harness's own callback: the buffers carry no code.
            const RESULT rc = CamEngineIspFuSaRegisterEventCb(h, a ? noEvent : nullptr, nullptr);
            if (rc == RET_SUCCESS) static_cast<void>(CamEngineIspFuSaDeRegisterEventCb(h));
            return rc;
          }},
};
#undef CE_OWN_
}  // namespace

Entries ownEntries() { return {kEntries, sizeof kEntries / sizeof kEntries[0]}; }
}  // namespace cam_engine::calls
