/*
 * Sends system calls through an atomic pointer to a function table, which starts at the C
 * library's; set_sys swaps the pointer and does not copy the table.
 */
#include "hal_sys.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>

namespace media_hal {
namespace {

// open and ioctl are variadic, so these wrappers give them the table's fixed signatures.
int sysOpen(const char *path, int flags) { return ::open(path, flags); }
int sysIoctl(int fd, unsigned long request, void *arg) { return ::ioctl(fd, request, arg); }

const SysOps kLibc = {sysOpen, ::close, sysIoctl, ::poll, ::mmap, ::munmap, ::lseek};
std::atomic<const SysOps *> current{&kLibc};

}  // namespace

const SysOps &sys() { return *current.load(); }
void set_sys(const SysOps *ops) { current = ops ? ops : &kLibc; }

}  // namespace media_hal
