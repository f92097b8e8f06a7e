// The intrusive list: its operations over lists of 0 to 3 items, and the programming errors
// that stop the firmware.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cam_list.h"
#include "fw_death_test.h"

namespace {

// The link has to stay the first member, because the list reads and writes an item's first word as
// its link.
struct Item {
  void *p_next;
  int value;
};

class CamListTest : public ::testing::Test {
 protected:
  // A list of `n` items with the values 0 .. n-1, in that order.
  List *build(int n) {
    // Must come before the first ListAddTail, which would otherwise follow the stale head pointer.
    ListInit(&list);
    // All items exist before the first is linked: the list holds addresses inside this vector, so
    // growing it later could leave dangling links.
    items.assign(static_cast<size_t>(n), Item{reinterpret_cast<void *>(0x1), 0});  // stale links
    for (int i = 0; i < n; ++i) {
      items[static_cast<size_t>(i)].value = i;
      ListAddTail(&list, &items[static_cast<size_t>(i)]);
    }
    return &list;
  }
  // Follows p_next itself instead of calling ListGetItemByIdx, so the links are checked
  // independently of the indexed walk.
  std::vector<int> values() {
    std::vector<int> v;
    for (auto *it = static_cast<Item *>(ListHead(&list)); it; it = static_cast<Item *>(it->p_next))
      v.push_back(it->value);
    return v;
  }
  // Starts with a non-null head so that an empty result proves ListInit cleared it.
  List list{reinterpret_cast<void *>(0x1)};
  std::vector<Item> items;
};

TEST_F(CamListTest, WalksListsOfEveryLength) {
  for (int n = 0; n <= 3; ++n) {
    SCOPED_TRACE(std::to_string(n) + " items");
    List *l = build(n);
    std::vector<int> expected;
    for (int i = 0; i < n; ++i) expected.push_back(i);
    EXPECT_EQ(values(), expected);
    EXPECT_EQ(ListNoItems(l), n);
    EXPECT_EQ(ListEmpty(l), n == 0 ? 1 : 0);
    EXPECT_EQ(ListHead(l), n ? &items[0] : nullptr);
    EXPECT_EQ(ListTail(l), n ? &items[static_cast<size_t>(n - 1)] : nullptr);
    if (n) {
      EXPECT_EQ(items[static_cast<size_t>(n - 1)].p_next, nullptr) << "the tail's stale link is cleared";
    }
    // Runs past both ends: with n = 3 the indexes are -2 to 4, and -2, -1, 3 and 4 must give null.
    for (int idx = -2; idx <= n + 1; ++idx)
      EXPECT_EQ(ListGetItemByIdx(l, idx), idx >= 0 && idx < n ? &items[static_cast<size_t>(idx)] : nullptr) << idx;
  }
}

TEST_F(CamListTest, RemoveHeadUnlinksInOrder) {
  List *l = build(3);
  for (int i = 0; i < 3; ++i) {
    auto *it = static_cast<Item *>(ListRemoveHead(l));
    ASSERT_NE(it, nullptr);
    EXPECT_EQ(it->value, i);
    EXPECT_EQ(it->p_next, nullptr);
    // The counts after the three removals are 2, 1 and 0.
    EXPECT_EQ(ListNoItems(l), 2 - i);
  }
  EXPECT_EQ(ListRemoveHead(l), nullptr);
  EXPECT_EQ(ListEmpty(l), 1);
}

int matchValue(void *item, void *key) { return static_cast<Item *>(item)->value == *static_cast<int *>(key); }
int matchAtLeast(void *item, void *key) { return static_cast<Item *>(item)->value >= *static_cast<int *>(key); }

TEST_F(CamListTest, SearchAnswersTheFirstMatchFromTheHead) {
  struct Case {
    ListMatchFunc match;
    int key;
    int expected;  // index, -1 for none
  };
  // Key 1 with matchAtLeast fits items 1 and 2, and index 1 is expected, which pins the search to
  // the item nearest the head.
  const Case cases[] = {{matchValue, 0, 0}, {matchValue, 2, 2}, {matchValue, 3, -1},
                        {matchAtLeast, 1, 1}, {matchAtLeast, -5, 0}, {matchAtLeast, 9, -1}};
  List *l = build(3);
  for (const Case &c : cases) {
    // A mutable copy, since the key travels as a plain void pointer and the table is const.
    int key = c.key;
    EXPECT_EQ(ListSearch(l, c.match, &key), c.expected < 0 ? nullptr : &items[static_cast<size_t>(c.expected)]) << c.key;
  }
  build(0);
  int key = 0;
  EXPECT_EQ(ListSearch(&list, matchValue, &key), nullptr);
}

TEST_F(CamListTest, PrepareItemClearsTheLink) {
  // Linked to itself, so the link is known to be non-null before the call.
  Item it{&it, 0};
  ListPrepareItem(&it);
  EXPECT_EQ(it.p_next, nullptr);
}

TEST(CamListDeathTest, NullArgumentsStopTheFirmwareNamingTheList) {
  Item it{nullptr, 0};
  List l{nullptr};
  const std::string file = ".*/cam_list\\.cpp";
  EXPECT_FW_ASSERT(ListInit(nullptr), file, "[0-9]+");
  EXPECT_FW_ASSERT(ListAddTail(nullptr, &it), file, "[0-9]+");
  EXPECT_FW_ASSERT(ListAddTail(&l, nullptr), file, "[0-9]+");
  EXPECT_FW_ASSERT(ListPrepareItem(nullptr), file, "[0-9]+");
  // The list is empty here, yet the null match routine still stops the program: the assertion
  // comes before the walk.
  EXPECT_FW_ASSERT(ListSearch(&l, nullptr, nullptr), file, "[0-9]+");
  EXPECT_FW_ASSERT(ListNoItems(nullptr), file, "[0-9]+");
}

}  // namespace
