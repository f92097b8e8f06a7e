// The camera receivers: open, set-up, stream and close with the hardware's refusals, and the
// state tests read.
#include "soc_receiver.h"

#include <errno.h>

#include <mutex>

namespace {

struct Receiver {
  SocReceiverState st;
  // One-shot flag: the next call that goes through withReceiver clears it and gets -EIO.
  bool refuse;
};

struct Model {
  std::mutex lock;
  Receiver rx[SOC_RECEIVERS];
};

Model &model() {
  static Model *m = new Model{};  // never destroyed: core threads may still call during exit
  return *m;
}

// fn on the receiver under the model's lock, after the checks every call makes. An armed
// fault refuses this one call.
template <class Fn>
int withReceiver(unsigned id, bool needOpen, Fn fn) {
  if (id >= SOC_RECEIVERS) return -EINVAL;
  Model &m = model();
  std::lock_guard g(m.lock);
  Receiver &r = m.rx[id];
  if (r.refuse) {
    r.refuse = false;
    return -EIO;
  }
  // Comes after the fault, so an armed fault on a closed receiver gives -EIO first and -ENODEV on
  // the call after.
  if (needOpen && !r.st.open) return -ENODEV;
  return fn(r.st);
}

bool validMipi(const SocReceiverMipi &s) {
  // Both ends are accepted, so 40 and 46 pass while 39 and 47 fail.
  if (s.data_type < 40 || s.data_type > 46) return false;
  if (s.lanes != 1 && s.lanes != 2 && s.lanes != 4) return false;
  if (s.width == 0 || s.height == 0) return false;
  for (const SocReceiverVc &v : s.vc)
    if (v.channel >= SOC_RECEIVER_VCS || v.enable > 1 || v.embedded > 1) return false;
  return true;
}

}  // namespace

extern "C" {

void soc_receiver_reset(void) {
  Model &m = model();
  std::lock_guard g(m.lock);
  // Clears armed faults along with the state, so no refusal carries over a reset.
  for (Receiver &r : m.rx) r = {};
}

int soc_receiver_open(unsigned id) {
  return withReceiver(id, false, [](SocReceiverState &s) {
    if (s.open) return -EBUSY;
    // Opening wipes what the previous session left, so setups and stream_ons count from 0 again;
    // closing only drops the open mark and leaves them readable.
    s = {};
    s.open = 1;
    return 0;
  });
}

int soc_receiver_close(unsigned id) {
  return withReceiver(id, true, [](SocReceiverState &s) {
    if (s.streaming) return -EBUSY;
    s.open = 0;
    return 0;
  });
}

int soc_receiver_setup_mipi(unsigned id, const SocReceiverMipi *setup) {
  // Checked before the receiver is looked at, so a bad set-up gives -EINVAL without using up an
  // armed fault.
  if (!setup || !validMipi(*setup)) return -EINVAL;
  return withReceiver(id, true, [&](SocReceiverState &s) {
    if (s.streaming) return -EBUSY;
    s.kind = SOC_RECEIVER_MIPI;
    s.mipi = *setup;
    s.setups++;
    return 0;
  });
}

int soc_receiver_setup_parallel(unsigned id, uint32_t bus_setting) {
  return withReceiver(id, true, [&](SocReceiverState &s) {
    if (s.streaming) return -EBUSY;
    // The mipi fields of an earlier set-up stay in place; kind tells which set-up is current.
    s.kind = SOC_RECEIVER_PARALLEL;
    s.bus_setting = bus_setting;
    s.setups++;
    return 0;
  });
}

int soc_receiver_stream(unsigned id, int on) {
  return withReceiver(id, true, [&](SocReceiverState &s) {
    if (on) {
      if (s.streaming) return -EBUSY;
      s.streaming = 1;
      // Counts successful starts only: a refused second start leaves it alone, and so does a stop.
      s.stream_ons++;
      return 0;
    }
    if (!s.streaming) return -EPERM;
    s.streaming = 0;
    return 0;
  });
}

// Goes round withReceiver on purpose of its checks: a closed receiver can still be read, and an
// armed fault stays armed.
int soc_receiver_state(unsigned id, SocReceiverState *out) {
  if (id >= SOC_RECEIVERS || !out) return -EINVAL;
  Model &m = model();
  std::lock_guard g(m.lock);
  *out = m.rx[id].st;
  return 0;
}

int soc_receiver_fault(unsigned id, int refuse_next) {
  if (id >= SOC_RECEIVERS) return -EINVAL;
  Model &m = model();
  std::lock_guard g(m.lock);
  m.rx[id].refuse = refuse_next != 0;
  return 0;
}

}  // extern "C"
