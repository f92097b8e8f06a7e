// The camera-link devices: the expander whose register drives the enable lines, the
// deserializer with its address register, link selection, restarts and lock bits (variants
// as data), the serializer with its address register and alias translation, and the builder
// of a whole FMC board.
#include <errno.h>
#include <string.h>

#include "i2c_private.h"

namespace {

using namespace soc_i2c;

// An enumeration field of a record from a caller, read as the number it holds: a value out of
// the enumeration's range is refused, never loaded as the enumeration.
template <class E>
uint32_t raw(const E &field) {
  // The copy below moves exactly four bytes, so an enumeration of another size would be read past
  // its end or cut short.
  static_assert(sizeof(E) == sizeof(uint32_t), "a 4-byte enumeration");
  uint32_t v;
  memcpy(&v, &field, sizeof v);
  return v;
}

// ---- expander ----

struct Expander {
  // Must stay the first member: the regmap_ functions cast the start of the same state bytes to a
  // Regmap.
  Regmap map;
  uint32_t enableRegister;
};
static_assert(sizeof(Expander) <= SOC_I2C_STATE_BYTES, "an expander fits a device's state");

Expander &expander(uint8_t *state) { return *reinterpret_cast<Expander *>(state); }

int expander_init(uint8_t *state, const void *config, uint8_t) {
  const auto *c = static_cast<const SocI2cExpanderConfig *>(config);
  if (!c) return -EINVAL;
  expander(state).enableRegister = c->enable_register;
  return regmap_init(state, 1);
}

// Returns the whole enable register, one bit per line. The board builder gives deserializer d line
// d, so a register value of 0x05 has the lines of deserializers 0 and 2 set.
uint32_t expander_lines(const uint8_t *state) {
  const Expander &e = *reinterpret_cast<const Expander *>(state);
  return e.map.regs[e.enableRegister];
}

// A stop leaves the register pointer alone, so a master may write a register address, stop, and
// read from that register in a later transfer.
void no_stop(uint8_t *) {}

// ---- deserializer ----

constexpr uint16_t kDevAddrReg = 0x0000;
constexpr uint8_t kRestartBit = 0x20, kLockBit = 0x08;

// Where a variant keeps its link selection, restarts and lock bits. A lock register shared by
// both links reports whether every selected link is locked; a restart register shared by both
// restarts the selected ones.
struct Variant {
  // Bit n selects link n. It may be the same register as a restart register, as in the first row
  // of kVariants, so one written byte can change the selection and restart a link.
  uint16_t selectRegister;
  uint16_t lockRegister[2];
  uint16_t restartRegister[2];
};
// Indexed directly by the stored variant number, so the rows must keep the order of the
// SOC_I2C_DES_ values, and des_init must refuse anything past the last row.
constexpr Variant kVariants[] = {
    {0x0010, {0x0013, 0x0013}, {0x0010, 0x0010}},  // SOC_I2C_DES_MAX9296
    {0x0f00, {0x0013, 0x5009}, {0x0010, 0x0012}},  // SOC_I2C_DES_MAX96716
};

struct LinkState {
  uint32_t scenario, polls;
  // A restart or power-up zeroes sinceRestart, while total runs on until des_init.
  uint32_t sinceRestart, total;  // reads of its lock bit
};

struct Deserializer {
  Regmap map;
  uint32_t variant;
  // Kept outside the register map, because a master can overwrite the address register and a
  // power-up has to bring the first address back.
  uint32_t powerUpAddr;
  LinkState link[2];
};
static_assert(sizeof(Deserializer) <= SOC_I2C_STATE_BYTES, "a deserializer fits a device's state");

Deserializer &des(uint8_t *state) { return *reinterpret_cast<Deserializer *>(state); }
const Deserializer &des(const uint8_t *state) { return *reinterpret_cast<const Deserializer *>(state); }

// Looks at the live register rather than a cached copy, so a written selection counts at once.
// After a power-up the register is zero and neither link is selected.
bool selected(const Deserializer &d, unsigned link) {
  return (d.map.regs[kVariants[d.variant].selectRegister] >> link) & 1u;
}

// des_read counts a read before asking here. With polls = 3, a link that locks shows it on the
// third read after a restart; one that loses lock shows it on reads 1 to 3 and never after, since
// a restart does not touch total.
bool locked(const LinkState &l) {
  switch (l.scenario) {
    case SOC_I2C_LINK_LOCKS: return l.sinceRestart >= l.polls;
    case SOC_I2C_LINK_LOSES_LOCK: return l.total <= l.polls;
    default: return false;
  }
}

// Clears the registers, link selection included, and puts the power-up address back in its shifted
// form: 0x48 is stored as 0x90. The total counts stay, so a link that has lost its lock does not
// regain it by a power cycle.
void des_power_up(uint8_t *state) {
  Deserializer &d = des(state);
  memset(d.map.regs, 0, sizeof d.map.regs);
  d.map.regs[kDevAddrReg] = static_cast<uint8_t>(d.powerUpAddr << 1);
  for (LinkState &l : d.link) l.sinceRestart = 0;
}

int des_init(uint8_t *state, const void *config, uint8_t addr) {
  const auto *c = static_cast<const SocI2cDeserializerConfig *>(config);
  if (!c || raw(c->variant) > SOC_I2C_DES_MAX96716) return -EINVAL;
  // Both links are checked before the state is touched, so a refused configuration changes
  // nothing.
  for (const SocI2cLinkConfig &l : c->link)
    if (raw(l.scenario) > SOC_I2C_LINK_LOSES_LOCK) return -EINVAL;
  if (int rc = regmap_init(state, 2); rc != 0) return rc;
  Deserializer &d = des(state);
  d.variant = c->variant;
  d.powerUpAddr = addr;
  for (unsigned n = 0; n < 2; n++) d.link[n] = LinkState{c->link[n].scenario, c->link[n].polls, 0, 0};
  // Comes last because it reads powerUpAddr and would otherwise store a wrong address.
  des_power_up(state);
  return 0;
}

SocI2cAnswer des_write(uint8_t *state, uint8_t byte) {
  Deserializer &d = des(state);
  // Taken before regmap_write, which moves both addrSeen and the pointer. Afterwards the last
  // address byte would pass for data, and a data byte for 0x0010 would seem to belong to 0x0011.
  const bool data = d.map.addrSeen >= d.map.addrBytes;
  const uint32_t reg = d.map.pointer;
  regmap_write(state, byte);
  if (!data) return SOC_I2C_ACK;
  const Variant &v = kVariants[d.variant];
  if (byte & kRestartBit) {
    bool any = false;
    for (unsigned n = 0; n < 2; n++) {
      if (v.restartRegister[n] != reg) continue;
      const bool shared = v.restartRegister[0] == v.restartRegister[1];
      // The new byte is already stored, so a shared register restarts the links that this very
      // write selects: 0x21 to 0x0010 on the first variant restarts link 0 only and leaves 0x01.
      // With separate registers the selection does not matter.
      if (!shared || selected(d, n)) d.link[n].sinceRestart = 0;
      any = true;
    }
    if (any) d.map.regs[reg] &= static_cast<uint8_t>(~kRestartBit);  // self-clearing
  }
  return SOC_I2C_ACK;
}

// Serves the stored byte, but works out the lock bit of a lock register afresh on each read and
// never stores it. Reading is therefore not free of effects: it advances the counts that decide
// when a link locks or drops.
uint8_t des_read(uint8_t *state) {
  Deserializer &d = des(state);
  const uint32_t reg = d.map.pointer;
  uint8_t byte = regmap_read(state);
  const Variant &v = kVariants[d.variant];
  bool reported = false, all = true;
  for (unsigned n = 0; n < 2; n++) {
    // An unselected link is neither counted nor reported, so its polls do not run down while the
    // other link is being watched.
    if (v.lockRegister[n] != reg || !selected(d, n)) continue;
    LinkState &l = d.link[n];
    l.sinceRestart++;
    l.total++;
    reported = true;
    all = all && locked(l);
  }
  // With no selected link behind the register the bit reads as 0, even if a master wrote it as 1.
  // With both links on one register, a single unlocked link clears it.
  if (v.lockRegister[0] == reg || v.lockRegister[1] == reg)
    byte = reported && all ? (byte | kLockBit) : (byte & static_cast<uint8_t>(~kLockBit));
  return byte;
}

// Follows the register, so a master that writes 0x90 to it moves the device to address 0x48.
uint8_t des_address(const uint8_t *state) { return des(state).map.regs[kDevAddrReg] >> 1; }

// Asks without counting a poll, unlike des_read. The range test comes first because it guards the
// index into d.link.
int des_link_up(const uint8_t *state, unsigned link) {
  const Deserializer &d = des(state);
  return link < 2 && selected(d, link) && locked(d.link[link]);
}

// ---- serializer ----

constexpr uint16_t kI2c2 = 0x0042, kI2c3 = 0x0043;

int ser_init(uint8_t *state, const void *, uint8_t addr) {
  if (int rc = regmap_init(state, 2); rc != 0) return rc;
  regmap_of(state).regs[kDevAddrReg] = static_cast<uint8_t>(addr << 1);
  return 0;
}

uint8_t ser_address(const uint8_t *state) {
  return reinterpret_cast<const Regmap *>(state)->regs[kDevAddrReg] >> 1;
}

// Both registers hold an address shifted left by one: 0x54 and 0x6c turn 0x2a into 0x36. A zero
// source register means no translation; without that test address 0 would match it.
int ser_forwards(const uint8_t *state, uint8_t addr, uint8_t target) {
  const Regmap &m = *reinterpret_cast<const Regmap *>(state);
  return m.regs[kI2c2] != 0 && (m.regs[kI2c2] >> 1) == addr && (m.regs[kI2c3] >> 1) == target;
}

// ---- the board ----

struct BoardPlan {
  uint8_t expanderAddr, enableRegister;
  SocI2cDesVariant variant;
  unsigned desBus[6];
  uint8_t desAddr[6];  // 7-bit power-up addresses
};
// Indexed by the board kind, so the row order matters. In the first plan deserializers 0 and 1
// share both bus and address 0x68, and only their expander lines tell them apart.
const BoardPlan kPlans[] = {
    {0x20, 0x15, SOC_I2C_DES_MAX9296,
     {SOC_I2C_PS0, SOC_I2C_PS0, SOC_I2C_PS0, SOC_I2C_PS0, SOC_I2C_PS0, SOC_I2C_PS0},
     {0x68, 0x68, 0x4a, 0x4a, 0x6c, 0x6c}},
    {0x22, 0x04, SOC_I2C_DES_MAX96716,
     {SOC_I2C_AXI0, SOC_I2C_AXI0, SOC_I2C_AXI1, SOC_I2C_AXI1, SOC_I2C_AXI2, SOC_I2C_AXI2},
     {0x28, 0x2a, 0x28, 0x2a, 0x28, 0x2a}},
};

}  // namespace

namespace soc_i2c {

const SocI2cDeviceKind kExpanderKind = {"expander", expander_init, regmap_start, regmap_write, regmap_read,
                                        no_stop, 1, nullptr, expander_lines, nullptr, nullptr, nullptr};
const SocI2cDeviceKind kDeserializerKind = {"deserializer", des_init, regmap_start, des_write, des_read,
                                            no_stop, 1, des_address, nullptr, des_power_up, des_link_up,
                                            nullptr};
const SocI2cDeviceKind kSerializerKind = {"serializer", ser_init, regmap_start, regmap_write, regmap_read,
                                          no_stop, 1, ser_address, nullptr, nullptr, nullptr, ser_forwards};

}  // namespace soc_i2c

extern "C" int soc_i2c_board_build(const SocI2cBoardConfig *config, SocI2cBoard *board) {
  // sensor_model is a model number plus one, with 0 for no model, so SOC_I2C_SENSOR_MODELS itself
  // is still valid. Addresses are 7-bit, and a sensor address of 0 builds no sensors.
  if (!config || !board || raw(config->kind) > SOC_I2C_BOARD_MAX96716 || config->sensor_addr >= 0x80 ||
      config->sensor_model > SOC_I2C_SENSOR_MODELS)
    return -EINVAL;
  for (const SocI2cLinkConfig &l : config->link)
    if (raw(l.scenario) > SOC_I2C_LINK_LOSES_LOCK) return -EINVAL;
  const BoardPlan &plan = kPlans[config->kind];
  SocI2cBoard b;
  // Ids of devices that are not built keep this -1. The caller's board is written only after every
  // attach has succeeded.
  memset(&b, 0xff, sizeof b);  // -1 everywhere
  const SocI2cRegmapConfig narrow = {1}, wide = {2};
  const SocI2cSensorConfig model = {static_cast<SocI2cSensorModel>(config->sensor_model ? config->sensor_model - 1 : 0)};
  // Without a model the sensor is a plain register map with two-byte register addresses.
  const unsigned sensorKind = config->sensor_model ? SOC_I2C_KIND_SENSOR : SOC_I2C_KIND_REGMAP;
  const void *sensorConfig = config->sensor_model ? static_cast<const void *>(&model) : &wide;
  const SocI2cTopology none = SOC_I2C_TOPOLOGY_NONE;
  auto attach = [](int &id, unsigned bus, uint8_t addr, unsigned kind, const void *c, const SocI2cTopology &t) {
    id = soc_i2c_attach_device(bus, addr, kind, c, &t);
    return id;
  };
  if (attach(b.potentiometer, SOC_I2C_PS0, 0x2f, SOC_I2C_KIND_REGMAP, &narrow, none) < 0) return b.potentiometer;
  if (attach(b.ldac, SOC_I2C_PS0, 0x4c, SOC_I2C_KIND_REGMAP, &narrow, none) < 0) return b.ldac;
  // The expander has to exist before the deserializers, whose topology names its id; likewise each
  // serializer comes before the sensor behind it.
  const SocI2cExpanderConfig expander = {plan.enableRegister};
  if (attach(b.expander, SOC_I2C_PS0, plan.expanderAddr, SOC_I2C_KIND_EXPANDER, &expander, none) < 0)
    return b.expander;
  for (unsigned d = 0; d < 6; d++) {
    // Deserializer d owns links 2d and 2d + 1, so number 3 takes links 6 and 7.
    const SocI2cDeserializerConfig des = {plan.variant, {config->link[2 * d], config->link[2 * d + 1]}};
    const SocI2cTopology line = {b.expander, static_cast<uint8_t>(d), -1, 0, 0};
    if (attach(b.deserializer[d], plan.desBus[d], plan.desAddr[d], SOC_I2C_KIND_DESERIALIZER, &des, line) < 0)
      return b.deserializer[d];
    for (unsigned link = 0; link < 2; link++) {
      const unsigned pipe = 2 * d + link;
      if (config->link[pipe].scenario == SOC_I2C_LINK_NO_SERIALIZER) continue;
      // All serializers are attached at the same address; the deserializer and link in front of
      // each tell them apart.
      const SocI2cTopology behind = {-1, 0, b.deserializer[d], static_cast<uint8_t>(link), 0};
      if (attach(b.serializer[pipe], plan.desBus[d], SOC_I2C_SERIALIZER_ADDR, SOC_I2C_KIND_SERIALIZER, nullptr,
                 behind) < 0)
        return b.serializer[pipe];
      if (config->sensor_addr == 0) continue;
      const SocI2cTopology sensor = {-1, 0, b.serializer[pipe], 0, 0};
      if (attach(b.sensor[pipe], plan.desBus[d], config->sensor_addr, sensorKind, sensorConfig, sensor) < 0)
        return b.sensor[pipe];
      if (config->sensor_model != SOC_I2C_SENSOR_OX05B1S + 1) continue;
      // The infrared light answers at its own address: the serializer does not translate it.
      const SocI2cTopology light = {-1, 0, b.serializer[pipe], 0, 1};
      if (attach(b.ir_light[pipe], plan.desBus[d], SOC_I2C_IR_LIGHT_ADDR, SOC_I2C_KIND_REGMAP, &narrow, light) < 0)
        return b.ir_light[pipe];
    }
  }
  *board = b;
  return 0;
}
