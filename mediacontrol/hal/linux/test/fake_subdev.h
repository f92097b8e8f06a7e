// An ISP sub-device as the driver offers it to the listener, played through the HAL's system
// call table: the event buffer (a memory file), private events with their sequence numbers and
// acknowledgements, subscriptions, the serving core's id and the calibration area, with
// knobs that make each start step fail. Several may be played at once, each on a node of its own
// (the first one's knobs serve the calibration mapping).
#pragma once

#include <linux/videodev2.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "hal_sys.h"
#include "ovra_tesk_uapi.h"

namespace hal_test {

class FakeSubdev {
 public:
  explicit FakeSubdev(std::string node);
  ~FakeSubdev();
  FakeSubdev(const FakeSubdev &) = delete;
  FakeSubdev &operator=(const FakeSubdev &) = delete;

  // Knobs.
  bool openFails = false, noEventBuffer = false, rpuFails = false, calibMapFails = false;
  int subscribeFailsAt = -1;
  isp_rpu rpu = {0, 0, 0};
  uint64_t calibAddr = 0x78000000;
  uint32_t calibSize = 0x4000;

  // Writes the package (head from the arguments, payload as given at 36), posts the event
  // and waits for its acknowledgement: the package's result, or -1000 without an answer
  // within guardMs. *acked is the acknowledged sequence number.
  int post(uint32_t id, uint32_t pad, const std::vector<uint8_t> &payload, int guardMs = 10000, uint32_t *acked = nullptr);
  std::set<uint32_t> subscriptions();
  unsigned polls();
  std::vector<int> closed();
  std::string calib(size_t n);

 private:
  static FakeSubdev *current;
  static int open(const char *path, int flags);
  static int close(int fd);
  static int ioctl(int fd, unsigned long request, void *arg);
  static int poll(pollfd *fds, nfds_t n, int timeoutMs);
  static void *mmap(void *addr, size_t len, int prot, int flags, int fd, off_t off);

  std::string node_;
  media_hal::SysOps ops_;
  int shmFd_ = -1, calibFd_ = -1;
  std::mutex lock_;
  std::condition_variable changed_;
  std::deque<v4l2_event> queue_;
  std::set<uint32_t> subs_;
  std::vector<int> closed_;
  std::vector<uint32_t> acks_;
  uint32_t seq_ = 0;
  unsigned polls_ = 0;
};

}  // namespace hal_test
