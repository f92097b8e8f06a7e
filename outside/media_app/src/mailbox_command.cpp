/*
 * Packs a command behind the instance number, sends it to the ISP's mailbox and blocks until the
 * acknowledgement or the data answer with the same cookie arrives. The other functions tell
 * whether a mailbox's core went silent and turn a result into text.
 */
#include "mailbox_command.h"

#include "step_error.h"

#include <errno.h>
#include <string.h>

#include <memory>

#include "mailbox_user.h"

namespace media_app {

int mailboxCommand(CamDeviceContext_t &ctx, uint32_t id, const std::vector<uint8_t> &args, void *out, uint32_t outAt,
                   uint32_t outBytes) {
  const uint32_t size = static_cast<uint32_t>(4 + args.size());
  if (size > MBOX_MAX_PAYLOAD) return -E2BIG;
  // Added in 64 bits, since a 32-bit sum could wrap and pass the check.
  if (out && uint64_t{outAt} + outBytes > MBOX_MAX_PAYLOAD) return -EINVAL;
  // 16 KB each: off the stack, and each caller's own (two cameras send from two threads).
  auto packet = std::make_unique<Payload_packet>();
  memset(packet.get(), 0, sizeof *packet);
  packet->type = CMD;
  packet->cmd_id = id;
  // A new number for each command: the wait below uses it to pick out this command's answer.
  packet->cookie = ++ctx.cookie;
  packet->payload_size = size;
  memcpy(packet->payload_data, &ctx.instanceId, 4);
  if (!args.empty()) memcpy(packet->payload_data + 4, args.data(), args.size());
  const int isp = static_cast<int>(ctx.ispHwId);
  int rc = Send_Command(isp, static_cast<int>(id), packet.get(), sizeof *packet, 0, 0);
  if (rc != 0) return rc;
  if (!out) return apu_wait_for_ACK(isp, packet->cookie);
  auto answer = std::make_unique<uint8_t[]>(MBOX_MAX_PAYLOAD);
  rc = apu_wait_for_mb_data(isp, packet->cookie, answer.get());
  // On failure out keeps what the caller had in it.
  if (rc == 0) memcpy(out, answer.get() + outAt, outBytes);
  return rc;
}

bool mailboxSilent(unsigned isp) {
  // An ISP without a mailbox or a device yet counts as not silent.
  const int m = isp < MAILBOX_ISP_COUNT ? map_media_to_mbox[isp] : -1;
  const mailbox_dev_s *dev = m >= 0 && m < MAILBOX_COUNT ? __atomic_load_n(&mdevs[m], __ATOMIC_ACQUIRE) : nullptr;
  return dev && __atomic_load_n(&dev->silent, __ATOMIC_ACQUIRE);
}

std::string failureText(const std::string &what, int rc, unsigned core) {
  if (rc == MAILBOX_NO_ANSWER || rc == -EHOSTDOWN) return what + ": core " + std::to_string(core) + " does not answer";
  if (rc == -EBUSY) return what + ": the mailbox of core " + std::to_string(core) + " is held by another application";
  return stepError(what, rc);
}

}  // namespace media_app
