// The firmware's end of the mailbox in the guest, as a core process uses it: the channels in
// the SoC memory and the IPI block's shared state, both mapped through /dev/mem.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "mbox_fifo.h"
#include "ovra_postbox_dev.h"
#include "soc/device_state.h"
#include "soc/ipi_state.h"

namespace fw {

inline constexpr uint64_t kMailboxPhys = 0x1E0A8000;
inline constexpr uint64_t kIpiPhys = SOC_DEVICE_STATE_PA + SOC_DEVICE_STATE_IPI;

// The IPI channel of core `rpu` (bits 12..15) and the one Linux answers it on (7 or 9).
inline constexpr unsigned core_ipi(unsigned rpu) { return 12 + rpu; }
inline constexpr unsigned linux_ipi(unsigned rpu) { return rpu < 2 ? 7 : 9; }

// A whole slot's worth of message, on the heap.
using Msg = std::unique_ptr<MboxPostMsg>;
Msg new_msg();

class End {
public:
    End();
    ~End();
    End(const End&) = delete;
    End& operator=(const End&) = delete;

    bool mapped() const { return area_ != nullptr && ipi_ != nullptr && wait_fd_ >= 0; }

    // Core rpu receives on channel 2n + 1 (what Linux sends) and sends on 2n.
    MboxFifo inbound(unsigned rpu) const;
    MboxFifo outbound(unsigned rpu) const;
    fifo_control& control(unsigned channel) const;

    // The next message Linux sent to core rpu, or null when none came within timeout_ms.
    Msg take(unsigned rpu, int timeout_ms = 10000) const;
    // Puts msg into core rpu's send channel and triggers Linux's IPI channel, waking its
    // sleepers as the IPI model does.
    MboxFifoStatus send(unsigned rpu, const MboxPostMsg& msg) const;
    // Writes msg into the next slot of rpu's send channel as it stands, then publishes it.
    void send_raw(unsigned rpu, const MboxPostMsg& msg, uint32_t bytes) const;

    // The IPI block's status and doorbell words of a channel.
    uint32_t ipi_status(unsigned channel) const;
    uint32_t ipi_doorbell(unsigned channel) const;
    void ipi_set_status(unsigned channel, uint32_t bits) const;
    // Clears status bits, as the channel's interrupt handler acknowledges its sources.
    void ipi_clear_status(unsigned channel, uint32_t bits) const;
    // Waits until the channel's status has none of bits; false after timeout_ms.
    bool wait_status_clear(unsigned channel, uint32_t bits, int timeout_ms = 10000) const;

    // The IPI state as the cores share it, and the guest's wait device on its words: a
    // sleep while *word reads seen (0, or -errno: -ETIMEDOUT after timeout_ms, no limit when
    // negative) and a wake, as a core process makes them.
    soc_ipi_state& ipi() const { return *ipi_; }
    uint64_t phys(const uint32_t* word) const;
    int sleep(const uint32_t* word, uint32_t seen, int timeout_ms) const;
    int wake(const uint32_t* word) const;
    int wait_fd() const { return wait_fd_; }

private:
    int fd_ = -1;
    int wait_fd_ = -1;
    uint8_t* area_ = nullptr;
    soc_ipi_state* ipi_ = nullptr;
};

// The reply the command server makes of a command it received: the same header words and
// cookie, type RESP, the processed command, the result and message id `kind`.
Msg reply_to(const MboxPostMsg& cmd, uint32_t kind, uint32_t result);
// A command of the firmware to Linux, as its outbound thread writes it.
Msg command(uint32_t cmd_id, uint32_t cookie, uint32_t payload_size);

// Payload bytes as lower-case hex.
std::string hex(const uint8_t* bytes, size_t n);

}  // namespace fw
