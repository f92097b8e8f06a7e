/*
 * Plays sub-devices from memory by putting its own functions into the HAL's system call table. A
 * played descriptor is an index into a shared registry; each call looks its instance up there and
 * then works under that instance's lock. The test's thread calls post, which writes a package to
 * the memory file, queues an event and waits, while the listener's thread polls, dequeues and
 * acknowledges through the table. One condition variable serves both directions: a queued event
 * wakes poll, an acknowledgement wakes post, which then reads the result from the file.
 */
#include "fake_subdev.h"

#include <errno.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include <chrono>

namespace hal_test {

namespace {
constexpr int kSubdevFd = 1000;  // of the first sub-device; the next ones follow

// The sub-devices played at once, by their descriptor's offset from kSubdevFd.
std::mutex registryLock;
// The index is the descriptor's offset: the second sub-device is 1001. A destroyed one leaves a
// null, so the others keep their numbers.
std::vector<FakeSubdev *> registry;

// Null for a real descriptor or a destroyed sub-device. The registry lock is released on return,
// so an instance must outlive the calls made on it.
FakeSubdev *of_fd(int fd) {
  std::lock_guard g(registryLock);
  const int i = fd - kSubdevFd;
  return i >= 0 && i < static_cast<int>(registry.size()) ? registry[i] : nullptr;
}
}  // namespace

FakeSubdev *FakeSubdev::current = nullptr;

// ops_ starts from the table in force, so entries not replaced here keep their functions.
FakeSubdev::FakeSubdev(std::string node) : node_(std::move(node)), ops_(media_hal::sys()) {
  shmFd_ = memfd_create("event_shm", 0);
  calibFd_ = memfd_create("calib", 0);
  // A new memory file is empty; this gives it zero-filled length. calibSize is read here, so
  // changing the knob later does not resize the file.
  if (ftruncate(shmFd_, OVRA_EVENT_SHM_SIZE) != 0 || ftruncate(calibFd_, calibSize) != 0) abort();
  ops_.open = open;
  ops_.close = close;
  ops_.ioctl = ioctl;
  ops_.poll = poll;
  ops_.mmap = mmap;
  std::lock_guard g(registryLock);
  // The first one plays the system calls for all of them.
  if (registry.empty()) {
    current = this;
    media_hal::set_sys(&ops_);
  }
  registry.push_back(this);
}

FakeSubdev::~FakeSubdev() {
  std::lock_guard g(registryLock);
  // Erasing would shift the later descriptors. Trailing nulls are dropped so that an emptied
  // registry lets the next instance install its table.
  for (FakeSubdev *&r : registry)
    if (r == this) r = nullptr;
  while (!registry.empty() && registry.back() == nullptr) registry.pop_back();
  // The installed table is a member of this object and must be withdrawn before it goes.
  if (current == this) {
    media_hal::set_sys(nullptr);
    current = nullptr;
  }
  ::close(shmFd_);
  ::close(calibFd_);
}

int FakeSubdev::open(const char *path, int) {
  std::lock_guard g(registryLock);
  for (size_t i = 0; i < registry.size(); i++) {
    FakeSubdev *s = registry[i];
    if (s && !s->openFails && s->node_ == path) return kSubdevFd + static_cast<int>(i);
  }
  errno = ENOENT;
  return -1;
}

int FakeSubdev::close(int fd) {
  // Only recorded: the played descriptor owns nothing and keeps answering.
  if (FakeSubdev *s = of_fd(fd)) {
    std::lock_guard g(s->lock_);
    s->closed_.push_back(fd);
    return 0;
  }
  // Real descriptors, such as the duplicates ioctl hands out, are noted with the first instance
  // and then really closed.
  if (current) {
    std::lock_guard g(current->lock_);
    current->closed_.push_back(fd);
  }
  return ::close(fd);
}

// A break means refusal and ends in ENOTTY; an unknown request goes the same way.
int FakeSubdev::ioctl(int fd, unsigned long request, void *arg) {
  FakeSubdev *found = of_fd(fd);
  if (!found) {
    errno = EBADF;
    return -1;
  }
  FakeSubdev &s = *found;
  std::unique_lock g(s.lock_);
  switch (request) {
    // The caller gets a duplicate, which it can close without taking the buffer from the fake.
    case OVRA_GET_EVENT_SHM_FD:
      if (s.noEventBuffer) break;
      *static_cast<uint32_t *>(arg) = static_cast<uint32_t>(dup(s.shmFd_));
      return 0;
    case OVRA_GET_RPU_ID:
      if (s.rpuFails) break;
      *static_cast<isp_rpu *>(arg) = s.rpu;
      return 0;
    case VIDIOC_SUBSCRIBE_EVENT: {
      auto *sub = static_cast<v4l2_event_subscription *>(arg);
      if (sub->type != OVRA_EVENT_TYPE || static_cast<int>(sub->id) == s.subscribeFailsAt) break;
      s.subs_.insert(sub->id);
      return 0;
    }
    case VIDIOC_UNSUBSCRIBE_EVENT:
      s.subs_.erase(static_cast<v4l2_event_subscription *>(arg)->id);
      return 0;
    case VIDIOC_DQEVENT:
      if (s.queue_.empty()) {
        errno = ENOENT;
        return -1;
      }
      *static_cast<v4l2_event *>(arg) = s.queue_.front();
      s.queue_.pop_front();
      return 0;
    case OVRA_EVENT_ACK:
      s.acks_.push_back(*static_cast<uint32_t *>(arg));
      s.changed_.notify_all();
      return 0;
    case OVRA_GET_CALIB_FD: {
      auto *r = static_cast<ovra_calib_region *>(arg);
      r->addr = s.calibAddr;
      r->size = s.calibSize;
      r->fd = dup(s.calibFd_);
      return 0;
    }
    default: break;
  }
  errno = ENOTTY;
  return -1;
}

// Only the first entry is looked at. The count rises before the wait, so a poll under way is
// already included; the wait releases the lock so that post can queue.
int FakeSubdev::poll(pollfd *fds, nfds_t, int timeoutMs) {
  FakeSubdev *found = of_fd(fds[0].fd);
  if (!found) return -1;
  FakeSubdev &s = *found;
  std::unique_lock g(s.lock_);
  s.polls_++;
  if (!s.changed_.wait_for(g, std::chrono::milliseconds(timeoutMs), [&] { return !s.queue_.empty(); })) return 0;
  fds[0].revents = POLLPRI;
  return 1;
}

void *FakeSubdev::mmap(void *addr, size_t len, int prot, int flags, int fd, off_t off) {
  // The calibration mapping is recognised by its length, as its descriptor is just a duplicate
  // with an arbitrary number.
  if (current && current->calibMapFails && len == current->calibSize) {
    errno = ENOMEM;
    return MAP_FAILED;
  }
  return ::mmap(addr, len, prot, flags, fd, off);
}

// Gives -2000 when the memory file cannot be written or read in full. Packages all start at offset
// 0, so one post must end before the next begins.
int FakeSubdev::post(uint32_t id, uint32_t pad, const std::vector<uint8_t> &payload, int guardMs, uint32_t *acked) {
  std::vector<uint8_t> pkg(OVRA_PKG_DATA + payload.size());
  ovra_event_pkg_head head = {};
  head.pad = pad;
  head.eid = id;
  head.shm_size = OVRA_EVENT_SHM_SIZE;
  head.data_size = static_cast<uint32_t>(payload.size());
  memcpy(pkg.data(), &head, sizeof head);
  std::copy(payload.begin(), payload.end(), pkg.begin() + OVRA_PKG_DATA);
  std::unique_lock g(lock_);
  // Counts from 1. The number goes into the package, which must be complete in the file before the
  // event is queued.
  const uint32_t seq = ++seq_;
  memcpy(pkg.data() + OVRA_PKG_SEQ, &seq, sizeof seq);
  if (pwrite(shmFd_, pkg.data(), pkg.size(), 0) != static_cast<ssize_t>(pkg.size())) return -2000;
  v4l2_event ev = {};
  ev.type = OVRA_EVENT_TYPE;
  ev.id = id;
  memcpy(ev.u.data, &head, sizeof head);
  // Acknowledgements of earlier posts stay in the list, so the wait is for growth beyond this
  // count.
  const size_t acksBefore = acks_.size();
  queue_.push_back(ev);
  changed_.notify_all();
  if (!changed_.wait_for(g, std::chrono::milliseconds(guardMs), [&] { return acks_.size() > acksBefore; }))
    return -1000;
  if (acked) *acked = acks_.back();
  int32_t result = 0;
  if (pread(shmFd_, &result, sizeof result, OVRA_PKG_RESULT) != sizeof result) return -2000;
  return result;
}

std::set<uint32_t> FakeSubdev::subscriptions() {
  std::lock_guard g(lock_);
  return subs_;
}
unsigned FakeSubdev::polls() {
  std::lock_guard g(lock_);
  return polls_;
}
std::vector<int> FakeSubdev::closed() {
  std::lock_guard g(lock_);
  return closed_;
}
std::string FakeSubdev::calib(size_t n) {
  std::string out(n, '\0');
  // A short read, for instance past the end of the area, gives an empty string.
  if (pread(calibFd_, out.data(), n, 0) != static_cast<ssize_t>(n)) out.clear();
  return out;
}

}  // namespace hal_test
