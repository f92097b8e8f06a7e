// One stream from open to close through a backend, what every frame showed, and the pictures
// and the per-frame values of the output folder (the demo plots them).
#include <errno.h>
#include <stdio.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "cam_device_api.h"
#include "frame_png.h"
#include "host_records.h"
#include "media_app.h"

namespace media_app {

extern const Backend kHostBackend;
extern const Backend kV4l2Backend;

const Backend *backend_of(const std::string &name) {
  for (const Backend *b : {&kHostBackend, &kV4l2Backend})
    if (name == b->name) return b;
  return nullptr;
}

namespace {

// The first locked frame, and the frame from which the lock has held so far (-1 once lost).
void lockedFrom(bool locked, uint32_t frame, int &first, int &from) {
  if (!locked) {
    from = -1;
    return;
  }
  if (first < 0) first = static_cast<int>(frame);
  if (from < 0) from = static_cast<int>(frame);
}

const char *aeState(uint32_t s) {
  static const char *const kNames[] = {"invalid", "init", "stopped", "running", "locked"};
  return s < 5 ? kNames[s] : "?";
}

void printLine(const FrameRecord &r) {
  printf("media_app: frame %4u  int %7.3f ms  again %6.2f  dgain %5.2f  luma %6.1f / %5.1f  "
         "wb %5.2f %5.2f %5.2f %5.2f  cct %5u K  AE %-7s AWB %s\n",
         r.frame, r.int_time_s * 1e3, r.again, r.dgain, r.mean_luma, r.target, r.wb[0], r.wb[1], r.wb[2], r.wb[3],
         r.cct, aeState(r.ae_state), aeState(r.awb_state));
}

// The frame as RGB, its mean colour in the record, and the picture written to each path.
int takePicture(const Buffer &b, FrameRecord &r, const std::vector<std::string> &paths, std::string &error) {
  frame_png::Rgb8 rgb;
  if (int rc = frame_png::decode(b.picture, b.bytes.data(), b.bytes.size(), rgb); rc != 0) {
    error = "the frame's picture description does not fit its buffer";
    return rc;
  }
  double sum[3] = {0, 0, 0};
  for (size_t i = 0; i + 2 < rgb.pixels.size(); i += 3)
    for (int c = 0; c < 3; c++) sum[c] += rgb.pixels[i + c];
  const double n = static_cast<double>(rgb.pixels.size() / 3);
  for (int c = 0; c < 3; c++) r.rgb[c] = n > 0 ? static_cast<float>(sum[c] / n) : 0.0f;
  for (const std::string &path : paths)
    if (frame_png::writePng(rgb, path.c_str()) != 0) {
      error = "cannot write " + path;
      return -EIO;
    }
  return 0;
}

// The pictures are decoded on a thread of their own: the frame loop only copies a frame's
// bytes and gives its buffer back, so a busy host delays the decoding, not the buffers'
// return (the decoding is most of media_app's work; done in the loop, it held the next
// notice and its buffer while the ISP found no empty one).
class Pictures {
 public:
  explicit Pictures(size_t rows) : rgb_(rows, std::array<float, 3>{}), worker_([this] { work(); }) {}
  ~Pictures() { (void)finish(); }

  // Row's picture, written to each of paths; false once a picture failed.
  bool add(size_t row, Buffer &&b, std::vector<std::string> paths) {
    std::unique_lock lk(lock_);
    room_.wait(lk, [&] { return jobs_.size() < kMostQueued || rc_ != 0; });
    if (rc_ != 0) return false;
    jobs_.push_back({row, std::move(b), std::move(paths)});
    ready_.notify_one();
    return true;
  }

  // Waits for every picture; the first failure, its text in error.
  int finish(std::string *error = nullptr) {
    {
      std::lock_guard g(lock_);
      done_ = true;
    }
    ready_.notify_one();
    if (worker_.joinable()) worker_.join();
    if (error && rc_ != 0) *error = error_;
    return rc_;
  }

  const std::array<float, 3> &meanOf(size_t row) const { return rgb_[row]; }

 private:
  static constexpr size_t kMostQueued = 32;  // frames' bytes waiting, about 15 MB at 640x360
  struct Job {
    size_t row;
    Buffer b;
    std::vector<std::string> paths;
  };

  void work() {
    for (;;) {
      std::unique_lock lk(lock_);
      ready_.wait(lk, [&] { return !jobs_.empty() || done_; });
      if (jobs_.empty()) return;
      Job j = std::move(jobs_.front());
      jobs_.pop_front();
      room_.notify_one();
      if (rc_ != 0) continue;  // after a failure the rest are only drained
      lk.unlock();
      FrameRecord r;
      std::string error;
      const int rc = takePicture(j.b, r, j.paths, error);
      lk.lock();
      if (rc != 0) {
        rc_ = rc;
        error_ = error;
        room_.notify_all();
      } else if (j.row < rgb_.size()) {
        rgb_[j.row] = {r.rgb[0], r.rgb[1], r.rgb[2]};
      }
    }
  }

  std::mutex lock_;
  std::condition_variable ready_, room_;
  std::deque<Job> jobs_;
  bool done_ = false;
  int rc_ = 0;
  std::string error_;
  std::vector<std::array<float, 3>> rgb_;
  std::thread worker_;  // last: it starts once every other member is made
};

int writeOutputs(const Options &o, const Summary &s, std::string &error) {
  const std::string csv = o.out + "/frames.csv";
  FILE *f = fopen(csv.c_str(), "w");
  if (!f) {
    error = "cannot write " + csv;
    return -EIO;
  }
  fprintf(f, "frame,int_time_ms,again,dgain,luma,target,wb_r,wb_gr,wb_gb,wb_b,cct,ae_state,awb_state,mean_r,mean_g,"
             "mean_b\n");
  for (const FrameRecord &r : s.frames)
    fprintf(f, "%u,%.4f,%.4f,%.4f,%.2f,%.2f,%.4f,%.4f,%.4f,%.4f,%u,%u,%u,%.2f,%.2f,%.2f\n", r.frame, r.int_time_s * 1e3,
            r.again, r.dgain, r.mean_luma, r.target, r.wb[0], r.wb[1], r.wb[2], r.wb[3], r.cct, r.ae_state, r.awb_state,
            r.rgb[0], r.rgb[1], r.rgb[2]);
  if (fclose(f) != 0) {
    error = "cannot write " + csv;
    return -EIO;
  }
  return 0;
}

}  // namespace

// The numbers between the lowest and the highest that no frame carried. A repeated number
// shows one frame, not the one missing beside it.
uint32_t droppedFrames(const std::vector<FrameRecord> &frames) {
  std::vector<uint32_t> numbers;
  for (const FrameRecord &r : frames) numbers.push_back(r.frame);
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  if (numbers.empty()) return 0;
  return static_cast<uint32_t>(uint64_t{numbers.back()} - numbers.front() + 1 - numbers.size());
}

uint32_t misnumberedFrames(const std::vector<FrameRecord> &frames) {
  uint32_t n = 0;
  for (size_t i = 1; i < frames.size(); i++)
    if (frames[i].frame <= frames[i - 1].frame) n++;
  return n;
}

std::string summaryText(const Summary &s) {
  // "AE locked from frame 12 (first at 8)": the lock that held to the end, and the first one
  // when it came earlier and was lost again.
  const auto lock = [](const char *what, int first, int from) {
    std::string t = what;
    if (first < 0) return t + " never locked";
    t += from < 0 ? " not locked at the end" : " locked from frame " + std::to_string(from);
    if (first != from) t += " (first at " + std::to_string(first) + ")";
    return t;
  };
  std::string t = "summary: frames streamed " + std::to_string(s.streamed);
  if (!s.numbered) t += ", dropped not known (the buffers carry no frame number)";
  else t += ", dropped " + std::to_string(s.dropped);
  if (s.numbered && s.misnumbered)
    t += ", " + std::to_string(s.misnumbered) + " frame numbers repeated or going back";
  t += ", buffers given " + std::to_string(s.given) + ", returned " + std::to_string(s.returned) + ", ";
  return t + lock("AE", s.ae_converged, s.ae_locked_from) + ", " + lock("AWB", s.awb_converged, s.awb_locked_from);
}

int run(const Options &o, Summary &summary, std::string &error) {
  const Backend *b = backend_of(o.backend);
  if (!b) {
    summary = Summary{};
    error = "no backend " + o.backend;
    return -EINVAL;
  }
  return run(o, *b, summary, error);
}

int run(const Options &o, const Backend &backend, Summary &summary, std::string &error) {
  summary = Summary{};
  Session s;
  s.options = o;
  s.backend = &backend;
  if (!o.out.empty() && mkdir(o.out.c_str(), 0755) != 0 && errno != EEXIST) {
    error = "cannot make " + o.out;
    return -errno;
  }
  int rc = s.backend->open(s);
  if (rc == 0)
    printf("media_app: %s backend, ISP %u device %u, sensor %s, %u frames of %ux%u %s, scene %s\n", s.backend->name,
           o.isp, o.vdev, o.sensor.c_str(), o.frames, s.options.width, s.options.height,
           s.format.empty() ? "(format not named)" : s.format.c_str(), o.scene.c_str());
  if (rc == 0) rc = s.backend->start(s);
  // With an output folder every frame is read for its mean colour; the first and last are kept.
  const bool picture = !o.out.empty();
  Pictures pictures(picture ? o.frames : 0);
  for (uint32_t n = 0; rc == 0 && n < o.frames; n++) {
    // A single frame is the first and the last.
    std::vector<std::string> kept;
    if (picture && n == 0) kept.push_back(o.out + "/first.png");
    if (picture && n + 1 == o.frames) kept.push_back(o.out + "/last.png");
    Buffer b;
    if ((rc = s.backend->take(s, b, picture, o.timeout_ms)) != 0) break;
    summary.given++;
    // The frame's own values came with its buffer; without them the backend reads them now.
    FrameRecord r;
    r.frame = n;
    const bool recorded = fromMetadata(b.metadata, r);
    // Without its record the frame's number is only the count of buffers taken.
    if (!recorded) summary.numbered = false;
    const int read = recorded ? 0 : s.backend->read(s, r);
    // The buffer goes back at once, whatever happened to its reading: its bytes are copied,
    // and the firmware writes into it again the sooner.
    if (const int give = s.backend->give(s, b); give == 0) summary.returned++;
    else rc = give;
    if (rc == 0) rc = read;
    if (picture && rc == 0 && !pictures.add(summary.frames.size(), std::move(b), std::move(kept)))
      rc = pictures.finish(&s.error);
    if (rc != 0) break;
    r.target = s.target;
    summary.streamed++;
    summary.frames.push_back(r);
    lockedFrom(r.ae_state == CAMDEV_AE_STATE_LOCKED, r.frame, summary.ae_converged, summary.ae_locked_from);
    lockedFrom(r.awb_state == CAMDEV_AWB_STATE_LOCKED, r.frame, summary.awb_converged, summary.awb_locked_from);
    if (o.every && (n % o.every == 0 || n + 1 == o.frames)) printLine(r);
  }
  if (const int pic = pictures.finish(s.error.empty() ? &s.error : nullptr); rc == 0) rc = pic;
  for (size_t i = 0; picture && i < summary.frames.size(); i++)
    for (int c = 0; c < 3; c++) summary.frames[i].rgb[c] = pictures.meanOf(i)[c];
  summary.dropped = droppedFrames(summary.frames);
  summary.misnumbered = misnumberedFrames(summary.frames);
  // What ended the stream stays the first failure named; the take-down's own comes after it.
  const std::string ended = s.error;
  s.error.clear();
  const int stop = s.backend->stop(s);
  if (rc == 0) rc = stop;
  // Buffers the firmware finished before it stopped go back too.
  for (Buffer b; s.backend->take(s, b, false, 0) == 0;) {
    summary.given++;
    if (const int give = s.backend->give(s, b); give == 0) summary.returned++;
    else if (rc == 0) rc = give;
  }
  s.backend->close(s);
  if (!ended.empty()) s.error = s.error.empty() || s.error == ended ? ended : ended + "; then " + s.error;
  if (rc == 0 && !s.error.empty()) rc = -EIO;  // a step of the take-down failed
  if (rc == 0 && !o.out.empty()) rc = writeOutputs(o, summary, s.error);
  if (rc == 0 && summary.returned != summary.given) {
    s.error = "buffers given " + std::to_string(summary.given) + ", returned " + std::to_string(summary.returned);
    rc = -EIO;
  }
  printf("media_app: %s\n", summaryText(summary).c_str());
  error = s.error;
  return rc;
}

}  // namespace media_app
