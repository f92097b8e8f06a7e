// The AE controller's settings: the exposure table limited to the sensor's ranges, the
// regions of interest checked against the measurement window, the mode, and the configuration
// checked against one table of ranges. A refused set stores nothing.
#include <string.h>

#include "ae_ctrl_internal.h"

using namespace aectrl;

namespace {

// The ISP gain has fixed limits, while the limits of the sensor gains and the exposure time are
// asked from the sensor on each set.
constexpr float kMinIspGain = 1.0f, kMaxIspGain = 255.0f;

// Common entry: controller and library handle present, record present.
template <typename Fn>
RESULT setting(AeCtrlContext_t *c, const void *record, const char *name, const char *noLibrary, Fn fn) {
  // This test comes before Scope is built, because Scope takes the controller. fn runs without the
  // mutex: a caller that touches the input block wraps that part in locked() itself.
  if (c == nullptr || record == nullptr) {
    trace(0, AE_CTRL_ERROR, "%s hAeiHandle is NULL\n", name);
    return RET_NULL_POINTER;
  }
  const Scope scope(c, name);
  if (c->hAeiHandle == nullptr) return scope.fail(RET_NULL_POINTER, noLibrary);
  return scope.out(fn(scope));
}

constexpr const char *kNoLibrary = "Index:%d, %s hAeiHandle is NULL\n";

// ---- exposure table ----

struct RowLimit {
  float CamDeviceEsTable_t::*field;
  const char *linearMessage;
  const char *hdrMessage;
};

// Runs under the mutex, with a row count the caller has already held to 8 or less. Values outside
// the sensor's ranges are limited and traced, not refused, so an odd table still ends in
// RET_SUCCESS.
RESULT storeExpTable(AeCtrlContext_t *c, CamDeviceExpTable_t *t, const IsiSensorAeBaseInfo_t &info, uint32_t hdrMode) {
  CamDeviceExpTable_t &stored = c->input.expTable;
  stored.expTableNum = t->expTableNum;
  if (t->expTableNum == 0) {
    memset(stored.expTable, 0, sizeof stored.expTable);
    trace(0, AE_CTRL_INFO, "Index:%d AE LOG: the exp table number is zero, %s (out)\n", c->index, "AeCtrlSetExpTable");
    return RET_SUCCESS;
  }
  // Index into the sensor's range arrays: entry 4 holds the limits for linear mode, entry 0 is
  // taken for every other mode. The HDR messages name entry 0 the long exposure.
  const unsigned e = hdrMode == ISI_SENSOR_MODE_LINEAR ? 4u : 0u;
  const bool hdr = e == 0;
  struct Range {
    float CamDeviceEsTable_t::*field;
    float lo, hi;
    const char *message;
  };
  // Built on each call because three of the four limits come from info. The messages take the
  // arguments in the order index, row, value, maximum, minimum, which the trace below must keep.
  const Range ranges[] = {
      {&CamDeviceEsTable_t::aGain, info.aGainRange[e].min, info.aGainRange[e].max,
       hdr ? "Index:%d table:%d, Aagain %f out of range, max aLongGain:%f, min aLongGain:%f\n"
           : "Index:%d table:%d, Aagain %f out of range, max gain:%f, min gain:%f\n"},
      {&CamDeviceEsTable_t::dGain, info.dGainRange[e].min, info.dGainRange[e].max,
       hdr ? "Index:%d table:%d, dGain %f out of range, max dLongGain:%f, min dLongGain:%f\n"
           : "Index:%d table:%d, dGain %f out of range, max dGain:%f, min dGain:%f\n"},
      {&CamDeviceEsTable_t::exposureTime, info.intTimeRange[e].min, info.intTimeRange[e].max,
       hdr ? "Index:%d table:%d, exposureTime %f out of range, max longIntTime:%f, min longIntTime:%f\n"
           : "Index:%d table:%d, exposureTime %f out of range, max exposureTime:%f, min exposureTime:%f\n"},
      {&CamDeviceEsTable_t::ispGain, kMinIspGain, kMaxIspGain,
       "Index:%d table:%d, ispGain %f out of range, max ispGain:%f, min ispGain:%f\n"},
  };
  for (uint32_t row = 0; row < t->expTableNum; ++row) {
    CamDeviceEsTable_t &r = t->expTable[row];
    for (const Range &range : ranges) {
      // A reference into the caller's row, so the correction below changes that row before it is
      // copied to the store.
      float &v = r.*range.field;
      const float limited = limit(v, range.lo, range.hi);
      // NaN is unequal to whatever limit() gives back, so it enters here as well, and finite()
      // adds an infinity that equals its own limit. With the ISP gain, 300 becomes 255 and 0.5
      // becomes 1. The trace runs before the assignment so that it shows the value that was asked
      // for.
      if (limited != v || !finite(v)) {
        trace(0, AE_CTRL_WARN, range.message, c->index, row, static_cast<double>(v), static_cast<double>(range.hi),
              static_cast<double>(range.lo));
        v = limited;  // in the caller's record too
      }
    }
    // Copied after all four fields are limited, so the stored row and the caller's row agree.
    stored.expTable[row] = r;
  }
  // Rows beyond the count never mix stale values into the split.
  for (uint32_t row = t->expTableNum; row < 8; ++row) memset(&stored.expTable[row], 0, sizeof stored.expTable[row]);
  // Marks the input block as changed for the library's next run.
  c->input.settingsChanged = 1;
  return RET_SUCCESS;
}

// ---- regions of interest ----

RESULT roiRangeCheck(AeCtrlContext_t *c, const CamDeviceRoi_t *roi) {
  // The window is read from the ISP on each check, so the regions are judged against the one in
  // force now. This function stores nothing. A failed read ends the check with the ISP call's own
  // result.
  uint16_t h = 0, v = 0, w = 0, ht = 0;
  const RESULT r = isp().getMeasuringWindow(c->hLumic, &h, &v, &w, &ht);
  if (r != RET_SUCCESS) {
    trace(0, AE_CTRL_ERROR, "Index:%d, Get the isp window from isp fail.\n", c->index);
    return r;
  }
  // The count must be checked first: it bounds the loop below, and AeCtrlSetRoi uses it as the
  // length of its copy.
  if (roi->roiNum > KVO3A_ROI_WINDOWS) {
    trace(0, AE_CTRL_ERROR, "Index:%d, roi number exceed range, max roi number is %d.\n", c->index, KVO3A_ROI_WINDOWS);
    return RET_OUT_OF_RANGE;
  }
  // Written as a negated "inside" test, so a NaN weight is refused too. The window weights below
  // are tested the same way.
  if (!(roi->roiWeight >= 0.0f && roi->roiWeight <= 1.0f)) {
    trace(0, AE_CTRL_ERROR, "Index:%d, roi weight exceed range, min:%f, max:%f\n", c->index, 0.0, 1.0);
    return RET_OUT_OF_RANGE;
  }
  float sum = 0;
  for (uint32_t i = 0; i < roi->roiNum; ++i) {
    const CamDeviceRoiWindow_t &win = roi->roiWindow[i];
    if (!(win.weight >= 0.0f && win.weight <= 255.0f)) {
      trace(0, AE_CTRL_ERROR, "Index:%d, roi window[%d] weight out of range min:%f, max:%f\n", c->index, i, 0.0, 255.0);
      return RET_OUT_OF_RANGE;
    }
    // Added before the skip below, so tiny weights count as well. The sum serves just the trace at
    // the end.
    sum += win.weight;
    // The skip also spares such a window the position and size checks, so its coordinates may be
    // anything.
    if (win.weight <= 1e-6f) continue;  // an unweighted window is not used
    const CamDeviceWindow_t &p = win.window;
    // Regions use the same coordinates as the measuring window, not offsets relative to it. An
    // edge that touches is inside: with h 8 and w 1920, a region at 8 of width 1920 ends at 1928
    // and passes. The sums are made in 32 bits, so 65000 + 1000 gives 66000 and does not wrap to
    // 464.
    const bool inside = p.hOffset >= h && uint32_t{p.hOffset} + p.width <= uint32_t{h} + w && p.vOffset >= v &&
                        uint32_t{p.vOffset} + p.height <= uint32_t{v} + ht;
    if (!inside) {
      trace(0, AE_CTRL_ERROR,
            "Index:%d, roi[%d] position exceed range, the AE statistic ROI is hoffset:%d, voffset:%d, width:%d, height:%d\n",
            c->index, i, h, v, w, ht);
      return RET_OUT_OF_RANGE;
    }
    // An empty region passes the position test, even at the far edge of the window, so it needs a
    // test of its own.
    if (p.width == 0 || p.height == 0) {
      trace(0, AE_CTRL_ERROR, "Index:%d, roi[%d] size exceed range, the AE statistic ROI is width:%d, height:%d\n", c->index,
            i, w, ht);
      return RET_OUT_OF_RANGE;
    }
  }
  // Weights that sum to zero are reported but accepted, and a count of zero passes without a
  // trace.
  if (roi->roiNum > 0 && sum < 1e-6f) trace(0, AE_CTRL_INFO, "Index:%d, The weight sum is zero.\n", c->index);
  return RET_SUCCESS;
}

// ---- mode ----

bool periodSupported(uint32_t period, float user) {
  // The user period matters for mode 3 alone: 0, 1 and 2 pass with any value there, while 3 needs
  // a finite period above zero. NaN, an infinity, 0 and negative periods are refused.
  return period <= 2 || (period == 3 && finite(user) && user > 0.0f);
}

// ---- configuration ----

// One range of the configuration check: `count` values of a field (1, or 8 for a table),
// open or closed at each end.
struct RangeRow {
  // Byte offset of the field in AeCtrlSettings_t, from which walk() reads it.
  size_t offset;
  uint8_t count;
  // Selects how walk() reads the bytes: as one uint32_t, with count and the open flags unused, or
  // as count floats.
  bool isU32;
  float lo, hi;
  bool loOpen, hiOpen;
  // The format must suit the kind of row: %u for integers, %f for floats, and one more %d for the
  // element when count is above 1. walk() picks its trace arguments by the same distinction.
  const char *message;
};

// The field name is used twice, for the offset and, as text, for the message, so the two cannot
// drift apart.
#define AE_RANGE(field, lo, hi, loOpen, hiOpen)                                                              \
  RangeRow {                                                                                                   \
    offsetof(AeCtrlSettings_t, field), 1, false, lo, hi, loOpen, hiOpen,                                       \
        "Index:%d, " #field ":%f out of range min:%f, max:%f\n"                                                \
  }
// The length of 8 is fixed here, so the macro fits tables of eight floats and no others. Both ends
// are closed: 0 and the upper limit are allowed.
#define AE_RANGE_TABLE(field, lo, hi)                                                                         \
  RangeRow {                                                                                                   \
    offsetof(AeCtrlSettings_t, field), 8, false, lo, hi, false, false,                                         \
        "Index:%d, " #field "[%d]:%f out of range min:%f, max:%f\n"                                            \
  }
// A level may be 0 to 8, so it cannot exceed the eight points of the tables it belongs to.
#define AE_RANGE_LEVEL(field)                                                                                 \
  RangeRow { offsetof(AeCtrlSettings_t, field), 1, true, 0, 8, false, false, "Index:%d, " #field ":%u out of range min:%u, max:%u\n" }

constexpr bool kOpen = true, kClosed = false;

// In the order the check walks them; the exposure band's order follows the contrast limits.
const RangeRow kRanges[] = {
    AE_RANGE(setPoint, 0, 255, kOpen, kOpen),
    AE_RANGE(tolerance, 0, 100, kOpen, kOpen),
    AE_RANGE(dampOver, 0, 1, kOpen, kOpen),
    AE_RANGE(dampUnder, 0, 1, kOpen, kOpen),
    AE_RANGE(dampUnderRatio, 0, 1, kOpen, kOpen),
    AE_RANGE(dampUnderGain, 0, 16, kOpen, kOpen),
    AE_RANGE(dampOverRatio, 1, 4, kOpen, kOpen),
    AE_RANGE(dampOverGain, 0, 128, kOpen, kOpen),
    AE_RANGE(motionFilter, 0, 1, kOpen, kOpen),
    AE_RANGE(motionThreshold, 0, 1, kOpen, kOpen),
    AE_RANGE(targetFilter, 0, 1, kOpen, kOpen),
    AE_RANGE_TABLE(lowlightLinearRepress, 0, 1),
    AE_RANGE_TABLE(lowlightLinearGain, 0, 255),
    AE_RANGE_TABLE(lowlightHdrRepress, 0, 1),
    AE_RANGE_TABLE(lowlightHdrGain, 0, 255),
    AE_RANGE_LEVEL(lowlightLinearLevel),
    AE_RANGE_LEVEL(lowlightHdrLevel),
    AE_RANGE(wdrContrastMin, 0, 255, kOpen, kOpen),
    AE_RANGE(wdrContrastMax, 0, 255, kOpen, kOpen),
    AE_RANGE(minExpForExlight, 0, 255, kOpen, kOpen),
    AE_RANGE(maxExpForExlight, 0, 255, kOpen, kOpen),
};
// Kept apart from kRanges because the test of the exposure band runs between the two. Which
// message a configuration with several bad fields gets depends on this order.
const RangeRow kRangesAfterBand[] = {
    AE_RANGE(highLightLumathr, 0, 255, kClosed, kClosed),
    AE_RANGE(lowLightLumathr, 0, 255, kClosed, kClosed),
    AE_RANGE(histRatioSlope, 1, 255, kClosed, kClosed),
    AE_RANGE(maxHistOffset, 0, 1, kClosed, kClosed),
};

bool inRange(float v, const RangeRow &r) {
  // Written as "inside" so that NaN, failing every comparison, is outside.
  const bool aboveLo = r.loOpen ? v > r.lo : v >= r.lo;
  // An open end refuses the limit itself: 255 fails for setPoint, which is open, and passes for
  // highLightLumathr, which is closed.
  const bool belowHi = r.hiOpen ? v < r.hi : v <= r.hi;
  return aboveLo && belowHi && finite(v);
}

// Walks the rows in order and stops at the first value outside its range, so a refused
// configuration leaves one range message. The values are copied out with memcpy because the rows
// know a field by its offset, not by its type.
bool walk(const AeCtrlContext_t *c, const AeCtrlSettings_t *s, const RangeRow *rows, size_t n) {
  const auto *base = reinterpret_cast<const uint8_t *>(s);
  for (size_t k = 0; k < n; ++k) {
    const RangeRow &r = rows[k];
    if (r.isU32) {
      uint32_t v;
      memcpy(&v, base + r.offset, sizeof v);
      // The lower limit needs no test, as an unsigned value cannot be below 0. A level of 8 passes
      // and 9 is refused.
      if (v > static_cast<uint32_t>(r.hi)) {
        trace(0, AE_CTRL_ERROR, r.message, c->index, v, 0u, static_cast<uint32_t>(r.hi));
        return false;
      }
      continue;
    }
    for (uint8_t i = 0; i < r.count; ++i) {
      float v;
      // Element i lies i floats behind the field's offset: element 3 of a table is read 12 bytes
      // further on.
      memcpy(&v, base + r.offset + i * sizeof(float), sizeof v);
      if (inRange(v, r)) continue;
      // Two calls, because a table's message has a %d for the element number that a single value's
      // message lacks.
      if (r.count == 1) {
        trace(0, AE_CTRL_ERROR, r.message, c->index, static_cast<double>(v), static_cast<double>(r.lo),
              static_cast<double>(r.hi));
      } else {
        trace(0, AE_CTRL_ERROR, r.message, c->index, i, static_cast<double>(v), static_cast<double>(r.lo),
              static_cast<double>(r.hi));
      }
      return false;
    }
  }
  return true;
}

bool configRangeCheck(const AeCtrlContext_t *c, const AeCtrlSettings_t *s) {
  if (!walk(c, s, kRanges, sizeof kRanges / sizeof kRanges[0])) return false;
  // Both limits have passed their own ranges by now, so neither is NaN. Equal values are refused
  // too: a band from 50 to 50 is empty.
  if (!(s->minExpForExlight < s->maxExpForExlight)) {
    trace(0, AE_CTRL_ERROR, "Index:%d, minExpForExlight:%f should be less than maxExpForExlight:%f\n", c->index,
          static_cast<double>(s->minExpForExlight), static_cast<double>(s->maxExpForExlight));
    return false;
  }
  return walk(c, s, kRangesAfterBand, sizeof kRangesAfterBand / sizeof kRangesAfterBand[0]);
}

// Settings 0, 1 and 2 become statistics steps 1, 2 and 4. The index must be checked before use,
// and the switch in AeCtrlGetConfig is the inverse, so both have to change together.
constexpr uint32_t kPerformanceStep[] = {1, 2, 4};  // by CamDeviceAePerformanceOptiMode_t

// The eleven scalars from setPoint to targetFilter, the same in both records.
struct Scalar {
  // A pair of member pointers lets AeCtrlSetConfig and AeCtrlGetConfig copy by the same list in
  // opposite directions, so a scalar added to it is both stored and read back.
  float AeCtrlSettings_t::*settings;
  float AeiInput_t::*input;
};
constexpr Scalar kScalars[] = {
    {&AeCtrlSettings_t::setPoint, &AeiInput_t::setPoint},
    {&AeCtrlSettings_t::tolerance, &AeiInput_t::tolerance},
    {&AeCtrlSettings_t::dampOver, &AeiInput_t::dampOver},
    {&AeCtrlSettings_t::dampUnder, &AeiInput_t::dampUnder},
    {&AeCtrlSettings_t::dampUnderRatio, &AeiInput_t::dampUnderRatio},
    {&AeCtrlSettings_t::dampUnderGain, &AeiInput_t::dampUnderGain},
    {&AeCtrlSettings_t::dampOverRatio, &AeiInput_t::dampOverRatio},
    {&AeCtrlSettings_t::dampOverGain, &AeiInput_t::dampOverGain},
    {&AeCtrlSettings_t::motionFilter, &AeiInput_t::motionFilter},
    {&AeCtrlSettings_t::motionThreshold, &AeiInput_t::motionThreshold},
    {&AeCtrlSettings_t::targetFilter, &AeiInput_t::targetFilter},
};

}  // namespace

// The table is not const: values that had to be limited are written back, so the caller sees what
// was stored. The two sensor queries run before the mutex is taken, and the lock covers the store
// alone.
extern "C" RESULT AeCtrlSetExpTable(AeCtrlContext_t *c, CamDeviceExpTable_t *t) {
  static const char *const kName = "AeCtrlSetExpTable";
  return setting(c, t, kName, "Index:%d, %s hAeiHandle is NULL.\n", [&](const Scope &scope) -> RESULT {
    // Eight rows are the most the stored table holds, and storeExpTable relies on this test for
    // its row index.
    if (t->expTableNum >= 9) return scope.fail(RET_INVALID_PARM, "Index:%d, %s exp table number is error\n");
    IsiSensorAeBaseInfo_t info;
    // Cleared first, so that a range the sensor call leaves unfilled reads as 0 and not as stack
    // contents.
    memset(&info, 0, sizeof info);
    RESULT r = IsiGetAeBaseInfoIss(c->hSensor, &info);
    if (r != RET_SUCCESS) return scope.fail(r, "Index:%d, %s can not get ae base info.\n");
    IsiSensorMode_t mode;
    memset(&mode, 0, sizeof mode);
    r = IsiGetModeIss(c->hSensor, &mode);
    if (r != RET_SUCCESS) return scope.fail(r, "Index:%d, %s can not get isi sensor mode.\n");
    return locked(c, kName, [&] { return storeExpTable(c, t, info, camdev_word(mode.hdrMode)); });
  });
}

extern "C" RESULT AeCtrlGetExpTable(AeCtrlContext_t *c, CamDeviceExpTable_t *t) {
  static const char *const kName = "AeCtrlGetExpTable";
  return setting(c, t, kName, kNoLibrary, [&](const Scope &) {
    // Clears the rows beyond the stored count, which the copy below does not reach.
    memset(t, 0, sizeof *t);
    return locked(c, kName, [&] {
      const CamDeviceExpTable_t &stored = c->input.expTable;
      t->expTableNum = stored.expTableNum;
      // The bound of 8 keeps the copy inside the array whatever the stored count is, while the
      // count itself is handed out as it stands.
      memcpy(t->expTable, stored.expTable, (stored.expTableNum < 8 ? stored.expTableNum : 8) * sizeof stored.expTable[0]);
      return RET_SUCCESS;
    });
  });
}

extern "C" RESULT AeCtrlSetRoi(AeCtrlContext_t *c, const CamDeviceRoi_t *roi) {
  static const char *const kName = "AeCtrlSetRoi";
  return setting(c, roi, kName, kNoLibrary, [&](const Scope &scope) {
    // One lock spans the check and the store, so no other locked call can change the regions
    // between them. The ISP is therefore asked for its window with the mutex held.
    return locked(c, kName, [&]() -> RESULT {
      const RESULT r = roiRangeCheck(c, roi);
      if (r != RET_SUCCESS) {
        trace(0, AE_CTRL_ERROR, "Index:%d, %s: AeCtrlSetRoiRangeCheck set fail\n", scope.index(), kName);
        return r;
      }
      CamDeviceRoi_t &stored = c->input.roi;
      stored.roiNum = roi->roiNum;
      stored.roiWeight = roi->roiWeight;
      // Just the counted windows are copied. Stored windows beyond the count keep old contents, so
      // a reader must go by roiNum.
      memcpy(stored.roiWindow, roi->roiWindow, roi->roiNum * sizeof roi->roiWindow[0]);
      c->input.settingsChanged = 1;
      return RET_SUCCESS;
    });
  });
}

extern "C" RESULT AeCtrlGetRoi(AeCtrlContext_t *c, CamDeviceRoi_t *roi) {
  static const char *const kName = "AeCtrlGetRoi";
  return setting(c, roi, kName, kNoLibrary, [&](const Scope &) {
    return locked(c, kName, [&] {
      const CamDeviceRoi_t &stored = c->input.roi;
      // Bounds the copy by the 25 windows of the layer, while roiNum is reported unbounded.
      const uint8_t n = stored.roiNum < KVO3A_ROI_WINDOWS ? stored.roiNum : KVO3A_ROI_WINDOWS;
      roi->roiNum = stored.roiNum;
      roi->roiWeight = stored.roiWeight;
      // Windows beyond the count stay as the caller left them, unlike the rows of
      // AeCtrlGetExpTable, which are cleared.
      memcpy(roi->roiWindow, stored.roiWindow, n * sizeof stored.roiWindow[0]);
      return RET_SUCCESS;
    });
  });
}

extern "C" RESULT AeCtrlSetMode(AeCtrlContext_t *c, const CamDeviceAeMode_t *mode) {
  static const char *const kName = "AeCtrlSetMode";
  return setting(c, mode, kName, kNoLibrary, [&](const Scope &scope) {
    return locked(c, kName, [&]() -> RESULT {
      // Both checks before anything is stored.
      if (camdev_word(mode->semMode) > 2) {
        trace(0, AE_CTRL_INFO, "Index:%d, %s: unsupport scene evaluation\n", scope.index(), kName);
        return RET_NOT_SUPPORT;
      }
      // The value is handled as a plain 32-bit word, so one outside the enumeration can be
      // compared and refused.
      const uint32_t period = camdev_word(mode->antiFlickerMode.flickerPeriod);
      if (!periodSupported(period, mode->antiFlickerMode.userDefinedPeriodus)) {
        trace(0, AE_CTRL_INFO, "Index:%d, %s: unsupport AE Flicker mode\n", scope.index(), kName);
        return RET_NOT_SUPPORT;
      }
      c->input.semMode = camdev_word(mode->semMode);
      c->input.flickerPeriod = period;
      // Other modes leave the stored period alone, so the default of 150 stays until a valid mode
      // 3 replaces it.
      if (period == 3) c->input.userDefinedPeriodus = mode->antiFlickerMode.userDefinedPeriodus;
      c->input.settingsChanged = 1;
      return RET_SUCCESS;
    });
  });
}

extern "C" RESULT AeCtrlGetMode(AeCtrlContext_t *c, CamDeviceAeMode_t *mode) {
  static const char *const kName = "AeCtrlGetMode";
  return setting(c, mode, kName, kNoLibrary, [&](const Scope &scope) {
    return locked(c, kName, [&]() -> RESULT {
      // Tested before the write, so no value outside the enumeration reaches the caller's record.
      if (c->input.semMode > 2) {
        trace(0, AE_CTRL_INFO, "Index:%d, %s: unsupport scene evaluation\n", scope.index(), kName);
        return RET_NOT_SUPPORT;
      }
      setWord(mode->semMode, c->input.semMode);
      if (c->input.flickerPeriod > 3) {
        trace(0, AE_CTRL_INFO, "Index:%d, %s: unsupport AE Flicker mode\n", scope.index(), kName);
        return RET_NOT_SUPPORT;
      }
      setWord(mode->antiFlickerMode.flickerPeriod, c->input.flickerPeriod);
      // The caller's period is left untouched in the other modes, where it has no meaning.
      if (c->input.flickerPeriod == 3) mode->antiFlickerMode.userDefinedPeriodus = c->input.userDefinedPeriodus;
      return RET_SUCCESS;
    });
  });
}

extern "C" RESULT AeCtrlSetConfig(AeCtrlContext_t *c, const AeCtrlSettings_t *s) {
  static const char *const kName = "AeCtrlSetConfig";
  return setting(c, s, kName, kNoLibrary, [&](const Scope &scope) {
    return locked(c, kName, [&]() -> RESULT {
      // A range failure is traced twice: by the check with the field and its limits, then here
      // with the name of the call.
      if (!configRangeCheck(c, s)) return scope.fail(RET_OUT_OF_RANGE, "Index:%d, %s fail.\n");
      // The checks the store makes, before anything is stored.
      if (camdev_word(s->performanceOptiMode) > 2) {
        // This refusal also protects the store below, where the same value indexes the three
        // entries of kPerformanceStep.
        return scope.fail(RET_NOT_SUPPORT, "Index:%d, %s performance optimization mode set fail\n");
      }
      if (camdev_word(s->exLightType) != CAMDEV_AE_IR_LIGHT)
        return scope.fail(RET_NOT_SUPPORT, "Index:%d, %s unsupport external light type\n");
      // This check answers RET_FAILURE where the two before it answer RET_NOT_SUPPORT, and
      // AeCtrlGetConfig makes the same distinction.
      if (camdev_word(s->aeStrategyMode) > 2) return scope.fail(RET_FAILURE, "Index:%d, %s aeStrategyMode set fail\n");
      AeiInput_t &in = c->input;
      // Nothing from here on can fail, so a configuration is stored whole or not at all. A new
      // check belongs above this line.
      for (const Scalar &f : kScalars) in.*f.input = s->*f.settings;
      memcpy(in.lowlightLinearRepress, s->lowlightLinearRepress, sizeof in.lowlightLinearRepress);
      memcpy(in.lowlightLinearGain, s->lowlightLinearGain, sizeof in.lowlightLinearGain);
      in.lowlightLinearLevel = s->lowlightLinearLevel;
      memcpy(in.lowlightHdrRepress, s->lowlightHdrRepress, sizeof in.lowlightHdrRepress);
      memcpy(in.lowlightHdrGain, s->lowlightHdrGain, sizeof in.lowlightHdrGain);
      in.lowlightHdrLevel = s->lowlightHdrLevel;
      in.wdrContrastMin = s->wdrContrastMin;
      in.wdrContrastMax = s->wdrContrastMax;
      // Kept twice: the context holds the word as it came, for AeCtrlGetConfig to hand back, and
      // the library's input gets 1 for BOOL_TRUE and 0 for any other word.
      c->frameCalEnable = camdev_word(s->frameCalEnable);
      in.frameCalEnable = camdev_word(s->frameCalEnable) == BOOL_TRUE ? 1 : 0;
      memcpy(in.expv2WindowWeight, s->expv2WindowWeight, sizeof in.expv2WindowWeight);
      in.performanceMode = kPerformanceStep[camdev_word(s->performanceOptiMode)];
      // This setting and the external light switch stay in the context and are not put in the
      // library's input block.
      c->expDecomposeCustom = camdev_word(s->expDecomposeCustom);
      c->exLightEnable = camdev_word(s->exLightEnable);
      in.minExpForExlight = s->minExpForExlight;
      in.maxExpForExlight = s->maxExpForExlight;
      // Zero stands for the infrared light, the one type accepted above, and AeCtrlGetConfig
      // refuses any other stored value.
      c->exLightType = 0;
      in.aeStrategyMode = camdev_word(s->aeStrategyMode);
      in.highLightLumathr = s->highLightLumathr;
      in.histRatioSlope = s->histRatioSlope;
      in.maxHistOffset = s->maxHistOffset;
      in.lowLightLumathr = s->lowLightLumathr;
      in.lumindexCalib = s->lumindexCalib;
      in.settingsChanged = 1;
      return RET_SUCCESS;
    });
  });
}

extern "C" RESULT AeCtrlGetConfig(AeCtrlContext_t *c, AeCtrlSettings_t *s) {
  static const char *const kName = "AeCtrlGetConfig";
  return setting(c, s, kName, kNoLibrary, [&](const Scope &scope) {
    return locked(c, kName, [&]() -> RESULT {
      const AeiInput_t &in = c->input;
      // The record is filled as the function goes, so after a failure further down it is partly
      // written, and a caller should use it just on RET_SUCCESS.
      for (const Scalar &f : kScalars) s->*f.settings = in.*f.input;
      memcpy(s->lowlightLinearRepress, in.lowlightLinearRepress, sizeof s->lowlightLinearRepress);
      memcpy(s->lowlightLinearGain, in.lowlightLinearGain, sizeof s->lowlightLinearGain);
      s->lowlightLinearLevel = in.lowlightLinearLevel;
      memcpy(s->lowlightHdrRepress, in.lowlightHdrRepress, sizeof s->lowlightHdrRepress);
      memcpy(s->lowlightHdrGain, in.lowlightHdrGain, sizeof s->lowlightHdrGain);
      s->lowlightHdrLevel = in.lowlightHdrLevel;
      s->wdrContrastMin = in.wdrContrastMin;
      s->wdrContrastMax = in.wdrContrastMax;
      // Taken from the context, not from the input block, where the word has been reduced to 0 or
      // 1.
      setWord(s->frameCalEnable, c->frameCalEnable);
      memcpy(s->expv2WindowWeight, in.expv2WindowWeight, sizeof s->expv2WindowWeight);
      // The way back from step to setting: 4 gives the fast mode again, and a step such as 0 or 3
      // has no setting and ends in RET_NOT_SUPPORT.
      switch (in.performanceMode) {
        case 1: s->performanceOptiMode = CAMDEV_AE_PERFORMANCE_NO_OPTIMIZATION; break;
        case 2: s->performanceOptiMode = CAMDEV_AE_PERFORMANCE_GENERAL_OPTIMIZATION; break;
        case 4: s->performanceOptiMode = CAMDEV_AE_PERFORMANCE_FAST_OPTIMIZATION; break;
        default: return scope.fail(RET_NOT_SUPPORT, "Index:%d, %s performance optimization mode get fail\n");
      }
      setWord(s->expDecomposeCustom, c->expDecomposeCustom);
      setWord(s->exLightEnable, c->exLightEnable);
      s->minExpForExlight = in.minExpForExlight;
      s->maxExpForExlight = in.maxExpForExlight;
      if (c->exLightType != 0) return scope.fail(RET_NOT_SUPPORT, "Index:%d, %s external light type get fail\n");
      s->exLightType = CAMDEV_AE_IR_LIGHT;
      // Checked before the write, so the caller's enumeration receives 0, 1 or 2.
      if (in.aeStrategyMode > 2) return scope.fail(RET_FAILURE, "Index:%d, %s aeStrategyMode get fail\n");
      setWord(s->aeStrategyMode, in.aeStrategyMode);
      s->highLightLumathr = in.highLightLumathr;
      s->histRatioSlope = in.histRatioSlope;
      s->maxHistOffset = in.maxHistOffset;
      s->lowLightLumathr = in.lowLightLumathr;
      s->lumindexCalib = in.lumindexCalib;
      return RET_SUCCESS;
    });
  });
}
