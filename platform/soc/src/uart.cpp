// Serial console model: the transmit side writes the process's standard output; the
// receive FIFO holds what soc_uart_feed gave it.
#include <errno.h>
#include <stdlib.h>
#include <unistd.h>

#include <deque>
#include <mutex>

#include "soc_bus.h"
#include "soc_host.h"

namespace {

constexpr uint32_t kData = 0x00;
constexpr uint32_t kFlag = 0x18;
constexpr uint32_t kFlagRxEmpty = 1u << 4;  // bit 5, transmit FIFO full, never rises

struct Uart {
  std::mutex lock;
  char line[1024];
  size_t used = 0;
  std::deque<char> received;

  // A line at a time, so the lines of the cores sharing one terminal stay whole.
  void flush_locked() {
    size_t done = 0;
    while (done < used) {
      ssize_t n = ::write(STDOUT_FILENO, line + done, used - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;  // console gone: the bytes are lost, as on a disconnected line
      done += static_cast<size_t>(n);
    }
    used = 0;
  }

  void put(char c) {
    std::lock_guard g(lock);
    line[used++] = c;
    if (c == '\n' || used == sizeof line) flush_locked();
  }
};

Uart &uart() {
  static Uart *u = new Uart;
  return *u;
}

bool uart_read(void *, uint32_t offset, unsigned, uint32_t *value) {
  Uart &u = uart();
  std::lock_guard g(u.lock);
  switch (offset) {
    case kData:  // an empty FIFO reads 0
      *value = 0;
      if (!u.received.empty()) {
        *value = static_cast<uint8_t>(u.received.front());
        u.received.pop_front();
      }
      return true;
    case kFlag: *value = u.received.empty() ? kFlagRxEmpty : 0; return true;
    default: return false;
  }
}

bool uart_write(void *, uint32_t offset, unsigned, uint32_t value) {
  if (offset != kData) return false;
  uart().put(static_cast<char>(value & 0xFF));
  return true;
}

const SocDeviceOps kUartOps = {uart_read, uart_write};

}  // namespace

extern "C" void soc_uart_flush(void) {
  std::lock_guard g(uart().lock);
  uart().flush_locked();
}

extern "C" void soc_uart_feed(const char *bytes, size_t count) {
  Uart &u = uart();
  std::lock_guard g(u.lock);
  u.received.insert(u.received.end(), bytes, bytes + count);
}

extern "C" int soc_uart_attach(void) {
  static std::once_flag at_exit;
  std::call_once(at_exit, [] { atexit(soc_uart_flush); });
  const SocDevice dev = {"uart", SOC_UART_BASE, 0x1000, &kUartOps, nullptr};
  return soc_bus_attach(&dev);
}
