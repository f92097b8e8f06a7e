// The module wrappers' fixture: a connected test-pattern device in instance 0, none in 1, and
// a message whose payload bytes are all as sent, to tell which bytes a command wrote.
#ifndef CONTROL_MODULE_WRAPPER_FIXTURE_H
#define CONTROL_MODULE_WRAPPER_FIXTURE_H

#include <string.h>

#include <memory>
#include <vector>

#include "cam_device_fixture.h"
#include "control_cmd_table.h"
#include "control_module.h"
#include "control_module_rows.h"

namespace wrappertest {

using camdevtest::inTask;

constexpr uint8_t kSent = 0xA5;  // every payload byte as sent

struct Packet {
  std::unique_ptr<payload_template> p = std::make_unique<payload_template>();
  explicit Packet(uint32_t instance, uint32_t size) {
    memset(p.get(), 0, sizeof *p);
    memset(p->payload, kSent, sizeof p->payload);
    memcpy(p->payload, &instance, 4);
    p->payload_size = size;
  }
  // Offsets (past the instance word) whose byte is no longer as sent.
  std::vector<uint32_t> changed() const {
    std::vector<uint32_t> v;
    for (uint32_t i = 4; i < MBOX_MAX_PAYLOAD; i++)
      if (p->payload[i] != kSent) v.push_back(i);
    return v;
  }
  uint32_t word(uint32_t off) const {
    uint32_t w;
    memcpy(&w, p->payload + off, 4);
    return w;
  }
};

class ModuleWrappers : public camdevtest::Device {
 protected:
  void SetUp() override {
    Device::SetUp();
    gInst[0] = connectedTpg();
    gInst[1] = nullptr;  // no device
  }
  void TearDown() override {
    gInst[0] = nullptr;
    Device::TearDown();
  }
  RESULT dispatch(Packet &k, uint32_t id) {
    const ControlCmdHandler h = control::cmdEntry(id).handler;
    EXPECT_NE(h, nullptr) << id;
    return h ? inTask([&] { return h(k.p.get(), id); }) : RET_NOT_SUPPORT;
  }
  // The version word written at offset 4 and nothing past it.
  void expectVersion(uint32_t id, uint32_t version) {
    Packet k(0, 8);
    EXPECT_EQ(dispatch(k, id), RET_SUCCESS) << id;
    EXPECT_EQ(k.word(4), version) << id;
    EXPECT_EQ(k.changed().back(), 7u) << id;
  }
  // Get, set back, get again: the same bytes; the set leaves the payload as sent.
  void expectRoundTrip(uint32_t get, uint32_t set) {
    const uint32_t size = control::module::rowOf(get)->size;
    ASSERT_EQ(control::module::rowOf(set)->size, size) << set;
    Packet k(0, 4 + size);
    ASSERT_EQ(dispatch(k, get), RET_SUCCESS) << get;
    std::vector<uint8_t> first(k.p->payload + 4, k.p->payload + 4 + size);
    ASSERT_EQ(dispatch(k, set), RET_SUCCESS) << set;
    EXPECT_EQ(memcmp(k.p->payload + 4, first.data(), size), 0) << set;
    memset(k.p->payload + 4, kSent, size);
    ASSERT_EQ(dispatch(k, get), RET_SUCCESS) << get;
    EXPECT_EQ(memcmp(k.p->payload + 4, first.data(), size), 0) << get;
  }
};

}  // namespace wrappertest

#endif
