/*
 * Maps the mailbox channels and the IPI state through /dev/mem and lets a test act as a firmware
 * core on them. Messages pass through rings whose indices and slots lie in the shared memory,
 * while the status and doorbell words of the IPI block are changed with atomics. A send publishes
 * its message first, then sets the status bit and moves the doorbell, and last wakes sleepers
 * through the wait device. The constructor reports a failure only by leaving members unset, so
 * mapped() has to be true before any other method is used.
 */
#include "fw_end.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "soc/wait_dev.h"

namespace fw {

namespace {

constexpr size_t kAreaSize = 0x400000;
constexpr size_t kIpiSize = 0x1000;

// Calls done() before it looks at the clock, so a timeout of 0 still gets one try. After the first
// true it is not called again, which matters because take() removes a message inside it.
template <class Done>
bool wait_until(int timeout_ms, Done done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace

Msg new_msg()
{
    return std::make_unique<MboxPostMsg>();
}

End::End()
{
    fd_ = open("/dev/mem", O_RDWR | O_CLOEXEC);
    if (fd_ < 0) {
        perror("open /dev/mem");
        return;
    }
    void* area = mmap(nullptr, kAreaSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, kMailboxPhys);
    void* ipi = mmap(nullptr, kIpiSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, kIpiPhys);
    if (area == MAP_FAILED || ipi == MAP_FAILED) {
        perror("mmap /dev/mem");
        if (area != MAP_FAILED) {
            munmap(area, kAreaSize);
        }
        if (ipi != MAP_FAILED) {
            munmap(ipi, kIpiSize);
        }
        return;
    }
    // Set only once both mappings exist, so the destructor finds either both pointers or neither.
    area_ = static_cast<uint8_t*>(area);
    ipi_ = static_cast<soc_ipi_state*>(ipi);
    wait_fd_ = open(SOC_WAIT_DEVICE, O_RDWR | O_CLOEXEC);
}

End::~End()
{
    // Each resource is tested on its own because the constructor may have stopped after any step.
    if (area_ != nullptr) {
        munmap(area_, kAreaSize);
    }
    if (ipi_ != nullptr) {
        munmap(ipi_, kIpiSize);
    }
    if (wait_fd_ >= 0) {
        close(wait_fd_);
    }
    if (fd_ >= 0) {
        close(fd_);
    }
}

fifo_control& End::control(unsigned channel) const
{
    return *reinterpret_cast<fifo_control*>(area_ + MBOX_CHANNEL_OFFSET(channel));
}

static MboxFifo channel_fifo(fifo_control& ctrl)
{
    // The slots start right behind the control block. The result is only a view; the indices stay
    // in shared memory, so a fresh view for each call loses nothing.
    return MboxFifo{&ctrl, reinterpret_cast<uint8_t*>(&ctrl) + MBOX_FIFO_CONTROL_SIZE, MBOX_ITEM_SIZE,
                    MBOX_ITEM_TOTAL};
}

MboxFifo End::inbound(unsigned rpu) const
{
    return channel_fifo(control(MBOX_RECV_CHANNEL(rpu)));
}

MboxFifo End::outbound(unsigned rpu) const
{
    return channel_fifo(control(MBOX_SEND_CHANNEL(rpu)));
}

Msg End::take(unsigned rpu, int timeout_ms) const
{
    Msg msg = new_msg();
    MboxFifo fifo = inbound(rpu);
    // Any status other than MBOX_FIFO_OK counts as "not yet", so an empty ring and a damaged one
    // both end as null at the timeout.
    bool got = wait_until(timeout_ms, [&] { return mbox_fifo_get(&fifo, msg.get(), nullptr) == MBOX_FIFO_OK; });
    return got ? std::move(msg) : nullptr;
}

MboxFifoStatus End::send(unsigned rpu, const MboxPostMsg& msg) const
{
    MboxFifo fifo = outbound(rpu);
    MboxFifoStatus status = mbox_fifo_put(&fifo, &msg);
    if (status == MBOX_FIFO_OK) {
        // Rung only after the put, so that Linux finds the message when it sees the bit. Core 2,
        // for example, sets bit 14 on channel 9.
        ipi_set_status(linux_ipi(rpu), 1u << core_ipi(rpu));
        wake(&ipi_->doorbell[linux_ipi(rpu)]);
    }
    return status;
}

void End::send_raw(unsigned rpu, const MboxPostMsg& msg, uint32_t bytes) const
{
    // Goes round mbox_fifo_put: the ring is not tested for space, the header is not looked at and
    // no IPI is raised. The caller keeps bytes within one slot.
    fifo_control& ctrl = control(MBOX_SEND_CHANNEL(rpu));
    uint32_t w = __atomic_load_n(&ctrl.write_index, __ATOMIC_ACQUIRE);
    std::memcpy(reinterpret_cast<uint8_t*>(&ctrl) + MBOX_FIFO_CONTROL_SIZE + size_t{w} * MBOX_ITEM_SIZE, &msg, bytes);
    // The release store makes the copied bytes visible before the new index; the index wraps to 0
    // after the last slot.
    __atomic_store_n(&ctrl.write_index, (w + 1) % MBOX_ITEM_TOTAL, __ATOMIC_RELEASE);
}

uint32_t End::ipi_status(unsigned channel) const
{
    return __atomic_load_n(&ipi_->status[channel], __ATOMIC_SEQ_CST);
}

uint32_t End::ipi_doorbell(unsigned channel) const
{
    return __atomic_load_n(&ipi_->doorbell[channel], __ATOMIC_SEQ_CST);
}

void End::ipi_set_status(unsigned channel, uint32_t bits) const
{
    // The bits are set before the doorbell moves, so whoever sees the new doorbell value also sees
    // the bits.
    __atomic_fetch_or(&ipi_->status[channel], bits, __ATOMIC_SEQ_CST);
    __atomic_fetch_add(&ipi_->doorbell[channel], 1, __ATOMIC_SEQ_CST);
}

void End::ipi_clear_status(unsigned channel, uint32_t bits) const
{
    __atomic_fetch_and(&ipi_->status[channel], ~bits, __ATOMIC_SEQ_CST);
    __atomic_fetch_add(&ipi_->doorbell[channel], 1, __ATOMIC_SEQ_CST);
}

// The wait device names a word by its physical address, so word must point into the ipi_ mapping.
uint64_t End::phys(const uint32_t* word) const
{
    return kIpiPhys + uint64_t(reinterpret_cast<const uint8_t*>(word) - reinterpret_cast<const uint8_t*>(ipi_));
}

int End::sleep(const uint32_t* word, uint32_t seen, int timeout_ms) const
{
    soc_wait_sleep arg{};
    arg.phys = phys(word);
    arg.seen = seen;
    // Milliseconds become nanoseconds, 50 giving 50000000; any negative value becomes -1.
    arg.timeout_ns = timeout_ms < 0 ? -1 : int64_t{timeout_ms} * 1000000;
    return ioctl(wait_fd_, SOC_WAIT_IOC_SLEEP, &arg) == 0 ? 0 : -errno;
}

int End::wake(const uint32_t* word) const
{
    uint64_t at = phys(word);
    return ioctl(wait_fd_, SOC_WAIT_IOC_WAKE, &at) == 0 ? 0 : -errno;
}

bool End::wait_status_clear(unsigned channel, uint32_t bits, int timeout_ms) const
{
    return wait_until(timeout_ms, [&] { return (ipi_status(channel) & bits) == 0; });
}

Msg reply_to(const MboxPostMsg& cmd, uint32_t kind, uint32_t result)
{
    Msg msg = new_msg();
    // Copies the whole header, reserved words included, since these tie a reply to its request.
    // Only the fields set below differ from the command.
    std::memcpy(msg.get(), &cmd, MBOX_TRANSFER_SIZE(cmd.packet.payload_size));
    msg->msg_id = kind;
    msg->packet.type = RESP;
    msg->packet.resp_field.processed_cmdid = cmd.msg_id;
    msg->packet.resp_field.error_subcode_t = result;
    return msg;
}

Msg command(uint32_t cmd_id, uint32_t cookie, uint32_t payload_size)
{
    Msg msg = new_msg();
    msg->flag = 1;
    msg->msg_id = cmd_id;
    msg->length = payload_size + MBOX_MSG_HEADER_SIZE;
    msg->packet.type = CMD;
    msg->packet.cookie = cookie;
    msg->packet.payload_size = payload_size;
    for (uint32_t i = 0; i < payload_size; ++i) {
        // The pattern runs a0, a1, a2 and so on, and wraps to 00 at byte 96.
        msg->packet.payload[i] = static_cast<uint8_t>(0xa0 + i);
    }
    return msg;
}

std::string hex(const uint8_t* bytes, size_t n)
{
    std::string out;
    char two[3];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(two, sizeof(two), "%02x", bytes[i]);
        out += two;
    }
    return out;
}

}  // namespace fw
