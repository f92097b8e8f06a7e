// The listener's dispatch over event packages: every driver event's data record and rule, the
// checks of what a package says, and the calibration load on the region the driver exports.
#include <gtest/gtest.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

#include "hal_sys.h"
#include "listener.h"
#include "isp_pad_formats.h"
#include "media_outside_stub.h"
#include "ovra_tesk_uapi.h"

namespace {

using media_hal::EventHead;

// The tests build event packages by hand, pass them to dispatch through run, and judge the answer
// together with what the recording hook of Isp saw. Isp supplies the entity, context, pads and
// handle blocks that dispatch works on. For the calibration load, CalibArea puts its own
// system-call table in place for as long as it lives, so that the driver's region becomes a memory
// file. The table-driven Rules suite covers which events reach the hook, and the remaining tests
// look at the records and the limits.
struct Call {
  uint32_t pad;
  int event;
  void *data;
  std::vector<uint8_t> bytes;  // what data pointed at
};

// One ISP entity of 20 pads with its context and four 64-byte handle blocks.
struct Isp {
  MediaEntityAttr_s entity = {};
  MediaIspEventDev_s ctx = {};
  std::vector<MediaPadAttr_s> pads = std::vector<MediaPadAttr_s>(20);
  uint8_t handles[4][64] = {};
  std::vector<Call> calls;
  // Non-zero, so that an answer handed through from the hook differs from the 0 of a row that
  // skips it.
  int answer = 0x55;
  // The entity, the pads and the context are wired to each other by address, so an Isp has to stay
  // where it was built; a copy would still point into the first object.
  Isp() {
    snprintf(entity.Name, sizeof entity.Name, "ovra-isp.0");
    snprintf(entity.DevName, sizeof entity.DevName, "/dev/v4l-subdev0");
    entity.PadsCount = 20;
    entity.Pads = pads.data();
    for (uint32_t i = 0; i < 20; i++) pads[i] = {0, i, nullptr, &entity};
    entity.EventModule.Private = &ctx;
    entity.EventModule.MediaEventProcess = hook;
    for (int p = 0; p < 4; p++) ctx.IspPorts[p].CamDeviceHandle = handles[p];
    // Just a number, since CalibArea::ioctl does not look at the descriptor.
    ctx.HalHandle.IspFd = 3;
  }
  // The hook receives only a pad. Its Entity is the entity member of an Isp, so subtracting that
  // member's offset gives the object around it.
  static Isp *of(MediaPadAttr_s *pad) {
    return reinterpret_cast<Isp *>(reinterpret_cast<char *>(pad->Entity) - offsetof(Isp, entity));
  }
  // The format, buffer, count and rate records are locals of dispatch and gone when it returns, so
  // their bytes are copied here. For the other events data is null or points into the package,
  // which the test still owns, and the pointer alone is kept.
  static int hook(MediaPadAttr_s *pad, int event, void *data) {
    Isp *isp = of(pad);
    Call c{pad->Index, event, data, {}};
    if (event == MEDIA_EID_SET_FMT) c.bytes.assign((uint8_t *)data, (uint8_t *)data + sizeof(MediaFmt));
    if (event == MEDIA_EID_QBUF) c.bytes.assign((uint8_t *)data, (uint8_t *)data + sizeof(MediaBuf));
    if (event == MEDIA_EID_REQBUFS || event == MEDIA_EID_S_INTERVAL)
      c.bytes.assign((uint8_t *)data, (uint8_t *)data + 4);
    isp->calls.push_back(c);
    return isp->answer;
  }
};

// The vector starts zero-filled, so a word that a test does not set reads as 0. Offsets are not
// checked and must lie inside the chosen size; memcpy allows odd ones.
class Package {
 public:
  explicit Package(uint32_t size = OVRA_EVENT_SHM_SIZE) : b_(size) {}
  Package &u32(uint32_t off, uint32_t v) {
    memcpy(&b_[off], &v, 4);
    return *this;
  }
  Package &u16(uint32_t off, uint16_t v) {
    memcpy(&b_[off], &v, 2);
    return *this;
  }
  uint8_t *data() { return b_.data(); }
  uint32_t size() const { return static_cast<uint32_t>(b_.size()); }

 private:
  std::vector<uint8_t> b_;
};

// The size named by the event and the size mapped are the same here. Their comparison belongs to
// the listener's serve loop, not to dispatch.
int run(Isp &isp, uint32_t id, Package &p, uint32_t pad = 1) {
  return media_hal::dispatch(&isp.entity, EventHead{id, pad, p.size()}, p.data(), p.size());
}

// Valid only for the four events whose bytes the hook copies; for others the vector is empty.
template <class T>
T as(const Call &c) {
  T v;
  memcpy(&v, c.bytes.data(), sizeof v);
  return v;
}

TEST(Dispatch, SetFormatTakesTheFourccFromTheCodeOrTheCarriedWord) {
  struct {
    uint32_t code, carried, want;
  } cases[] = {
      {0x3007, ISP_FOURCC('B', 'G', '0', 'B'), ISP_FOURCC('B', 'G', '0', 'B')},
      {0x3014, ISP_FOURCC('X', 'X', 'X', 'X'), ISP_FOURCC('R', 'G', 'G', 'B')},
      {0x2011, 0, ISP_FOURCC('Y', 'U', 'Y', 'V')},
      {0x200b, ISP_FOURCC('P', '0', '1', '0'), ISP_FOURCC('P', '0', '1', '0')},
      {0x9999, ISP_FOURCC('R', 'G', 'G', 'B'), 0},  // in neither list
  };
  // Code 0x3014 gives RGGB although XXXX is carried. Code 0x9999 gives 0 although a known fourcc
  // is carried, and the hook is still called with that record.
  for (const auto &c : cases) {
    Isp isp;
    Package p;
    // Width, height and code lie at 36, 40 and 44, the colour space at 52, a 16-bit quantization
    // at 58 and the carried fourcc at 64.
    p.u32(36, 1920).u32(40, 1080).u32(44, c.code).u32(52, 8).u16(58, 2).u32(64, c.carried);
    EXPECT_EQ(run(isp, OVRA_EVENT_SET_FMT, p), 0x55);
    ASSERT_EQ(isp.calls.size(), 1u);
    EXPECT_EQ(isp.calls[0].event, MEDIA_EID_SET_FMT);
    const auto f = as<MediaFmt>(isp.calls[0]);
    EXPECT_EQ(f.PixelFormat, c.want) << std::hex << c.code;
    EXPECT_EQ(f.Width, 1920u);
    EXPECT_EQ(f.Height, 1080u);
    EXPECT_EQ(f.ColorSpace, 8u);
    EXPECT_EQ(f.Quantization, 2u);
  }
}

TEST(Dispatch, BufferRecordsAndCounts) {
  Isp isp;
  Package p;
  // A buffer request has its count at 36, the word other rows use for a width or a port.
  p.u32(36, 6);
  EXPECT_EQ(run(isp, OVRA_EVENT_REQBUFS, p), 0x55);
  EXPECT_EQ(as<uint32_t>(isp.calls.back()), 6u);

  // Index at 40, plane count at 44, then pairs of address and size from 48 on. Plane 1 is thus at
  // 56 and 60, and the 0xdead at 64 would be plane 2's address if the count of 2 were ignored.
  p.u32(40, 3).u32(44, 2).u32(48, 0x1000).u32(52, 64).u32(56, 0x2000).u32(60, 32).u32(64, 0xdead);
  EXPECT_EQ(run(isp, OVRA_EVENT_QBUF, p), 0x55);
  auto b = as<MediaBuf>(isp.calls.back());
  EXPECT_EQ(b.Index, 3u);
  ASSERT_EQ(b.NumPlanes, 2u);
  EXPECT_EQ(b.Planes[1].DmaAddr, 0x2000u);
  EXPECT_EQ(b.Planes[1].DmaSize, 32u);
  EXPECT_EQ(b.Planes[2].DmaAddr, 0u) << "only the named planes";
  // The count is cut to 8 before the size check, so 48 + 8 * 8 = 112 package bytes are read and
  // the event is served, not refused.
  p.u32(44, 1000);
  EXPECT_EQ(run(isp, OVRA_EVENT_QBUF, p), 0x55);
  EXPECT_EQ(as<MediaBuf>(isp.calls.back()).NumPlanes, 8u) << "at most eight planes are used";
}

struct RuleCase {
  const char *what;
  uint32_t id;
  uint32_t ioMode;
  uint32_t port;  // word at 36
  int want;       // -1: the hook's answer
  int event;      // the media event the hook sees, -1: no hook call
};

class Rules : public testing::TestWithParam<RuleCase> {};

TEST_P(Rules, MemoryInputPortAndUnservedEvents) {
  const RuleCase &c = GetParam();
  Isp isp;
  isp.ctx.io_mode = c.ioMode;
  Package p;
  // Word 36 has two roles: the port for rows that check one, the numerator for s_interval. That is
  // why the interval cases carry 1, giving 30 / 1 with the word at 40.
  p.u32(36, c.port).u32(40, 30);
  const int rc = run(isp, c.id, p);
  EXPECT_EQ(rc, c.want < 0 ? 0x55 : c.want);
  if (c.event < 0) {
    // A refused or skipped event must not reach the hook at all, whatever its answer.
    EXPECT_TRUE(isp.calls.empty());
    return;
  }
  ASSERT_EQ(isp.calls.size(), 1u);
  EXPECT_EQ(isp.calls[0].event, c.event);
  EXPECT_EQ(isp.calls[0].pad, 1u);
}

// The pairs show which rows the memory rule touches: streaming, interval and calibration answer 0,
// while g_ctrl_memory still reaches the hook. Ports 3 and 4 lie on the two sides of the limit, and
// the ids 13 and 4000 must be refused before the rule table is indexed. The first field becomes
// part of the test name, so it has to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Events, Rules,
    testing::Values(RuleCase{"buf_done", OVRA_EVENT_BUF_DONE, 0, 0, KVO_ERR_NOT_SUPPORT, -1},
                    RuleCase{"streamon", OVRA_EVENT_STREAMON, 0, 0, -1, MEDIA_EID_STREAMON},
                    RuleCase{"streamon_memory", OVRA_EVENT_STREAMON, 1, 0, 0, -1},
                    RuleCase{"streamoff", OVRA_EVENT_STREAMOFF, 0, 0, -1, MEDIA_EID_STREAMOFF},
                    RuleCase{"streamoff_memory", OVRA_EVENT_STREAMOFF, 2, 0, 0, -1},
                    RuleCase{"s_ctrl_port3", OVRA_EVENT_S_CTRL, 0, 3, -1, MEDIA_EID_S_CTRL},
                    RuleCase{"s_ctrl_port4", OVRA_EVENT_S_CTRL, 0, 4, KVO_ERR_ILLEGAL_PARAM, -1},
                    RuleCase{"g_ctrl_port4", OVRA_EVENT_G_CTRL, 0, 4, KVO_ERR_ILLEGAL_PARAM, -1},
                    RuleCase{"g_ctrl_memory", OVRA_EVENT_G_CTRL, 1, 0, -1, MEDIA_EID_G_CTRL},
                    RuleCase{"load_json", OVRA_EVENT_LOAD_JSON, 0, 2, -1, MEDIA_EID_LOAD_JSON},
                    RuleCase{"load_json_port4", OVRA_EVENT_LOAD_JSON, 0, 4, KVO_ERR_ILLEGAL_PARAM, -1},
                    RuleCase{"load_calib_port9", OVRA_EVENT_LOAD_CALIB, 0, 9, KVO_ERR_ILLEGAL_PARAM, -1},
                    RuleCase{"load_calib_memory", OVRA_EVENT_LOAD_CALIB, 1, 0, 0, -1},
                    RuleCase{"s_interval", OVRA_EVENT_S_INTERVAL, 0, 1, -1, MEDIA_EID_S_INTERVAL},
                    RuleCase{"s_interval_memory", OVRA_EVENT_S_INTERVAL, 1, 1, 0, -1},
                    RuleCase{"load_fusa", OVRA_EVENT_LOAD_FUSA, 0, 0, -1, MEDIA_EID_LOAD_FUSA},
                    RuleCase{"stop_fusa", OVRA_EVENT_STOP_FUSA, 0, 0, -1, MEDIA_EID_STOP_FUSA},
                    RuleCase{"id_13", OVRA_EVENT_MAX, 0, 0, KVO_ERR_NOT_SUPPORT, -1},
                    RuleCase{"id_4000", 4000, 0, 0, KVO_ERR_NOT_SUPPORT, -1}),
    [](const auto &info) { return std::string(info.param.what); });

TEST(Dispatch, ControlsCopyTheContextAndPassTheRecordInPlace) {
  Isp isp;
  Package p;
  const CamDeviceContext_t cam = {1, 2, 18, 77};
  // Port 2 at 36, the control id at 56 and the value size at 60; the camera record fills the 16
  // bytes from 40 up to the id.
  p.u32(36, 2).u32(56, 0x980901).u32(60, 8);
  memcpy(p.data() + 40, &cam, sizeof cam);
  EXPECT_EQ(run(isp, OVRA_EVENT_G_CTRL, p), 0x55);
  ASSERT_EQ(isp.calls.size(), 1u);
  // The same address, not just equal bytes: the hook leaves a read value in the package, where the
  // driver picks it up.
  EXPECT_EQ(isp.calls[0].data, p.data() + 56);
  EXPECT_EQ(memcmp(isp.handles[2], &cam, sizeof cam), 0) << "into port 2's handle block";
  EXPECT_EQ(isp.handles[0][12], 0) << "other ports untouched";

  // Values start at 64, so the buffer size less 64 is the largest length that fits, and this is
  // one more. The call count below stays at 1.
  p.u32(60, OVRA_EVENT_SHM_SIZE - 64 + 1);
  EXPECT_EQ(run(isp, OVRA_EVENT_S_CTRL, p), KVO_ERR_ILLEGAL_PARAM) << "a value running past the buffer";
  EXPECT_EQ(isp.calls.size(), 1u);
}

TEST(Dispatch, FrameIntervalAndSafetyPath) {
  Isp isp;
  Package p;
  // An interval of 1/30 second reaches the hook as a rate of 30.0.
  p.u32(36, 1).u32(40, 30);
  EXPECT_EQ(run(isp, OVRA_EVENT_S_INTERVAL, p), 0x55);
  EXPECT_EQ(as<float>(isp.calls.back()), 30.0f);
  // The path starts at 36 and replaces the interval words; 15 bytes are its 14 characters and the
  // terminator.
  memcpy(p.data() + 36, "/etc/fusa.json", 15);
  EXPECT_EQ(run(isp, OVRA_EVENT_LOAD_FUSA, p), 0x55);
  EXPECT_STREQ(static_cast<const char *>(isp.calls.back().data), "/etc/fusa.json");
  EXPECT_EQ(run(isp, OVRA_EVENT_STOP_FUSA, p), 0x55);
  // A row without a data record passes null.
  EXPECT_EQ(isp.calls.back().data, nullptr);
}

TEST(Dispatch, PadIndexAndPackageSizeAreCheckedFirst) {
  Isp isp;
  Package p;
  // Pads run from 0 to 19, so 20 is the first index refused and 19 the last one served.
  EXPECT_EQ(run(isp, OVRA_EVENT_STREAMON, p, 20), KVO_ERR_ILLEGAL_PARAM) << "pad 20 of 20";
  EXPECT_EQ(run(isp, OVRA_EVENT_STREAMON, p, 19), 0x55);
  // One byte less than the calibration row needs.
  Package small(OVRA_PKG_CALIB_END - 1);
  EXPECT_EQ(run(isp, OVRA_EVENT_LOAD_CALIB, small), KVO_ERR_ILLEGAL_PARAM);
  Package tiny(40);
  EXPECT_EQ(run(isp, OVRA_EVENT_SET_FMT, tiny), KVO_ERR_ILLEGAL_PARAM);
  EXPECT_EQ(run(isp, OVRA_EVENT_LOAD_FUSA, tiny), KVO_ERR_ILLEGAL_PARAM);
  // Only the call on pad 19 got through; the refusals left no trace in the hook.
  EXPECT_EQ(isp.calls.size(), 1u);
  // The port number is valid but has no handle block to copy the camera record into, so the event
  // fails before the hook.
  isp.ctx.IspPorts[1].CamDeviceHandle = nullptr;
  Package ctl;
  ctl.u32(36, 1);
  EXPECT_EQ(run(isp, OVRA_EVENT_S_CTRL, ctl), KVO_ERR_NULL_PTR);
}

// The calibration area as the driver would export it: a memory file at a physical address.
struct CalibArea {
  // The table holds plain functions without a context argument, so they reach the area through
  // this pointer. Only one area may exist at a time.
  static CalibArea *current;
  uint64_t addr = 0x78000000;
  uint32_t size = 0x10000;
  int fd = memfd_create("calib", 0);
  bool exported = true, mapFails = false;
  std::atomic<int> maps{0}, unmaps{0};
  CalibArea() {
    EXPECT_EQ(ftruncate(fd, size), 0);
    current = this;
    media_hal::set_sys(&ops);
  }
  // The table is a member, so it is taken out of use before the object goes away.
  ~CalibArea() {
    media_hal::set_sys(nullptr);
    current = nullptr;
    close(fd);
  }
  // Every request but the calibration one fails, as does that one while exported is false.
  static int ioctl(int, unsigned long req, void *arg) {
    if (req != OVRA_GET_CALIB_FD || !current->exported) return -1;
    auto *r = static_cast<ovra_calib_region *>(arg);
    r->addr = current->addr;
    r->size = current->size;
    // load_calibration closes the descriptor it receives. A duplicate keeps the area's own one
    // open for further loads and for read.
    r->fd = dup(current->fd);
    return 0;
  }
  static void *mmap(void *a, size_t len, int prot, int flags, int fd, off_t off) {
    // Returns before counting, so maps holds only the calls passed on to the system.
    if (current->mapFails) return MAP_FAILED;
    current->maps++;
    return ::mmap(a, len, prot, flags, fd, off);
  }
  static int munmap(void *a, size_t len) {
    current->unmaps++;
    return ::munmap(a, len);
  }
  // Starts as a copy of the table in use, so calls that a test does not replace keep working as
  // before. Members are initialised ahead of the constructor body, so the copy is complete when
  // set_sys gets its address.
  media_hal::SysOps ops = media_hal::sys();
  // Reads the file itself, so it sees what was written through the shared mapping even after the
  // unmapping.
  std::string read(size_t n) {
    std::string s(n, '\0');
    EXPECT_EQ(pread(fd, s.data(), n, 0), static_cast<ssize_t>(n));
    return s;
  }
};
CalibArea *CalibArea::current = nullptr;

Package calib_package(uint64_t addr, uint64_t len, uint32_t port = 1) {
  Package p;
  p.u32(36, port);
  memcpy(p.data() + 40, &addr, 8);
  memcpy(p.data() + 48, &len, 8);
  const CamDeviceContext_t cam = {0, 1, 1, 5};
  memcpy(p.data() + 56, &cam, sizeof cam);
  // The sensor record begins at 72, behind the 16-byte camera record at 56, and its Calib text
  // lies 65 bytes in. The 18 bytes are 17 characters and the terminator.
  memcpy(p.data() + 72 + 65, "/calib/imx623.xml", 18);  // Calib
  return p;
}

// Answers 77 if the pointer is not set during the call, which would fail the expected 0 or 15.
// Otherwise it leaves three bytes for the test to find in the file.
int writing_hook(MediaPadAttr_s *pad, int event, void *data) {
  Isp::hook(pad, event, data);
  if (!cam_load_calib) return 77;
  memcpy(cam_load_calib, "CAL", 3);
  return Isp::of(pad)->answer;
}

TEST(Calibration, TheExportedRegionIsMappedForTheLoadAndAlwaysReleased) {
  CalibArea area;
  area.ops.ioctl = CalibArea::ioctl;
  area.ops.mmap = CalibArea::mmap;
  area.ops.munmap = CalibArea::munmap;
  Isp isp;
  isp.entity.EventModule.MediaEventProcess = writing_hook;
  // load_calibration passes the hook's answer through, so the default 0x55 would look like a
  // failed load.
  isp.answer = 0;
  Package p = calib_package(area.addr, area.size);
  EXPECT_EQ(run(isp, OVRA_EVENT_LOAD_CALIB, p), 0);
  EXPECT_EQ(area.read(3), "CAL") << "the hook found the memory through cam_load_calib";
  EXPECT_EQ(cam_load_calib, nullptr);
  EXPECT_STREQ(isp.ctx.IspPorts[1].SensorInfo.Calib, "/calib/imx623.xml");
  EXPECT_EQ(reinterpret_cast<CamDeviceContext_t *>(isp.handles[1])->cookie, 5u);

  isp.answer = 15;  // a failed load: unmapped all the same
  EXPECT_EQ(run(isp, OVRA_EVENT_LOAD_CALIB, p), 15);
  EXPECT_EQ(cam_load_calib, nullptr);
  // Two loads, the failed one included, make two mappings and as many releases.
  EXPECT_EQ(area.maps.load(), 2);
  EXPECT_EQ(area.unmaps.load(), 2);
}

TEST(Calibration, AnotherRangeOrNoMappingAnswersAnErrorAndMapsNothing) {
  CalibArea area;
  area.ops.ioctl = CalibArea::ioctl;
  area.ops.mmap = CalibArea::mmap;
  area.ops.munmap = CalibArea::munmap;
  // The area is 0x10000 bytes at 0x78000000. The first three rows change either the address or the
  // length, so each comparison is proved alone; the last two name the right range and fail in the
  // export or the mapping.
  struct {
    const char *what;
    uint64_t addr, len;
    bool exported, mapFails;
    int want;
  } cases[] = {
      {"another address", 0x10000000, 0x10000, true, false, KVO_ERR_ILLEGAL_PARAM},
      {"a longer range", 0x78000000, 0x20000, true, false, KVO_ERR_ILLEGAL_PARAM},
      {"a shorter range", 0x78000000, 0x1000, true, false, KVO_ERR_ILLEGAL_PARAM},
      {"no area exported", 0x78000000, 0x10000, false, false, KVO_ERR_BADADDR},
      {"the mapping fails", 0x78000000, 0x10000, true, true, KVO_ERR_BADADDR},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    Isp isp;
    area.exported = c.exported;
    area.mapFails = c.mapFails;
    Package p = calib_package(c.addr, c.len);
    EXPECT_EQ(run(isp, OVRA_EVENT_LOAD_CALIB, p), c.want);
    // The hook must not run without mapped memory.
    EXPECT_TRUE(isp.calls.empty());
    EXPECT_EQ(cam_load_calib, nullptr);
  }
  EXPECT_EQ(area.maps.load(), 0);
}

// The first hook to enter raises active to 1. A second one entering before it leaves would see 2
// and count an overlap.
std::atomic<int> active{0}, overlaps{0};
int exclusive_hook(MediaPadAttr_s *, int, void *) {
  if (++active != 1) overlaps++;
  // Yielding keeps the hook open for a while, giving the other thread a chance to enter if nothing
  // held it back.
  for (int i = 0; i < 50; i++) std::this_thread::yield();
  active--;
  return 0;
}

TEST(Calibration, LoadsOfTwoIspsDoNotOverlap) {
  CalibArea area;
  // Only the export is replaced here; mapping and unmapping go through the copied table.
  area.ops.ioctl = CalibArea::ioctl;
  // Each thread gets its own Isp, because a load writes into the context and the handle blocks.
  // What the two share is the calibration pointer and its lock.
  Isp a, b;
  a.entity.EventModule.MediaEventProcess = exclusive_hook;
  b.entity.EventModule.MediaEventProcess = exclusive_hook;
  auto loads = [&area](Isp *isp) {
    for (int i = 0; i < 200; i++) {
      // The ports 0 to 3 take turns, so all four handle blocks are used.
      Package p = calib_package(area.addr, area.size, static_cast<uint32_t>(i % 4));
      run(*isp, OVRA_EVENT_LOAD_CALIB, p);
    }
  };
  std::thread ta(loads, &a), tb(loads, &b);
  ta.join();
  tb.join();
  EXPECT_EQ(overlaps.load(), 0);
}

TEST(Fourcc, EveryFourccOfTheTableHasItsCodeAndOthersNone) {
  uint32_t code = 0;
  EXPECT_EQ(MediaHalFourccToCode(ISP_FOURCC('R', 'G', '0', 'B'), &code), 0);
  EXPECT_EQ(code, 0x300fu);
  EXPECT_EQ(MediaHalFourccToCode(ISP_FOURCC('B', 'Y', 'R', '2'), &code), 0);
  EXPECT_EQ(code, 0x301du);
  // A marker value: the failed lookup must leave the output as it was, which MediaIspHalSetFmt
  // meets with its zeroed code.
  code = 1234;
  EXPECT_EQ(MediaHalFourccToCode(ISP_FOURCC('A', 'B', 'C', 'D'), &code), KVO_ERR_ILLEGAL_PARAM);
  EXPECT_EQ(code, 1234u);
// Every fourcc comes back from its code: from the code alone where the code names one
  // pixel format, as the carried word where several share it.
  for (const IspPadFmt_t &row : isp_fourcc_code)
    EXPECT_EQ(MediaHalCodeToFourcc(row.code, row.fourcc), row.fourcc) << std::hex << row.code;
  EXPECT_EQ(MediaHalCodeToFourcc(0x2100, 0), ISP_FOURCC('N', 'V', '1', '2')) << "the driver's own NV12 code";
}

}  // namespace
