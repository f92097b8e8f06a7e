// Media devices on a media controller the test plays (through the HAL's system-call table)
// with a sysfs root of its own, whose character-device links name real nodes of this machine.
#include <gtest/gtest.h>
#include <linux/media.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "discovery.h"
#include "hal_sys.h"
#include "media_device.h"
#include "soc_testing.h"

namespace fs = std::filesystem;

// The pipeline control service's two entry points, as a test library installs them: the
// entities that got an event handler, and a test event hook.
namespace {
// Runs the device library against a scripted media controller and a scratch sysfs tree. FakeMedia
// replaces open, close and ioctl in the HAL's call table and answers from its entity and link
// lists, while the MediaDevice fixture supplies the character-device links that turn an entity's
// device number into a node name. The handler entry points defined here record entity names, so
// tests can check which entities got a handler and which lost it. Tests then inspect MediaDevs
// directly, along with the set of descriptors still open.
std::vector<std::string> created, destroyed;
int test_hook(MediaPadAttr_s *, int, void *) { return 0; }
}  // namespace
extern "C" int MediaIspEventCreate(MediaEntityAttr_s *e) {
  created.push_back(e->Name);
  e->EventModule.MediaEventProcess = test_hook;
  return 0;
}
extern "C" int MediaIspEventDestroy(MediaEntityAttr_s *e) {
  destroyed.push_back(e->Name);
  return 0;
}

namespace {

struct Entity {
  uint32_t id;
  std::string name;
  uint32_t major, minor;
  std::vector<uint32_t> padFlags;
};
struct Link {
  uint32_t srcEntity, srcPad, sinkEntity, sinkPad;
};

// The media controller "/dev/media<n>": its entities and links as the kernel enumerates them.
class FakeMedia {
 public:
  // The call table holds plain function pointers, which carry no object, so the replacements find
  // their state through this pointer. Only the most recently built fake is reachable.
  static FakeMedia *current;
  int devId = 2;
  bool infoFails = false, linksFail = false;
  std::vector<Entity> entities;
  std::vector<Link> links;
  std::set<int> open;

  // Starts from a copy of the table in force, so calls that are not replaced below keep their
  // behaviour.
  FakeMedia() : ops_(media_hal::sys()) {
    // Only the path for devId opens, always as descriptor 50: with devId 2, "/dev/media2" succeeds
    // and any other path gets -1.
    ops_.open = [](const char *path, int) { return std::string(path) == "/dev/media" + std::to_string(current->devId) ? (current->open.insert(50), 50) : -1; };
    // erase returns how many elements it removed, so an open descriptor gives 1 - 1 = 0 and an
    // unknown one 0 - 1 = -1, as close does.
    ops_.close = [](int fd) { return static_cast<int>(current->open.erase(fd)) - 1; };
    ops_.ioctl = ioctl;
    current = this;
    media_hal::set_sys(&ops_);
  }
  ~FakeMedia() {
    media_hal::set_sys(nullptr);
    current = nullptr;
  }

 private:
  static int ioctl(int fd, unsigned long req, void *arg) {
    FakeMedia &m = *current;
    if (fd != 50) return -1;
    if (req == MEDIA_IOC_DEVICE_INFO) return m.infoFails ? -1 : 0;
    if (req == MEDIA_IOC_ENUM_ENTITIES) {
      auto *d = static_cast<media_entity_desc *>(arg);
      // With the NEXT flag the caller passes the last id it saw and wants the following entity: 5
      // with the flag leads to 9, and 12 finds nothing, which ends the enumeration. The list must
      // therefore be in ascending id order.
      const uint32_t after = d->id & ~MEDIA_ENT_ID_FLAG_NEXT;
      for (const Entity &e : m.entities)
        if (e.id > after) {
          d->id = e.id;
          snprintf(d->name, sizeof d->name, "%s", e.name.c_str());
          d->dev.major = e.major;
          d->dev.minor = e.minor;
          d->pads = static_cast<uint16_t>(e.padFlags.size());
          d->links = 0;
          // Counts outgoing links only. The caller sizes its link array from this number, so it
          // must match the filter used when the links are listed.
          for (const Link &l : m.links) d->links += l.srcEntity == e.id;
          return 0;
        }
      return -1;
    }
    if (req == MEDIA_IOC_ENUM_LINKS) {
      if (m.linksFail) return -1;
      auto *en = static_cast<media_links_enum *>(arg);
      for (const Entity &e : m.entities) {
        if (e.id != en->entity) continue;
        // Writes one entry per pad into the caller's array, which has to hold the count reported
        // for the entity.
        for (size_t i = 0; i < e.padFlags.size(); i++) en->pads[i] = {e.id, static_cast<uint16_t>(i), e.padFlags[i], {}};
        size_t n = 0;
        for (const Link &l : m.links)
          if (l.srcEntity == e.id) {
            en->links[n] = {};
            en->links[n].source = {l.srcEntity, static_cast<uint16_t>(l.srcPad), MEDIA_PAD_FL_SOURCE, {}};
            en->links[n].sink = {l.sinkEntity, static_cast<uint16_t>(l.sinkPad), MEDIA_PAD_FL_SINK, {}};
            n++;
          }
        return 0;
      }
      return -1;
    }
    return -1;
  }
  media_hal::SysOps ops_;
};
FakeMedia *FakeMedia::current = nullptr;

// A sysfs root with dev/char links; the nodes they name are this machine's memory devices.
class MediaDevice : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(scratch_.path().empty());
    root_ = scratch_.path();
    fs::create_directories(root_ / "dev/char");
    setenv("TALVERN_SYSFS_ROOT", root_.c_str(), 1);
    // On Linux 1:3, 1:5 and 1:7 are the numbers of /dev/null, /dev/zero and /dev/full, so these
    // links agree with real nodes and the fake entities can resolve without special hardware.
    link("1:3", "../../devices/virtual/mem/null");
    link("1:5", "../../devices/virtual/mem/zero");
    link("1:7", "../../devices/virtual/mem/full");
    link("1:8", "../../devices/virtual/mem/null");  // names a node of another number
    // Ids ascend, as the fake's enumeration needs, and each minor number picks one of the links
    // above. The last entity uses 1:8, the link whose node does not match.
    media_.entities = {{1, "ovra-isp-subdev.0", 1, 3, {MEDIA_PAD_FL_SINK, MEDIA_PAD_FL_SOURCE, MEDIA_PAD_FL_SOURCE}},
                       {5, "ovra-video0", 1, 5, {MEDIA_PAD_FL_SINK}},
                       {9, "imx623 1-001a", 1, 7, {MEDIA_PAD_FL_SOURCE}},
                       {12, "ovra-isp-subdev.1", 1, 8, {MEDIA_PAD_FL_SINK}}};
    created.clear();
    destroyed.clear();
  }
  void TearDown() override {
    // Covers every slot, so a test that stopped early leaves no device behind; empty slots return
    // 0. It runs before the members are destroyed, while the fake can still answer close.
    for (int i = 0; i < MEDIA_DEVICE_SLOTS; i++) MediaDeviceRelease(media_.devId, i);
    unsetenv("TALVERN_SYSFS_ROOT");
  }

 public:
  // Public because the edge-case setups call it through a MediaDevice reference, where a derived
  // test class has no access to protected members.
  void link(const std::string &dev, const std::string &target) { fs::create_symlink(target, root_ / "dev/char" / dev); }

 protected:
  static std::vector<MediaEntityAttr_s *> entities(MediaDeviceAttr_s *d) {
    std::vector<MediaEntityAttr_s *> out;
    for (ListHead_s *n = d->EntitiesPool.Next; n != &d->EntitiesPool; n = n->Next)
      out.push_back(reinterpret_cast<MediaEntityAttr_s *>(reinterpret_cast<char *>(n) - offsetof(MediaEntityAttr_s, List)));
    return out;
  }
  soc_testing::ScratchDir scratch_{"pipedev_sysfs"};
  fs::path root_;
  FakeMedia media_;
};

TEST_F(MediaDevice, EntitiesGetTheirNodesPadsAndLinksAndIspsAnEventHandler) {
  // Each link reads source entity, source pad, sink entity, sink pad: sensor 9 pad 0 feeds ISP 1
  // pad 0, and ISP 1 pad 1 feeds video node 5 pad 0. In the list below, ids 1, 5, 9 and 12 are
  // es[0] to es[3].
  media_.links = {{9, 0, 1, 0}, {1, 1, 5, 0}};
  ASSERT_EQ(MediaDeviceCreate(2, 3), 0);
  MediaDeviceAttr_s *d = MediaDevs[3];
  ASSERT_NE(d, nullptr);
  EXPECT_STREQ(d->DevName, "/dev/media2");
  const auto es = entities(d);
  ASSERT_EQ(es.size(), 4u);
  EXPECT_STREQ(es[0]->Name, "ovra-isp-subdev.0");
  EXPECT_STREQ(es[0]->DevName, "/dev/null");
  EXPECT_STREQ(es[1]->DevName, "/dev/zero");
  EXPECT_STREQ(es[2]->DevName, "/dev/full");
  // A mismatched number leaves the name empty but the device is still created, unlike a missing
  // link, which fails the creation.
  EXPECT_STREQ(es[3]->DevName, "") << "the link names a node with another device number";
  EXPECT_EQ(es[0]->PadsCount, 3u);
  EXPECT_EQ(es[0]->Pads[1].Flags, uint32_t{MEDIA_PAD_FL_SOURCE});
  EXPECT_EQ(es[0]->Pads[2].Entity, es[0]);
  EXPECT_EQ(es[0]->Pads[2].Index, 2u);
  EXPECT_EQ(es[2]->Pads[0].RemotePad, &es[0]->Pads[0]) << "sensor to ISP sink";
  // One link sets both ends, so each pad can be followed to its partner.
  EXPECT_EQ(es[0]->Pads[0].RemotePad, &es[2]->Pads[0]);
  EXPECT_EQ(es[0]->Pads[1].RemotePad, &es[1]->Pads[0]);
  EXPECT_EQ(es[0]->Pads[2].RemotePad, nullptr);
  EXPECT_EQ(created, (std::vector<std::string>{"ovra-isp-subdev.0", "ovra-isp-subdev.1"}));

  EXPECT_EQ(MediaDeviceCreate(2, 3), KVO_ERR_EXIST);
  EXPECT_EQ(MediaDevs[3], d) << "the first device stays";
  EXPECT_EQ(MediaDeviceRelease(2, 3), 0);
  EXPECT_EQ(destroyed, created);
  EXPECT_EQ(MediaDevs[3], nullptr);
  EXPECT_TRUE(media_.open.empty()) << "the media node is closed";
}

TEST_F(MediaDevice, CreateAndReleaseEdgeCases) {
  struct Case {
    const char *what;
    void (*setup)(FakeMedia &, MediaDevice &);
    int idx;
    int want;
  } cases[] = {
      {"slot 18", [](FakeMedia &, MediaDevice &) {}, 18, KVO_ERR_INVALID_DEVID},
      {"slot -1", [](FakeMedia &, MediaDevice &) {}, -1, KVO_ERR_INVALID_DEVID},
      {"no media node", [](FakeMedia &m, MediaDevice &) { m.devId = 7; }, 0, 1},
      {"device information fails", [](FakeMedia &m, MediaDevice &) { m.infoFails = true; }, 0, KVO_ERR_ILLEGAL_PARAM},
      {"link enumeration fails", [](FakeMedia &m, MediaDevice &) { m.linksFail = true; }, 0, KVO_ERR_ILLEGAL_PARAM},
      {"a character-device link is missing", [](FakeMedia &m, MediaDevice &) { m.entities[2].minor = 9; }, 0,
       KVO_ERR_NOT_SUPPORT},
      {"a link naming a node that does not exist",
       [](FakeMedia &m, MediaDevice &t) {
         // The text maps to /dev/dvb/adapter1/demux0, so the link itself reads well and the
         // failure comes from the absent node.
         t.link("1:9", "../../devices/dvb/dvb1.demux0");
         m.entities[2].minor = 9;
       },
       0, KVO_ERR_NOT_SUPPORT},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Replaces the fixture's fake for this pass. Its destructor clears both the table and the
    // current pointer, so after the loop no fake is installed; the releases that follow touch only
    // invalid or empty slots.
    FakeMedia media;
    media.entities = media_.entities;
    c.setup(media, *this);
    created.clear();
    EXPECT_EQ(MediaDeviceCreate(2, c.idx), c.want);
    // Slots -1 and 18 lie outside the array, so only valid indices may be looked up.
    if (c.idx >= 0 && c.idx < MEDIA_DEVICE_SLOTS) {
      EXPECT_EQ(MediaDevs[c.idx], nullptr) << "a failed create leaves the slot free";
    }
    // Handlers are created after the links, so no failing case may reach them.
    EXPECT_TRUE(created.empty());
    EXPECT_TRUE(media.open.empty());
    // Removes the link one case adds, so it cannot satisfy another case; removing an absent file
    // is not an error.
    fs::remove(root_ / "dev/char/1:9");
  }
  EXPECT_EQ(MediaDeviceRelease(2, 18), KVO_ERR_INVALID_DEVID);
  EXPECT_EQ(MediaDeviceRelease(2, 4), 0) << "an empty slot";
}

TEST_F(MediaDevice, LinksWithPadIndicesBeyondTheEntitysPadsAreSkipped) {
  // One bad end drops the whole link: pad 0 of entity 1 and pad 1 of entity 1 exist, yet they stay
  // unconnected too. Creation still succeeds.
  media_.links = {{9, 5, 1, 0}, {1, 1, 5, 7}};  // pad 5 of a one-pad sensor, pad 7 of a one-pad node
  ASSERT_EQ(MediaDeviceCreate(2, 0), 0);
  for (MediaEntityAttr_s *e : entities(MediaDevs[0]))
    for (uint32_t i = 0; i < e->PadsCount; i++) EXPECT_EQ(e->Pads[i].RemotePad, nullptr) << e->Name << " pad " << i;
}

// The node name comes from the text after the last slash, and text without a slash is refused.
// "dvb1.demux0" splits at its first dot into adapter 1 and "demux0", so "dvb0.a.b" keeps "a.b". A
// name that merely contains "dvb0", or has no dot after it, is refused.
TEST(SysfsLink, NodeNamesFromTheLinkText) {
  struct {
    const char *link;
    bool ok;
    const char *node;
  } cases[] = {
      {"../../devices/platform/ovra/video4linux/v4l-subdev0", true, "/dev/v4l-subdev0"},
      {"../../devices/pci0/dvb/dvb1.demux0", true, "/dev/dvb/adapter1/demux0"},
      {"../../devices/dvb/dvb0.frontend0", true, "/dev/dvb/adapter0/frontend0"},
      {"../../devices/dvb/dvb0.a.b", true, "/dev/dvb/adapter0/a.b"},
      {"../../devices/x/advb0.frontend0", false, ""},
      {"../../devices/x/dvb0", false, ""},
      {"v4l-subdev0", false, ""},
      {"../../devices/x/", true, "/dev/"},
  };
  for (const auto &c : cases) {
    std::string node;
    EXPECT_EQ(media_hal::node_from_link(c.link, &node), c.ok) << c.link;
    // The output is compared only on success; a refused link promises nothing about it.
    if (c.ok) {
      EXPECT_EQ(node, c.node) << c.link;
    }
  }
}

}  // namespace
