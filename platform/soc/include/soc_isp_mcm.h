/* The ISP model's multi-camera raw write paths 0..3: each has a sensor-side frame source,
 * stepped or timed, independent of the ISP's own frames.
 *
 * A path runs while its bit of MI control 0x1300 is set (path 0 bit 6, 1 bit 7, 2 bit 17,
 * 3 bit 18). The write that enables it latches the buffer base (0x1614, 0x1640, 0x500C,
 * 0x5038) into the shadow base (0x1634, 0x1660, 0x502C, 0x5058) for its first frame; each
 * later frame start latches it again. The frame is written
 * there, line length (0x1620, 0x164C, 0x5018, 0x5044) x height (0x1628, 0x1654, 0x5020,
 * 0x504C) bytes of the pattern below, bounded by the buffer size at base + 4; then the
 * frame end rises: 0x16D0 bit 6 or 7, 0x56D8 bit 14 or 15. A buffer outside SoC memory is not
 * written, counts an engine error and raises no frame end. */
#ifndef SOC_ISP_MCM_H
#define SOC_ISP_MCM_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SOC_ISP_MCM_PATHS 4u

/* Runs n frames of the path's source at once, in the caller's thread. 0, or -EINVAL. */
int soc_isp_mcm_frame(unsigned isp, unsigned path, unsigned n);
/* Timed mode: the path's source makes fps frames per simulated second; 0 stops it (and waits
 * for its last frame). 0, or -EINVAL. */
int soc_isp_mcm_run(unsigned isp, unsigned path, unsigned fps);
/* Frames the path has written since the last reset. */
uint32_t soc_isp_mcm_frames(unsigned isp, unsigned path);
/* The word written at byte x of line y of the path's frame. */
uint32_t soc_isp_mcm_pattern(uint32_t frame, unsigned path, uint32_t x, uint32_t y);
/* Knob: the path's next `frames` latches are skipped, so its shadow keeps the older buffer
 * (and that buffer is written again). 0, or -EINVAL. */
int soc_isp_fault_mcm_latch_delay(unsigned isp, unsigned path, unsigned frames);

#ifdef __cplusplus
}
#endif

#endif
