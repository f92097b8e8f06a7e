// Double-ended queue, string-keyed map and semaphore, used from one thread.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "t_common_dqueue.h"
#include "t_common_map.h"
#include "t_common_semaphore.h"

namespace {

// Lets a number travel as a data pointer. The pointers are compared and carried but never
// dereferenced, and token(0) is the null pointer.
void* token(uintptr_t value) {
  return reinterpret_cast<void*>(value);
}

// --- double-ended queue ---

struct OrderCase {
  const char* name;
  const char* pushes;  // 'f' or 'b' per push; the n-th push carries the value n + 1
  const char* pops;    // 'f' or 'b' per pop
  // The values in the order in which they are popped, not the order in the queue.
  std::vector<uintptr_t> expected;
};

// The mixed row, step by step: back 1, front 2, back 3, front 4 leaves 4 2 1 3 from front to back.
// Popping front, back, front, back then gives 4, 3, 2, 1.
TEST(DQueue, KeepsTheOrderOfBothEnds) {
  const OrderCase cases[] = {
      {"back then front", "bbb", "fff", {1, 2, 3}},
      {"stack at the back", "bbb", "bbb", {3, 2, 1}},
      {"pushFront A B C, popBack gives A", "fff", "b", {1}},
      {"pushFront A B C, popFront gives C", "fff", "f", {3}},
      {"mixed", "bfbf", "fbfb", {4, 3, 2, 1}},
  };
  for (const OrderCase& c : cases) {
    TCommonDQueueHandle_t queue = 0;
    ASSERT_EQ(RET_SUCCESS, TCommonDQueue_open(nullptr, &queue));
    for (size_t i = 0; c.pushes[i] != '\0'; ++i) {
      void* pData = token(i + 1);
      ASSERT_EQ(RET_SUCCESS, (c.pushes[i] == 'f' ? TCommonDQueue_pushFront : TCommonDQueue_pushBack)(queue, &pData));
      EXPECT_EQ(nullptr, pData) << "the queue takes the data over";
    }
    EXPECT_EQ(strlen(c.pushes), TCommonDQueue_length(queue));
    std::vector<uintptr_t> popped;
    for (size_t i = 0; c.pops[i] != '\0'; ++i) {
      void* pPeek = nullptr;
      void* pData = nullptr;
      // The peek must come before the pop from the same end, since afterwards the item is no
      // longer there to compare with.
      ASSERT_EQ(RET_SUCCESS, (c.pops[i] == 'f' ? TCommonDQueue_front : TCommonDQueue_back)(queue, &pPeek));
      ASSERT_EQ(RET_SUCCESS, (c.pops[i] == 'f' ? TCommonDQueue_popFront : TCommonDQueue_popBack)(queue, &pData));
      EXPECT_EQ(pPeek, pData) << c.name << ": front and back lend what the pop then takes";
      popped.push_back(reinterpret_cast<uintptr_t>(pData));
    }
    EXPECT_EQ(c.expected, popped) << c.name;
    // Two rows pop once after three pushes and leave 2 items, so the close below is also tested on
    // a queue that is not empty.
    EXPECT_EQ(strlen(c.pushes) - strlen(c.pops), TCommonDQueue_length(queue));
    EXPECT_EQ(RET_SUCCESS, TCommonDQueue_close(&queue));
    EXPECT_EQ(0u, queue);
  }
}

// Runs once without and once with the queue's own locking, as both settings must give the same
// answers.
TEST(DQueue, NullDataIsAnItemAndAnEmptyQueueAnswersOutOfRange) {
  for (bool isThreadSafe : {false, true}) {
    const TCommonDQueueOpenParam_t param{nullptr, isThreadSafe};
    TCommonDQueueHandle_t queue = 0;
    ASSERT_EQ(RET_SUCCESS, TCommonDQueue_open(&param, &queue));
    void* pData = nullptr;
    EXPECT_EQ(RET_OUT_OF_RANGE, TCommonDQueue_popFront(queue, &pData));
    EXPECT_EQ(RET_OUT_OF_RANGE, TCommonDQueue_popBack(queue, &pData));
    EXPECT_EQ(RET_OUT_OF_RANGE, TCommonDQueue_front(queue, &pData));
    EXPECT_EQ(RET_OUT_OF_RANGE, TCommonDQueue_back(queue, &pData));
    // pData is still null after the four refused calls, and that null is pushed. It counts as an
    // item, so an empty queue has to be told by the result code and not by the pointer.
    ASSERT_EQ(RET_SUCCESS, TCommonDQueue_pushBack(queue, &pData));
    EXPECT_EQ(1u, TCommonDQueue_length(queue));
    // A value other than null, so that the null found afterwards must have been written by the
    // pop. The pop accepts an output that is already set, unlike the pops of the buffer queue.
    pData = token(5);
    EXPECT_EQ(RET_SUCCESS, TCommonDQueue_popBack(queue, &pData));
    EXPECT_EQ(nullptr, pData);
    EXPECT_EQ(0u, TCommonDQueue_length(queue));
    EXPECT_EQ(RET_SUCCESS, TCommonDQueue_close(&queue));
  }
}

TEST(DQueue, RefusesMissingArguments) {
  TCommonDQueueHandle_t queue = 0;
  ASSERT_EQ(RET_SUCCESS, TCommonDQueue_open(nullptr, &queue));
  void* pData = nullptr;
  using Operation = RESULT (*)(TCommonDQueueHandle_t, void**);
  // All six operations share one signature, so a single loop checks both missing arguments for
  // each of them.
  for (Operation operation : {TCommonDQueue_pushBack, TCommonDQueue_pushFront, TCommonDQueue_popFront,
                              TCommonDQueue_popBack, TCommonDQueue_front, TCommonDQueue_back}) {
    EXPECT_EQ(RET_INVALID_PARM, operation(0, &pData));
    EXPECT_EQ(RET_INVALID_PARM, operation(queue, nullptr));
  }
  // The refused pushes must not have queued anything.
  EXPECT_EQ(0u, TCommonDQueue_length(queue));
  EXPECT_EQ(0u, TCommonDQueue_length(0)) << "no queue holds nothing";
  // An open handle is not overwritten, as the queue behind it could then no longer be closed.
  EXPECT_EQ(RET_INVALID_PARM, TCommonDQueue_open(nullptr, &queue)) << "handle in use";
  EXPECT_EQ(RET_INVALID_PARM, TCommonDQueue_open(nullptr, nullptr));
  EXPECT_EQ(RET_SUCCESS, TCommonDQueue_close(&queue));
  EXPECT_EQ(RET_INVALID_PARM, TCommonDQueue_close(&queue));
  EXPECT_EQ(RET_INVALID_PARM, TCommonDQueue_close(nullptr));
}

// Records what the delete handler released; fails on the value in failOn.
std::vector<uintptr_t> gReleased;
// With 0 no item is meant to fail, which holds as long as the handler is not called for null data:
// a call with 0 would match and return RET_BUSY.
uintptr_t gFailOn = 0;

// On failure the value is neither recorded nor set to null, so the data still belongs to the
// container and can be handed in again.
RESULT recordingDelete(void** ppData) {
  auto value = reinterpret_cast<uintptr_t>(*ppData);
  if (value == gFailOn) {
    return RET_BUSY;
  }
  gReleased.push_back(value);
  *ppData = nullptr;
  return RET_SUCCESS;
}

// The queue holds 1, null, 2, 3. In the failing row the handler takes 1, the null item goes
// without a call, and 2 is refused, so 2 and 3 remain. The second close goes on from there and
// does not release 1 again.
TEST(DQueue, CloseHandsDataToTheDeleteHandlerFromTheFront) {
  struct Case {
    const char* name;
    TCommonDQueueDeleteDataHandler_t* pHandler;
    uintptr_t failOn;
    RESULT result;
    std::vector<uintptr_t> released;
  } const cases[] = {
      {"no handler releases only items", nullptr, 0, RET_SUCCESS, {}},
      {"handler from front to back, NULL data skipped", recordingDelete, 0, RET_SUCCESS, {1, 2, 3}},
      {"a failing handler stops the close", recordingDelete, 2, RET_BUSY, {1}},
  };
  for (const Case& c : cases) {
    gReleased.clear();
    gFailOn = c.failOn;
    const TCommonDQueueOpenParam_t param{c.pHandler, false};
    TCommonDQueueHandle_t queue = 0;
    ASSERT_EQ(RET_SUCCESS, TCommonDQueue_open(&param, &queue));
    for (uintptr_t value : {uintptr_t{1}, uintptr_t{0}, uintptr_t{2}, uintptr_t{3}}) {
      void* pData = token(value);
      ASSERT_EQ(RET_SUCCESS, TCommonDQueue_pushBack(queue, &pData));
    }
    // In the row without a handler the data is left alone. The tokens are no real allocations, so
    // any attempt to free them would be an error.
    EXPECT_EQ(c.result, TCommonDQueue_close(&queue)) << c.name;
    EXPECT_EQ(c.released, gReleased) << c.name;
    if (c.result != RET_SUCCESS) {
      EXPECT_NE(0u, queue) << c.name << ": the handle stays";
      EXPECT_EQ(2u, TCommonDQueue_length(queue)) << c.name << ": the failing item and the rest stay queued";
      // Lets the handler accept 2, so that the retry can finish and the loop leaves no open queue
      // behind.
      gFailOn = 0;
      EXPECT_EQ(RET_SUCCESS, TCommonDQueue_close(&queue));
      EXPECT_EQ((std::vector<uintptr_t>{1, 2, 3}), gReleased);
    }
    EXPECT_EQ(0u, queue);
  }
}

// --- string-keyed map ---

TCommonMapSlot_t* newSlot(uintptr_t value) {
  // The slot is allocated with malloc and handed over to the map by a successful add. A slot the
  // map refused stays with the test, which releases it with free.
  auto* pSlot = static_cast<TCommonMapSlot_t*>(malloc(sizeof(TCommonMapSlot_t)));
  pSlot->pObject = token(value);
  return pSlot;
}

// Answers 0 for a key that is not found, so the tests store values from 1 up. The slot is lent by
// the map and must not be freed here.
uintptr_t valueOf(TCommonMapHandle_t map, const char* pKey) {
  TCommonMapSlot_t* pSlot = nullptr;
  return TCommonMap_get(map, pKey, &pSlot) == RET_SUCCESS ? reinterpret_cast<uintptr_t>(pSlot->pObject) : 0;
}

// Shares gReleased and gFailOn with the queue's handler, so both kinds of container are checked by
// the same rules.
RESULT recordingFree(void** ppObject) {
  return recordingDelete(ppObject);
}

// Opens a map with the recording handler before each test and closes it afterwards. A test that
// closes the map itself has to open another one in map_, since TearDown expects the close to
// succeed.
class Map : public testing::Test {
 protected:
  void SetUp() override {
    // The two globals outlive a test, so what an earlier one left there is dropped before the map
    // is opened.
    gReleased.clear();
    gFailOn = 0;
    const TCommonMapOpenParam_t param{recordingFree};
    ASSERT_EQ(RET_SUCCESS, TCommonMap_open(&param, &map_));
  }
  void TearDown() override {
    gFailOn = 0;
    EXPECT_EQ(RET_SUCCESS, TCommonMap_close(&map_));
    EXPECT_EQ(0u, map_);
  }
  // Wraps the value in a slot of its own and checks that the map took it over. The key may be
  // added already; that makes a further pair.
  void add(const char* pKey, uintptr_t value) {
    TCommonMapSlot_t* pSlot = newSlot(value);
    ASSERT_EQ(RET_SUCCESS, TCommonMap_add(map_, pKey, &pSlot));
    EXPECT_EQ(nullptr, pSlot);
  }
  size_t size() {
    size_t n = 0;
    EXPECT_EQ(RET_SUCCESS, TCommonMap_size(map_, &n));
    return n;
  }
  TCommonMapHandle_t map_ = 0;
};

// The pairs are SS=1, TM=2, SS=3. Get and remove both work on the oldest match: removing SS
// releases 1, after which SS finds 3 and TM stands at index 0.
TEST_F(Map, DuplicateKeysAreKeptAndFoundOldestFirst) {
  add("SS", 1);
  add("TM", 2);
  add("SS", 3);
  EXPECT_EQ(3u, size());
  EXPECT_EQ(1u, valueOf(map_, "SS"));
  EXPECT_EQ(0u, valueOf(map_, "ss")) << "keys are case-sensitive";
  EXPECT_EQ(RET_SUCCESS, TCommonMap_remove(map_, "SS"));
  EXPECT_EQ((std::vector<uintptr_t>{1}), gReleased);
  EXPECT_EQ(3u, valueOf(map_, "SS"));
  const char* pKey = nullptr;
  ASSERT_EQ(RET_SUCCESS, TCommonMap_key(map_, 0, &pKey));
  EXPECT_STREQ("TM", pKey) << "the pairs behind a removed one move up";
  // An absent key gives RET_OUT_OF_RANGE, while a null key is an invalid argument.
  EXPECT_EQ(RET_OUT_OF_RANGE, TCommonMap_remove(map_, "DVC"));
}

TEST_F(Map, GrowsPastSixteenPairsInOrder) {
  std::vector<std::string> keys;
  for (int i = 0; i < 40; ++i) {
    keys.push_back("key" + std::to_string(i));
    // The map has to keep its own copy of the key: the vector moves its strings as it grows, and
    // the text of a short string moves with them.
    add(keys.back().c_str(), i + 1);
  }
  EXPECT_EQ(40u, size());
  for (size_t i = 0; i < keys.size(); ++i) {
    const char* pKey = nullptr;
    ASSERT_EQ(RET_SUCCESS, TCommonMap_key(map_, i, &pKey));
    // Indexes follow the order of adding, and growing must not disturb it.
    EXPECT_EQ(keys[i], pKey);
    EXPECT_EQ(i + 1, valueOf(map_, keys[i].c_str()));
  }
  const char* pKey = nullptr;
  // The last index is 39, so 40, the size itself, is the first one out of range.
  EXPECT_EQ(RET_OUT_OF_RANGE, TCommonMap_key(map_, 40, &pKey));
}

TEST_F(Map, RefusesMissingArguments) {
  add("SS", 1);
  // Used in two roles: as a valid slot, so that add can fail only for its other arguments, and as
  // an output already set for get.
  TCommonMapSlot_t* pSet = newSlot(9);
  TCommonMapSlot_t* pNone = nullptr;
  const char* pKey = "SS";
  size_t n = 0;
  EXPECT_EQ(RET_INVALID_PARM, TCommonMap_add(0, "A", &pSet));
  EXPECT_EQ(RET_INVALID_PARM, TCommonMap_add(map_, nullptr, &pSet));
  // An empty key is refused like a null one.
  EXPECT_EQ(RET_INVALID_PARM, TCommonMap_add(map_, "", &pSet));
  EXPECT_EQ(RET_INVALID_PARM, TCommonMap_add(map_, "A", nullptr));
  EXPECT_EQ(RET_INVALID_PARM, TCommonMap_add(map_, "A", &pNone));
  EXPECT_EQ(RET_INVALID_PARM, TCommonMap_get(0, "SS", &pNone));
  EXPECT_EQ(RET_INVALID_PARM, TCommonMap_get(map_, "", &pNone));
  EXPECT_EQ(RET_INVALID_PARM, TCommonMap_get(map_, "SS", nullptr));
  EXPECT_EQ(RET_INVALID_PARM, TCommonMap_get(map_, "SS", &pSet)) << "an output already set, the key existing";
  EXPECT_EQ(RET_INVALID_PARM, TCommonMap_remove(0, "SS"));
  EXPECT_EQ(RET_INVALID_PARM, TCommonMap_remove(map_, nullptr));
  EXPECT_EQ(RET_INVALID_PARM, TCommonMap_key(0, 0, &pKey));
  EXPECT_EQ(RET_INVALID_PARM, TCommonMap_key(map_, 0, &pKey)) << "an output already set";
  EXPECT_EQ(RET_INVALID_PARM, TCommonMap_size(0, &n));
  EXPECT_EQ(RET_INVALID_PARM, TCommonMap_size(map_, nullptr));
  EXPECT_EQ(RET_INVALID_PARM, TCommonMap_open(nullptr, &map_));
  // None of the refused calls added, removed or replaced anything, the open on a handle in use
  // included.
  EXPECT_EQ(1u, size());
  free(pSet);
}

// Remove passes the handler's RET_BUSY on and keeps the pair. Close goes on past the refusal of 2
// and returns success, with 1 and 3 released; the queue's close stops at such an item instead.
TEST_F(Map, AFailingFreeKeepsThePairOnRemoveAndDoesNotStopTheClose) {
  add("A", 1);
  add("B", 2);
  add("C", 3);
  gFailOn = 2;
  EXPECT_EQ(RET_BUSY, TCommonMap_remove(map_, "B"));
  EXPECT_EQ(3u, size());
  EXPECT_EQ(2u, valueOf(map_, "B"));
  // The handle moves to a local, so that map_ is 0 and open accepts it again below. gFailOn stays
  // at 2 during this close.
  TCommonMapHandle_t map = map_;
  map_ = 0;
  EXPECT_EQ(RET_SUCCESS, TCommonMap_close(&map));
  EXPECT_EQ((std::vector<uintptr_t>{1, 3}), gReleased);
  const TCommonMapOpenParam_t param{recordingFree};
  // Gives TearDown an open map to close.
  ASSERT_EQ(RET_SUCCESS, TCommonMap_open(&param, &map_));
}

// --- semaphore ---

TEST(Semaphore, CountsWaitsAndPosts) {
  // available is the start count plus the posts. Without parameters a semaphore starts at 1, so it
  // can serve as a lock at once.
  struct Case {
    const TCommonSemaphoreOpenParam_t* pParam;
    int posts;
    int available;
  };
  // Declared outside the table because its rows hold pointers to them.
  const TCommonSemaphoreOpenParam_t zero{0}, two{2};
  const Case cases[] = {{nullptr, 0, 1}, {&zero, 0, 0}, {&two, 0, 2}, {&zero, 3, 3}};
  for (const Case& c : cases) {
    TCommonSemaphoreHandle_t semaphore = 0;
    ASSERT_EQ(RET_SUCCESS, TCommonSemaphore_open(c.pParam, &semaphore));
    for (int i = 0; i < c.posts; ++i) {
      ASSERT_EQ(RET_SUCCESS, TCommonSemaphore_post(semaphore));
    }
    // Takes the whole count, by turns with wait and with a time-out of 0, as both must use up one
    // unit. If the count came out too low, the plain wait would block.
    for (int i = 0; i < c.available; ++i) {
      EXPECT_EQ(RET_SUCCESS, i % 2 == 0 ? TCommonSemaphore_wait(semaphore) : TCommonSemaphore_waitTimeout(semaphore, 0));
    }
    EXPECT_EQ(RET_TIMEOUT, TCommonSemaphore_waitTimeout(semaphore, 0)) << "a zero count times out at once";
    // The step above tests a time-out of 0, this one a wait that really has to run out.
    EXPECT_EQ(RET_TIMEOUT, TCommonSemaphore_waitTimeout(semaphore, 1));
    EXPECT_EQ(RET_SUCCESS, TCommonSemaphore_close(&semaphore));
    EXPECT_EQ(0u, semaphore);
  }
}

TEST(Semaphore, DeadlinePastAWholeSecondIsCarried) {
  // 999 ms carries the nanoseconds into the seconds for every clock reading but the first
  // millisecond of a second; an uncarried deadline is refused by the system.
  TCommonSemaphoreHandle_t semaphore = 0;
  const TCommonSemaphoreOpenParam_t zero{0};
  ASSERT_EQ(RET_SUCCESS, TCommonSemaphore_open(&zero, &semaphore));
  // The three values split differently: 999 has no whole second, 1999 is one second and 999 ms,
  // and 1500 is one second and 500 ms, which carries when the clock stands in the second half of a
  // second.
  for (int64_t timeoutMs : {999, 1999, 1500}) {
    ASSERT_EQ(RET_SUCCESS, TCommonSemaphore_post(semaphore));
    EXPECT_EQ(RET_SUCCESS, TCommonSemaphore_waitTimeout(semaphore, timeoutMs)) << timeoutMs;
  }
  EXPECT_EQ(RET_SUCCESS, TCommonSemaphore_close(&semaphore));
}

TEST(Semaphore, RefusesMissingArgumentsAndABadCount) {
  TCommonSemaphoreHandle_t semaphore = 0;
  EXPECT_EQ(RET_INVALID_PARM, TCommonSemaphore_wait(0));
  EXPECT_EQ(RET_INVALID_PARM, TCommonSemaphore_waitTimeout(0, 0));
  EXPECT_EQ(RET_INVALID_PARM, TCommonSemaphore_post(0));
  EXPECT_EQ(RET_INVALID_PARM, TCommonSemaphore_close(&semaphore));
  EXPECT_EQ(RET_INVALID_PARM, TCommonSemaphore_open(nullptr, nullptr));
  // 4294967295 lies above the largest count a system semaphore can hold.
  const TCommonSemaphoreOpenParam_t tooMany{0xffffffffu};
  EXPECT_EQ(RET_FAILURE, TCommonSemaphore_open(&tooMany, &semaphore));
  // Open fails here but still hands out a handle. Wait and post answer RET_WRONG_STATE on it, and
  // close is the call that succeeds and releases it.
  ASSERT_NE(0u, semaphore) << "the handle is set and must be closed";
  EXPECT_EQ(RET_WRONG_STATE, TCommonSemaphore_wait(semaphore));
  EXPECT_EQ(RET_WRONG_STATE, TCommonSemaphore_post(semaphore));
  EXPECT_EQ(RET_SUCCESS, TCommonSemaphore_close(&semaphore));
}

}  // namespace
