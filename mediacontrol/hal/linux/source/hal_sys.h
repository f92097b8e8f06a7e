// The system calls of the listener and the sub-device routines, as one replaceable table: the
// C library's by default, a test's sub-device on the host.
#pragma once

#include <poll.h>
#include <stddef.h>
#include <sys/types.h>

namespace media_hal {

struct SysOps {
  int (*open)(const char *path, int flags);
  int (*close)(int fd);
  int (*ioctl)(int fd, unsigned long request, void *arg);
  int (*poll)(pollfd *fds, nfds_t n, int timeoutMs);
  void *(*mmap)(void *addr, size_t len, int prot, int flags, int fd, off_t offset);
  int (*munmap)(void *addr, size_t len);
  off_t (*lseek)(int fd, off_t offset, int whence);
};

const SysOps &sys();
// Replaces the table (null: the C library's again); for tests.
void set_sys(const SysOps *ops);

}  // namespace media_hal
