// Command 351 and the sensor-open reprogramming, against the adapter windows' model: what is
// written, in which order, and what is only kept.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "cam_device_api.h"
#include "fw_console_capture.h"
#include "iba_drv.h"
#include "soc_buffer_adapter.h"
#include "soc_bus.h"

namespace {

using Writes = std::vector<std::pair<uint32_t, uint32_t>>;

// The demultiplexer words live in the system-control blocks; here a read-back stand-in.
uint32_t demux[3];
// Each demultiplexer device is a single word, reached through ctx, so the address and the access
// size can be ignored.
bool demuxRead(void *ctx, uint32_t, unsigned, uint32_t *v) {
  *v = *static_cast<uint32_t *>(ctx);
  return true;
}
bool demuxWrite(void *ctx, uint32_t, unsigned, uint32_t v) {
  *static_cast<uint32_t *>(ctx) = v;
  return true;
}
// Shared by the three devices; the ctx given at attachment tells them apart.
const SocDeviceOps kDemuxOps = {demuxRead, demuxWrite};

// The camera device an instance has in a case.
struct Device {
  uint32_t inputType, hwPipe, mcmPortId;
};
// Empty means that the instance has no device. SetUp does not reset it, so each case that depends
// on it has to set it.
std::optional<Device> device;
// Gives the same answer for every instance, so a case's instance number only matters for the range
// check in iba_Map_Load.
RESULT getInput(uint32_t, uint32_t *type, uint32_t *pipe, uint32_t *port) {
  if (!device) return RET_WRONG_HANDLE;
  *type = device->inputType;
  *pipe = device->hwPipe;
  *port = device->mcmPortId;
  return RET_SUCCESS;
}
const IbaDeviceOps kDeviceOps = {getInput};

// The log since the last reset, as address and value pairs. Comparing it whole checks the order of
// the writes and that there are no extra ones.
Writes adapterWrites() {
  Writes w;
  for (size_t i = 0; i < soc_buffer_adapter_write_count(); i++) {
    SocBufferAdapterWrite e;
    soc_buffer_adapter_write_entry(i, &e);
    w.emplace_back(e.pa, e.value);
  }
  return w;
}

// The default size is 4 bytes of instance plus the 48-byte record. The whole record is copied
// whatever the size says, so passing 51 changes only the declared length.
std::unique_ptr<payload_template> command351(uint32_t instance, const iba_inst &rec, uint32_t size = 52) {
  auto p = std::make_unique<payload_template>();
  p->payload_size = size;
  std::memcpy(p->payload, &instance, 4);
  std::memcpy(p->payload + 4, &rec, sizeof rec);
  return p;
}

// Defaults to an enabled 1920 by 1080 adapter with a valid pixel width, so that a case states only
// what it varies.
iba_inst record(uint32_t isp, uint32_t iba, uint32_t enable = 1, uint32_t pixelWidth = 2) {
  iba_inst r{};
  r.base = 0xDEAD0000;  // Linux's word is replaced
  r.iba_no = iba;
  r.hres = 1920;
  r.vres = 1080;
  r.enable = enable;
  r.virtual_channel = 0;
  r.pixel_width = pixelWidth;
  r.ispno = isp;
  return r;
}

class Iba : public testing::Test {
 protected:
  void SetUp() override {
    // Attaching happens once per process, as the static is initialised on the first SetUp only;
    // the lines after it restore the state for each run.
    static const bool attached = [] {
      for (uint32_t i = 0; i < 3; i++) {
        const SocDevice dev = {"demux", 0xE8582030u + i * 0x100000u, 4, &kDemuxOps, &demux[i]};
        EXPECT_EQ(soc_bus_attach(&dev), 0);
      }
      return soc_buffer_adapter_attach() == 0;
    }();
    ASSERT_TRUE(attached);
    soc_buffer_adapter_reset();
    // All ones, a value the driver does not write here, so a written 0 can be told from an
    // untouched word.
    std::memset(demux, 0xFF, sizeof demux);
    // Puts the records back to disabled with base 0, which the checks for "nothing kept" count on.
    std::memset(iba_conf_array, 0, sizeof iba_conf_array);
    iba_set_device_ops(&kDeviceOps);
    fwtest::consoleTake();
  }
};

TEST_F(Iba, MapLoad) {
  constexpr uint32_t SENSOR = CAMDEV_INPUT_TYPE_SENSOR, IMAGE = CAMDEV_INPUT_TYPE_IMAGE;
  struct Case {
    const char *what;
    uint32_t instance;
    iba_inst rec;
    std::optional<Device> dev;
    RESULT result;
    Writes writes;
    // Index of the ISP pair whose word must change, that is ispno / 2: both ISP 4 and ISP 5 expect
    // pair 2.
    int demuxPair;  // -1: untouched
    uint32_t demuxValue;
  };
  const Case cases[] = {
      {"sensor device, ISP 2 adapter 1", 0x21, record(2, 1), Device{SENSOR, 2, 2}, RET_SUCCESS,
       {{0xE8621008, 1080}, {0xE8621004, 1920}, {0xE8621000, 2}, {0xE8621024, 0}}, -1, 0},
      {"adapter 3 of ISP 4: demux enabled", 0x40, record(4, 3, 1, 4), Device{SENSOR, 4, 4}, RET_SUCCESS,
       {{0xE8723008, 1080}, {0xE8723004, 1920}, {0xE8723000, 3}, {0xE8723024, 0}}, 2, 0},
      {"adapter 3 of ISP 5: demux disabled", 0x50, record(5, 3, 1, 1), Device{SENSOR, 5, 1}, RET_SUCCESS,
       {{0xE8723008, 1080}, {0xE8723004, 1920}, {0xE8723000, 1}, {0xE8723024, 0}}, 2, 1},
      {"pixel width 3 refused, the rest still set", 0x00, record(0, 0, 1, 3), Device{SENSOR, 0, 1}, RET_WRONG_CONFIG,
       {{0xE8520008, 1080}, {0xE8520004, 1920}, {0xE8520024, 0}}, -1, 0},
      {"odd pipe, MCM port 3", 0x10, record(1, 0), Device{SENSOR, 1, 3}, RET_WRONG_CONFIG, {}, -1, 0},
      {"even pipe, MCM port 5", 0x00, record(0, 0), Device{SENSOR, 0, 5}, RET_WRONG_CONFIG, {}, -1, 0},
      {"image-input device", 0x00, record(0, 2), Device{IMAGE, 0, 1}, RET_SUCCESS, {}, -1, 0},
      {"no device", 0x00, record(3, 4), std::nullopt, RET_SUCCESS, {}, -1, 0},
      {"adapter not enabled", 0x00, record(0, 1, 0), Device{SENSOR, 0, 1}, RET_SUCCESS, {}, -1, 0},
  };
  for (const Case &c : cases) {
    // The cases share one test, so the fixture is set up again for each; otherwise the write log
    // and the demultiplexer words would carry over from the case before.
    SetUp();
    device = c.dev;
    EXPECT_EQ(iba_Map_Load(command351(c.instance, c.rec).get()), c.result) << c.what;
    EXPECT_EQ(adapterWrites(), c.writes) << c.what;
    // Looks at all three words, so a write to the wrong pair fails as well as a missing one.
    for (int pair = 0; pair < 3; pair++)
      EXPECT_EQ(demux[pair], pair == c.demuxPair ? c.demuxValue : 0xFFFFFFFFu) << c.what << " pair " << pair;
    const iba_inst &kept = iba_conf_array[c.rec.ispno][c.rec.iba_no];
    // Worked out apart from iba::window: ISP 5 with adapter 3 gives 0xE8520000 + 0x200000 + 0x3000
    // = 0xE8723000. It holds for the refused ports and widths too, since those records are still
    // kept.
    EXPECT_EQ(kept.base, 0xE8520000u + (c.rec.ispno / 2) * 0x100000u + c.rec.iba_no * 0x1000u) << c.what;
    EXPECT_EQ(kept.enable, c.rec.enable) << c.what;
  }
}

TEST_F(Iba, RefusedRecordsAreNeitherKeptNorWritten) {
  // A valid sensor on a valid port, so only the refusal itself can explain the absence of writes.
  device = Device{CAMDEV_INPUT_TYPE_SENSOR, 0, 1};
  struct Case {
    const char *what;
    uint32_t instance;
    iba_inst rec;
    uint32_t size;
  };
  // Instance word 0x100 has a low byte of 0, so it would pass if only that byte were checked. The
  // other cases are each one past a limit or one byte short.
  for (const Case &c : {Case{"instance 96", 96, record(0, 0), 52}, Case{"instance word 0x100", 0x100, record(0, 0), 52},
                        Case{"ISP 6", 0, record(6, 0), 52}, Case{"adapter 5", 0, record(0, 5), 52},
                        Case{"short record", 0, record(0, 0), 51}}) {
    EXPECT_EQ(iba_Map_Load(command351(c.instance, c.rec, c.size).get()), RET_INVALID_PARM) << c.what;
    EXPECT_TRUE(adapterWrites().empty()) << c.what;
  }
  // Every window address is nonzero, so a base of 0 in all entries shows that no record was
  // stored.
  for (const auto &isp : iba_conf_array)
    for (const iba_inst &kept : isp) EXPECT_EQ(kept.base, 0u) << "nothing kept";
  EXPECT_EQ(iba_Map_Load(nullptr), RET_NULL_POINTER);
}

TEST_F(Iba, SetFormatAtSensorOpen) {
  // Never sent: the size is kept, nothing written.
  EXPECT_EQ(iba_set_format(2, 1, 720, 1280), RET_WRONG_CONFIG);
  EXPECT_TRUE(adapterWrites().empty());
  EXPECT_EQ(iba_conf_array[2][1].vres, 720u);
  EXPECT_EQ(iba_conf_array[2][1].hres, 1280u);

  device = std::nullopt;  // kept, not yet programmed
  ASSERT_EQ(iba_Map_Load(command351(0x20, record(2, 1)).get()), RET_SUCCESS);
  EXPECT_EQ(iba_set_format(2, 1, 720, 1280), RET_SUCCESS);
  // The load wrote nothing without a device, so the log holds just the two size writes, vertical
  // first.
  EXPECT_EQ(adapterWrites(), (Writes{{0xE8621008, 720}, {0xE8621004, 1280}}));

  // First ISP and first adapter number past the end, each paired with a valid partner so that both
  // limits are tested alone.
  EXPECT_EQ(iba_set_format(6, 0, 1, 1), RET_INVALID_PARM);
  EXPECT_EQ(iba_set_format(0, 5, 1, 1), RET_INVALID_PARM);
}

}  // namespace
