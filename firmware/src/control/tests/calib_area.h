// A calibration as Linux writes it into a core's calibration memory: the stream header and
// every section once, with the counts a test may change before writing.
#pragma once

#include <string.h>

#include <vector>

#include "cam_device_ctx.h"
#include "calib_memory.h"
#include "control_device.h"

namespace calibtest {

// One calibration as Linux writes it into the calibration memory: every section once.
struct CalibArea {
  std::vector<uint8_t> mem = std::vector<uint8_t>(CALIB_MEMORY_SIZE, 0);
  CalibMemoryHeader_t header = {};
  CamDeviceCalibIllumination_t ill = {};
  CamDeviceCalibLsc_t lsc = {};
  CamDeviceCalibCc_t cc = {};
  CamDeviceCalibBls_t bls = {};
  // Each count is written ahead of its section and repeats the one record, so counts[0] = 10
  // writes the same lsc ten times. The illumination count travels in the header instead.
  uint16_t counts[3] = {1, 1, 1};  // LSC, CC, BLS
  explicit CalibArea(uint32_t instance) {
    header.instanceId = instance;
    header.defaultIllum = 2;
    strcpy(header.date, "2026-12-17");
    strcpy(header.sensorName, "imx728");
    strcpy(header.resolution.name, "1920x1080");
    strcpy(header.resolution.id, "1A");
    header.resolution.width = 1920, header.resolution.height = 1080;
    strcpy(header.resolution.framerate.name, "30fps");
    header.resolution.framerate.fps = 30.0f;
    header.resolution.framerateNumber = 1;
    header.resolutionNumber = 1;
    CamDeviceCalibAwbGlobal_t awb = {};
    strcpy(awb.name, "awb"), strcpy(awb.resolution, "1920x1080"), strcpy(awb.awbClipOutDoor, "clip");
    for (int i = 0; i < 16; i++) awb.afRg1[i] = 0.1f * i, awb.afMaxDist1[i] = 0.2f * i, awb.afRg2[i] = 0.3f * i;
    awb.kFactor = 1.5f, awb.regionSize = 7, awb.expPriorMiddle = 0.25f;
    memcpy(header.awbGlobal, &awb, sizeof awb);
    header.awbGlobalNumber = 1;
    header.illuminationNumber = 1;
    strcpy(ill.name, "D65"), strcpy(ill.doorType, "Outdoor"), strcpy(ill.awbType, "AUTO");
    strcpy(ill.alscResolution, "1920x1080"), strcpy(ill.alscProfile, "1920x1080_D65"), strcpy(ill.accProfile, "D65_100");
    strcpy(lsc.name, "1920x1080_D65"), strcpy(lsc.resolution, "1920x1080"), strcpy(lsc.illumination, "D65");
    lsc.sectors = 16, lsc.no = 2, lsc.xo = 17, lsc.yo = 17, lsc.vignetting = 100;
    // 0x10000u + 60 does not fit in 16 bits; its low half is 60, the xSize the lens shading test
    // reads back after the load.
    for (int k = 0; k < 32; k++) lsc.sectSizeX[k] = 0x10000u + 60, lsc.sectSizeY[k] = 34;
    // Red sample 5 is 1024 + 5 = 1029, which the same test expects at matrix[0][0][5].
    for (int k = 0; k < 33 * 33; k++) lsc.sampleRed[k] = 1024 + k, lsc.sampleBlue[k] = 0x12345u;
    ill.manualWb[0] = 1.0f;
    for (int k = 0; k < 4; k++) ill.satGain[k] = k, ill.saturation[k] = 100 - k, bls.data[k] = 0x10040 + k;
    cc.saturation = 100.0f, cc.ccMatrix[0] = 1.0f, cc.wb[3] = 1.25f;
    strcpy(cc.name, "D65_100");
    strcpy(bls.name, "1920x1080"), strcpy(bls.resolution, "1920x1080");
  }
  // The stream's length.
  uint32_t write() {
    uint32_t at = 0;
    auto add = [&](const void *p, uint32_t n) {
      // A record that would cross the end is left out whole, yet the length still grows, so the
      // result can exceed mem.size().
      if (at + n <= mem.size()) memcpy(mem.data() + at, p, n);
      at += n;
    };
    add(&header, sizeof header);
    // The bound on at ends the loop early for a count such as 0xFFFF, while the header keeps the
    // count as the test set it.
    for (uint16_t i = 0; i < header.illuminationNumber && at < mem.size(); i++) add(&ill, sizeof ill);
    add(&counts[0], 2);
    for (uint16_t i = 0; i < counts[0] && at < mem.size(); i++) add(&lsc, sizeof lsc);
    add(&counts[1], 2);
    for (uint16_t i = 0; i < counts[1] && at < mem.size(); i++) add(&cc, sizeof cc);
    add(&counts[2], 2);
    for (uint16_t i = 0; i < counts[2] && at < mem.size(); i++) add(&bls, sizeof bls);
    // Three bytes take in the terminating zero; the next line steps over the rest of the system
    // section.
    add("ON", 3);
    at += CALIB_MEMORY_SYSTEM_SIZE - 3;
    // This points into the object's own mem, so the object must outlive the load.
    cam_load_calib = mem.data();
    // The size is the whole area, not the stream's length; a test of the exact bound sets it to
    // the returned value afterwards.
    cam_load_calib_size = CALIB_MEMORY_SIZE;
    return at;
  }
  // The stream written into the core's own calibration memory, which the load then reads.
  uint32_t writeTo(uint8_t *area) {
    const uint32_t n = write();
    // The whole area is copied, so the destination needs CALIB_MEMORY_SIZE bytes.
    memcpy(area, mem.data(), mem.size());
    // write() aimed the pointer at mem; clearing it leaves nothing pointing there once this object
    // is gone.
    cam_load_calib = nullptr;
    return n;
  }
};

}  // namespace calibtest
