// The media device library in the guest: a media device of the driver and the board, its
// entities, device nodes, pads and links as media-ctl -p shows them, and an event handler for
// the ISP sub-device only.
#include <gtest/gtest.h>
#include <linux/media.h>

#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "guest_env.h"
#include "isp_stack.h"
#include "media_device.h"

namespace {
std::vector<std::string> handlers;
}  // namespace

// The pipeline control service's entry points, as a test library installs them.
extern "C" int MediaIspEventCreate(MediaEntityAttr_s *e) {
  handlers.push_back(e->Name);
  return 0;
}
extern "C" int MediaIspEventDestroy(MediaEntityAttr_s *) { return 0; }

namespace {

struct Pad {
  bool sink = false;
  std::string remote;  // "name":index of the linked pad, or empty
};
struct Entity {
  std::string name, node;
  std::vector<Pad> pads;
};

// media-ctl -p's entities by id.
std::map<uint32_t, Entity> graph(const std::string &text) {
  std::map<uint32_t, Entity> out;
  const std::regex entity(R"(^- entity (\d+): (.+) \((\d+) pads?,)"), node(R"(device node name (\S+))"),
      pad(R"(^\s*pad(\d+): (Sink|Source))"), link(R"re(^\s*(<-|->) "([^"]+)":(\d+))re");
  Entity *e = nullptr;
  Pad *p = nullptr;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (std::regex_search(line, m, entity)) {
      e = &out[static_cast<uint32_t>(std::stoul(m[1]))];
      e->name = m[2];
      e->pads.resize(std::stoul(m[3]));
      p = nullptr;
    } else if (e && std::regex_search(line, m, node)) {
      e->node = m[1];
    } else if (e && std::regex_search(line, m, pad)) {
      const size_t i = std::stoul(m[1]);
      p = i < e->pads.size() ? &e->pads[i] : nullptr;
      if (p) p->sink = m[2] == "Sink";
    } else if (p && std::regex_search(line, m, link)) {
      p->remote = "\"" + m[2].str() + "\":" + m[3].str();
    }
  }
  return out;
}

// The stack goes down after every case, failed or not, for the programs that run after this one.
class GuestMediaDevice : public ::testing::Test {
 protected:
  void TearDown() override {
    MediaDeviceRelease(0, 0);
    isp::down();
  }
};

TEST_F(GuestMediaDevice, EntitiesPadsAndLinksAsMediaCtlShowsThem) {
  ASSERT_TRUE(isp::up());
  const std::map<uint32_t, Entity> want = graph(guest::sh_output("media-ctl -d /dev/media0 -p 2>&1"));
  ASSERT_FALSE(want.empty());
  handlers.clear();
  ASSERT_EQ(MediaDeviceCreate(0, 0), 0);
  MediaDeviceAttr_s *d = MediaDevs[0];
  ASSERT_NE(d, nullptr);
  size_t count = 0;
  for (ListHead_s *n = d->EntitiesPool.Next; n != &d->EntitiesPool; n = n->Next, count++) {
    auto *e = reinterpret_cast<MediaEntityAttr_s *>(reinterpret_cast<char *>(n) - offsetof(MediaEntityAttr_s, List));
    auto it = want.find(e->Id);
    ASSERT_NE(it, want.end()) << "entity " << e->Id << " " << e->Name;
    const Entity &w = it->second;
    EXPECT_EQ(e->Name, w.name);
    EXPECT_EQ(e->DevName, w.node) << w.name;
    ASSERT_EQ(e->PadsCount, w.pads.size()) << w.name;
    for (uint32_t i = 0; i < e->PadsCount; i++) {
      const MediaPadAttr_s &pad = e->Pads[i];
      EXPECT_EQ(pad.Flags & MEDIA_PAD_FL_SINK ? true : false, w.pads[i].sink) << w.name << " pad " << i;
      std::string remote;
      if (pad.RemotePad) remote = "\"" + std::string(pad.RemotePad->Entity->Name) + "\":" + std::to_string(pad.RemotePad->Index);
      EXPECT_EQ(remote, w.pads[i].remote) << w.name << " pad " << i;
    }
  }
  EXPECT_EQ(count, want.size());
  EXPECT_EQ(handlers, std::vector<std::string>{isp::entity(0)}) << "the ISP sub-device only";
  EXPECT_EQ(MediaDeviceRelease(0, 0), 0);
  EXPECT_EQ(MediaDevs[0], nullptr);
}

}  // namespace
