// The FIFO of one channel end: whole messages through the slots, indices in shared memory.
#include "brn_sysreg.h"
#include "fw_addr.h"
#include "mbox_hal.h"
#include "trace.h"

// The firmware orders its slot copies against the indices with a system-wide barrier: Linux
// runs on other processors.
#define MBOX_FIFO_BARRIER() dmb_memory_barrier()
#include "mbox_fifo.h"

CREATE_TRACER(MBOX_FIFO_INFO, "MBOX_FIFO_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(MBOX_FIFO_ERR, "MBOX_FIFO_ERR: ", TRACE_LEVEL_ERROR, 1);

namespace {

MboxFifo view(const MboxFifoCtrl *ctrl) {
  return MboxFifo{static_cast<fifo_control *>(fw_ptr_from_addr(ctrl->fifo)),
                  static_cast<uint8_t *>(fw_ptr_from_addr(ctrl->slots[0])), ctrl->itemSize, ctrl->itemTotal};
}

// Linux writes these words at any time: read them as it publishes them.
uint32_t shared(const uint32_t &word) { return mbox_fifo_load_(&word); }

void traceBadIndex(const char *who, const MboxFifo &fifo) {
  trace(0, MBOX_FIFO_ERR, "%s: control block out of range: read_index=%u write_index=%u item_total=%u\n", who,
        shared(fifo.ctrl->read_index), shared(fifo.ctrl->write_index), fifo.item_total);
}

// This end's own index may have been overwritten by the peer: when only that one is out of
// range, it restarts at the peer's index (the channel empty as this end sees it) instead of
// stopping the channel for good. An index of the peer out of range is the peer's to mend.
bool restartOwnIndex(const char *who, const MboxFifo &fifo, uint32_t *own, const uint32_t *peer) {
  const uint32_t peerIndex = shared(*peer);
  if (shared(*own) < fifo.item_total || peerIndex >= fifo.item_total) return false;
  trace(0, MBOX_FIFO_ERR, "%s: own index %u out of range, restarting at %u\n", who, shared(*own), peerIndex);
  mbox_fifo_store_(own, peerIndex);
  dmb_memory_barrier();
  return true;
}

}  // namespace

extern "C" void dmb_memory_barrier(void) { brn::dmb(); }

extern "C" uint32_t get_mbox_message_size(const MboxPostMsg *msg) {
  return MBOX_TRANSFER_SIZE(msg->packet.payload_size);
}

extern "C" int mbox_fifoctrl_init_check(const MboxFifoCtrl *ctrl) {
  return ctrl ? MBOX_HAL_OK : MBOX_HAL_ERR_NOCTRL;
}

extern "C" int fifo_write(const MboxPostMsg *msg, MboxFifoCtrl *ctrl) {
  if (!ctrl || !msg) return MBOX_HAL_ERR_PARAM;
  const MboxFifo fifo = view(ctrl);
  trace(0, MBOX_FIFO_INFO, "FIFO_WRITE: write_index=%u read_index=%u\n", shared(fifo.ctrl->write_index),
        shared(fifo.ctrl->read_index));
  for (bool retried = false;; retried = true) {
  switch (mbox_fifo_put(&fifo, msg)) {
    case MBOX_FIFO_OK:
      trace(0, MBOX_FIFO_INFO, "FIFO_WRITE: new write_index=%u\n", shared(fifo.ctrl->write_index));
      fifo_info(ctrl);
      return MBOX_HAL_OK;
    case MBOX_FIFO_FULL:
      trace(0, MBOX_FIFO_ERR, "FIFO_WRITE: FIFO is full, cannot write\n");
      return MBOX_HAL_ERR_FULL;
    case MBOX_FIFO_BAD_INDEX:
      traceBadIndex("FIFO_WRITE", fifo);
      if (!retried && restartOwnIndex("FIFO_WRITE", fifo, &fifo.ctrl->write_index, &fifo.ctrl->read_index))
        continue;
      return MBOX_HAL_ERR_PARAM;
    default:
      trace(0, MBOX_FIFO_ERR, "FIFO_WRITE: Message size %u exceeds slot size %u, dropping message\n",
            get_mbox_message_size(msg), fifo.item_size);
      return MBOX_HAL_ERR_PARAM;
  }
  }
}

extern "C" int fifo_read(MboxPostMsg *msg, MboxFifoCtrl *ctrl) {
  if (!ctrl || !msg) return MBOX_HAL_ERR_PARAM;
  const MboxFifo fifo = view(ctrl);
  for (;;) {
    uint32_t claimed = 0;
    switch (mbox_fifo_get(&fifo, msg, &claimed)) {
      case MBOX_FIFO_OK:
        trace(0, MBOX_FIFO_INFO, "FIFO_READ: new read_index=%u\n", shared(fifo.ctrl->read_index));
        fifo_info(ctrl);
        return MBOX_HAL_OK;
      case MBOX_FIFO_EMPTY:
        trace(0, MBOX_FIFO_INFO, "FIFO_READ: FIFO is empty, cannot read\n");
        return MBOX_HAL_ERR_EMPTY;
      case MBOX_FIFO_DROPPED:
        // A slot that claims more than it can hold would stop the channel for good if it were
        // left in place; it is skipped, and the messages behind it still count.
        trace(0, MBOX_FIFO_ERR, "FIFO_READ: Invalid message size %u (max MboxPostMsg=%u), dropped\n",
              claimed + MBOX_TRANSFER_OVERHEAD, fifo.item_size);
        continue;
      case MBOX_FIFO_BAD_INDEX:
        traceBadIndex("FIFO_READ", fifo);
        if (restartOwnIndex("FIFO_READ", fifo, &fifo.ctrl->read_index, &fifo.ctrl->write_index)) continue;
        return MBOX_HAL_ERR_PARAM;
      default:
        return MBOX_HAL_ERR_PARAM;
    }
  }
}

extern "C" void fifo_info(const MboxFifoCtrl *ctrl) {
  if (!ctrl) return;
  struct Field {
    const char *name;
    uint32_t fifo_control::*word;
  };
  static constexpr Field kFields[] = {
      {"buffer", &fifo_control::buffer},           {"item_size", &fifo_control::item_size},
      {"item_total", &fifo_control::item_total},   {"buffer_size", &fifo_control::buffer_size},
      {"read_index", &fifo_control::read_index}, {"write_index", &fifo_control::write_index},
  };
  const MboxFifo fifo = view(ctrl);
  for (const Field &f : kFields) {
    const uint32_t &word = fifo.ctrl->*f.word;
    trace(0, MBOX_FIFO_INFO, "FIFO_INFO: %s @0x%x = 0x%x\n", f.name, fw_addr_from_ptr(&word), shared(word));
  }
  trace(0, MBOX_FIFO_INFO, "FIFO_INFO: stored messages = %d\n", mbox_fifo_count(&fifo));
}
