// Memory streams, the message logger and tasks.
#include <pthread.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "t_common_logger.h"
#include "t_common_mem_stream.h"
#include "t_common_semaphore.h"
#include "t_common_task.h"

namespace {

// --- memory stream ---

TEST(MemStream, HandsOutWhatWasWritten) {
  struct Case {
    const char* written;
  } const cases[] = {{"hello 1"}, {""}, {"a longer text that makes the stream grow: 0123456789abcdef"}};
  for (const Case& c : cases) {
    TCommonMemStreamHandle_t stream = 0;
    FILE* pStream = nullptr;
    ASSERT_EQ(RET_SUCCESS, TCommonMemStream_open(&stream, &pStream));
    ASSERT_NE(nullptr, pStream);
    // The text may still sit in the FILE's buffer at this point, so the close has to flush it
    // before handing it out.
    fputs(c.written, pStream);
    char* pText = nullptr;
    // A starting value of 99 shows that the size is really written, even for the empty text, where
    // it must become 0.
    size_t size = 99;
    ASSERT_EQ(RET_SUCCESS, TCommonMemStream_close(&stream, &pText, &size));
    EXPECT_EQ(0u, stream);
    ASSERT_NE(nullptr, pText);
    EXPECT_STREQ(c.written, pText);
    EXPECT_EQ(strlen(c.written), size);
    // The text outlives the stream and belongs to the caller.
    free(pText);
  }
}

TEST(MemStream, AnUntakenTextIsFreed) {
  TCommonMemStreamHandle_t stream = 0;
  FILE* pStream = nullptr;
  ASSERT_EQ(RET_SUCCESS, TCommonMemStream_open(&stream, &pStream));
  fputs("dropped", pStream);
  EXPECT_EQ(RET_SUCCESS, TCommonMemStream_close(&stream, nullptr, nullptr));  // a leak would show
  // The FILE output is optional: a stream can be opened and closed without anyone taking it or
  // writing to it.
  ASSERT_EQ(RET_SUCCESS, TCommonMemStream_open(&stream, nullptr));
  EXPECT_EQ(RET_SUCCESS, TCommonMemStream_close(&stream, nullptr, nullptr));
}

TEST(MemStream, RefusesSetOutputsBeforeDoingAnything) {
  TCommonMemStreamHandle_t stream = 0;
  // stdout serves only as a pointer that is not null. An output that already holds something is
  // refused, so the caller's value is not overwritten.
  FILE* pSet = stdout;
  EXPECT_EQ(RET_INVALID_PARM, TCommonMemStream_open(&stream, &pSet));
  EXPECT_EQ(0u, stream) << "nothing opened";
  EXPECT_EQ(RET_INVALID_PARM, TCommonMemStream_open(nullptr, nullptr));
  FILE* pStream = nullptr;
  ASSERT_EQ(RET_SUCCESS, TCommonMemStream_open(&stream, &pStream));
  // Accepting a handle in use would overwrite it and lose the stream opened just before.
  EXPECT_EQ(RET_INVALID_PARM, TCommonMemStream_open(&stream, nullptr)) << "handle in use";
  fputs("kept", pStream);
  char other[] = "other";
  char* pText = other;
  // Outputs are checked before the stream is touched. That is why the close can be repeated below
  // with a null pText and still deliver "kept".
  EXPECT_EQ(RET_INVALID_PARM, TCommonMemStream_close(&stream, &pText, nullptr));
  EXPECT_NE(0u, stream) << "the stream stays open";
  EXPECT_EQ(other, pText);
  pText = nullptr;
  ASSERT_EQ(RET_SUCCESS, TCommonMemStream_close(&stream, &pText, nullptr));
  EXPECT_STREQ("kept", pText);
  free(pText);
  // The successful close set the handle to 0, and closing 0 is refused here, unlike
  // TCommonTask_close, which accepts it.
  EXPECT_EQ(RET_INVALID_PARM, TCommonMemStream_close(&stream, nullptr, nullptr));
  EXPECT_EQ(RET_INVALID_PARM, TCommonMemStream_close(nullptr, nullptr, nullptr));
}

// --- message logger ---

std::vector<std::string> drain(TCommonLoggerHandle_t logger) {
  std::vector<std::string> messages;
  // Clearing pText after each round is required: messagePop refuses an output that already holds a
  // text, so without it the loop would end after the first message.
  for (char* pText = nullptr; TCommonLogger_messagePop(logger, &pText) == RET_SUCCESS; pText = nullptr) {
    messages.emplace_back(pText);
    free(pText);
  }
  return messages;
}

TEST(Logger, PopsOldestOrNewestFirst) {
  struct Case {
    const TCommonLoggerOpenParam_t* pParam;
    std::vector<std::string> expected;
  };
  // The flag set to true pops the oldest message first. A null parameter behaves like false, as
  // the third row shows.
  const TCommonLoggerOpenParam_t fifo{true}, lifo{false};
  const Case cases[] = {{&fifo, {"A", "B", "C"}}, {&lifo, {"C", "B", "A"}}, {nullptr, {"C", "B", "A"}}};
  for (const Case& c : cases) {
    TCommonLoggerHandle_t logger = 0;
    ASSERT_EQ(RET_SUCCESS, TCommonLogger_open(c.pParam, &logger));
    // log is given a literal, yet drain frees what it pops, so log has to store a copy.
    // messagePush takes the heap text itself.
    EXPECT_EQ(RET_SUCCESS, TCommonLogger_log(logger, "A"));
    char* pB = strdup("B");
    EXPECT_EQ(RET_SUCCESS, TCommonLogger_messagePush(logger, &pB));
    EXPECT_EQ(nullptr, pB) << "the logger takes the text over";
    EXPECT_EQ(RET_SUCCESS, TCommonLogger_log(logger, "C"));
    EXPECT_EQ(c.expected, drain(logger));
    char* pText = nullptr;
    // An empty logger answers RET_OUT_OF_RANGE, which a caller can tell from the RET_INVALID_PARM
    // of a bad argument.
    EXPECT_EQ(RET_OUT_OF_RANGE, TCommonLogger_messagePop(logger, &pText));
    EXPECT_EQ(RET_SUCCESS, TCommonLogger_close(&logger));
    EXPECT_EQ(0u, logger);
  }
}

TEST(Logger, RefusesAndKeepsWhatItHolds) {
  TCommonLoggerHandle_t logger = 0;
  ASSERT_EQ(RET_SUCCESS, TCommonLogger_open(nullptr, &logger));
  ASSERT_EQ(RET_SUCCESS, TCommonLogger_log(logger, "left"));
  // An array on the stack, so the refused pop must neither free it nor replace the pointer to it.
  char held[] = "held";
  char* pText = held;
  EXPECT_EQ(RET_INVALID_PARM, TCommonLogger_messagePop(logger, &pText)) << "an output already holding a text";
  EXPECT_EQ(held, pText);
  char* pNone = nullptr;
  EXPECT_EQ(RET_INVALID_PARM, TCommonLogger_messagePop(0, &pNone));
  EXPECT_EQ(RET_INVALID_PARM, TCommonLogger_messagePop(logger, nullptr));
  EXPECT_EQ(RET_INVALID_PARM, TCommonLogger_messagePush(logger, &pNone));
  // pText still points to a valid text here, which leaves the zero handle as the only reason for
  // the refusal.
  EXPECT_EQ(RET_INVALID_PARM, TCommonLogger_messagePush(0, &pText));
  EXPECT_EQ(RET_INVALID_PARM, TCommonLogger_log(0, "x"));
  EXPECT_EQ(RET_INVALID_PARM, TCommonLogger_log(logger, nullptr));
  // The logger in the handle still holds "left"; a second open over it would lose both.
  EXPECT_EQ(RET_INVALID_PARM, TCommonLogger_open(nullptr, &logger));
  // The message left is freed with the logger (a leak would show).
  EXPECT_EQ(RET_SUCCESS, TCommonLogger_close(&logger));
  EXPECT_EQ(RET_INVALID_PARM, TCommonLogger_close(&logger));
}

// --- tasks ---

struct TaskRecord {
  TCommonSemaphoreHandle_t hStart = 0;  // the routine waits for it
  // Atomic because the task's thread writes it while the test's thread reads it.
  std::atomic<int> runs{0};
  // -1 stands for a state that was not read, and differs from both pthread constants on Linux.
  std::atomic<int> detachState{-1};
};

// Blocks first, so a test can look at a task that has started but done nothing yet, and then
// release it with one post.
void* recordingRoutine(void* pUserData) {
  auto* pRecord = static_cast<TaskRecord*>(pUserData);
  TCommonSemaphore_wait(pRecord->hStart);
  pthread_attr_t attributes;
  int state = -1;
  // Reads the attributes of the running thread itself, not those asked for at its creation. They
  // may own memory, hence the destroy.
  if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
    pthread_attr_getdetachstate(&attributes, &state);
    pthread_attr_destroy(&attributes);
  }
  // Has to be stored before runs goes up: the detached test waits for runs and then reads the
  // state, and in the other order it could still see -1.
  pRecord->detachState = state;
  ++pRecord->runs;
  return nullptr;
}

// Gives each test its own record and a semaphore with count 0. The routine works on record_
// through a pointer, so a test must not end before its routine is done with it.
class Task : public testing::Test {
 protected:
  void SetUp() override {
    const TCommonSemaphoreOpenParam_t zero{0};
    ASSERT_EQ(RET_SUCCESS, TCommonSemaphore_open(&zero, &record_.hStart));
  }
  void TearDown() override { TCommonSemaphore_close(&record_.hStart); }
  TaskRecord record_;
};

TEST_F(Task, CloseWaitsForTheRoutine) {
  const TCommonTaskOpenParam_t param{false, recordingRoutine, &record_};
  TCommonTaskHandle_t task = 0;
  ASSERT_EQ(RET_SUCCESS, TCommonTask_open(&param, &task));
  EXPECT_EQ(RET_INVALID_PARM, TCommonTask_open(&param, &task)) << "a handle in use starts nothing";
  // The post comes before the close because the close waits for the routine and the routine waits
  // for this semaphore. The other way round, both would wait forever.
  TCommonSemaphore_post(record_.hStart);
  EXPECT_EQ(RET_SUCCESS, TCommonTask_close(&task));
  EXPECT_EQ(0u, task);
  EXPECT_EQ(1, record_.runs.load()) << "one routine ran, and had ended by the close";
  EXPECT_EQ(PTHREAD_CREATE_JOINABLE, record_.detachState.load());
}

TEST_F(Task, AFreeRunningTaskIsDetachedAndRunsOn) {
  const TCommonTaskOpenParam_t param{true, recordingRoutine, &record_};
  TCommonTaskHandle_t task = 0;
  ASSERT_EQ(RET_SUCCESS, TCommonTask_open(&param, &task));
  EXPECT_EQ(RET_SUCCESS, TCommonTask_close(&task)) << "not waited for: the routine is still blocked";
  EXPECT_EQ(0u, task);
  EXPECT_EQ(0, record_.runs.load());
  TCommonSemaphore_post(record_.hStart);
  // A detached thread can't be joined, so polling the counter is how the test learns that the
  // routine got through. Leaving earlier would destroy record_ while the thread still uses it.
  while (record_.runs.load() == 0) {
    sched_yield();
  }
  EXPECT_EQ(PTHREAD_CREATE_DETACHED, record_.detachState.load());
}

TEST_F(Task, RefusesMissingArguments) {
  TCommonTaskHandle_t task = 0;
  const TCommonTaskOpenParam_t noRoutine{false, nullptr, nullptr};
  const TCommonTaskOpenParam_t param{false, recordingRoutine, &record_};
  EXPECT_EQ(RET_INVALID_PARM, TCommonTask_open(nullptr, &task));
  EXPECT_EQ(RET_INVALID_PARM, TCommonTask_open(&noRoutine, &task));
  EXPECT_EQ(RET_INVALID_PARM, TCommonTask_open(&param, nullptr));
  EXPECT_EQ(0u, task);
  // A zero handle is accepted as nothing to do, while a null pointer to the handle is an error.
  EXPECT_EQ(RET_SUCCESS, TCommonTask_close(&task)) << "no task to close";
  EXPECT_EQ(RET_INVALID_PARM, TCommonTask_close(nullptr));
}

}  // namespace
