// A driver whose memory interface takes its buffers from a buffer manager over SoC memory,
// and a camera-engine stand-in that checks every buffer it is handed.
#pragma once

#include <map>
#include <mutex>
#include <vector>

#include "buf_mgmt.h"
#include "driver_fixture.h"
#include "lumic_mi_api.h"

namespace drvtest {

// One event the memory interface reported.
struct MiEvent {
  uint32_t id;
  BufMgmtBuffer_t *buf;
  uint32_t tag;  // frame number the model wrote into plane 0 (done events)
  bool intact;   // every word of every plane as the model writes it for that frame
};

// The format of one path in a test.
struct PathFormat {
  uint32_t path, dataMode, layout, width, height, align = 0, bitWidth = 0;
};

class MiDriver : public Driver {
 protected:
  static constexpr uint32_t kBuffers = 16, kBufSize = 0x2000, kMeta = 1024;
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  // Creates the driver with the buffer manager's callbacks and sets the paths up.
  void createWith(const std::vector<PathFormat> &paths, LumicDrvConfig_t cfg = config());
  // Starts the driver streaming.
  void run();
  // One model frame, then waits until `events` events came in all.
  void frameAndWait(size_t events);
  // Waits until no path is inside its frame completion.
  void settle();
  // Stops the driver; the buffers the driver held must all be back.
  void stop();

  std::vector<MiEvent> events();
  size_t count(uint32_t id);
  size_t outstanding();
  // How often each buffer was handed out and given back.
  std::map<BufMgmtBuffer_t *, int> balance();

  static int request(uint32_t path, BufMgmtBuffer_t **out, void *user);
  static void event(uint32_t id, BufMgmtBuffer_t *buf, void *user);

  BufMgmtCtx_t *mgr_ = nullptr;
  std::mutex m_;
  std::vector<MiEvent> events_;
  std::map<BufMgmtBuffer_t *, int> held_;  // +1 handed out, back to 0 when returned
  std::vector<BufMgmtBuffer_t *> doubleReturns_;
  std::atomic<int> starve_{0};  // the next n requests find no buffer
  std::atomic<int> requestFailures_{0};
  uint32_t addr_[kBuffers] = {}, ipl_[kBuffers] = {};
};

// Whether plane `plane` of a buffer holds the frame `frame` as the model writes it.
bool planeHolds(const PicBufPlaneInfo_t &pl, unsigned plane, uint32_t frame, uint32_t lineRegister, uint32_t bytes);

}  // namespace drvtest
