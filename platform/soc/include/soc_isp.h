/* The one model of the six ISPs: register windows, interrupt lines, frames and DMA engines.
 *
 * Windows of 64 KB at 0xE8500000, 0xE8510000, 0xE8600000, 0xE8610000, 0xE8700000 and
 * 0xE8710000; every register is 32 bits wide. What an offset does comes from one behaviour
 * table: a register reads back what was written unless its row says otherwise:
 *  - interrupt groups (core, memory interface 0..3, front end, nine safety groups): a mask, a
 *    raw status (read only), a masked status (raw AND mask, read only) and a clear register
 *    (write 1 to clear raw bits, reads 0);
 *  - trigger bits act on the write and read back as 0 (configuration updates in 0x400, the
 *    write-once bits of 0x1300 and 0x5700); 0x400 bit 9 also latches the shadowed registers;
 *  - busy bits read 1 from the write that sets them until the engine they start is done
 *    (0x3D64 bit 16: the command fetch);
 *  - indexed data ports: an index register and a data register into a table memory, the
 *    index moving on by one with every data access;
 *  - shadowed registers: the written value reaches the register's shadow (read only) when
 *    the row's latch comes: at a frame start, on a trigger bit, or at once while the ISP is
 *    off (ISP_CTRL 0x400 bit 0 clear);
 *  - the reset register 0x14: 0x80 holds the ISP in reset (every other register back to 0,
 *    writes to them ignored) until 0 is written.
 * Each ISP has two level interrupt lines: the first carries the core, memory-interface and
 * front-end groups, the second the safety groups; a line is high while a group of it has a
 * masked status bit set. Any access other than an aligned 32-bit one is a fault.
 *
 * Frames: a frame step runs ordered phases (frame in, shadow latch, engines, frame end,
 * interrupts) and calls the engines registered for each phase. While ISP_CTRL bit 0 is set
 * a step raises frame in (core status bit 5) and frame end (bit 1) and counts the frame; a
 * non-zero capture count in 0x418 bits 9:0 turns the ISP off after that many frames, which
 * clears ISP_CTRL bit 0 and raises ISP off (bit 0); clearing bit 0 from outside gives ISP off
 * at the next step. Steps come from soc_isp_frame or from a timed mode on simulated time.
 *
 * Command fetch (an engine of the frame-in phase, so a fetched list configures the frame it
 * precedes): a write of 0x3D64 with bit 16 fetches bits 15:0 8-byte entries from the SoC
 * memory address in 0x3D68 and applies their writes in order (word 0: offset in bits 15:0,
 * word count in 25:16, opcode in 31:27: 1 write of word 1, 2 end, 3 no operation); then it
 * clears the busy bit and raises front-end status 0x3D74 bit 0. An entry that is none of
 * these, or a list outside SoC memory, stops the list with bit 1 (fetch error) instead.
 *
 * Multi-camera sequencer (0xD00 bit 0 enables it): slot s of 16, buffer b of 2, holds a run
 * list at 0xD20 + 16s + 4b with its entry count in bits 15:0 of 0xD28 + 16s + 4b, whose bit 16
 * starts it and reads 1 until the frame it started has ended. Started lists are fetched in
 * start order, one a frame step, at frame in; each configures the frame of its step.
 *
 * A frame started by a fetched list that writes 0x1300 with bits 14 and 15 reads its picture
 * through the read channel and reports the channel idle with its frame end.
 *
 * DMA engines reach SoC memory only through one checked accessor: outside the mapped
 * regions nothing is read or written and the engine's error count goes up.
 *
 * The model is the process's own: an ISP is driven by the one core that opened it, and its
 * lines go to that core's interrupt controller. Engines run under the model's lock and use
 * only the step accessors below; the model never calls firmware code. */
#ifndef SOC_ISP_H
#define SOC_ISP_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SOC_ISP_COUNT 6u
#define SOC_ISP_WINDOW_SIZE 0x10000u
#define SOC_ISP_RESET_REG 0x14u
#define SOC_ISP_RESET_ASSERT 0x80u

/* Window base of ISP isp, or 0 for another number. */
uint32_t soc_isp_base(unsigned isp);
/* Controller identifier of line 0 or 1 of ISP isp, or 0 for another number. */
unsigned soc_isp_irq_line(unsigned isp, unsigned line);

/* Claims the windows; attaching again is harmless. 0, or the bus error. */
int soc_isp_attach(void);
/* Every register back to 0, reset released, lines lowered, the log emptied and unfiltered,
 * frame counts, knobs and timed mode stopped. Registered engines stay. */
void soc_isp_reset(void);
/* A register's value as a read would give it, without an access; 0 for another ISP. */
uint32_t soc_isp_peek(unsigned isp, uint32_t offset);

/* Test interface: sets raw status bits of the group whose masked status register is at
 * status_offset (0x5C4, 0x16D0, ...), as the hardware would on an event; the lines follow.
 * 0, or -EINVAL for another ISP or a register that is no group's masked status. */
int soc_isp_set_raw(unsigned isp, uint32_t status_offset, uint32_t bits);
/* Sets the group's mask register (as the driver would); same results. */
int soc_isp_set_mask(unsigned isp, uint32_t status_offset, uint32_t mask);

typedef struct {
  uint8_t isp;
  uint8_t write; /* 1 write, 0 read */
  uint32_t offset;
  uint32_t value;  /* written, or read */
  uint8_t source;  /* SOC_ISP_BY_BUS, or SOC_ISP_BY_FETCH for writes of a fetched list */
} SocIspAccess;
#define SOC_ISP_BY_BUS 0u
#define SOC_ISP_BY_FETCH 1u

/* The access log: every access in order, up to SOC_ISP_LOG_MAX entries. */
#define SOC_ISP_LOG_MAX 65536u
size_t soc_isp_access_count(void);
/* Access i in order; 0, or -ERANGE past the end. */
int soc_isp_access_entry(size_t i, SocIspAccess *out);
/* Records only offsets in [lo, hi) from now on; lo >= hi records every offset again. */
void soc_isp_log_filter(uint32_t lo, uint32_t hi);
/* While paused nothing is recorded. */
void soc_isp_log_pause(int paused);
void soc_isp_log_clear(void);

/* ---- Frames ---- */

typedef enum {
  SOC_ISP_PHASE_FRAME_IN = 0,
  SOC_ISP_PHASE_SHADOW_LATCH,
  SOC_ISP_PHASE_ENGINES,
  SOC_ISP_PHASE_FRAME_END,
  SOC_ISP_PHASE_INTERRUPTS,
  SOC_ISP_PHASE_COUNT
} SocIspPhase;

#define SOC_ISP_CTRL 0x400u
#define SOC_ISP_CTRL_ENABLE 0x1u
#define SOC_ISP_CTRL_CFG_UPD_NOW 0x200u /* latches the shadowed registers */
#define SOC_ISP_CAPTURE_COUNT 0x418u
#define SOC_ISP_STATUS 0x5C4u /* masked status of the core group */
#define SOC_ISP_IRQ_OFF 0x1u
#define SOC_ISP_IRQ_FRAME_END 0x2u
#define SOC_ISP_IRQ_FRAME_IN 0x20u
#define SOC_ISP_FETCH_COUNT 0x3D64u /* bits 15:0 entries, bit 16 start (busy) */
#define SOC_ISP_FETCH_ADDR 0x3D68u
#define SOC_ISP_FETCH_STATUS 0x3D74u
#define SOC_ISP_FETCH_DONE 0x1u
#define SOC_ISP_FETCH_ERROR 0x2u
#define SOC_ISP_SEQ_CTRL 0xD00u
#define SOC_ISP_SEQ_ADDR(slot, buf) (0xD20u + 16u * (slot) + 4u * (buf))
#define SOC_ISP_SEQ_COUNT(slot, buf) (0xD28u + 16u * (slot) + 4u * (buf))
#define SOC_ISP_SEQ_START 0x10000u

/* Runs n frame steps of ISP isp at once, in the caller's thread. 0, or -EINVAL. */
int soc_isp_frame(unsigned isp, unsigned n);
/* Timed mode: a model thread steps ISP isp fps times per simulated second (soc_time.h);
 * 0 stops it (and waits until its last step is done). 0, or -EINVAL. */
int soc_isp_run(unsigned isp, unsigned fps);
/* Frames ended since the last reset; 0 for another ISP. */
uint32_t soc_isp_frame_count(unsigned isp);
/* Errors of the ISP's engines (bad DMA addresses, bad fetch entries) since the last reset. */
uint32_t soc_isp_engine_errors(unsigned isp);

/* One ISP during one phase of a step, as an engine sees it. */
typedef struct SocIspStep SocIspStep;
typedef void (*SocIspEngineFn)(SocIspStep *step, void *arg);
/* Adds an engine to a phase (engines of one phase run in the order added); its id >= 0,
 * -EINVAL for a bad phase or a null function, -ENOSPC when the table is full. */
int soc_isp_engine_add(SocIspPhase phase, SocIspEngineFn fn, void *arg);
/* 0, or -ENOENT. */
int soc_isp_engine_remove(int id);

unsigned soc_isp_step_isp(const SocIspStep *step);
/* Frames ended before this step. */
uint32_t soc_isp_step_frame(const SocIspStep *step);
/* ISP_CTRL bit 0 as the step began: the frame runs. */
int soc_isp_step_running(const SocIspStep *step);
/* Register access of the hardware itself: through the behaviour table, not logged. */
uint32_t soc_isp_step_read(SocIspStep *step, uint32_t offset);
void soc_isp_step_write(SocIspStep *step, uint32_t offset, uint32_t value);
/* Raises raw status bits of the group whose masked status is at status_offset (through the
 * fault knobs); the lines follow in the interrupt phase. */
void soc_isp_step_raise(SocIspStep *step, uint32_t status_offset, uint32_t bits);
/* The checked SoC memory accessor: 0, or -EFAULT (counted as an engine error, nothing
 * copied) when [pa, pa + len) is not inside one mapped region. */
int soc_isp_step_dma_read(SocIspStep *step, uint32_t pa, void *dst, uint32_t len);
int soc_isp_step_dma_write(SocIspStep *step, uint32_t pa, const void *src, uint32_t len);
/* Applies count run-list entries at SoC address pa as the command fetch does (writes logged
 * as SOC_ISP_BY_FETCH). 0, or -EFAULT / -EINVAL (a bad address or entry; counted as an
 * engine error, the rest of the list skipped). */
int soc_isp_step_fetch_list(SocIspStep *step, uint32_t pa, uint32_t count);
/* A register of another ISP as the hardware sees it (the ISPs of a tile set see each other's
 * buffer registers); 0 for another number. */
uint32_t soc_isp_step_read_of(SocIspStep *step, unsigned isp, uint32_t offset);
/* Ends the busy bits of a busy register (an engine is done). */
void soc_isp_step_busy_done(SocIspStep *step, uint32_t offset, uint32_t bits);
/* Counts an engine error of the step's ISP. */
void soc_isp_step_error(SocIspStep *step);
/* Fills the first count words of the table behind the data port at data_offset, as the
 * hardware does, and sets its pointer back to word 0. 0, or -EINVAL. */
int soc_isp_step_table_load(SocIspStep *step, uint32_t data_offset, const uint32_t *words, uint32_t count);

/* ---- Table memories and shadows ----
 * Lens shading: each of the four gain ports (0x2214, 0x2218, 0x2220, 0x221c, start word in
 * 0x2204, 0x2208, 0x2210, 0x220c) holds two halves of 561 words, the second from word 561.
 * The table select 0x2264 reaches the half in use at frame end while the ISP runs and at
 * once while it is off; status 0x2268 bit 1 is set while the second half is in use. */

/* Word index of the table behind the data port at data_offset; 0, or -EINVAL for another
 * ISP, a register that is no data port or an index past the table. */
int soc_isp_table_read(unsigned isp, uint32_t data_offset, uint32_t index, uint32_t *out);

/* ---- Fault knobs (cleared by soc_isp_reset) ---- */

typedef enum {
  SOC_ISP_FAULT_DROP = 0, /* the next `count` raises of the bits are lost */
  SOC_ISP_FAULT_DELAY,    /* the next raise of the bits comes `count` steps late */
  SOC_ISP_FAULT_REPEAT,   /* the next raise of the bits comes again at the next step */
} SocIspFault;
/* Arms a knob on the group whose masked status is at status_offset; one knob per group,
 * arming again replaces it. 0, or -EINVAL. */
int soc_isp_fault_group(unsigned isp, uint32_t status_offset, SocIspFault fault, uint32_t bits, unsigned count);
/* The bits of mask read as the same bits of value whatever is written; mask 0 frees the
 * register. Up to 16 stuck registers per ISP. 0, -EINVAL or -ENOSPC. */
int soc_isp_fault_stuck(unsigned isp, uint32_t offset, uint32_t mask, uint32_t value);
/* The next `count` frames of the ISP end without frame end (no status bit, not counted). */
int soc_isp_fault_no_frame_end(unsigned isp, unsigned count);

/* ---- Output paths ----
 * Each path enabled in MI control 0x1300 (main 0x1, main raw 0x2, self 1 0x8, self 2 0x10,
 * self 2 raw 0x20) has its buffer registers (base and size of up to three planes) shadowed:
 * the shadows latch at frame end while the path is enabled, and on the path control's
 * configuration-update bits 3..5 (0x1310, 0x142C, 0x14E4; self-clearing), at once while the
 * ISP is off and at the next frame end while it runs. Shadows: main 0x1370, main raw 0x13B4,
 * self 1 0x148C, self 2 0x1544, self 2 raw 0x1584 (plane p base at +8p, size at +8p+4).
 * At frame end the path writes the frame into its shadowed planes, each bounded by its size
 * and by line length x height of the path's line registers, with the pattern below, then
 * raises its bit in 0x16D0 (self 2 raw: 0x10). A plane outside SoC memory or over the guard
 * address is not written and the path's bit rises in 0x16D4 as well. */

/* The word the output paths write at byte x of line y of a plane in the given frame. */
uint32_t soc_isp_mi_pattern(uint32_t frame, unsigned plane, uint32_t x, uint32_t y);
/* Read channel: with MI control bit 14 set, a write of bit 15 (self-clearing) reads 0x1678
 * bytes at 0x166C (bits 31:4), runs one frame step, then raises 0x16D0 bits 24 (channel idle)
 * and 0. When the line width 0x1690 is shorter than the line 0x1674 (a tile's part of an input
 * picture), it reads that many bytes of each line, the line apart. A read outside SoC memory reads nothing and raises 0x16D4 bit 24. */
typedef struct {
  uint32_t addr, len;
  uint32_t sum; /* of the bytes read */
  uint32_t ok;  /* 0: outside SoC memory, nothing read */
} SocIspRdmaRead;
/* The reads since the last reset, oldest first, up to max into out; returns how many there were. */
size_t soc_isp_rdma_reads(unsigned isp, SocIspRdmaRead *out, size_t max);

/* What the output paths write: the pattern above (the default, and after soc_isp_reset), or
 * the scene rendered (soc_isp_scene.h) in the path's programmed format and size: the
 * acquisition window (0x408..0x414; width or height 0 is the output size) scaled to the
 * output width (main 0x1334, self 1 0x1450, self 2 0x1508, raw 0x13A4, 0x1578) x height.
 *  - YUV paths (format registers 0x1314, 0x1430, 0x14E8): Y, Cb, Cr full range of the
 *    colours after the digital and white-balance gains and the colour matrix (0x5D0..0x5F0,
 *    offsets 0x648..0x650, 12-bit signed, 128 = 1; all zero counts as the identity); 4:2:0,
 *    4:2:2 or 4:4:4 semi-planar (plane 1 Cb Cr pairs), planar (Cb plane 1, Cr plane 2),
 *    interleaved (Y Cb Y Cr, or Y Cb Cr) or Y only; chroma from the even pixel of each pair
 *    and line; 8-bit samples, 10- or 12-bit ones in 16-bit little-endian words.
 *  - Raw paths: what the sensor delivers (no ISP gains) in the Bayer order of 0x404 bits 4:3
 *    (0 RGGB, 1 GRBG, 2 GBRG, 3 BGGR), 8, 10, 12, 14, 16, 20 or 24 bits; alignment 0 packed
 *    from the lowest bit, 1 packed within each 16-byte unit, 2 one per 16-bit word (32 above
 *    16 bits), little-endian.
 * Every plane stays bounded by its size and line length x height. */
typedef enum { SOC_ISP_OUTPUT_PATTERN = 0, SOC_ISP_OUTPUT_RENDER = 1 } SocIspOutputMode;
int soc_isp_set_output_mode(unsigned isp, SocIspOutputMode mode);

/* Knob: every plane gets only its first word (the tag), for fast large frames. */
int soc_isp_fault_mi_tag_only(unsigned isp, int on);
/* Knob: a plane write covering address pa fails as a DMA error; 0 frees it. */
int soc_isp_fault_mi_guard(unsigned isp, uint32_t pa);

/* Knob: the path with enable bit path_bit of 0x1300 stalls for its next `frames` frames: it
 * writes nothing and raises no frame done. While its time-out is on (bit 31 of main 0x1320,
 * self 1 0x143C, self 2 0x14F4, main raw 0x1610, self 2 raw 0x5714) and the global
 * time-out too (0x5B20 bit 31), each stalled frame raises the path's time-out bit in the
 * level-1 safety group (SOC_ISP_LEVEL1_TIMEOUT(0..4) in that order). 0, or -EINVAL. */
int soc_isp_fault_mi_stall(unsigned isp, uint32_t path_bit, unsigned frames);
#define SOC_ISP_LEVEL1_STATUS 0x5B48u
#define SOC_ISP_LEVEL1_TIMEOUT(i) (1u << (11u + (i)))

/* ---- Tile frames ----
 * A tile set makes one picture out of several ISPs: isps[t] is the tile of column t % columns,
 * row t / columns of a grid over the scene of isps[0], which every ISP of the set sees. A
 * tile's input is its cell of that scene: from column c x (width / columns), less the overlap
 * when c > 0 (rows alike), and its acquisition window selects inside the cell as usual. Its
 * output paths write only their own width (the width register after the line length) of each
 * line, the line length apart, with the pattern of the whole picture: coordinates counted
 * from the same plane of isps[0], the first tile. A tile frame steps every ISP of the set
 * once, in the order given. */
#define SOC_ISP_TILE_MAX 12u
typedef enum {
  SOC_ISP_TILE_FORWARD = 0, /* tile 0 first */
  SOC_ISP_TILE_REVERSE,     /* the last tile first */
  SOC_ISP_TILE_ALTERNATE,   /* forward, then reverse, frame by frame */
} SocIspTileOrder;
/* 0, or -EINVAL for a count of 0 or above SOC_ISP_TILE_MAX, columns that do not divide it,
 * an ISP number out of range or given twice. count 0 with null isps ends the set. */
int soc_isp_tile_set(const unsigned *isps, unsigned count, unsigned columns, unsigned overlap);
/* n tile frames. 0, or -EINVAL without a set or for another order. */
int soc_isp_tile_frame(SocIspTileOrder order, unsigned n);
/* Cells of one ISP (4 x 3 on the switch): ISP isp's frames measure the cells of a columns x
 * rows grid over its own scene, one cell a frame: the cell whose number the run list that
 * configured the frame put in 0x18 (bits 20-21, bits 2-3 above them), the overlap taken as
 * for a tile set. A cell's output paths write as a tile's: its own width of each line at its
 * place in the picture (after the widths of the cells left of it and the lines of the rows
 * above, as those last ran), with the whole picture's pattern and the frame number of the
 * picture's first cell (cell 0). 0 columns and rows end it.
 * 0, or -EINVAL for an ISP out of range or more than SOC_ISP_TILE_MAX cells. */
int soc_isp_tile_cells(unsigned isp, unsigned columns, unsigned rows, unsigned overlap);

/* ---- Safety monitors ----
 * The nine safety groups (ECC 1..6 at 0x5B5C, 0x5B70, 0x5B84, 0x5B98, 0x5BAC, 0x5C4C,
 * duplication 0x5BC0, parity 0x5BD4, level 1 0x5B48) raise their status through these knobs
 * and the path stall above. The safety settings (0xB00-0xB60, 0xBA8-0xBB0, 0x5B00-0x5B2C,
 * 0x5BF4-0x5C28, 0x5C58, 0x5CB4-0x5CEC: CRC regions and expected signatures, pixel counts,
 * enables, BIST stages) read back what was written; 0x5BF4 bit 30, the power-up test the
 * hardware reports done, a test holds with soc_isp_fault_stuck. */

/* Knob: at the end of frame `frame` (counted as soc_isp_frame_count counts) the safety
 * group whose masked status is at status_offset raises `bits` once, through the group's
 * fault knob; one per group, arming again replaces it. 0, or -EINVAL for another ISP, a
 * group that is not a safety group, or bits 0. */
int soc_isp_fault_safety(unsigned isp, uint32_t status_offset, uint32_t frame, uint32_t bits);
/* Knob through the registers: a write to the word after a safety group's masked status
 * (0x5B60, 0x5B74, 0x5B88, 0x5B9C, 0x5BB0, 0x5C50, 0x5BC4, 0x5BD8, 0x5B4C) raises those raw
 * bits of the group at once, frames running or not; it reads 0. The firmware's register
 * access reaches it, so a fault can be injected into a core's model from outside it. */
#define SOC_ISP_SAFETY_INJECT(status_offset) ((status_offset) + 4u)

#ifdef __cplusplus
}
#endif

#endif
