// The AWB controller's surroundings in memory: a sensor whose mode, ISP status, white balance,
// OTP data and AE base info the test sets (its white-balance writes recorded), the ISP's module
// calls on a white-balance block whose writes apply at once (recorded by frame).
#pragma once

#include <string.h>

#include <array>
#include <vector>

#include "awb_ctrl.h"
#include "isi.h"

namespace aaatest {

struct AwbSimSensor {
  const IsiSensor_t *table;  // first, as every driver's context
  IsiSensorMode_t mode{};
  IsiSensorIspStatus_t status{};
  IsiSensorAeBaseInfo_t info{};
  IsiSensorWb_t wb{1, 1, 1, 1};
  std::vector<std::array<float, 4>> wbWrites;
  IsiSensorOtpData_t otp{};
  bool hasOtp = false;
  int modeReads = 0, statusReads = 0, otpReads = 0;
  RESULT failMode = RET_SUCCESS;

  static AwbSimSensor *of(IsiSensorHandle_t h) { return static_cast<AwbSimSensor *>(h); }
  static RESULT getMode(IsiSensorHandle_t h, IsiSensorMode_t *m) {
    ++of(h)->modeReads;
    if (of(h)->failMode != RET_SUCCESS) return of(h)->failMode;
    *m = of(h)->mode;
    return RET_SUCCESS;
  }
  static RESULT getStatus(IsiSensorHandle_t h, IsiSensorIspStatus_t *s) {
    ++of(h)->statusReads;
    *s = of(h)->status;
    return RET_SUCCESS;
  }
  static RESULT getInfo(IsiSensorHandle_t h, IsiSensorAeBaseInfo_t *i) {
    *i = of(h)->info;
    return RET_SUCCESS;
  }
  static RESULT getWb(IsiSensorHandle_t h, IsiSensorWb_t *wb) {
    *wb = of(h)->wb;
    return RET_SUCCESS;
  }
  static RESULT setWb(IsiSensorHandle_t h, const IsiSensorWb_t *wb) {
    of(h)->wb = *wb;
    of(h)->wbWrites.push_back({wb->rGain, wb->grGain, wb->gbGain, wb->bGain});
    return RET_SUCCESS;
  }
  static RESULT getOtp(IsiSensorHandle_t h, IsiSensorOtpData_t *otp) {
    ++of(h)->otpReads;
    if (!of(h)->hasOtp) return RET_NOT_SUPPORT;
    *otp = of(h)->otp;
    return RET_SUCCESS;
  }
  static const IsiSensor_t *makeTable() {
    static const IsiSensor_t t = [] {
      IsiSensor_t x{};
      x.pIsiGetModeIss = getMode;
      x.pIsiGetIspStatusIss = getStatus;
      x.pIsiGetAeBaseInfoIss = getInfo;
      x.pIsiGetWBIss = getWb;
      x.pIsiSetWBIss = setWb;
      x.pIsiGetOtpDataIss = getOtp;
      return x;
    }();
    return &t;
  }
  AwbSimSensor() : table(makeTable()) {
    info.curGain = 2;
    info.curIntTime = 0.01f;
  }
};

struct AwbSimIsp {
  uint16_t window[4] = {0, 0, 1920, 1080};
  LumicIspWbGains_t wb{1024, 1024, 1024, 1024};
  std::vector<std::pair<int, LumicIspWbGains_t>> writes;  // frame, gains
  int frame = 0;
  uint32_t rgbir = 0;
  LumicIspRgbirBls_t rgbirBls{};
  LumicIspCmpdBls_t cmpdBls{};
  uint32_t expand = 0;
  uint16_t dg = 256;
  RESULT failWbSet = RET_SUCCESS;
};

inline AwbSimIsp &awbSimIsp() {
  static AwbSimIsp isp;
  return isp;
}

inline const AwbCtrlIspOps_t *awbSimIspOps() {
  static const AwbCtrlIspOps_t ops = {
      [](LumicDrvHandle_t, uint16_t *h, uint16_t *v, uint16_t *w, uint16_t *ht) {
        const AwbSimIsp &s = awbSimIsp();
        *h = s.window[0];
        *v = s.window[1];
        *w = s.window[2];
        *ht = s.window[3];
        return RESULT{RET_SUCCESS};
      },
      [](LumicDrvHandle_t, LumicIspWbGains_t *g) {
        *g = awbSimIsp().wb;
        return RESULT{RET_SUCCESS};
      },
      [](LumicDrvHandle_t, const LumicIspWbGains_t *g) {
        AwbSimIsp &s = awbSimIsp();
        if (s.failWbSet != RET_SUCCESS) return s.failWbSet;
        s.wb = *g;
        s.writes.emplace_back(s.frame, *g);
        return RESULT{RET_SUCCESS};
      },
      [](LumicDrvHandle_t, uint32_t *on) {
        *on = awbSimIsp().rgbir;
        return RESULT{RET_SUCCESS};
      },
      [](LumicDrvHandle_t, LumicIspRgbirBls_t *b) {
        *b = awbSimIsp().rgbirBls;
        return RESULT{RET_SUCCESS};
      },
      [](LumicDrvHandle_t, LumicIspCmpdBls_t *b) {
        *b = awbSimIsp().cmpdBls;
        return RESULT{RET_SUCCESS};
      },
      [](LumicDrvHandle_t, uint32_t *on) {
        *on = awbSimIsp().expand;
        return RESULT{RET_SUCCESS};
      },
      [](LumicDrvHandle_t, LumicIspDgConfig_t *c) {
        const uint16_t g = awbSimIsp().dg;
        *c = {g, g, g, g};
        return RESULT{RET_SUCCESS};
      },
  };
  return &ops;
}

}  // namespace aaatest
