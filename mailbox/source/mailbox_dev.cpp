// The mailbox records: identifiers checked, the node opened and the reader started once per
// mailbox, closed for every ISP mapped to it.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <memory>

#include "mailbox_internal.h"

extern "C" {
mailbox_dev_s *mdevs[MAILBOX_COUNT];
int map_media_to_mbox[MAILBOX_ISP_COUNT] = {MAILBOX_INVALID_MBOX, MAILBOX_INVALID_MBOX, MAILBOX_INVALID_MBOX,
                                            MAILBOX_INVALID_MBOX, MAILBOX_INVALID_MBOX, MAILBOX_INVALID_MBOX,
                                            MAILBOX_INVALID_MBOX, MAILBOX_INVALID_MBOX, MAILBOX_INVALID_MBOX};
uint32_t src_cpu_id = 2;
uint32_t dest_cpu_id = 0;
}

namespace mailbox {

int mailbox_of(int isp_id, bool init) {
  if (isp_id < 0 || isp_id >= MAILBOX_ISP_COUNT) {
    MBOX_LOGE("Invalid isp_id %d (must be 0-%d)", isp_id, MAILBOX_ISP_COUNT - 1);
    return -1;
  }
  const int m = map_media_to_mbox[isp_id];
  if (m < 0 || m >= MAILBOX_COUNT) {
    if (init)
      MBOX_LOGE("Invalid mbox_id %d for isp_id %d (must be < %d)", m, isp_id, MAILBOX_COUNT);
    else
      MBOX_LOGE("Invalid mbox_id %d for isp_id %d", m, isp_id);
    return -1;
  }
  return m;
}

mailbox_dev_s *device_of(int isp_id) {
  const int m = mailbox_of(isp_id, false);
  if (m < 0) return nullptr;
  mailbox_dev_s *dev = record(m);
  if (!dev) MBOX_LOGE("Mailbox device not initialized for isp_id %d", isp_id);
  return dev;
}

int core_of(const mailbox_dev_s *dev) {
  for (int m = 0; m < MAILBOX_COUNT; m++)
    if (record(m) == dev) return MAILBOX_FIRST_CORE + m;
  return -1;  // closed meanwhile
}

namespace {

// The node: the module's character device, or on a development machine the bridge's
// packet socket standing in for it (same packets, one per read and write, and poll). Never
// handed to a program the process starts: the device takes one opener at a time, and a copy
// held by a child would keep it taken after this process closes it.
int open_node(const char *path) {
  const int fd = open(path, O_RDWR | O_CLOEXEC);
  if (fd >= 0 || errno != ENXIO) return fd;
  struct stat st;
  sockaddr_un addr = {};
  if (stat(path, &st) != 0 || !S_ISSOCK(st.st_mode) || strlen(path) >= sizeof addr.sun_path) {
    errno = ENXIO;
    return -1;
  }
  const int s = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  if (s < 0) return -1;
  addr.sun_family = AF_UNIX;
  strcpy(addr.sun_path, path);
  if (connect(s, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
    const int e = errno;
    close(s);
    errno = e;
    return -1;
  }
  return s;
}

// The process that has the device open, 0 when none is found (its descriptors are not ours to
// see, or it closed it meanwhile).
uint32_t holder_of(const char *path) {
  DIR *proc = opendir("/proc");
  if (!proc) return 0;
  uint32_t found = 0;
  const uint32_t self = static_cast<uint32_t>(getpid());
  while (const dirent *e = found ? nullptr : readdir(proc)) {
    char *end = nullptr;
    const unsigned long pid = strtoul(e->d_name, &end, 10);
    if (*end || pid == 0 || pid == self) continue;
    char dir[64];
    snprintf(dir, sizeof dir, "/proc/%lu/fd", pid);
    DIR *fds = opendir(dir);
    if (!fds) continue;
    while (const dirent *f = found ? nullptr : readdir(fds)) {
      char link[320], target[256];
      snprintf(link, sizeof link, "%s/%s", dir, f->d_name);
      const ssize_t n = readlink(link, target, sizeof target - 1);
      if (n <= 0) continue;
      target[n] = 0;
      if (strcmp(target, path) == 0) found = static_cast<uint32_t>(pid);
    }
    closedir(fds);
  }
  closedir(proc);
  return found;
}

void name_holder(const char *path, uint32_t pid) {
  if (pid)
    MBOX_LOGE("the mailbox node %s is held by another application (process %u)", path, pid);
  else
    MBOX_LOGE("the mailbox node %s is held by another application", path);
}

}  // namespace

void mark_held(mailbox_dev_s *dev, uint32_t pid) {
  __atomic_store_n(&dev->held_by, pid, __ATOMIC_RELEASE);
  const bool named = __atomic_exchange_n(&dev->held, true, __ATOMIC_ACQ_REL);
  set_flag(dev->silent, true);
  if (!named) name_holder(dev->node, pid);
}

bool peek_held(mailbox_dev_s *dev) {
  if (flag(dev->held)) return true;
  if (!dev->socket_node) return false;
  auto pkt = std::make_unique<response_user_packet>();
  const ssize_t n = recv(dev->fd, pkt.get(), sizeof *pkt, MSG_PEEK | MSG_DONTWAIT);
  if (n >= static_cast<ssize_t>(offsetof(response_user_packet, payload_pkt) + MBOX_PACKET_HEADER_SIZE + 4) &&
      pkt->cmdid == MBOX_NODE_HELD) {
    uint32_t pid = 0;
    memcpy(&pid, pkt->payload_pkt.payload, sizeof pid);
    mark_held(dev, pid);
  }
  return flag(dev->held);  // the reader may have taken it meanwhile
}

}  // namespace mailbox

using namespace mailbox;

extern "C" int MailBoxInit(int isp_id) {
  const int m = mailbox_of(isp_id, true);
  if (m < 0) return -1;
  MBOX_LOGD("enter %s -mbox :%d", __func__, m);
  if (record(m)) return 0;  // shared by every ISP mapped to it; keeps the first ISP's id

  auto *dev = static_cast<mailbox_dev_s *>(os_malloc(sizeof(mailbox_dev_s)));
  if (!dev) return -1;
  os_memset(dev, 0, sizeof *dev);
  const char *prefix = getenv("TALVERN_MAILBOX_NODE");
  char node[256];
  snprintf(node, sizeof node, "%s_%d", prefix && *prefix ? prefix : MAILBOX_NODE_DEFAULT, m);
  dev->fd = open_node(node);
  if (dev->fd < 0) {
    const int e = errno;
    if (e == EBUSY)
      name_holder(node, holder_of(node));
    else
      MBOX_LOGE("open %s failed: %s", node, strerror(e));
    os_free(dev);
    errno = e;
    return -1;
  }
  snprintf(dev->node, sizeof dev->node, "%s", node);
  struct stat st;
  dev->socket_node = fstat(dev->fd, &st) == 0 && S_ISSOCK(st.st_mode);
  os_create_mutex(&dev->mlock);
  os_create_mutex(&dev->write_lock);
  os_pthread_attr_init(&dev->thread_attr);
  dev->isp_id = isp_id;
  const int rc = os_create_thread(&dev->thread, &dev->thread_attr, MailBoxReadCmdHandler, dev);
  if (rc != 0) {
    MBOX_LOGE("Failed to create mailbox thread for mbox_id %d: %d", m, rc);
    os_pthread_attr_destroy(&dev->thread_attr);
    os_destroy_mutex(&dev->mlock);
    os_destroy_mutex(&dev->write_lock);
    close(dev->fd);
    os_free(dev);
    return -1;
  }
  set_record(m, dev);
  return 0;
}

extern "C" void MailBoxDeInit(int isp_id) {
  mailbox_dev_s *dev = device_of(isp_id);
  if (!dev) return;
  const int m = map_media_to_mbox[isp_id];
  for (int i = 0; i < 100 && flag(dev->waiting_response); i++) os_usleep(1000);
  // Refused from now on; a command still waiting leaves its wait at the stop flag and gives
  // the write lock back before the record goes.
  set_record(m, nullptr);
  set_flag(dev->bexit, true);
  os_lock_mutex(&dev->write_lock);
  os_unlock_mutex(&dev->write_lock);
  // The reader sees the stop flag within one poll period; the descriptor is closed after it,
  // so that it never reads a number the system has given out again.
  if (dev->thread != os_pthread_t{}) {
    const int rc = pthread_join(dev->thread, nullptr);
    if (rc != 0) {
      MBOX_LOGE("Failed to join mailbox thread for mbox_id %d: %d", m, rc);
      os_destroy_thread(&dev->thread);
    }
    dev->thread = os_pthread_t{};
  }
  if (dev->fd > 0) {
    close(dev->fd);
    dev->fd = -1;
  }
  os_pthread_attr_destroy(&dev->thread_attr);
  os_destroy_mutex(&dev->mlock);
  os_destroy_mutex(&dev->write_lock);
  os_free(dev);
}
