// The Linux end of the mailbox on a development machine, as the outside mailbox module keeps
// it: the SoC memory's mailbox area mapped into this process, commands written into a core's
// receive channel and announced with that core's IPI, answers and firmware-originated
// commands read from the core's send channel, its IPI acknowledged at once.
//
// A command carries a tag in the message header's reserved words (this end, this opening, a
// request number), which the firmware keeps in its reply; an answer is taken when it carries
// that tag, type RESP, the command's cookie and the command as processed command. Answers of
// requests that gave up, or of earlier openings, are discarded.
//
// One Linux end per core at a time: a second one would read the other's answers.
#ifndef POSTBOX_HOST_H
#define POSTBOX_HOST_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "mbox_msg.h"

namespace postbox {

// One message as it travels, header and packet fields apart.
struct Message {
  uint32_t msgId = 0;   // a command's identifier, or MB_CMD_RES_SUCCESS / MB_CMD_GET_SUCCESS
  uint32_t flag = 0;    // header flag word (firmware commands: 1 for the pipe-host ones)
  uint32_t type = CMD;  // Payload_type
  uint32_t cookie = 0;
  uint32_t processedCmd = 0;  // response_field
  uint32_t result = 0;
  std::vector<uint8_t> payload;  // payload_size bytes; word 0 is the instance identifier
  uint64_t arrival = 0;          // received messages: their order of arrival on this end

  // A command: word 0 the instance, then args; payload_size at least `size` (a get command
  // declares the room its answer fills).
  static Message command(uint32_t id, uint32_t instance, uint32_t cookie, const std::vector<uint8_t> &args = {},
                         uint32_t size = 0);
  uint32_t instance() const;  // word 0, or ~0u without one
};

enum class Status {
  Ok,
  Timeout,      // no answer (or no message, or no room) in time
  Full,         // the channel stayed full
  BadChannel,   // the channel's indices are out of range
  BadArgument,  // a payload beyond 16400 bytes, an unknown request
};
const char *status_text(Status s);

// A command on its way: wait() takes its answer.
using Ticket = uint32_t;

class Mailbox {
 public:
  // The Linux end of core 6 to 9 on the SoC memory (SOC_MEMORY_FILE), mapped unless this
  // process has it already. Null with a reason in *error.
  static std::unique_ptr<Mailbox> open(unsigned core, std::string *error);
  ~Mailbox();
  Mailbox(const Mailbox &) = delete;
  Mailbox &operator=(const Mailbox &) = delete;

  unsigned core() const;

  // Sends cmd and waits up to timeoutMs for its answer (also for room in the channel).
  Status call(const Message &cmd, Message *reply, int timeoutMs);
  // Sends cmd (waiting up to roomMs for a free slot) and keeps its answer for wait().
  // ring false leaves the core unannounced (the next ring covers it).
  Status send(const Message &cmd, Ticket *ticket, int roomMs, bool ring = true);
  // The answer of a ticket, waiting up to timeoutMs; the ticket ends either way, unless keep
  // is set and no answer came: then it may be waited for again.
  Status wait(Ticket ticket, Message *reply, int timeoutMs, bool keep = false);
  // Writes cmd without expecting an answer (a silent command).
  Status post(const Message &cmd, int roomMs, bool ring = true);
  // Writes the first `bytes` bytes (at most a slot) of msg as they stand into the next slot:
  // hostile input for tests. Full or BadChannel when it cannot.
  Status post_raw(const MboxPostMsg &msg, uint32_t bytes, bool ring);
  // Raises the core's IPI.
  void ring();

  // The next firmware-originated command, waiting up to timeoutMs.
  Status next_command(Message *out, int timeoutMs);
  // Answers a firmware command: MB_CMD_RES_SUCCESS (kind 0) or MB_CMD_GET_SUCCESS (1), type
  // RESP, its cookie, instance word and identifier as processed command, the result word.
  Status answer(const Message &fwCommand, uint32_t kind, uint32_t result, int roomMs);

  // The channels' control blocks: toward the core and from it.
  fifo_control &to_core() const;
  fifo_control &from_core() const;
  // Answers discarded so far (late ones, other openings', untagged ones).
  uint64_t discarded() const;
  // The process that serves the core's channel, 0 for none; it may have ended since.
  uint32_t core_process() const;

 private:
  struct State;
  explicit Mailbox(std::unique_ptr<State> state);
  std::unique_ptr<State> s_;
};

// The name of a command identifier, or null.
const char *command_name(uint32_t id);

}  // namespace postbox

#endif
