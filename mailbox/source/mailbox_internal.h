// Inside the user-space mailbox: the record lookup, the settings and the reader's packet step.
#pragma once

#include <stdlib.h>

#include "mailbox_user.h"
#include "media_hal_log.h"

#define MBOX_TAG "MAILBOX"
#define MBOX_LOGE(...) MEDIA_LOGE(MBOX_TAG, __VA_ARGS__)
#define MBOX_LOGI(...) MEDIA_LOGI(MBOX_TAG, __VA_ARGS__)
#define MBOX_LOGD(...) MEDIA_LOGD(MBOX_TAG, __VA_ARGS__)

namespace mailbox {

// The record table is read by callers while a close clears an entry.
inline mailbox_dev_s *record(int m) { return __atomic_load_n(&mdevs[m], __ATOMIC_ACQUIRE); }
inline void set_record(int m, mailbox_dev_s *dev) { __atomic_store_n(&mdevs[m], dev, __ATOMIC_RELEASE); }

inline bool flag(const bool &f) { return __atomic_load_n(&f, __ATOMIC_ACQUIRE); }
inline void set_flag(bool &f, bool v) { __atomic_store_n(&f, v, __ATOMIC_RELEASE); }

using Hold = OsMutexHold;

inline unsigned long setting(const char *name, unsigned long fallback) {
  const char *v = getenv(name);
  if (!v || !*v) return fallback;
  char *end = nullptr;
  const unsigned long n = strtoul(v, &end, 10);
  return *end == '\0' && n > 0 ? n : fallback;
}
inline unsigned wait_step_us() { return static_cast<unsigned>(setting("TALVERN_MAILBOX_WAIT_US", 1000)); }
// 50 s of steps unless set: a finer step polls more often, it does not shorten the bound.
inline unsigned long wait_tries() {
  const unsigned long step = wait_step_us(), bound = 50000000;
  return setting("TALVERN_MAILBOX_WAIT_TRIES", step < bound ? bound / step : 1);
}

// The core a mailbox record serves, for messages.
int core_of(const mailbox_dev_s *dev);

// The mailbox index of an ISP id, or -1 after the message of the call (init names the limit).
int mailbox_of(int isp_id, bool init);
// The record of an ISP id, or null after the messages ("Mailbox device not initialized").
mailbox_dev_s *device_of(int isp_id);

// Records that another application (process pid, 0 when not known) holds the node, named once.
void mark_held(mailbox_dev_s *dev, uint32_t pid);
// Whether the packet waiting on the node is the bridge's word that the node is held (it is
// left there for the reader); records it when it is.
bool peek_held(mailbox_dev_s *dev);

// What the reader does with one read of n bytes: false when the reader must end.
bool take_packet(mailbox_dev_s *dev, const void *buf, long n);

}  // namespace mailbox
