// What the output paths render: the scene patches as the ISP's picture shows them, one colour
// per patch, so a frame costs one table look-up per pixel.
#pragma once

#include <stdint.h>

#include "soc_isp.h"
#include "soc_isp_scene.h"

struct SocIspPicture {
  uint32_t cols, rows;     // patch grid
  double width, height;    // the sensor frame
  double ox, oy, aw, ah;   // acquisition window; a width or height of 0 is the output size
  uint32_t bayer;          // acquisition property bits 4:3
  // 24-bit values per patch: what the sensor delivers (R, Gr, Gb, B), and R, G, B after the
  // digital and white-balance gains and the colour matrix.
  double raw[SOC_SCENE_MAX_ROWS][SOC_SCENE_MAX_COLS][4];
  double rgb[SOC_SCENE_MAX_ROWS][SOC_SCENE_MAX_COLS][3];
};

// isp_stats.cpp: the picture of this frame (the model's lock held, as for the engines).
void soc_isp_picture(SocIspStep *s, SocIspPicture *out);
