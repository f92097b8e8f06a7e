#include <gtest/gtest.h>

#include <string>

#include "brn_serial.h"
#include "soc_bus.h"

namespace {

// A console whose transmit FIFO is full for the first `busy` polls before each byte.
struct Console {
  unsigned busy = 0;
  unsigned polls = 0;
  std::string sent;
  std::string polls_before;
};

bool con_read(void *ctx, uint32_t offset, unsigned, uint32_t *value) {
  auto *c = static_cast<Console *>(ctx);
  if (offset != 0x18) return false;
  c->polls++;
  *value = c->polls <= c->busy ? 0x20u : 0x10u;
  return true;
}

bool con_write(void *ctx, uint32_t offset, unsigned width, uint32_t value) {
  auto *c = static_cast<Console *>(ctx);
  if (offset != 0 || width != 4) return false;
  c->sent.push_back(static_cast<char>(value));
  c->polls_before += std::to_string(c->polls);
  c->polls = 0;
  return true;
}

const SocDeviceOps kConsoleOps = {con_read, con_write};

TEST(Outbyte, WaitsWhileTheTransmitFifoIsFull) {
  Console con;
  const SocDevice dev = {"console", 0xF1930000, 0x1000, &kConsoleOps, &con};
  ASSERT_EQ(soc_bus_attach(&dev), 0);
  outbyte('a');
  con.busy = 3;
  outbyte('\n');
  outbyte('\xFF');
  EXPECT_EQ(con.sent, std::string("a\n\xFF"));
  EXPECT_EQ(con.polls_before, "144");  // one poll when free, four when full three times
  soc_bus_detach(0xF1930000);
}

}  // namespace
