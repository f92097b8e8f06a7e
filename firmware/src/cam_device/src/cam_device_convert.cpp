// The conversions of public values into the engine's, each a table of rows with what a value
// outside them gives: a failure with its trace, or a fixed value without one.
#include "cam_device_internal.h"

namespace {

using camdev::MapRow;

// One conversion held as data, so a single lookup serves every table. `fails` decides which later
// fields are read: when true, `fallback` is ignored and set to 0; when false, `failure` and `text`
// are ignored, so those entries carry 0 and nullptr.
struct Conversion {
  const char *name;
  const MapRow *rows;
  size_t count;
  bool fails;          // true: trace and answer `failure`; false: write `fallback`
  uint32_t fallback;
  RESULT failure;
  // Must take a %s and then a %d, because convert() passes `name` and the rejected value in that
  // order.
  const char *text;
};

// Values 2 and 3 both give 2, so the result can't be mapped back to the input.
constexpr MapRow kInputType[] = {{1, 1}, {2, 2}, {3, 2}};
// Not an identity: 2 gives 3 and 3 gives 2.
constexpr MapRow kWorkMode[] = {{1, 1}, {2, 3}, {3, 2}};
// Here the rows serve as a range check, since values pass unchanged: 4 gives 4, while 0 and 5
// match no row.
constexpr MapRow kOneToFour[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}};
constexpr MapRow kOneToThree[] = {{1, 1}, {2, 2}, {3, 3}};
constexpr MapRow kPath[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
constexpr MapRow kInputSelection[] = {{8, 5}, {10, 3}};
constexpr MapRow kCcir[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}};
// One row is enough because the fallback supplies the other answer: 0 gives 1, anything else gives
// 2.
constexpr MapRow kPolarity[] = {{0, 1}};
constexpr MapRow kSampleEdge[] = {{1, 2}};
constexpr MapRow kVinType[] = {{1, 4}, {4, 4}, {8, 3}};

// Expands to two initialisers, the row pointer and the row count. It needs the array itself, as
// sizeof on a pointer would give a wrong count.
#define ROWS_(r) r, sizeof r / sizeof r[0]
constexpr Conversion kInputTypeConv = {"CamDeviceConvertInputType", ROWS_(kInputType), true, 0, RET_WRONG_CONFIG,
                                       " %s: cam device input typenot config right:%d\n"};
constexpr Conversion kWorkModeConv = {"CamDeviceConvertWorkMode", ROWS_(kWorkMode), true, 0, RET_WRONG_CONFIG,
                                      " %s: cam device work mode not config right:%d\n"};
constexpr Conversion kPortConv = {"CamDeviceConvertMcmPortId", ROWS_(kOneToFour), true, 0, RET_OUT_OF_RANGE,
                                  "%s: CamDeviceStreamPortId outOfRange (%d)\n"};
constexpr Conversion kOutputTypeConv = {"CamDeviceConvertOutputType", ROWS_(kOneToThree), true, 0, RET_OUT_OF_RANGE,
                                        "%s: CamDeviceOutputType outOfRange (%d)\n"};
constexpr Conversion kPathConv = {"CamDeviceConvertPath", ROWS_(kPath), true, 0, RET_OUT_OF_RANGE,
                                  "%s: CamDevicePipeOutPath outOfRange (%d)\n"};
constexpr Conversion kInputSelConv = {"CamDeviceConvertAcqInputSelection", ROWS_(kInputSelection), false, 1, 0, nullptr};
constexpr Conversion kCcirConv = {"CamDeviceConvertAcqCCIRSequence", ROWS_(kCcir), true, 0, RET_UNSUPPORTED_ID,
                                  "%s error ccir sequence configuration! %d \n"};
constexpr Conversion kPolarityConv = {"CamDeviceConvertAcqSignalPolarity", ROWS_(kPolarity), false, 2, 0, nullptr};
constexpr Conversion kSampleEdgeConv = {"CamDeviceConvertAcqSampleEdge", ROWS_(kSampleEdge), false, 1, 0, nullptr};
constexpr Conversion kVinTypeConv = {"CamDeviceConvertVinType", ROWS_(kVinType), true, 0, RET_UNSUPPORTED_ID,
                                     "%s: unsupport vin type configuration! %d \n"};
#undef ROWS_

// Returns at the first matching row. Work mode 2 writes 3 and succeeds; work mode 7 is traced,
// returns RET_WRONG_CONFIG and leaves *out untouched.
RESULT convert(const Conversion &k, uint32_t v, uint32_t *out) {
  if (!out) return RET_NULL_POINTER;
  for (size_t i = 0; i < k.count; i++)
    if (k.rows[i].from == v) return *out = k.rows[i].to, RET_SUCCESS;
  // The fallback also returns RET_SUCCESS, so a caller can't tell it from a matched row.
  if (!k.fails) return *out = k.fallback, RET_SUCCESS;
  trace(0, CAM_DEV_ERROR, k.text, k.name, v);
  return k.failure;
}

}  // namespace

extern "C" {

RESULT CamDeviceConvertInputType(uint32_t v, uint32_t *o) { return convert(kInputTypeConv, v, o); }
RESULT CamDeviceConvertWorkMode(uint32_t v, uint32_t *o) { return convert(kWorkModeConv, v, o); }
RESULT CamDeviceConvertMcmPortId(uint32_t v, uint32_t *o) { return convert(kPortConv, v, o); }
RESULT CamDeviceConvertOutputType(uint32_t v, uint32_t *o) { return convert(kOutputTypeConv, v, o); }
RESULT CamDeviceConvertPath(uint32_t v, uint32_t *o) { return convert(kPathConv, v, o); }
RESULT CamDeviceConvertAcqInputSelection(uint32_t v, uint32_t *o) { return convert(kInputSelConv, v, o); }
RESULT CamDeviceConvertAcqCCIRSequence(uint32_t v, uint32_t *o) { return convert(kCcirConv, v, o); }
RESULT CamDeviceConvertAcqSignalPolarity(uint32_t v, uint32_t *o) { return convert(kPolarityConv, v, o); }
RESULT CamDeviceConvertAcqSampleEdge(uint32_t v, uint32_t *o) { return convert(kSampleEdgeConv, v, o); }
RESULT CamDeviceConvertVinType(uint32_t v, uint32_t *o) { return convert(kVinTypeConv, v, o); }

// Modes 1 and 2 use the configured port, any other mode gets port 1. The context must not be null,
// as it is read without a test.
uint32_t CamDeviceGetMcmPortId(const CamDeviceCtx_t *c) { return (c->workMode == 1 || c->workMode == 2) ? c->mcmPortId : 1; }

// Turns the pattern of the active input into 1 to 4, one above the public value. It also changes
// the context when the pattern is an RGB-IR one.
RESULT CamDeviceConvertBayerPattern(CamDeviceCtx_t *c, uint32_t *pOut) {
  if (!c || !pOut) return RET_NULL_POINTER;
  uint32_t pattern = 0;
  if (c->inputType == CAMDEV_INPUT_TYPE_SENSOR) pattern = c->sensor.bayerPattern;
  else if (c->inputType == CAMDEV_INPUT_TYPE_IMAGE) pattern = c->inFmt[c->bufCtrl.chainRunning[7] ? 1 : 0].bayerPattern;
  else return RET_UNSUPPORTED_ID;
  // The whole RGB-IR range collapses to pattern 0, so *pOut becomes 1. rgbirOutPattern is written
  // only on this branch and otherwise keeps its earlier value.
  if (pattern >= CAMDEV_RAW_RGBIR_PAT_BGGIR && pattern <= CAMDEV_RAW_RGBIR_PAT_RYYCY) {
    c->rgbirOutPattern = CAMDEV_RGBIR_OUT_PAT_RGGB;
    pattern = 0;
  }
  // This failure sets *pOut to 0, which no successful call yields; an unsupported input type
  // returns earlier and leaves *pOut as it was.
  if (pattern > 3) {
    *pOut = 0;
    trace(0, CAM_DEV_ERROR, "%s bayer pattern is invalid! %d \n", __func__, pattern);
    return RET_INVALID_PARM;
  }
  *pOut = pattern + 1;
  return RET_SUCCESS;
}

// Each field is stored right after its own check, so an error leaves the earlier ones written:
// with mcmSelection 2, mcmOption is already set.
RESULT CamDeviceConfigEngineMcmMode(const CamDeviceCtx_t *c, CamEngineConfig_t *k) {
  if (!c || !k) return RET_NULL_POINTER;
  // Zero is rejected here, unlike in the two checks below, which accept 0 and 1.
  if (c->mcmOperation < 1 || c->mcmOperation > 2) {
    trace(0, CAM_DEV_ERROR, "%s: CamDeviceMcmOperation outOfRange (%d)\n", __func__, c->mcmOperation);
    return RET_OUT_OF_RANGE;
  }
  k->mcmOption = c->mcmOperation;
  if (c->mcmSelection > 1) {
    trace(0, CAM_DEV_ERROR, "%s: CamDeviceMcmSelection outOfRange (%d)\n", __func__, c->mcmSelection);
    return RET_OUT_OF_RANGE;
  }
  k->mcmSelection = c->mcmSelection;
  if (c->mcmRegCfgMode > 1) {
    trace(0, CAM_DEV_ERROR, "%s: CamDeviceMcmRegCfgMode outOfRange (%d)\n", __func__, c->mcmRegCfgMode);
    return RET_OUT_OF_RANGE;
  }
  k->mcmRegCfgMode = c->mcmRegCfgMode;
  return RET_SUCCESS;
}

RESULT CamDeviceConfigEngineTileMode(const CamDeviceCtx_t *c, CamEngineConfig_t *k) {
  if (!c || !k) return RET_NULL_POINTER;
  if (c->tileOp > 2) {
    trace(0, CAM_DEV_ERROR, " %s: cam device tile mode operation not config right:%d\n", __func__, c->tileOp);
    return RET_WRONG_CONFIG;
  }
  k->tileProcess = c->tileOp;
  // With tileOp 0 the joint mode is neither checked nor stored, so k->tileJointMode keeps what it
  // held.
  if (c->tileOp != 0) {
    if (c->tileNum < 1 || c->tileNum > 3) {
      trace(0, CAM_DEV_ERROR, " %s: cam device tile mode joint  not config right:%d\n", __func__, c->tileNum);
      return RET_WRONG_CONFIG;
    }
    k->tileJointMode = c->tileNum;
  }
  // Piece counts matter only for tileNum 3; with any other value xPieces and yPieces stay
  // unwritten.
  if (c->tileNum == 3) {
    if (c->xPices < 1 || c->xPices > 4) {
      trace(0, CAM_DEV_ERROR, " %s: cam device tile config xPices not config right:%d\n", __func__, c->xPices);
      return RET_WRONG_CONFIG;
    }
    if (c->yPices < 1 || c->yPices > 3) {
      trace(0, CAM_DEV_ERROR, " %s: cam device tile config yPices not config right:%d\n", __func__, c->yPices);
      return RET_WRONG_CONFIG;
    }
    // The checks above limit the counts to 4 and 3, so narrowing to uint8_t loses nothing.
    k->xPieces = static_cast<uint8_t>(c->xPices);
    k->yPieces = static_cast<uint8_t>(c->yPices);
  }
  return RET_SUCCESS;
}

}  // extern "C"
