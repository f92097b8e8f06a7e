// One camera from Linux's first command to its last, on core 6's real mailbox threads and the
// real engine over the ISP model: the camera model's IMX623 behind a MAX96716 board (or the
// virtual sensor, served by libsnapsens on the Linux end), the input adapter's registers,
// the calibration in the core's calibration memory, model frames reaching Linux as 390 or
// 394 and coming back by their cookies; fifty create-to-destroy cycles leave the heap and
// the allocator as they were.
#include <string.h>

#include <map>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "amp_core_data.h"
#include "calib_area.h"
#include "flow_fixture.h"
#include "fw_addr.h"
#include "iba_drv.h"
#include "receiver_model_port.h"
#include "sensor_drv.h"
#include "snapsens.h"
#include "snapsens_postbox.h"
#include "soc/i2c.h"
#include "soc_buffer_adapter.h"
#include "soc_camera.h"

namespace {

using namespace flowtest;

struct Variant {
  const char *name;
  bool virtualSensor;  // the sensor is Linux's, through libsnapsens
  uint32_t compat;     // the Linux-compatibility flag: 394 in place of 390
  uint32_t mode;       // the sensor mode opened: 1920x1080, the calibration's size
};

constexpr Variant kVariants[] = {
    {"SensorModel", false, 0, 0},
    {"SensorModelCompat", false, 1, 0},
    {"VirtualSensor", true, 0, 1},
    {"VirtualSensorCompat", true, 1, 1},
};

constexpr uint32_t kInst = 1;
constexpr uint32_t kFmcMax96716 = 1;
constexpr uint32_t kAdapterBank = 0xE8520000;  // ISPs 0 and 1; adapter n at + n * 0x1000

class CameraFlow : public ModelFlow {
 protected:
  static void SetUpTestSuite() {
    ModelFlow::SetUpTestSuite();
    // The board on its buses (the camera model builds it and makes its frames) and the
    // adapters' windows.
    static const bool attached = [] {
      for (int rc : {soc_i2c_attach_controllers(), soc_buffer_adapter_attach()})
        if (rc != 0 && rc != -EEXIST) return false;
      amp_core_data_init();
      // As the core's start-up does before the first command.
      if (SensorDrvSelectionInit() != RET_SUCCESS) return false;
      SocCameraConfig cam = {};
      cam.present = 1;
      cam.sensor = SOC_I2C_SENSOR_IMX623;
      cam.scene = SOC_SCENE_GRADIENT;
      cam.core = kCore;
      cam.board = SOC_I2C_BOARD_MAX96716;
      cam.isps = 1u << drvtest::kIsp;
      cam.fps = 0;  // the test steps the frames
      cam.reference_s = 0.002f;
      return soc_camera_start(&cam, kCore) == 0;
    }();
    ASSERT_TRUE(attached);
  }
  void SetUp() override {
    ModelFlow::SetUp();
    ASSERT_EQ(call(APU_2_RPU_MB_CMD_FMC_ID_SELECT, 0, std::vector<uint8_t>{kFmcMax96716}), 0u);
    ASSERT_EQ(call(APU_2_RPU_MB_CMD_I2C_INIT, 0, words({0, 1, 0})), 0u);
  }
  void TearDown() override {
    server_.reset();
    ModelFlow::TearDown();
  }
  // With the virtual sensor the library's server takes the core's commands; the others (the
  // buffers) are kept for the test in order.
  Status fromCore(Message *cmd, int ms) override {
    if (!server_) return ModelFlow::fromCore(cmd, ms);
    for (int waited = 0;; waited++) {
      const std::vector<Message> all = server_->others();
      if (all.size() > taken_) {
        *cmd = all[taken_++];
        return Status::Ok;
      }
      if (waited >= ms) return Status::Timeout;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  void serveVirtualSensor() {
    lib_.reset(snapsens_open());
    server_ = std::make_unique<snapsens_host::PostboxServer>(lib_.get(), *box_);
    taken_ = 0;
  }

  // Create, the adapter map, the sensor mapped, registered and opened (the adapter set to its
  // frame), the calibration loaded, connected, the output format of `chain`. Answers the
  // sensor's input size.
  std::pair<uint32_t, uint32_t> openCamera(const Variant &v, uint32_t chain) {
    CamDeviceCreateConfig k = camdevtest::createConfig(CAMDEV_INPUT_TYPE_SENSOR);
    strcpy(k.sensorName, "IMX623");
    EXPECT_EQ(call(APU_2_RPU_MB_CMD_CREATE_INSTANCE, kInst, bytes(k)), 0u);
    soc_buffer_adapter_reset();
    // Linux's adapter map for the device's port (MCM port 1: adapter 0).
    iba_inst map = {};
    map.iba_no = 0, map.hres = 1, map.vres = 1, map.enable = 1, map.virtual_channel = 2, map.pixel_width = 4;
    map.ispno = drvtest::kIsp;
    EXPECT_EQ(call(APU_2_RPU_MB_CMD_IBA_INIT, kInst, bytes(map)), 0u);
    EXPECT_EQ(soc_buffer_adapter_peek(kAdapterBank + 0x00), 3u) << "four pixels per clock";
    EXPECT_EQ(soc_buffer_adapter_peek(kAdapterBank + 0x24), 2u) << "virtual channel";

    // The mapping answers the firmware's record, which Linux registers back as it came.
    std::vector<uint8_t> mapping(50 + 4 + sizeof(IsiCamDrvConfig_t));
    const char *name = v.virtualSensor ? "virtual-imx623" : "imx623";
    memcpy(mapping.data(), name, strlen(name));
    Message mapped;
    EXPECT_EQ(call(APU_2_RPU_MB_CMD_SENSOR_MAPPING, kInst, mapping, 0, &mapped), 0u);
    IsiCamDrvConfig_t drv = {};
    EXPECT_GE(mapped.payload.size(), 58 + sizeof drv);
    if (mapped.payload.size() >= 58 + sizeof drv) memcpy(&drv, mapped.payload.data() + 58, sizeof drv);
    if (v.virtualSensor) {
      EXPECT_EQ(snapsens_map_pipe(lib_.get(), drv.sensorDevId, drv.cameraDriverID), 0);
    }
    drv.instanceId = kInst;
    EXPECT_EQ(call(APU_2_RPU_MB_CMD_SENSOR_DRV_HANDLE_REG, kInst, bytes(drv)), 0u);
    EXPECT_EQ(call(APU_2_RPU_MB_CMD_SENSOR_OPEN, kInst, words({v.mode})), 0u);
    if (v.virtualSensor) {
      EXPECT_FALSE(server_->exchanges().empty()) << "the sensor's commands served by libsnapsens";
    }
    const auto *d = static_cast<const CamDeviceCtx_t *>(gInst[kInst]);
    const std::pair<uint32_t, uint32_t> size = {d ? d->inputWidth : 0, d ? d->inputHeight : 0};
    // The open sets the adapter to the sensor's frame.
    EXPECT_EQ(soc_buffer_adapter_peek(kAdapterBank + 0x04), size.first);
    EXPECT_EQ(soc_buffer_adapter_peek(kAdapterBank + 0x08), size.second);

    // The calibration as Linux writes it, in this core's calibration memory.
    calibtest::CalibArea calib(kInst);
    strcpy(calib.header.sensorName, "IMX623");
    calib.writeTo(static_cast<uint8_t *>(fw_ptr_from_addr(KvoMmbRegionConfig.privStart - CALIB_MEMORY_SIZE)));
    EXPECT_EQ(call(APU_2_RPU_MB_CMD_LOAD_CALIBRATION, kInst), 0u);
    EXPECT_EQ(d ? d->calibLoaded : 0u, 1u);

    EXPECT_EQ(call(APU_2_RPU_MB_CMD_CONNECT_CAMERA, kInst, words({0})), 0u);
    // The output path's format (the raw path takes the sensor's frame as it is).
    CamDevicePipeOutFmt_t f = camdevtest::yuvFormat();
    if (chain == 3) f.format = kRawFormat, f.bitDepth = 10, f.width = size.first, f.height = size.second;
    EXPECT_EQ(call(APU_2_RPU_MB_CMD_SET_OUT_FORMAT, kInst, words({chain}) + bytes(f)), 0u);
    return size;
  }
  // The chain and its pool: mode 1 takes Linux's buffers at the top of the core's private
  // memory (the firmware's blocks come from the bottom), mode 2 the core's own. The size.
  uint32_t pool(uint32_t chain, uint32_t mode) {
    const uint32_t n = buffers(mode);
    const CamDeviceBufChainConfig_t cfg = {0, n, 0, 0, 0, 0};
    EXPECT_EQ(call(APU_2_RPU_MB_CMD_INIT_BUF_CHAIN, kInst, words({chain}) + bytes(cfg)), 0u);
    Message size;
    EXPECT_EQ(call(APU_2_RPU_MB_CMD_GET_BUFFER_SIZE, kInst, words({chain, 0}), 0, &size), 0u);
    const uint32_t bufSize = wordAt(size, 8), step = (bufSize + 4095) & ~4095u;
    std::vector<uint32_t> w = {chain, mode, n, bufSize};
    for (uint32_t i = 0; i < n; i++) w.push_back(mode == 1 ? top() - (i + 1) * step : 0);
    w.push_back(0);
    for (uint32_t i = 0; i < n; i++) w.push_back(0);
    std::vector<uint8_t> desc(4 * w.size());
    memcpy(desc.data(), w.data(), desc.size());
    EXPECT_EQ(call(APU_2_RPU_MB_CMD_CREATE_BUFFER_POOL, kInst, desc), 0u);
    EXPECT_EQ(call(APU_2_RPU_MB_CMD_SETUP_BUF_MGMT, kInst, words({chain})), 0u);
    return bufSize;
  }
  static uint32_t top() { return KvoMmbRegionConfig.privStart + KvoMmbRegionConfig.privSize - 0x2000; }
  // Stop, release and destroy; the block the allocator gives once the pool is gone.
  uint32_t closeCamera(uint32_t chain) {
    EXPECT_EQ(call(APU_2_RPU_MB_CMD_RELEASE_BUF_MGMT, kInst, words({chain})), 0u);
    EXPECT_EQ(call(APU_2_RPU_MB_CMD_DESTORY_BUFFER_POOL, kInst, words({chain})), 0u);
    const uint32_t block = probeBlock(kInst);
    EXPECT_EQ(call(APU_2_RPU_MB_CMD_DEINIT_BUF_CHAIN, kInst, words({chain})), 0u);
    EXPECT_EQ(call(APU_2_RPU_MB_CMD_DISCONNECT_CAMERA, kInst), 0u);
    EXPECT_EQ(call(APU_2_RPU_MB_CMD_SENSOR_CLOSE, kInst), 0u);
    EXPECT_EQ(call(APU_2_RPU_MB_CMD_SENSOR_DRV_HANDLE_UNREG, kInst), 0u);
    EXPECT_EQ(call(APU_2_RPU_MB_CMD_DESTORY, kInst), 0u);
    EXPECT_EQ(gInst[kInst], nullptr);
    return block;
  }

  receiver_model::Attached receivers_;
  std::unique_ptr<snapsens, void (*)(snapsens *)> lib_{nullptr, snapsens_close};
  std::unique_ptr<snapsens_host::PostboxServer> server_;
  size_t taken_ = 0;
};

// Fifty cycles over the table of variants (sensor model or virtual sensor, native or
// compatibility), chains 0 to 3 in turn, pools in mode 1 and mode 2: the first cycle of each
// variant streams 24 model frames, eight rounds of its pool's three buffers. Every full buffer
// reaches Linux once, as 390 or as 394's short form (a sensor input) at one of its pool's
// buffers, and enqueuing its cookie gives its descriptor back, once. A mode-2 pool gets the
// core's open region, which holds a single frame buffer: it lives and streams without frames.
// After every cycle the allocator gives the block it gave first; the fixture checks the heap
// at the end.
TEST_F(CameraFlow, FiftyCyclesFromInitialiseToDestroy) {
  uint32_t firstBlock = 0;
  std::set<uint32_t> fwCookies;
  for (uint32_t cycle = 0; cycle < 50; cycle++) {
    const Variant &v = kVariants[cycle % 4];
    const uint32_t chain = (cycle / 4) % 4, mode = chain != 3 && (cycle / 4) % 3 == 2 ? 2 : 1;
    const int frames = mode == 2 ? 0 : cycle < 4 ? 24 : 2;
    SCOPED_TRACE(testing::Message() << "cycle " << cycle << " " << v.name << " chain " << chain << " mode " << mode);
    if (v.virtualSensor) serveVirtualSensor();
    ASSERT_EQ(call(APU_2_RPU_MB_LINUX_COMPAT, 0, words({v.compat})), 0u);
    const auto [w, h] = openCamera(v, chain);
    ASSERT_GT(w, 0u);
    ASSERT_GT(h, 0u);
    const uint32_t bufSize = pool(chain, mode);
    ASSERT_GT(bufSize, 0u);
    if (mode == 2) {
      EXPECT_EQ(probeBlock(kInst), 0u) << "the pool holds the open region";
    }
    // The memory interface starts a path with two buffers, its shadow and its next: a
    // mode-2 pool's single buffer cannot start it.
    EXPECT_EQ(call(APU_2_RPU_MB_CMD_SET_PATH_STREAMING, kInst, std::vector<uint8_t>{uint8_t(1u << chain)}),
              mode == 2 ? uint32_t{RET_FAILURE} : 0u);
    std::map<uint32_t, int> perBuffer;
    // A buffer at Linux: its record checked, its cookie enqueued once (a second time refused).
    auto take = [&](const Message &cmd) {
      uint32_t cookie = 0, addr = 0;
      delivered(cmd, v.compat, kInst, chain, bufSize, fwCookies, &addr, &cookie);
      if (HasFatalFailure()) return;
      if (v.compat) {
        // Hardware pipe, work mode, MCM port less one before the chain.
        EXPECT_EQ(wordAt(cmd, 4), drvtest::kIsp);
        EXPECT_EQ(wordAt(cmd, 8), 1u);
        EXPECT_EQ(wordAt(cmd, 12), 0u);
      }
      perBuffer[addr]++;
      // The short enqueue form for a sensor input in compatibility mode.
      const std::vector<uint8_t> rec = enqueueRecord(v.compat, cookie, chain);
      EXPECT_EQ(call(APU_2_RPU_MB_CMD_ENQUE_BUFFER, kInst, rec), 0u);
      EXPECT_EQ(call(APU_2_RPU_MB_CMD_ENQUE_BUFFER, kInst, rec), uint32_t{RET_WRONG_CONFIG}) << "Linux holds it no more";
    };
    for (int f = 0; f < frames; f++) {
      Message cmd;
      ASSERT_TRUE(frameToLinux(&cmd, 30)) << "frame " << f;
      take(cmd);
      if (HasFatalFailure()) return;
    }
    ASSERT_EQ(call(APU_2_RPU_MB_CMD_SET_PATH_STREAMING, kInst, std::vector<uint8_t>{0}), 0u);
    // A buffer of a frame stepped while its predecessor was still on its way comes late.
    for (Message late; fromCore(&late, 20) == Status::Ok;) take(late);
    const uint32_t step = (bufSize + 4095) & ~4095u;
    EXPECT_LE(perBuffer.size(), size_t{buffers(mode)}) << "only the pool's buffers";
    for (const auto &[addr, n] : perBuffer) {
      EXPECT_TRUE(addr < top() && addr >= top() - buffers(mode) * step && (top() - addr) % step == 0) << addr;
    }
    const uint32_t block = closeCamera(chain);
    if (cycle == 0) firstBlock = block;
    EXPECT_NE(block, 0u);
    EXPECT_EQ(block, firstBlock);
    server_.reset();
    // The link layer keeps a pipe's records and its bus's locks from the pipe's first bring-up
    // on; from then on every cycle gives back all it took.
    if (cycle == 0) heap_ = routingtest::freeHeap();
    EXPECT_EQ(routingtest::freeHeap(), heap_);
    if (HasFatalFailure()) return;
  }
  EXPECT_EQ(call(APU_2_RPU_MB_LINUX_COMPAT, 0, words({0})), 0u);
}

}  // namespace
