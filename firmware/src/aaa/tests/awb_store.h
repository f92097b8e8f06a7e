// A calibration store of one resolution with the given illuminants, for the AWB controller's
// tests.
#pragma once

#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "cam_calibdb_api.h"

namespace aaatest {

struct AwbStoreIlluminant {
  std::string name;
  float r, b;  // white-balance gains; G is 1
};

// A calibration store of 1920 x 1080 whose AWB data takes every grey block of gains below 10 as
// white (the algorithm tests' region), with illuminant i's aux word 0x1200 + i, indoor when i
// is odd, automatic.
struct AwbStore {
  CamCalibDbHandle_t h = nullptr;
  float fade[16], distance[16];
  AwbStore(const std::vector<AwbStoreIlluminant> &illuminants, uint16_t fadePoints = 16) {
    EXPECT_EQ(CamCalibDbCreate(&h), RET_SUCCESS);
    CamCalibDbResolution_t res{};
    strcpy(res.name, "1920x1080");
    res.width = 1920;
    res.height = 1080;
    EXPECT_EQ(CamCalibDbAddResolution(h, &res), RET_SUCCESS);
    CamCalibDbAwbGlobal_t g{};
    strcpy(g.name, "global");
    strcpy(g.resolution, "1920x1080");
    g.centerLine[0] = 1;
    g.centerLine[1] = -1;
    g.centerLine[2] = 0;
    g.kFactor = 1;
    for (int i = 0; i < 16; ++i) {
      fade[i] = static_cast<float>(i);
      distance[i] = 10;
    }
    g.afGlobalFade1 = g.afGlobalFade2 = fade;
    g.afGlobalGainDistance1 = g.afGlobalGainDistance2 = distance;
    g.globalFade1Number = g.globalFade2Number = fadePoints;
    g.fRgProjIndoorMin = 0;
    g.fRgProjMax = 10;
    g.dampCoefAdd = 0.05f;
    g.dampCoefSub = 0.2f;
    g.dampFilterThreshold = 0.1f;
    g.dampingCoefMin = 0.1f;
    g.dampingCoefMax = 0.9f;
    g.dampingCoefInit = 0.5f;
    g.expPriorFilterSizeMax = 4;
    EXPECT_EQ(CamCalibDbAddAwbGlobal(h, &g), RET_SUCCESS);
    for (size_t i = 0; i < illuminants.size(); ++i) {
      CamCalibDbIllumination_t ill{};
      snprintf(ill.name, sizeof ill.name, "%s", illuminants[i].name.c_str());
      ill.aux = 0x1200u + static_cast<uint32_t>(i);
      ill.doorType = i % 2;
      ill.awbType = 1;
      for (int j = 0; j < 9; ++j) ill.manualCcMatrix[j] = j % 4 == 0 ? 1.0f : 0.0f;
      ill.manualWb[0] = illuminants[i].r;
      ill.manualWb[1] = ill.manualWb[2] = 1;
      ill.manualWb[3] = illuminants[i].b;
      EXPECT_EQ(CamCalibDbAddIllumination(h, &ill), RET_SUCCESS);
    }
  }
  ~AwbStore() { EXPECT_EQ(CamCalibDbRelease(&h), RET_SUCCESS); }
  AwbStore(const AwbStore &) = delete;
  AwbStore &operator=(const AwbStore &) = delete;
};

}  // namespace aaatest
