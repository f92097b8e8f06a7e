// System-call stubs of the C library.
#include "brn_syscalls.h"

#include <errno.h>
#if BRN_TARGET
#include <reent.h>
#endif

#include "brn_cpu.h"
#include "brn_serial.h"

namespace {

#if BRN_TARGET
extern "C" char _heap_start[];
extern "C" char _heap_end[];
#define BRN_EXIT _exit
#else
// The host program has no linker-placed heap: the C library's heap of the core is an array.
alignas(8) char host_heap[BRN_LIBC_HEAP_SIZE];
char *const _heap_start = host_heap;
char *const _heap_end = host_heap + BRN_LIBC_HEAP_SIZE;
#define BRN_EXIT Brn_ExitStub
#endif

char *heapTop = nullptr;

constexpr int kCharacterDevice = 0x2000;
constexpr int kIllegalSeek = 29;

}  // namespace

extern "C" {

int _write(int, char *ptr, int len) {
  if (len <= 0) return len;
  if (ptr == nullptr) return 0;  // nothing was written
  for (int i = 0; i < len; i++) {
    if (ptr[i] == '\n') outbyte('\r');
    outbyte(ptr[i]);
  }
  return len;
}

int _read(int, char *ptr, int len) {
  if (ptr == nullptr) return 0;
  int count = 0;
  while (count < len) {
    const char c = inbyte();
    ptr[count++] = c;
    if (c == '\r' || c == '\n') break;
  }
  return count;
}

void *_sbrk(ptrdiff_t increment) {
  if (heapTop == nullptr) heapTop = _heap_start;
  // Neither past the end nor back below the start of the heap.
  if (increment > _heap_end - heapTop || increment < _heap_start - heapTop) return reinterpret_cast<void *>(-1);
  char *old = heapTop;
  heapTop += increment;
  return old;
}

int _fstat(int, struct stat *st) {
  if (st == nullptr) return -1;
  st->st_mode = kCharacterDevice;
  return 0;
}

int _isatty(int) { return 1; }

long _lseek(int, long, int) {
  errno = kIllegalSeek;
  return -1;
}

int _close(int) { return 0; }

int _getpid(void) { return 1; }

int _kill(int pid, int sig) {
  if (pid == 1) BRN_EXIT(sig);
  return 0;
}

int *__errno(void) {
#if BRN_TARGET
  return &_REENT->_errno;
#else
  return &errno;
#endif
}

void BRN_EXIT(int status) { Brn_HaltCore("program exit with status", static_cast<uint32_t>(status)); }

}  // extern "C"
