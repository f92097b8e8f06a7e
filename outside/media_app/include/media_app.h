// The media application: drives one camera through a backend (the host's mailbox peer, or
// the media devices and V4L2 nodes of Linux) and records what every frame showed.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "lumic_mi_api.h"

namespace media_app {

struct Options {
  std::string backend = "host";  // "host" or "v4l2"
  unsigned isp = 0;              // ISP, 0..5
  unsigned vdev = 0;             // virtual device of the ISP, 0..15
  unsigned core = 6;             // host backend: the firmware core whose mailbox serves the ISP
  std::string sensor = "imx623"; // imx623, imx728, ox03f10, ox05b1s or ox08b40
  unsigned frames = 60;
  std::string out;               // output folder ("" writes nothing)
  std::string scene = "dark-warm";  // the scene preset the camera model was started with
  unsigned width = 640, height = 360;
  unsigned every = 5;            // a line printed every so many frames (0: none)
  unsigned timeout_ms = 10000;   // the longest wait for one frame
  // The tuning database (calibration and tuning) written with tuning_app; "" takes the one the
  // build writes for the sensor (tuning_path).
  std::string tuning;
};

// The database the options name.
std::string tuning_path(const Options &options);

// 0 and the options, 1 when help was asked (nothing else is read), or -1 with the reason in
// error (usage is the option list).
int parse(int argc, char **argv, Options &options, std::string &error);
extern const char kUsage[];

// What one frame showed: the values the firmware recorded with its buffer (or, without that
// record, what the backend read while streaming) and the picture's own mean colour.
struct FrameRecord {
  uint32_t frame = 0;  // the firmware's frame number (without a record: the count of buffers taken)
  float int_time_s = 0, again = 0, dgain = 0;
  float mean_luma = 0, target = 0;
  float wb[4] = {0, 0, 0, 0};  // R, Gr, Gb, B
  uint32_t cct = 0;
  uint32_t ae_state = 0, awb_state = 0;
  float rgb[3] = {0, 0, 0};  // the picture's mean R, G, B (0..255), when its bytes were read
};

// A full buffer as the backend hands it over.
struct Buffer {
  uint32_t cookie = 0;  // what gives it back
  uint32_t address = 0, size = 0;
  PicBufInfo_t picture{};
  // The buffer's metadata record as the firmware filled it for this frame (the picture
  // description lies over its first bytes); the short notice carries none.
  std::vector<uint8_t> metadata;
  bool shortForm = false;  // from the compatibility mode's short notice, given back in its form
  std::vector<uint8_t> bytes;  // the frame's bytes, read when asked
};

struct Summary {
  // given: full buffers the backend handed over (late ones after the stop too); returned:
  // those given back and taken by the firmware.
  uint32_t streamed = 0, dropped = 0, given = 0, returned = 0;
  // Frames whose number was not above the one before (a repeat, or one going back).
  uint32_t misnumbered = 0;
  // false when a frame came without the firmware's number: dropped and misnumbered say nothing.
  bool numbered = true;
  int ae_converged = -1, awb_converged = -1;  // first frame (its number) of the locked state, or -1
  // The frame from which the state held locked to the last frame, or -1 (not locked at the end).
  int ae_locked_from = -1, awb_locked_from = -1;
  std::vector<FrameRecord> frames;
};

// A replaceable layer: each call answers 0 or a negative errno / the firmware's result,
// with what failed in the session's error text.
struct Session;
struct Backend {
  const char *name;
  int (*open)(Session &s);       // instance, sensor, connect, AE and AWB, format, buffers
  int (*start)(Session &s);
  // The next full buffer within timeout_ms (0: only one already there); -ETIMEDOUT for none.
  int (*take)(Session &s, Buffer &b, bool want_bytes, unsigned timeout_ms);
  int (*give)(Session &s, const Buffer &b);
  // AE, AWB and the sensor's controls now: for a buffer without its metadata record.
  int (*read)(Session &s, FrameRecord &r);
  int (*stop)(Session &s);
  void (*close)(Session &s);     // buffers, disconnect, release (whatever open reached)
};
const Backend *backend_of(const std::string &name);

struct Session {
  Options options;
  const Backend *backend = nullptr;
  std::string error;
  float target = 0;       // the AE set point, as the open read it
  std::string format;     // the picture format the open set up, by name
  void *state = nullptr;  // the backend's own
};

// Runs the whole stream: 0 when every step succeeded, every buffer was given back once and
// the frames arrived; the summary holds what was seen either way.
int run(const Options &options, Summary &summary, std::string &error);
// The same through a given backend (the options' name is not looked up).
int run(const Options &options, const Backend &backend, Summary &summary, std::string &error);

// The frames the firmware made that the stream did not show: the numbers between the lowest
// and the highest that no frame carried (a repeated number stands for no other frame).
uint32_t droppedFrames(const std::vector<FrameRecord> &frames);
// The frames whose number is not above the previous frame's.
uint32_t misnumberedFrames(const std::vector<FrameRecord> &frames);

// The summary line (without its "media_app: " prefix) of what the run saw.
std::string summaryText(const Summary &summary);

}  // namespace media_app
