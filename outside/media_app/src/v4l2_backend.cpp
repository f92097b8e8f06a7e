// The Linux backend, as an application on the target runs: the media devices through libpipedev
// (whose listener and pipeline control service answer the driver's events), the ISP's
// sub-device node for the format (the driver's set-up at the firmware) and the stream switch,
// the AE and AWB states as the sub-device's controls, the 3A results and the sensor's controls
// through libsnapdev, and the buffers over the user-space mailbox of the core serving the ISP
// (/dev/mailbox_dev_N): the pool, the full-buffer notices from libsnapdev's queue, each buffer
// given back, its bytes read from the reserved memory (/dev/mem).
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <linux/media-bus-format.h>
#include <linux/v4l2-subdev.h>
#include <linux/videodev2.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "cam_device_api.h"
#include "firmware_commands.h"
#include "host_records.h"
#include "host_tuning.h"
#include "isp_pad_formats.h"
#include "mailbox_command.h"
#include "mailbox_user.h"
#include "mbox_cmd_list.h"
#include "picture_format.h"
#include "media_app.h"
#include "media_device.h"
#include "ovra_tesk_uapi.h"
#include "snapdev.h"
#include "step_error.h"
#include "soc_memory.h"

namespace media_app {
namespace {

constexpr uint32_t kChain = 0;  // the main path's chain
constexpr uint32_t kBuffers = 4;
constexpr uint32_t kPoolMode = 1;  // the application's buffers, in the core's private memory
constexpr uint32_t kSourcePad = 1;  // port 0's main path
constexpr uint32_t kAeState = 0x00982902, kAwbState = 0x00982a02;  // the sub-device's controls
constexpr unsigned kPollMs = 2;  // libsnapdev's queue is polled
constexpr int kMediaDevice = 0;  // /dev/media0, the driver's media device, in slot 0
constexpr uint32_t kNoticeBytes = 2048;  // a full-buffer notice's record with its metadata
constexpr const char *kMemory = "/dev/mem";

// The media device and its event handlers serve every camera of the process: made by the first
// session, released by the last.
struct Media {
  std::mutex lock;
  int users = 0;
};
Media &media() {
  static Media m;
  return m;
}
std::atomic<int> sessionsOpen{0};

// In the compatibility mode the driver's set-up turns on, a sensor input's frames come as the
// short display notice (394): instance, pipe, work mode, port, chain, buffer address, index (a
// byte), the firmware's cookie. libsnapdev queues the full-buffer notice (390) only: these wait
// here, by instance, for the camera's thread.
constexpr size_t kMostNotices = 64;
struct ShortNotices {
  std::mutex lock;
  std::vector<std::pair<uint32_t, Buffer>> queue;  // by instance, in arrival order
};
ShortNotices &shortNotices() {
  static ShortNotices n;
  return n;
}

bool takeShort(uint32_t instance, Buffer &out) {
  ShortNotices &n = shortNotices();
  std::lock_guard g(n.lock);
  for (auto it = n.queue.begin(); it != n.queue.end(); ++it)
    if (it->first == instance) {
      out = it->second;
      n.queue.erase(it);
      return true;
    }
  return false;
}

struct V4l2 {
  alignas(8) uint8_t handle[64] = {};  // CamDeviceContext_t first, as libsnapdev takes it
  CamDeviceContext_t &ctx() { return *reinterpret_cast<CamDeviceContext_t *>(handle); }
  bool media = false, counted = false, formatted = false;
  bool chain = false, pool = false, managed = false, streaming = false;
  int subdev = -1, memory = -1;
  unsigned core = 6;
  uint32_t bufSize = 0;
  uint32_t frames = 0;  // buffers taken, the frame count of a short notice
  const PictureFormat *format = nullptr;  // what the driver set up
};

V4l2 &v4l2(Session &s) { return *static_cast<V4l2 *>(s.state); }

int fail(Session &s, const std::string &what, int rc) {
  s.error = failureText(what, rc, v4l2(s).core);
  return rc ? rc : -EIO;
}

int step(Session &s, const char *what, uint32_t id, const std::vector<uint8_t> &args, void *out = nullptr,
         uint32_t outAt = 0, uint32_t outBytes = 0) {
  const int rc = mailboxCommand(v4l2(s).ctx(), id, args, out, outAt, outBytes);
  return rc == 0 ? 0 : fail(s, what, rc);
}

// The sub-device of the ISP among the media device's entities: the one whose driver names this
// ISP, with the core serving it.
int findSubdev(Session &s, V4l2 &v) {
  MediaDeviceAttr_s *d = MediaDevs[kMediaDevice];
  if (!d) return fail(s, "the media device", -ENODEV);
  OsMutexHold hold(d->mutex);
  for (ListHead_s *n = d->EntitiesPool.Next; n != &d->EntitiesPool; n = n->Next) {
    auto *e = reinterpret_cast<MediaEntityAttr_s *>(reinterpret_cast<char *>(n) - offsetof(MediaEntityAttr_s, List));
    if (strncmp(e->Name, "ovra-isp-subdev", 15) != 0 || !e->DevName[0]) continue;
    const int fd = open(e->DevName, O_RDWR | O_CLOEXEC);
    if (fd < 0) continue;
    isp_rpu rpu = {};
    if (ioctl(fd, OVRA_GET_RPU_ID, &rpu) == 0 && rpu.isp == s.options.isp && rpu.rpu < 4) {
      v.subdev = fd;
      v.core = 6 + rpu.rpu;
      return 0;
    }
    close(fd);
  }
  s.error = "no sub-device of ISP " + std::to_string(s.options.isp) + " in the media device";
  return -ENODEV;
}

int ctrl(Session &s, uint32_t id, int32_t &value) {
  v4l2_ext_control c = {};
  c.id = id;
  v4l2_ext_controls cs = {};
  cs.which = V4L2_CTRL_WHICH_CUR_VAL;
  cs.count = 1;
  cs.controls = &c;
  if (ioctl(v4l2(s).subdev, VIDIOC_G_EXT_CTRLS, &cs) != 0) return fail(s, "control " + std::to_string(id), -errno);
  value = c.value;
  return 0;
}

// The port's sensor, its database (calibration and tuning in one file, tuning_path) for the
// driver's set-up to have the service load, and the link of its sensor: ISP k's camera is the
// one on pipe k of the board (as the SoC's camera model wires them).
int setTuning(Session &s) {
  const std::string db = tuning_path(s.options);
  // The driver takes a path for each of its loads; one_json has the service parse the file once.
  const std::string line = "0 sensor=" + s.options.sensor + " calib=" + db + " manu_json=" + db + " auto_json=" + db +
                           " one_json=" + db + " sensor_id=" + std::to_string(s.options.isp) + "\n";
  const std::string proc = "/proc/kvo/isp_subdev" + std::to_string(s.options.isp);
  const int fd = open(proc.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return fail(s, proc, -errno);
  const ssize_t n = write(fd, line.data(), line.size());
  const int err = errno;
  close(fd);
  return n == static_cast<ssize_t>(line.size()) ? 0 : fail(s, "the tuning files in " + proc, -err);
}

int v4l2Open(Session &s) {
  s.state = new V4l2;
  V4l2 &v = v4l2(s);
  const Options &o = s.options;
  // The path goes into the driver's configuration text, whose words and lines spaces and
  // control characters would split.
  const std::string db = tuning_path(o);
  for (const char c : db)
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) {
      s.error = "the tuning database's path \"" + db + "\" has a space or control character";
      return -EINVAL;
    }
  sessionsOpen++;
  v.counted = true;
  {
    Media &m = media();
    std::lock_guard g(m.lock);
    if (m.users == 0) {
      if (int rc = MediaDeviceCreate(kMediaDevice, kMediaDevice)) return fail(s, "media device creation", rc);
    }
    m.users++;
    v.media = true;
  }
  if (int rc = findSubdev(s, v)) return rc;
  v.memory = open(kMemory, O_RDONLY | O_CLOEXEC);
  if (v.memory < 0) return fail(s, kMemory, -errno);
  v.ctx() = {o.isp, o.vdev, o.isp * 16 + o.vdev, 0};

  if (int rc = setTuning(s)) return rc;
  // The format of port 0's main path: the driver sets the pipeline up at the firmware (device,
  // sensor, calibration and tuning through the service's events, connect).
  v4l2_subdev_format f = {};
  f.which = V4L2_SUBDEV_FORMAT_ACTIVE;
  f.pad = kSourcePad;
  f.format.width = o.width;
  f.format.height = o.height;
  f.format.code = ISP_MBUS_YUV420_2P;
  const uint32_t nv12 = ISP_FOURCC('N', 'V', '1', '2');
  memcpy(f.format.reserved, &nv12, sizeof nv12);
  if (ioctl(v.subdev, VIDIOC_SUBDEV_S_FMT, &f) != 0) return fail(s, "the sub-device's format", -errno);
  v.formatted = true;
  // The driver rounds the size to its steps and its design rule may answer another format than
  // the one asked: the buffers and their decoding take what it set up.
  s.options.width = f.format.width;
  s.options.height = f.format.height;
  uint32_t fourcc = 0;
  memcpy(&fourcc, f.format.reserved, sizeof fourcc);
  v.format = pictureFormatOf(fourcc);
  const int firmwareFormat = firmwareFormatOf(fourcc);
  if (!v.format || firmwareFormat < 0) {
    char text[64];
    snprintf(text, sizeof text, "code 0x%x \"%.4s\"", f.format.code, reinterpret_cast<const char *>(&fourcc));
    s.error = std::string("the sub-device's format: the driver set up ") + text + ", which media_app does not decode";
    return -ENOTSUP;
  }
  s.format = v.format->name;

  // AE and AWB on the exposure statistics from the first frame, as on the host. The driver's
  // take-down releases the libraries.
  if (int rc = step(s, "AE library registration", APU_2_RPU_MB_CMD_REGISTER_AELIB, {})) return rc;
  if (int rc = step(s, "AWB library registration", APU_2_RPU_MB_CMD_REGISTER_AWB_LIB, {})) return rc;
  if (int rc = KvoCamDeviceExpV2Enable(v.handle)) return fail(s, "exposure statistics enable", rc);
  if (int rc = KvoCamDeviceAeEnable(v.handle)) return fail(s, "AE enable", rc);
  if (int rc = KvoCamDeviceAwbEnable(v.handle)) return fail(s, "AWB enable", rc);
  // The calibration the service loaded reaches the AWB controller only with this set.
  if (int rc = awbFromCalibration(s, v.handle)) return rc;
  static thread_local CamDeviceAeConfig_t ae;  // 4 KB of window weights
  if (KvoCamDeviceAeGetConfig(v.handle, &ae) == 0) s.target = ae.setPoint;

  // The buffers: the output format as the driver sends it at stream-on, so the size is known.
  CamDevicePipeOutFmt_t out = {};
  out.width = s.options.width, out.height = s.options.height, out.outType = 1, out.bitDepth = 8;
  out.format = static_cast<uint32_t>(firmwareFormat);
  if (int rc = step(s, "output format", APU_2_RPU_MB_CMD_SET_OUT_FORMAT, words({0}) + bytesOf(out))) return rc;
  const CamDeviceBufChainConfig_t chain = {0, kBuffers, 0, 0, 0, 0};
  if (int rc = step(s, "buffer chain", APU_2_RPU_MB_CMD_INIT_BUF_CHAIN, words({kChain}) + bytesOf(chain))) return rc;
  v.chain = true;
  if (int rc = step(s, "buffer size", APU_2_RPU_MB_CMD_GET_BUFFER_SIZE, words({kChain, 0}), &v.bufSize, 8, 4))
    return rc;
  if (v.bufSize == 0) return fail(s, "buffer size", 0);
  // Each camera's pool below the firmware's open region at the top of its core's private
  // memory, one place per ISP of the core and virtual device; the firmware's blocks come from
  // the bottom, which keeps the lower half.
  const SocMemRegion *region = soc_memory_region(static_cast<SocMemRegionId>(SOC_MEM_CORE6 + (v.core - 6)));
  const uint32_t stride = (v.bufSize + 4095) & ~4095u;
  const uint64_t place = (o.isp % 2) * 16 + o.vdev;
  const uint64_t below = (place * kBuffers + kBuffers) * stride;
  if (below > region->size / 2) return fail(s, "the buffer pool's place", -ENOMEM);
  const uint32_t top = region->pa + region->size - kOpenRegionBytes - static_cast<uint32_t>(place * kBuffers * stride);
  std::vector<uint32_t> pool = {kChain, kPoolMode, kBuffers, v.bufSize};
  for (uint32_t i = 0; i < kBuffers; i++) pool.push_back(top - (i + 1) * stride);
  pool.push_back(0);                                          // no second addresses
  for (uint32_t i = 0; i < kBuffers; i++) pool.push_back(0);  // nor Linux-side ones
  if (int rc = step(s, "buffer pool", APU_2_RPU_MB_CMD_CREATE_BUFFER_POOL, wordsOf(pool))) return rc;
  v.pool = true;
  if (int rc = step(s, "buffer management", APU_2_RPU_MB_CMD_SETUP_BUF_MGMT, words({kChain}))) return rc;
  v.managed = true;
  // What an earlier run left in the queue is not this stream's.
  std::vector<uint8_t> stale(kNoticeBytes);
  for (uint32_t n = 0; SnapdevTakeFullBuffer(o.isp, v.ctx().instanceId, stale.data(), kNoticeBytes, &n) == 0;) {
  }
  for (Buffer n; takeShort(v.ctx().instanceId, n);) {
  }
  return 0;
}

int v4l2Start(Session &s) {
  V4l2 &v = v4l2(s);
  ovra_pad_stream on = {kSourcePad, 1};
  if (ioctl(v.subdev, OVRA_PAD_S_STREAM, &on) != 0) return fail(s, "stream on", -errno);
  v.streaming = true;
  return 0;
}

// The next notice of either form; 10 for none yet.
int nextNotice(Session &s, Buffer &b) {
  V4l2 &v = v4l2(s);
  if (takeShort(v.ctx().instanceId, b)) {
    b.size = v.bufSize;
    // A short notice carries no picture description: the buffer holds the picture the
    // driver set up.
    describePicture(*v.format, s.options.width, s.options.height, b.address, b.picture);
    b.picture.frameCount = v.frames;
    return 0;
  }
  std::vector<uint8_t> notice(kNoticeBytes);
  uint32_t size = 0;
  const int rc = SnapdevTakeFullBuffer(s.options.isp, v.ctx().instanceId, notice.data(), kNoticeBytes, &size);
  if (rc != 0) return rc;
  if (!parseBufferNotice(notice.data(), size, b)) return fail(s, "a full-buffer notice of " + std::to_string(size), -EPROTO);
  return 0;
}

int v4l2Take(Session &s, Buffer &b, bool wantBytes, unsigned timeoutMs) {
  V4l2 &v = v4l2(s);
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  int rc;
  while ((rc = nextNotice(s, b)) != 0) {
    if (rc != 10) return rc < 0 ? rc : fail(s, "the full-buffer queue", rc);
    // No buffer comes from a core that stopped answering.
    if (timeoutMs && mailboxSilent(s.options.isp)) return fail(s, "waiting for a full buffer", MAILBOX_NO_ANSWER);
    if (std::chrono::steady_clock::now() >= giveUp) {
      if (timeoutMs) s.error = "no full buffer within " + std::to_string(timeoutMs) + " ms";
      return -ETIMEDOUT;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
  }
  v.frames++;
  if (!wantBytes) return 0;
  const SocMemRegion *region = soc_memory_region(static_cast<SocMemRegionId>(SOC_MEM_CORE6 + (v.core - 6)));
  if (b.address < region->pa || uint64_t{b.address} + b.size > uint64_t{region->pa} + region->size) {
    s.error = "buffer " + std::to_string(b.address) + " lies outside its core's memory";
    return -EFAULT;
  }
  b.bytes.resize(b.size);
  if (pread(v.memory, b.bytes.data(), b.size, static_cast<off_t>(b.address)) != static_cast<ssize_t>(b.size))
    return fail(s, "reading buffer " + std::to_string(b.address), -EIO);
  return 0;
}

int v4l2Give(Session &s, const Buffer &b) {
  // Chain, then the record whose cookie sits at 29 (long) or 9 (the short form of a short notice).
  std::vector<uint8_t> rec = words({kChain}) + std::vector<uint8_t>(b.shortForm ? 1 : 21) + words({b.cookie});
  return step(s, "enqueue", APU_2_RPU_MB_CMD_ENQUE_BUFFER, rec);
}

// The results through libsnapdev; the AE and AWB states as the sub-device's controls give them.
int v4l2Read(Session &s, FrameRecord &r) {
  const char *failed = "";
  if (int rc = readResults(v4l2(s).handle, r, failed)) return fail(s, failed, rc);
  int32_t aeState = 0, awbState = 0;
  if (int rc = ctrl(s, kAeState, aeState)) return rc;
  if (int rc = ctrl(s, kAwbState, awbState)) return rc;
  r.ae_state = static_cast<uint32_t>(aeState);
  r.awb_state = static_cast<uint32_t>(awbState);
  return 0;
}

// The firmware stops the stream and keeps the device, so that the buffers it finished go back;
// the sub-device's switch goes off at the close, which takes the pipeline down.
int v4l2Stop(Session &s) {
  V4l2 &v = v4l2(s);
  if (!v.streaming) return 0;
  v.streaming = false;
  return step(s, "stop streaming", APU_2_RPU_MB_CMD_STOP_STREAMING, bytesOf(uint8_t{0}));
}

void v4l2Close(Session &s) {
  if (!s.state) return;
  V4l2 &v = v4l2(s);
  // Each step undone in reverse; the first failure is kept in the error text.
  const std::string kept = s.error;
  s.error.clear();
  auto undo = [&](bool &done, const char *what, uint32_t id, const std::vector<uint8_t> &args) {
    if (!done) return;
    done = false;
    const std::string before = s.error;
    if (step(s, what, id, args) != 0 && !before.empty()) s.error = before;
  };
  if (v.streaming) (void)v4l2Stop(s);
  undo(v.managed, "release buffer management", APU_2_RPU_MB_CMD_RELEASE_BUF_MGMT, words({kChain}));
  undo(v.pool, "destroy buffer pool", APU_2_RPU_MB_CMD_DESTORY_BUFFER_POOL, words({kChain}));
  undo(v.chain, "release buffer chain", APU_2_RPU_MB_CMD_DEINIT_BUF_CHAIN, words({kChain}));
  // Off on the sub-device: the driver disconnects and destroys at the firmware. A format
  // without a stream is taken down the same way.
  if (v.formatted) {
    ovra_pad_stream off = {kSourcePad, 0};
    if (ioctl(v.subdev, OVRA_PAD_S_STREAM, &off) != 0 && kept.empty() && s.error.empty())
      s.error = failureText("stream off", -errno, v.core);
  }
  if (!kept.empty()) s.error = kept;
  if (v.subdev >= 0) close(v.subdev);
  if (v.memory >= 0) close(v.memory);
  if (v.media) {
    Media &m = media();
    std::lock_guard g(m.lock);
    if (--m.users == 0) {
      (void)MediaDeviceRelease(kMediaDevice, kMediaDevice);
      // The listeners opened the mailboxes of the ISPs they served and leave them open: closed
      // here, so the mailbox module can go and a later process can open them.
      for (int isp = 0; isp < MAILBOX_ISP_COUNT; isp++) {
        if (map_media_to_mbox[isp] == MAILBOX_INVALID_MBOX) continue;
        MailBoxDeInit(isp);
        map_media_to_mbox[isp] = MAILBOX_INVALID_MBOX;
      }
    }
  }
  if (v.counted) sessionsOpen--;
  delete &v;
  s.state = nullptr;
}

}  // namespace

extern const Backend kV4l2Backend = {"v4l2", v4l2Open, v4l2Start, v4l2Take, v4l2Give, v4l2Read, v4l2Stop, v4l2Close};

bool v4l2FirmwareCommand(int isp, Payload_packet *cmd, int *result) {
  if (sessionsOpen.load() == 0) return false;
  if (cmd->cmd_id == RPU_2_APU_CMD_DISPLAY_BUFFER) {
    *result = 0;
    uint32_t instance = 0;
    Buffer b;
    if (cmd->payload_size > MBOX_MAX_PAYLOAD || !parseShortNotice(cmd->payload_data, cmd->payload_size, instance, b))
      return true;
    ShortNotices &n = shortNotices();
    std::lock_guard g(n.lock);
    // The firmware holds at most its pools' buffers: a peer that sends more is not believed.
    if (n.queue.size() < kMostNotices) n.queue.push_back({instance, std::move(b)});
    return true;
  }
  // libsnapdev's handler, which this program's own handler stands in front of.
  using Handler = int (*)(int, Payload_packet *);
  static const auto next = reinterpret_cast<Handler>(dlsym(RTLD_NEXT, "ParseAndProcessRpuCmd"));
  if (!next) return false;
  *result = next(isp, cmd);
  return true;
}

}  // namespace media_app
