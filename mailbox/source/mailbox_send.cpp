// Commands and their waits: one command in flight per mailbox, from the send to the end of
// its wait, under write_lock.
#include <errno.h>
#include <poll.h>
#include <string.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include "mailbox_internal.h"

namespace mailbox {
namespace {

// One packet to the node. A socket whose peer hung up fails the write rather than ending the
// process with SIGPIPE.
ssize_t put(const mailbox_dev_s *dev, const Payload_packet *pkt) {
  if (dev->socket_node) return send(dev->fd, pkt, sizeof *pkt, MSG_NOSIGNAL);
  return write(dev->fd, pkt, sizeof *pkt);
}

// The node is gone for good (a write that merely failed is not that).
bool hung_up(const mailbox_dev_s *dev) {
  pollfd p = {dev->fd, 0, 0};
  return poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

// The reader may have read the bridge's word that the node is held before the peek looked:
// it ends at the hang-up, and by then it has said so.
bool reader_took_held(const mailbox_dev_s *dev) {
  const unsigned step = wait_step_us();
  for (unsigned long i = wait_tries(); i > 0 && !flag(dev->reader_ended) && !flag(dev->held); i--) os_usleep(step);
  return flag(dev->held);
}

long elapsed_ns(const timespec &a, const timespec &b) {
  return (b.tv_sec - a.tv_sec) * 1000000000L + (b.tv_nsec - a.tv_nsec);
}

// One wait for either answer kind; the data answer's payload goes to data when given.
int wait_answer(int isp_id, uint32_t cookie, bool isData, void *data) {
  mailbox_dev_s *dev = device_of(isp_id);
  if (!dev) return 255;
  bool &arrived = isData ? dev->back_data : dev->back;
  const response_user_packet &answer = isData ? dev->rpu_data : dev->rpu_ack;
  const unsigned step = wait_step_us();
  const unsigned long tries = wait_tries();
  for (unsigned long i = 0; i < tries && !flag(dev->bexit); i++) {
    if (!flag(arrived)) {
      if (flag(dev->silent)) {
        // The node hung up: nothing will come.
        os_unlock_mutex(&dev->write_lock);
        return flag(dev->held) ? -EBUSY : MAILBOX_NO_ANSWER;
      }
      os_usleep(step);
      continue;
    }
    os_lock_mutex(&dev->mlock);
    const uint32_t got = answer.payload_pkt.cookie;
    const int result = static_cast<int>(answer.payload_pkt.resp_field.error_subcode_t);
    if (got != cookie) {
      set_flag(arrived, false);
      os_unlock_mutex(&dev->mlock);
      MBOX_LOGE("wait cookie: %d get cookie:%d are not matched", cookie, got);
      os_unlock_mutex(&dev->write_lock);
      return 254;
    }
    if (isData && data) memcpy(data, answer.payload_pkt.payload, MBOX_MAX_PAYLOAD);
    set_flag(arrived, false);
    os_unlock_mutex(&dev->mlock);
    clock_gettime(CLOCK_MONOTONIC, &dev->end);
    if (isData)
      MBOX_LOGD(" %s cookie:%d respone cookie:%d return:%d", __func__, cookie, got, result);
    else
      MBOX_LOGD("%s mailbox %d cookie:%d respone cookie:%d return:%d", __func__, map_media_to_mbox[isp_id], cookie,
                got, result);
    MBOX_LOGD("%s mailbox %d speed time:%ld ns", __func__, map_media_to_mbox[isp_id], elapsed_ns(dev->start, dev->end));
    os_unlock_mutex(&dev->write_lock);
    return result;
  }
  {
    Hold g(dev->mlock);
    if (!flag(arrived) && !flag(dev->bexit) && !flag(dev->silent)) {
      set_flag(dev->silent, true);
      MBOX_LOGE("core %d does not answer: cookie %d waited for in vain", core_of(dev), cookie);
    }
    if (flag(arrived)) {
      if (isData)
        MBOX_LOGE("mdev->back_data SET %d cookie : %d", 1, cookie);
      else
        MBOX_LOGE("mdev->back SET %d cookie : %d \n", 1, cookie);
      if (answer.payload_pkt.cookie == cookie) {
        if (isData)
          MBOX_LOGE("cookie matched %d mdev->back_data %d", cookie, 1);
        else
          MBOX_LOGE("cookie matched %d mdev->back %d\n", cookie, 1);
      }
    }
  }
  os_unlock_mutex(&dev->write_lock);
  return 255;
}

}  // namespace
}  // namespace mailbox

using namespace mailbox;

extern "C" int Send_Command(int isp_id, int cmd, void *data, uint32_t, uint8_t, uint8_t) {
  const int m = mailbox_of(isp_id, false);
  if (m < 0) return 255;
  mailbox_dev_s *dev = record(m);
  if (!dev) {
    MBOX_LOGE("NULL MDEV, isp_id=%d mbox_id:%d", isp_id, m);
    return 255;
  }
  auto *pkt = static_cast<Payload_packet *>(data);
  if (!pkt) {
    MBOX_LOGE("NULL packet, isp_id=%d mbox_id:%d", isp_id, m);
    return 255;
  }
  os_lock_mutex(&dev->write_lock);
  // The answer of a command whose wait timed out may still come: waited for at most one
  // answer time-out, then given up on, so that its late arrival is dropped by its cookie.
  const unsigned step = wait_step_us();
  for (unsigned long i = wait_tries();
       i > 0 && flag(dev->waiting_response) && !flag(dev->bexit) && !flag(dev->silent); i--)
    os_usleep(step);
  if (flag(dev->silent)) {
    os_unlock_mutex(&dev->write_lock);
    if (flag(dev->held)) return -EBUSY;
    MBOX_LOGD("core %d does not answer: command %d not sent", core_of(dev), cmd);
    return MAILBOX_NO_ANSWER;
  }
  {
    Hold g(dev->mlock);
    if (flag(dev->waiting_response)) {
      dev->late_pending = true;
      dev->late_cookie = dev->sent_cookie;
      MBOX_LOGE("answer of cookie %d given up on, mbox_id:%d", dev->sent_cookie, m);
    }
    // An answer collected by nobody belongs to the command before.
    set_flag(dev->back, false);
    set_flag(dev->back_data, false);
    // Awaited before the write: a fast answer may come before write() returns.
    dev->sent_cookie = pkt->cookie;
    set_flag(dev->waiting_response, true);
  }
  clock_gettime(CLOCK_MONOTONIC, &dev->start);
  pkt->cmd_id = static_cast<uint32_t>(cmd);
  const ssize_t n = put(dev, pkt);
  if (n == static_cast<ssize_t>(sizeof(Payload_packet))) return 0;
  const bool hungUp = n < 0 && hung_up(dev);
  const bool held = hungUp && (peek_held(dev) || reader_took_held(dev));
  {
    Hold g(dev->mlock);
    set_flag(dev->waiting_response, false);
    if (hungUp) set_flag(dev->silent, true);
  }
  if (held) {
    os_unlock_mutex(&dev->write_lock);
    return -EBUSY;
  }
  if (n < 0) MBOX_LOGE("write data retry failed num:%d", static_cast<int>(n));
  os_unlock_mutex(&dev->write_lock);
  if (hungUp) {
    MBOX_LOGE("core %d does not answer: its mailbox node hung up", core_of(dev));
    return MAILBOX_NO_ANSWER;
  }
  return -1;
}

extern "C" int Send_Response(int isp_id, int cmd, void *data, uint32_t, uint8_t, uint8_t) {
  mailbox_dev_s *dev = device_of(isp_id);
  if (!dev) return -1;
  auto *pkt = static_cast<Payload_packet *>(data);
  if (!pkt) return -1;
  pkt->cmd_id = static_cast<uint32_t>(cmd);
  const ssize_t n = put(dev, pkt);
  if (n < 0) {
    MBOX_LOGE("write data failed");
    return static_cast<int>(n);
  }
  return 0;
}

extern "C" int apu_wait_for_ACK(int isp_id, uint32_t cookie) { return wait_answer(isp_id, cookie, false, nullptr); }

extern "C" int apu_wait_for_mb_data(int isp_id, uint32_t cookie, void *data) {
  return wait_answer(isp_id, cookie, true, data);
}
