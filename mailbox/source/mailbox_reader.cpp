// The reader thread: the only reader of the node; answers published before their flag,
// firmware commands handed to the outside handler on this thread.
#include <errno.h>
#include <poll.h>
#include <string.h>
#include <unistd.h>

#include <memory>

#include "mailbox_internal.h"

namespace mailbox {
namespace {

constexpr int kPollMs = 100;  // only so that the stop flag is seen
constexpr long kPacketHead = offsetof(response_user_packet, payload_pkt) + MBOX_PACKET_HEADER_SIZE;

// An answer to the command in flight: copied under mlock, then its flag set.
void take_answer(mailbox_dev_s *dev, const response_user_packet &pkt, bool data) {
  const char *name = data ? "MB_CMD_GET_SUCCESS" : "MB_CMD_RES_SUCCESS";
  MBOX_LOGD("%s %s", __func__, name);
  Hold g(dev->mlock);
  if (dev->late_pending && pkt.payload_pkt.cookie == dev->late_cookie) {
    dev->late_pending = false;
    MBOX_LOGE("late %s cookie: %d discarded", name, pkt.payload_pkt.cookie);
    return;
  }
  if (!flag(dev->waiting_response)) {
    MBOX_LOGE("%s no instance wait for %s response", __func__, name);
    return;
  }
  memcpy(data ? &dev->rpu_data : &dev->rpu_ack, &pkt, sizeof pkt);
  set_flag(data ? dev->back_data : dev->back, true);
  set_flag(dev->waiting_response, false);
  MBOX_LOGD("MB_CMD_RES_SUCCESS: cookie: %d", pkt.payload_pkt.cookie);
}

}  // namespace

bool take_packet(mailbox_dev_s *dev, const void *buf, long n) {
  if (n <= 0) {
    MBOX_LOGD("Mailbox read returned 0, FD closed");
    return false;
  }
  // Whatever comes shows the core answers again, unless the node is another's.
  if (!flag(dev->held)) set_flag(dev->silent, false);
  // The module delivers whole packets; anything shorter than a packet's head is dropped and
  // the rest of a short one reads as zero.
  if (n < kPacketHead) {
    MBOX_LOGE("Mailbox read %ld bytes, shorter than a packet head: dropped", n);
    return true;
  }
  auto pkt = std::make_unique<response_user_packet>();
  memset(pkt.get(), 0, sizeof *pkt);
  memcpy(pkt.get(), buf, static_cast<size_t>(n) < sizeof *pkt ? static_cast<size_t>(n) : sizeof *pkt);
  if (dev->socket_node && pkt->cmdid == MBOX_NODE_HELD) {
    uint32_t pid = 0;
    memcpy(&pid, pkt->payload_pkt.payload, sizeof pid);
    mark_held(dev, pid);
    return false;  // the bridge hangs up next
  }
  MBOX_LOGD("receive cmd_id: %d type:%d cookie:%d", pkt->cmdid, pkt->payload_pkt.type, pkt->payload_pkt.cookie);
  if (pkt->cmdid == MB_CMD_RES_SUCCESS || pkt->cmdid == MB_CMD_GET_SUCCESS) {
    take_answer(dev, *pkt, pkt->cmdid == MB_CMD_GET_SUCCESS);
    return true;
  }
  if (pkt->payload_pkt.type != CMD) return true;
  MBOX_LOGD("%s MB_RPU_2_APU_CMD: %d", __func__, pkt->cmdid);
  Payload_packet &cmd = dev->rpu_cmd;
  cmd.type = pkt->payload_pkt.type;
  cmd.cmd_id = pkt->cmdid;
  cmd.cookie = pkt->payload_pkt.cookie;
  cmd.payload_size = pkt->payload_pkt.payload_size;
  cmd.resp_field = pkt->payload_pkt.resp_field;
  memcpy(cmd.payload_data, pkt->payload_pkt.payload, sizeof cmd.payload_data);
  ParseAndProcessRpuCmd(dev->isp_id, &cmd);
  return true;
}

}  // namespace mailbox

using namespace mailbox;

extern "C" void *MailBoxReadCmdHandler(void *args) {
  auto *dev = static_cast<mailbox_dev_s *>(args);
  pthread_setname_np(pthread_self(), "Mbox_Thread");
  auto buf = std::make_unique<response_user_packet>();
  while (!flag(dev->bexit)) {
    pollfd p = {dev->fd, POLLIN | POLLPRI, 0};
    const int rc = poll(&p, 1, kPollMs);
    if (rc < 0) {
      // A peer that closed with our packets unread resets the connection: what it sent before
      // (the bridge's word that the node is held) is still there to read.
      if (errno == EINTR || (errno == ECONNRESET && dev->socket_node)) continue;
      MBOX_LOGE("Mailbox poll error %d (%s)", errno, strerror(errno));
      break;
    }
    if (rc == 0) continue;
    if (p.revents == 0) {
      MBOX_LOGE("poll() returned %d but revents=0, FD may not support poll properly", rc);
      os_usleep(10000);
      continue;
    }
    // What came before a hang-up is read first (the bridge's word that the node is held).
    if ((p.revents & (POLLERR | POLLHUP | POLLNVAL)) && !(p.revents & POLLIN)) {
      MBOX_LOGD("Mailbox FD error: revents=0x%x (POLLERR=%d POLLHUP=%d POLLNVAL=%d)", p.revents,
                !!(p.revents & POLLERR), !!(p.revents & POLLHUP), !!(p.revents & POLLNVAL));
      break;
    }
    if (!(p.revents & (POLLIN | POLLPRI))) {
      MBOX_LOGE("poll() returned with unexpected revents=0x%x (no POLLIN/POLLPRI/error)", p.revents);
      os_usleep(10000);
      continue;
    }
    const ssize_t n = read(dev->fd, buf.get(), sizeof *buf);
    if (n < 0) {
      // The reset is told once; what the peer sent before it closed follows.
      if (errno == EINTR || (errno == ECONNRESET && dev->socket_node)) continue;
      if (errno == EAGAIN) {
        MBOX_LOGE("poll() returned POLLIN but read() got EAGAIN - driver poll() broken");
        os_usleep(10000);
        continue;
      }
      MBOX_LOGE("Mailbox read error %d (%s)", errno, strerror(errno));
      break;
    }
    if (!take_packet(dev, buf.get(), n)) break;
  }
  // Nothing is read from here on: the core does not answer, and its waits say so at once.
  if (!flag(dev->bexit)) {
    set_flag(dev->silent, true);
    if (!flag(dev->held)) MBOX_LOGE("core %d does not answer: its mailbox node hung up", core_of(dev));
  }
  set_flag(dev->reader_ended, true);
  return nullptr;
}
