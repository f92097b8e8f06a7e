// The register-map device: a register pointer set by the first bytes of a write, then
// byte registers read and written from it with auto-increment. The link kinds build on it.
#include <errno.h>
#include <string.h>

#include "i2c_private.h"

namespace {

using namespace soc_i2c;

constexpr uint32_t kMaxRegisters = sizeof(Regmap::regs);
static_assert(sizeof(Regmap) <= SOC_I2C_STATE_BYTES, "a register map fits a device's state");

int init(uint8_t *state, const void *config, uint8_t) {
  const auto *c = static_cast<const SocI2cRegmapConfig *>(config);
  if (!c) return -EINVAL;
  return regmap_init(state, c->addr_bytes);
}

void stop(uint8_t *) {}

}  // namespace

namespace soc_i2c {

// Valid for any kind whose state begins with a Regmap, which is what lets the link kinds reuse
// these steps.
Regmap &regmap_of(uint8_t *state) { return *reinterpret_cast<Regmap *>(state); }

// Sets only the shape of the map. Registers, pointer and addrSeen stay as the state holds them,
// and a refused width changes nothing.
int regmap_init(uint8_t *state, uint8_t addrBytes) {
  if (addrBytes != 1 && addrBytes != 2) return -EINVAL;
  Regmap &m = regmap_of(state);
  m.addrBytes = addrBytes;
  m.size = addrBytes == 1 ? 0x100 : kMaxRegisters;
  return 0;
}

// A read start keeps the pointer, so a register address written just before selects what is read.
SocI2cAnswer regmap_start(uint8_t *state, int read) {
  if (!read) regmap_of(state).addrSeen = 0;  // a write begins with the register address
  return SOC_I2C_ACK;
}

SocI2cAnswer regmap_write(uint8_t *state, uint8_t byte) {
  Regmap &m = regmap_of(state);
  if (m.addrSeen < m.addrBytes) {  // high byte first
    // The first byte replaces the old pointer and the second shifts it up: 0x50 then 0x09 gives
    // 0x5009.
    m.pointer = m.addrSeen == 0 ? byte : ((m.pointer << 8) | byte);
    // Keeps the pointer below size, which the unchecked indexing of regs relies on.
    m.pointer %= m.size;
    m.addrSeen++;
    return SOC_I2C_ACK;
  }
  m.regs[m.pointer] = byte;
  // Wraps at the end of the map: with one-byte addresses, 0xff is followed by 0x00.
  m.pointer = (m.pointer + 1) % m.size;
  return SOC_I2C_ACK;
}

uint8_t regmap_read(uint8_t *state) {
  Regmap &m = regmap_of(state);
  const uint8_t byte = m.regs[m.pointer];
  m.pointer = (m.pointer + 1) % m.size;
  return byte;
}

const SocI2cDeviceKind kRegmapKind = {"regmap", init, regmap_start, regmap_write, regmap_read, stop, 1,
                                      nullptr, nullptr, nullptr, nullptr, nullptr};

// Copies registers without moving the pointer or running a kind's own write and read steps, so it
// neither restarts a link nor counts a lock poll.
int regmap_copy(uint8_t *state, uint32_t reg, uint8_t *data, uint32_t count, bool write) {
  Regmap &m = regmap_of(state);
  // Summed in 64 bits, since 0xffffffff + 1 would wrap to 0 in 32 bits and pass the test.
  if (uint64_t{reg} + count > m.size) return -EINVAL;
  if (write) memcpy(&m.regs[reg], data, count);
  else memcpy(data, &m.regs[reg], count);
  return 0;
}

}  // namespace soc_i2c

extern "C" int soc_i2c_regmap_attach(unsigned bus, uint8_t addr, uint8_t addr_bytes) {
  const SocI2cRegmapConfig config = {addr_bytes};
  return soc_i2c_attach(bus, addr, SOC_I2C_KIND_REGMAP, &config);
}

extern "C" int soc_i2c_regmap_peek(unsigned bus, uint8_t addr, uint32_t reg, uint8_t *data, uint32_t count) {
  return soc_i2c::regmap_access(bus, addr, reg, data, count, false);
}

extern "C" int soc_i2c_regmap_poke(unsigned bus, uint8_t addr, uint32_t reg, const uint8_t *data, uint32_t count) {
  // The cast only fits the shared signature: with write set, regmap_copy reads from data and does
  // not change it.
  return soc_i2c::regmap_access(bus, addr, reg, const_cast<uint8_t *>(data), count, true);
}
