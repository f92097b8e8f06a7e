// The host backend: the camera-device commands to the core serving the ISP through the
// user-space mailbox (over the host bridge), the module calls through libsnapdev, the full
// buffers from the core's buffer notices and their bytes from the SoC memory file.
#include <ctype.h>
#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "cam_device_api.h"
#include "firmware_commands.h"
#include "host_records.h"
#include "host_sensor.h"
#include "host_tuning.h"
#include "mailbox_command.h"
#include "mailbox_user.h"
#include "isp_pad_formats.h"
#include "mbox_cmd_list.h"
#include "media_app.h"
#include "picture_format.h"
#include "result_codes.h"
#include "snapdev.h"
#include "step_error.h"
#include "soc_memory.h"

namespace media_app {
namespace {

constexpr uint32_t kChain = 0;  // the main path's chain
constexpr uint32_t kBuffers = 4;
constexpr size_t kMostNotices = 64;  // queued full-buffer notices
constexpr uint32_t kPoolMode = 1;  // the application's buffers, in the core's private memory
constexpr uint32_t kFmcMax96716 = 1;
constexpr uint8_t kMainPath = 1;  // the path mask: streaming starts with the main path, stops with none

// Full-buffer notices as the reader thread hands them over.
struct Notices {
  std::mutex lock;
  std::condition_variable arrived;
  std::deque<Buffer> queue;
  uint32_t instance = 0;
  bool open = false;
};

Notices &notices() {
  static Notices n;
  return n;
}

struct Host {
  alignas(8) uint8_t handle[64] = {};  // CamDeviceContext_t first, as libsnapdev takes it
  CamDeviceContext_t &ctx() { return *reinterpret_cast<CamDeviceContext_t *>(handle); }
  bool mailbox = false, created = false, registered = false, opened = false, connected = false;
  bool aeLib = false, awbLib = false;
  bool chain = false, pool = false, managed = false, streaming = false;
  int memory = -1;  // the SoC memory file
  uint32_t bufSize = 0;
  std::vector<uint32_t> addresses;
  IsiCamDrvConfig_t driver{};
  Tuning tuning;
};

Host &host(Session &s) { return *static_cast<Host *>(s.state); }

std::string upper(std::string name) {
  for (char &c : name) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  return name;
}

int fail(Session &s, const std::string &what, int rc) {
  s.error = failureText(what, rc, s.options.core);
  return rc ? rc : -EIO;
}

// One device command through libpostbox, as the V4L2 backend sends its own.
int command(Session &s, uint32_t id, const std::vector<uint8_t> &args, void *out = nullptr, uint32_t outAt = 0,
            uint32_t outBytes = 0) {
  return mailboxCommand(host(s).ctx(), id, args, out, outAt, outBytes);
}

int step(Session &s, const char *what, uint32_t id, const std::vector<uint8_t> &args, void *out = nullptr,
         uint32_t outAt = 0, uint32_t outBytes = 0) {
  const int rc = command(s, id, args, out, outAt, outBytes);
  return rc == 0 ? 0 : fail(s, what, rc);
}

int readBytes(Host &h, uint32_t pa, uint32_t len, std::vector<uint8_t> &out) {
  for (unsigned r = 0; r < SOC_MEM_REGION_COUNT; r++) {
    const SocMemRegion *m = soc_memory_region(static_cast<SocMemRegionId>(r));
    if (!m || pa < m->pa || uint64_t{pa} + len > uint64_t{m->pa} + m->size) continue;
    out.resize(len);
    const ssize_t n = pread(h.memory, out.data(), len, static_cast<off_t>(m->file_offset + (pa - m->pa)));
    return n == static_cast<ssize_t>(len) ? 0 : -EIO;
  }
  return -EFAULT;
}

int hostOpen(Session &s) {
  s.state = new Host;
  Host &h = host(s);
  const Options &o = s.options;
  const char *path = getenv(SOC_MEMORY_FILE_ENV);
  h.memory = open(path && *path ? path : SOC_MEMORY_FILE_DEFAULT, O_RDONLY | O_CLOEXEC);
  if (h.memory < 0) return fail(s, "the SoC memory file", -errno);
  const unsigned core = o.core;  // on the target the driver tells which core serves the ISP
  h.ctx() = {o.isp, o.vdev, o.isp * 16 + o.vdev, 0};
  map_media_to_mbox[o.isp] = static_cast<int>(core - 6);
  {
    Notices &n = notices();
    std::lock_guard g(n.lock);
    n.queue.clear();
    n.instance = h.ctx().instanceId;
    n.open = true;
  }
  if (MailBoxInit(static_cast<int>(o.isp)) != 0) {
    s.error = "the mailbox of core " + std::to_string(core) +
              (errno == EBUSY ? ": it is held by another application"
                              : ": it cannot be opened (no bridge or core serving it)");
    return -EIO;
  }
  h.mailbox = true;
  if (int rc = step(s, "initialise firmware", APU_2_RPU_MB_CMB_INIT_FIRMWARE, {})) return rc;
  if (int rc = step(s, "FMC selection", APU_2_RPU_MB_CMD_FMC_ID_SELECT, bytesOf(uint8_t{kFmcMax96716}))) return rc;

  CamDeviceCreateConfig create = {};
  create.ispHwId = o.isp;
  create.inputType = CAMDEV_INPUT_TYPE_SENSOR;
  strncpy(create.sensorName, o.sensor.c_str(), sizeof create.sensorName - 1);
  create.workMode = 1;
  create.mcmPortId = 1;
  create.mcmOperation = 1;
  create.outputType = 1;
  if (int rc = step(s, "create instance", APU_2_RPU_MB_CMD_CREATE_INSTANCE, bytesOf(create))) return rc;
  h.created = true;

  const char *failed = "";
  if (int rc = registerSensorDriver(h.ctx(), o.sensor, h.driver, failed)) return fail(s, failed, rc);
  h.registered = true;
  if (int rc = command(s, APU_2_RPU_MB_CMD_SENSOR_OPEN, words({0}))) {
    // A sensor that does not answer at its address: the one the board carries is named.
    const std::string fitted = rc > 0 ? boardSensor(h.ctx(), o.sensor, h.registered) : "";
    if (fitted.empty()) return fail(s, "sensor open", rc);
    s.error = "sensor open: the board's camera is an " + upper(fitted) + ", not the " + upper(o.sensor) + " asked for";
    return rc;
  }
  h.opened = true;
  if (int rc = loadCalibration(s, h.tuning, h.handle, core)) return rc;
  // The digital gain and the white balance are on for AE and AWB to work through.
  if (int rc = step(s, "connect", APU_2_RPU_MB_CMD_CONNECT_CAMERA, words({CAMDEV_MODULE_EN_DG | CAMDEV_MODULE_EN_WB})))
    return rc;
  h.connected = true;
  // The built-in AE and AWB libraries, registered and running from the first frame.
  if (int rc = step(s, "AE library registration", APU_2_RPU_MB_CMD_REGISTER_AELIB, {})) return rc;
  h.aeLib = true;
  if (int rc = step(s, "AWB library registration", APU_2_RPU_MB_CMD_REGISTER_AWB_LIB, {})) return rc;
  h.awbLib = true;
  // AE and AWB, as the tuning switches them, run on the exposure statistics of each frame.
  if (int rc = loadPipeline(s, h.tuning, h.handle)) return rc;
  if (int rc = KvoCamDeviceExpV2Enable(h.handle)) return fail(s, "exposure statistics enable", rc);
  static CamDeviceAeConfig_t ae;  // 4 KB of window weights
  if (KvoCamDeviceAeGetConfig(h.handle, &ae) == 0) s.target = ae.setPoint;

  CamDevicePipeOutFmt_t out = {};
  // NV16, the format the driver's design answers on the target.
  const uint32_t fourcc = ISP_FOURCC('N', 'V', '1', '6');
  s.format = pictureFormatOf(fourcc)->name;
  out.width = o.width, out.height = o.height, out.outType = 0, out.bitDepth = 8;
  out.format = static_cast<uint32_t>(firmwareFormatOf(fourcc));
  if (int rc = step(s, "output format", APU_2_RPU_MB_CMD_SET_OUT_FORMAT, words({0}) + bytesOf(out))) return rc;
  const CamDeviceBufChainConfig_t chain = {0, kBuffers, 0, 0, 0, 0};
  if (int rc = step(s, "buffer chain", APU_2_RPU_MB_CMD_INIT_BUF_CHAIN, words({kChain}) + bytesOf(chain))) return rc;
  h.chain = true;
  if (int rc = step(s, "buffer size", APU_2_RPU_MB_CMD_GET_BUFFER_SIZE, words({kChain, 0}), &h.bufSize, 8, 4))
    return rc;
  if (h.bufSize == 0) return fail(s, "buffer size", 0);
  // The pool at the top of the core's private memory, below the firmware's open region: the
  // firmware's own blocks come from the bottom.
  const SocMemRegion *region = soc_memory_region(static_cast<SocMemRegionId>(SOC_MEM_CORE6 + (core - 6)));
  const uint32_t stride = (h.bufSize + 4095) & ~4095u;
  const uint32_t top = region->pa + region->size - kOpenRegionBytes;
  std::vector<uint32_t> pool = {kChain, kPoolMode, kBuffers, h.bufSize};
  for (uint32_t i = 0; i < kBuffers; i++) h.addresses.push_back(top - (i + 1) * stride);
  pool.insert(pool.end(), h.addresses.begin(), h.addresses.end());
  pool.push_back(0);                                       // no second addresses
  for (uint32_t i = 0; i < kBuffers; i++) pool.push_back(0);  // nor Linux-side ones
  if (int rc = step(s, "buffer pool", APU_2_RPU_MB_CMD_CREATE_BUFFER_POOL, wordsOf(pool))) return rc;
  h.pool = true;
  if (int rc = step(s, "buffer management", APU_2_RPU_MB_CMD_SETUP_BUF_MGMT, words({kChain}))) return rc;
  h.managed = true;
  return 0;
}

int hostStart(Session &s) {
  if (int rc = step(s, "start streaming", APU_2_RPU_MB_CMD_START_STREAMING, bytesOf(kMainPath))) return rc;
  host(s).streaming = true;
  return 0;
}

int hostTake(Session &s, Buffer &b, bool wantBytes, unsigned timeoutMs) {
  Notices &n = notices();
  std::unique_lock lk(n.lock);
  // Looked at in steps for a core that stopped answering meanwhile: no buffer comes from it.
  constexpr auto kLook = std::chrono::milliseconds(100);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (n.queue.empty()) {
    const auto now = std::chrono::steady_clock::now();
    if (timeoutMs && mailboxSilent(s.options.isp)) {
      s.error = "waiting for a full buffer: core " + std::to_string(s.options.core) + " does not answer";
      return -EPIPE;
    }
    if (now >= deadline) {
      if (timeoutMs) s.error = "no full buffer within " + std::to_string(timeoutMs) + " ms";
      return -ETIMEDOUT;
    }
    n.arrived.wait_until(lk, std::min(deadline, now + kLook));
  }
  b = n.queue.front();
  n.queue.pop_front();
  lk.unlock();
  if (!wantBytes) return 0;
  if (int rc = readBytes(host(s), b.address, b.size, b.bytes)) {
    s.error = "buffer " + std::to_string(b.address) + " lies outside the SoC memory";
    return rc;
  }
  return 0;
}

int hostGive(Session &s, const Buffer &b) {
  // Chain, then the long record whose cookie sits at 29.
  std::vector<uint8_t> rec = words({kChain}) + std::vector<uint8_t>(21) + words({b.cookie});
  return step(s, "enqueue", APU_2_RPU_MB_CMD_ENQUE_BUFFER, rec);
}

int hostRead(Session &s, FrameRecord &r) {
  const char *failed = "";
  if (int rc = readResults(host(s).handle, r, failed)) return fail(s, failed, rc);
  return 0;
}

int hostStop(Session &s) {
  Host &h = host(s);
  if (!h.streaming) return 0;
  h.streaming = false;
  return step(s, "stop streaming", APU_2_RPU_MB_CMD_STOP_STREAMING, bytesOf(uint8_t{0}));
}

void hostClose(Session &s) {
  if (!s.state) return;
  Host &h = host(s);
  // Each step undone in reverse; the first failure is kept in the error text.
  const std::string kept = s.error;
  auto undo = [&](bool &done, const char *what, uint32_t id, const std::vector<uint8_t> &args) {
    if (!done) return;
    done = false;
    const std::string before = s.error;
    if (step(s, what, id, args) != 0 && !before.empty()) s.error = before;
  };
  s.error.clear();
  undo(h.managed, "release buffer management", APU_2_RPU_MB_CMD_RELEASE_BUF_MGMT, words({kChain}));
  undo(h.pool, "destroy buffer pool", APU_2_RPU_MB_CMD_DESTORY_BUFFER_POOL, words({kChain}));
  undo(h.chain, "release buffer chain", APU_2_RPU_MB_CMD_DEINIT_BUF_CHAIN, words({kChain}));
  undo(h.awbLib, "AWB library release", APU_2_RPU_MB_CMD_UNREGISTER_AWB_LIB, {});
  undo(h.aeLib, "AE library release", APU_2_RPU_MB_CMD_UNREGISTER_AELIB, {});
  undo(h.connected, "disconnect", APU_2_RPU_MB_CMD_DISCONNECT_CAMERA, {});
  undo(h.opened, "sensor close", APU_2_RPU_MB_CMD_SENSOR_CLOSE, {});
  undo(h.registered, "sensor driver release", APU_2_RPU_MB_CMD_SENSOR_DRV_HANDLE_UNREG, {});
  undo(h.created, "destroy instance", APU_2_RPU_MB_CMD_DESTORY, {});
  if (!kept.empty()) s.error = kept;
  {
    Notices &n = notices();
    std::lock_guard g(n.lock);
    n.open = false;
    n.queue.clear();
  }
  if (h.mailbox) MailBoxDeInit(static_cast<int>(s.options.isp));
  map_media_to_mbox[s.options.isp] = MAILBOX_INVALID_MBOX;
  if (h.memory >= 0) close(h.memory);
  delete &h;
  s.state = nullptr;
}

}  // namespace

extern const Backend kHostBackend = {"host", hostOpen, hostStart, hostTake, hostGive, hostRead, hostStop, hostClose};

// Firmware commands on the mailbox's reader thread: a full-buffer notice is queued for the
// application's thread, which alone sends (an enqueue from here would wait on this thread).
int onFirmwareCommand(const Payload_packet &cmd) {
  if (cmd.cmd_id != RPU_2_APU_MB_CMD_FULL_BUFFER_INFORM) return 0;
  Buffer b;
  if (!parseBufferNotice(cmd.payload_data, cmd.payload_size, b)) return 0;
  Notices &n = notices();
  std::lock_guard g(n.lock);
  // The firmware holds at most its pool's buffers: a peer that sends more is not believed.
  if (!n.open || n.queue.size() >= kMostNotices) return 0;
  n.queue.push_back(std::move(b));
  n.arrived.notify_all();
  return 0;
}

}  // namespace media_app

extern "C" __attribute__((visibility("default"))) int ParseAndProcessRpuCmd(int isp_id, Payload_packet *cmd) {
  if (int served = 0; cmd && media_app::v4l2FirmwareCommand(isp_id, cmd, &served)) return served;
  return cmd ? media_app::onFirmwareCommand(*cmd) : 0;
}
