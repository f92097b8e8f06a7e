/* What the ISP model's measurement units see: a scene per ISP and the statistics made from it.
 *
 * Scene: the sensor frame (width x height pixels) as a grid of cols x rows patches, each with
 * a radiance (0..1 of full scale) and a colour (reflectance of R, G, B), lit by an illuminant
 * of a colour temperature (6500 K is neutral; warmer light raises R and lowers B) and scaled
 * by an exposure factor. Each ISP sees the part of its scene that its acquisition window
 * (0x408 h offset, 0x40C v offset) selects, so the ISPs of a tile set given one scene see
 * their cells of it. A pixel's channel value is
 *   radiance x colour x illuminant x exposure x 2^22,
 * times the digital gains (0x4F0 R|B, 0x4F4 Gr|Gb, U8.8) while ISP_CTRL bit 19 is set, times
 * the white-balance gains (0x53C R|B, 0x538 Gr|Gb, 1/1024) while bit 7 is set, clipped to 24
 * bits. Luma is (77 R + 150 G + 29 B) / 256 with G the mean of Gr and Gb.
 *
 * At the end of every frame the ISP runs (engines of the frame-end phase):
 *  - exposure measurement (0x26A0 bit 0): 32 x 32 blocks from the window origin 0x26A4
 *    (h bits 12:0, v bits 28:16) of the block size 0x26A8 (width bits 8:0, height 24:16), in
 *    row order, four words per block: the mean R, Gr, Gb and B of the block (24 bits);
 *  - 256-bin histogram (0x2100 bits 2:0 mode 1 R+G+B, 2 R, 3 G, 4 B, 5 Y): the 5 x 5
 *    sub-windows from 0x2104/0x2108 of 0x210C x 0x2110 pixels, each pixel counted with its
 *    sub-window's weight (0x2154..0x216C) into bin value >> 16; read through the sequential
 *    port 0x2114 from bin 0 (the port starts over at every frame end);
 *  - 64-bin histogram (0x2E00 bit 0 and 0x2E04 bits 2:0 mode 2 R, 3 Gr, 4 B, 5 Gb, else Y):
 *    the same from 0x2E18..0x2E24 with weights 0x2E2C..0x2E44, bin value >> 18, one pixel in
 *    step x step (step 0x2E08 bits 30:24, at least 1) counted; two 16-bit bins per result
 *    word 0x2E54..0x2ED0 (bin 2k low, 2k + 1 high), saturating;
 *  - either histogram enabled raises ISP status bit 15;
 *  - auto focus (0x2000 bit 0): per window i of 0x2004 + 8i (h << 16 | v) to 0x2008 + 8i
 *    (end corner, inclusive) that is not empty, result word i (0x2024 + 4i) is the scene's
 *    sharpness of window i >> the Tenengrad shift (0x2020 bits 2:0) and word 3 + i the mean
 *    luma of the window >> the luminance shift (bits 18:16); ISP status bit 12 + i rises;
 *  - tone mapping (0x0A00 bit 0): over the output-formatter picture (the shadows 0x5AC width,
 *    0x5B0 height, from the window origin), the luma (r R + g G + b B) / 128 of the
 *    coefficients in 0x0A04 (bits 7:0, 15:8, 23:16) counted into 128 bins, bin i for the levels
 *    above x[i] up to x[i + 1] of the tone curve's input axis (0, 1, 2, 4, ... 15728640,
 *    16777215; bin 0 from 0), one pixel in step x step (0x0A14 bits 6:0 and 13:7) counted,
 *    16-bit saturating; the bins through the read port 0x0A20 (index 0x0A48; bin 2k in the low
 *    half of word k, 2k + 1 in the high half), the lowest and highest luma in 0x0A24 and 0x0A28;
 *  - statistics DMA (0x1300 bit 2): writes to the address in 0x13C0 the 16,384-byte exposure
 *    block, or with 0x06F0 bit 0 (or bit 2) the 18,848-byte statistics-output block (exposure
 *    at 0, auto-focus words at 17,056, 256 bins at 17,080, 64-bin words at 18,104, 512 bytes
 *    of tone-mapping histogram at 18,232), at most 0x13C4 bytes; then it raises bit 2 of the
 *    memory-interface status 0x16D0. A write outside SoC memory is not made, counts an
 *    engine error and raises nothing.
 * A seed function, when set, gives the block the DMA writes instead (byte-exact tests).
 * soc_isp_reset gives every ISP the flat grey scene again and drops the seed. */
#ifndef SOC_ISP_SCENE_H
#define SOC_ISP_SCENE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SOC_SCENE_MAX_COLS 16u
#define SOC_SCENE_MAX_ROWS 16u
#define SOC_SCENE_AF_WINDOWS 3u
#define SOC_ISP_EXP_BLOCK_BYTES 16384u
#define SOC_ISP_STA_BLOCK_BYTES 18848u

typedef struct {
  float radiance;
  float r, g, b;
} SocScenePatch;

typedef struct {
  uint32_t width, height; /* the sensor frame, pixels */
  uint32_t cols, rows;    /* patch grid, 1..16 each */
  SocScenePatch patch[SOC_SCENE_MAX_ROWS][SOC_SCENE_MAX_COLS];
  uint32_t kelvin;        /* illuminant, 1000..20000 */
  float exposure;         /* >= 0 */
  uint32_t sharpness[SOC_SCENE_AF_WINDOWS];
} SocScene;

typedef enum {
  SOC_SCENE_FLAT_GREY = 0, /* one grey patch of radiance 0.25 under 6500 K */
  SOC_SCENE_GRADIENT,      /* 16 grey columns, radiance 1/32 .. 1 from left to right */
  SOC_SCENE_COLOR_CHART,   /* 6 x 4 coloured patches under 6500 K */
  SOC_SCENE_DARK,          /* one grey patch of radiance 0.005 */
  SOC_SCENE_WARM,          /* the flat grey patch under 2800 K */
  SOC_SCENE_DARK_WARM,     /* the colour chart at 1/50 of its radiance under 2800 K */
} SocScenePreset;

/* 0, or -EINVAL for another ISP or a scene outside the bounds above. */
int soc_isp_scene_set(unsigned isp, const SocScene *scene);
int soc_isp_scene_get(unsigned isp, SocScene *out);
/* A preset over a sensor frame of width x height (0 x 0: 1920 x 1080); exposure 1. */
int soc_isp_scene_preset(unsigned isp, SocScenePreset preset, uint32_t width, uint32_t height);
int soc_isp_scene_exposure(unsigned isp, float factor);
int soc_isp_scene_illuminant(unsigned isp, uint32_t kelvin);
/* The scene is seen through an image sensor's applied exposure: at every frame end its
 * exposure factor is multiplied by int_time_s[0] x again[0] x dgain[0] / reference_s of the
 * I2C sensor device's last frame (soc_i2c_sensor_exposure; 0 before its first), so the
 * statistics follow what the sensor was told, after the sensor's delays. Device -1 stops
 * following; a device that is gone counts as 1. 0, or -EINVAL for another ISP, a device below
 * -1 or a reference that is not positive and finite. soc_isp_reset stops every following. */
int soc_isp_scene_follow_sensor(unsigned isp, int device, float reference_s);

/* Fills the block of len bytes the statistics DMA of this frame writes; frame counts the
 * frames ended with this one. Runs in the stepping thread under the model's lock: it must not
 * call the model. */
typedef void (*SocIspStatsSeedFn)(unsigned isp, uint32_t frame, uint8_t *block, uint32_t len, void *arg);
/* Null function: the block comes from the scene again. 0, or -EINVAL. */
int soc_isp_stats_seed(unsigned isp, SocIspStatsSeedFn fn, void *arg);

#ifdef __cplusplus
}
#endif

#endif
