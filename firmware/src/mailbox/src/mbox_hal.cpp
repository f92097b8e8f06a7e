// Set-up of the running core's two channels and the per-record post and read calls.
#include "core_build_table.h"
#include "fw_addr.h"
#include "mbox_hal.h"
#include "oslayer.h"
#include "trace.h"

CREATE_TRACER(MBOX_HAL_INFO, "MBOX_HAL_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(MBOX_HAL_ERR, "MBOX_HAL_ERR: ", TRACE_LEVEL_ERROR, 1);

extern "C" {
const MboxCorePairs default_pairs[MBOX_CORE_COUNT] = {
    {{0, MBOX_LINUX_PROCESSOR}, {MBOX_LINUX_PROCESSOR, 0}},
    {{1, MBOX_LINUX_PROCESSOR}, {MBOX_LINUX_PROCESSOR, 1}},
    {{2, MBOX_LINUX_PROCESSOR}, {MBOX_LINUX_PROCESSOR, 2}},
    {{3, MBOX_LINUX_PROCESSOR}, {MBOX_LINUX_PROCESSOR, 3}},
};
MboxFifoCtrl *mbox_fifo_control[MBOX_PROCESSOR_COUNT * MBOX_PROCESSOR_COUNT] = {};
uint32_t mbox_core_id = 0;
const uint32_t _MBOX_MEM_SIZE = corefirm::kMboxSize;
}

namespace {

constexpr uint64_t roundUp(uint64_t v, uint64_t align) { return (v + align - 1) / align * align; }

unsigned slotOf(const MboxPair &pair) { return pair.sender * MBOX_PROCESSOR_COUNT + pair.receiver; }

int init_mailbox_generic_check_memory_size() { return 0; }

enum class End { Send, Recv };

// Maps one channel: the private record, then the shared control block fields this end owns.
int setupChannel(End end, uint32_t shm_start, uint32_t channel, const MboxPair &pair, uint32_t item_size,
                 uint32_t item_total) {
  const char *what = end == End::Send ? "send" : "recv";
  trace(0, MBOX_HAL_INFO, "MBOX_SETUP: Setting up %s channel %u: %u->%u\n", what, channel, pair.sender,
        pair.receiver);
  auto *ctrl = static_cast<MboxFifoCtrl *>(osMalloc(sizeof(MboxFifoCtrl)));
  if (!ctrl) {
    trace(0, MBOX_HAL_ERR, "MBOX_SETUP: Failed to allocate MboxFifoCtrl for %s\n", what);
    return MBOX_HAL_ERR_NOMEM;
  }
  *ctrl = MboxFifoCtrl{};
  const uint32_t base = get_channel_base_addr(shm_start, channel, item_size, item_total, MBOX_CHANNEL_ALIGN);
  const uint32_t buffers = base + static_cast<uint32_t>(roundUp(MBOX_FIFO_CONTROL_SIZE, MBOX_CHANNEL_ALIGN));
  const uint32_t stride = static_cast<uint32_t>(roundUp(item_size, MBOX_CHANNEL_ALIGN));
  trace(0, MBOX_HAL_INFO, "MBOX_SETUP: Channel base=0x%x, fifo=0x%x, buffers=0x%x\n", base, base, buffers);
  for (uint32_t i = 0; i < item_total; i++) ctrl->slots[i] = buffers + i * stride;
  ctrl->sender = ctrl->senderCopy = pair.sender;
  ctrl->receiver = pair.receiver;
  ctrl->fifo = base;
  ctrl->itemSize = stride;
  ctrl->itemTotal = item_total;

  auto *shared = static_cast<fifo_control *>(fw_ptr_from_addr(base));
  shared->buffer = buffers;
  shared->item_size = item_size;
  shared->item_total = item_total;
  shared->buffer_size = item_size * item_total;
  shared->zero = 0;
  // Each end sets only the index it owns; Linux's stays as Linux left it. A restarted core
  // resumes where its previous run left its own index (0 in a fresh area): starting it at 0
  // again would replay what that run read and show Linux stale slots as new messages.
  uint32_t *own = end == End::Send ? &shared->write_index : &shared->read_index;
  if (__atomic_load_n(own, __ATOMIC_ACQUIRE) >= item_total) __atomic_store_n(own, 0u, __ATOMIC_RELEASE);
  dmb_memory_barrier();
  mbox_fifo_control[slotOf(pair)] = ctrl;
  trace(0, MBOX_HAL_INFO, end == End::Send ? "MBOX_SETUP: Send channel initialized\n"
                                           : "MBOX_SETUP: Receive channel initialized\n");
  fifo_info(ctrl);
  return MBOX_HAL_OK;
}

void releaseRecord(const MboxPair &pair) {
  MboxFifoCtrl *&entry = mbox_fifo_control[slotOf(pair)];
  if (entry) osFree(entry);
  entry = nullptr;
}

}  // namespace

extern "C" uint32_t get_channel_base_addr(uint32_t shm_start, uint32_t channel, uint32_t item_size,
                                          uint32_t item_total, uint32_t align) {
  const uint64_t channelSize = roundUp(MBOX_FIFO_CONTROL_SIZE, align) + uint64_t{item_total} * roundUp(item_size, align);
  return static_cast<uint32_t>(shm_start + channel * channelSize);
}

extern "C" int hal_init_mbox(uint32_t core) {
  mbox_core_id = core;
  const int rc = init_mailbox_generic_check_memory_size();
  if (rc != 0) return rc;
  return hal_mbox_setup_memory(corefirm::kMboxStart, _MBOX_MEM_SIZE, MBOX_ITEM_SIZE, MBOX_ITEM_TOTAL, default_pairs,
                               core);
}

extern "C" int hal_mbox_setup_memory(uint32_t shm_start, uint32_t total_size, uint32_t item_size,
                                     uint32_t item_total, const MboxCorePairs *pairs, uint32_t core) {
  trace(0, MBOX_HAL_INFO,
        "MBOX_SETUP: Starting setup, shm_start=0x%x, total_size=%u, item_size=%u, item_total=%u, core=%u\n",
        shm_start, total_size, item_size, item_total, core);
  if (!pairs || pairs != default_pairs) {
    trace(0, MBOX_HAL_ERR, "MBOX_SETUP: Invalid pairs or not default_pairs\n");
    return MBOX_HAL_ERR_PARAM;
  }
  if (core >= MBOX_CORE_COUNT) {
    trace(0, MBOX_HAL_ERR, "MBOX_SETUP: Invalid core ID %u (only RPU cores 0-3 supported)\n", core);
    return MBOX_HAL_ERR_PARAM;
  }
  // A slot must hold both headers; the record keeps at most 30 slot addresses, and a channel
  // of one slot could never hold a message.
  if (item_size < MBOX_TRANSFER_OVERHEAD || item_total < 2 || item_total > MBOX_MAX_SLOTS) {
    trace(0, MBOX_HAL_ERR, "MBOX_SETUP: Invalid geometry item_size=%u item_total=%u\n", item_size, item_total);
    return MBOX_HAL_ERR_PARAM;
  }
  const uint64_t totalNeeded = (roundUp(item_size, MBOX_CHANNEL_ALIGN) * item_total + MBOX_FIFO_CONTROL_SIZE) * 8;
  trace(0, MBOX_HAL_INFO, "MBOX_SETUP: total_needed=%u, shm_total_size=%u\n", static_cast<uint32_t>(totalNeeded),
        total_size);
  if (total_size < totalNeeded || uint64_t{shm_start} + totalNeeded > 0x100000000ull) {
    trace(0, MBOX_HAL_ERR, "MBOX_SETUP: Total needed exceeds shm_total_size\n");
    return MBOX_HAL_ERR_PARAM;
  }
  const MboxCorePairs &mine = pairs[core];
  trace(0, MBOX_HAL_INFO, "MBOX_SETUP: RPU%u using channel indices: send=%u, recv=%u\n", core,
        MBOX_SEND_CHANNEL(core), MBOX_RECV_CHANNEL(core));
  int rc = setupChannel(End::Send, shm_start, MBOX_SEND_CHANNEL(core), mine.send, item_size, item_total);
  if (rc != MBOX_HAL_OK) return rc;
  rc = setupChannel(End::Recv, shm_start, MBOX_RECV_CHANNEL(core), mine.recv, item_size, item_total);
  if (rc != MBOX_HAL_OK) {
    releaseRecord(mine.send);
    return rc;
  }
  trace(0, MBOX_HAL_INFO, "MBOX_SETUP: Setup completed successfully for RPU%u\n", core);
  return MBOX_HAL_OK;
}

extern "C" void hal_mbox_teardown(void) {
  for (MboxFifoCtrl *&entry : mbox_fifo_control) {
    if (entry) osFree(entry);
    entry = nullptr;
  }
}

extern "C" MboxFifoCtrl *hal_mbox_get_ctrl(uint32_t current, uint32_t remote, uint32_t type) {
  if (current >= MBOX_PROCESSOR_COUNT || remote >= MBOX_PROCESSOR_COUNT || type > 1) return nullptr;
  return mbox_fifo_control[type == 0 ? current * MBOX_PROCESSOR_COUNT + remote
                                     : remote * MBOX_PROCESSOR_COUNT + current];
}

extern "C" int hal_mbox_post(MboxFifoCtrl *ctrl, const MboxPostMsg *msg, MboxNotify notify) {
  if (mbox_fifoctrl_init_check(ctrl) != MBOX_HAL_OK) return MBOX_HAL_ERR_NOCTRL;
  if (!msg) return MBOX_HAL_ERR_PARAM;
  const int rc = fifo_write(msg, ctrl);
  if (rc != MBOX_HAL_OK) return rc;
  if (notify) notify(ctrl->receiver);
  return MBOX_HAL_OK;
}

extern "C" int hal_mbox_read(MboxFifoCtrl *ctrl, MboxPostMsg *msg) {
  if (mbox_fifoctrl_init_check(ctrl) != MBOX_HAL_OK) return MBOX_HAL_ERR_NOCTRL;
  if (!msg) return MBOX_HAL_ERR_PARAM;
  return fifo_read(msg, ctrl);
}

extern "C" int hal_mbox_write_msg(const MboxPostMsg *msg, uint32_t remote) {
  const uint32_t core = mbox_core_id;
  MboxFifoCtrl *ctrl = core < MBOX_CORE_COUNT ? hal_mbox_get_ctrl(core, remote, 0) : nullptr;
  if (!ctrl) {
    trace(0, MBOX_HAL_ERR, "Invalid core_id: %u or send fifo not available\n", core);
    return -1;
  }
  const int rc = hal_mbox_post(ctrl, msg, rpu_postmsg);
  if (rc == MBOX_HAL_ERR_FULL) {
    trace(0, MBOX_HAL_ERR, "HAL_MBOX_ERR_FULL error for core %d\n", core);
    return -2;
  }
  if (rc != MBOX_HAL_OK) {
    trace(0, MBOX_HAL_ERR, "HAL_MBOX_ERR %d error for core %d\n", rc, core);
    return -1;
  }
  return 0;
}

extern "C" int hal_mbox_read_msg(MboxPostMsg *msg, uint32_t remote) {
  const uint32_t core = mbox_core_id;
  MboxFifoCtrl *ctrl = core < MBOX_CORE_COUNT ? hal_mbox_get_ctrl(core, remote, 1) : nullptr;
  if (!ctrl) {
    trace(0, MBOX_HAL_ERR, "Invalid mailbox core ID: %u or fifo control not available\n", core);
    return -1;
  }
  const int rc = hal_mbox_read(ctrl, msg);
  if (rc == MBOX_HAL_ERR_EMPTY) {
    trace(0, MBOX_HAL_INFO, "RPU%d:there is no msg in Share memory!\n", core);
    return -1;
  }
  if (rc != MBOX_HAL_OK) {
    trace(0, MBOX_HAL_ERR, "RPU%d: error reading msg: %d\n", core, rc);
    return -1;
  }
  return 0;
}
