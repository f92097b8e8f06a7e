// The log line byte for byte at each level setting, and the OS wrappers' results.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>

#include "media_hal_log.h"
#include "media_hal_os.h"
#include "soc_testing.h"

namespace {

// Two suites share this file: a parameterised one that logs one error, one info and one debug line
// at each ISP_LOG_LEVEL setting, and plain tests for message shape and the OS wrappers. The log
// tests put the variable in place, collect standard output through a capture object, and compare
// the whole text with a string built from the expected levels. The variable belongs to the
// process, so tests set or clear it before logging. The wrapper test runs one mutex, one thread
// and one buffer through their whole lives, in order.
struct LogCase {
  const char *level;  // null: ISP_LOG_LEVEL unset
  bool error, info, debug;
};

class LogLevels : public testing::TestWithParam<LogCase> {};

TEST_P(LogLevels, EachLineKindPrintsExactlyAsLaidOutOrNotAtAll) {
  // The table's thresholds: errors from 1, info from 4, debug from 5, and unset behaves like 4.
  // "5abc" counts as 5 by its leading digits, while "abc" silences everything.
  const LogCase &c = GetParam();
  if (c.level)
    setenv("ISP_LOG_LEVEL", c.level, 1);
  else
    unsetenv("ISP_LOG_LEVEL");
  std::string out;
  {
    // The inner block ends the capture's life before the comparison, so a failure report is not
    // written into the captured text.
    soc_testing::StdoutCapture capture;
    MEDIA_LOGE("MAILBOX", "open %s failed: %d", "/dev/mailbox_dev0", 2);
    MEDIA_LOGI("ISP_DEVICE_HAL", "open %s DONE..!", "/dev/v4l-subdev0");
    MEDIA_LOGD("MEDIA_DEVICE_HAL", "value %u", 7u);
    out = capture.text();
  }
  // Cleared before the check, so that a later test does not inherit this case's level.
  unsetenv("ISP_LOG_LEVEL");
  std::string want;
  if (c.error) want += "\033[1;30;31mERROR  : [MAILBOX] open /dev/mailbox_dev0 failed: 2\033[0m\n";
  if (c.info) want += "\033[1;30;32mINFO   : [ISP_DEVICE_HAL] open /dev/v4l-subdev0 DONE..!\033[0m\n";
  if (c.debug) want += "\033[1;30;37mDEBUG  : [MEDIA_DEVICE_HAL] value 7\033[0m\n";
  EXPECT_EQ(out, want);
}

INSTANTIATE_TEST_SUITE_P(Settings, LogLevels,
                         testing::Values(LogCase{nullptr, true, true, false}, LogCase{"0", false, false, false},
                                         LogCase{"1", true, false, false}, LogCase{"3", true, false, false},
                                         LogCase{"4", true, true, false}, LogCase{"5", true, true, true},
                                         LogCase{"8", true, true, true}, LogCase{"5abc", true, true, true},
                                         LogCase{"abc", false, false, false}, LogCase{"", false, false, false}),
                         [](const auto &info) {
                           // gtest accepts only letters, digits and underscores in a case name,
                           // and a null level cannot go into a std::string, so it gets a name of
                           // its own.
                           const char *l = info.param.level;
                           if (!l) return std::string("unset");
                           std::string n = *l ? l : "empty";
                           return "level_" + n;
                         });

TEST(Log, AMessageEndingInALineBreakPutsItBeforeTheResetAndALongOneIsWhole) {
  unsetenv("ISP_LOG_LEVEL");
  const std::string longText(2000, 'x');
  std::string out;
  {
    soc_testing::StdoutCapture capture;
    MEDIA_LOGE("ISP_DEVICE_HAL", "get RPU ID failed %d %s\n", 25, "Inappropriate ioctl for device");
    MEDIA_LOGI("T", "%s", longText.c_str());
    out = capture.text();
  }
  // The message's own line break stays inside the colour codes and the logger still adds its own
  // after the reset, so the first call yields two breaks.
  EXPECT_EQ(out, "\033[1;30;31mERROR  : [ISP_DEVICE_HAL] get RPU ID failed 25 Inappropriate ioctl for device\n\033[0m\n"
                 "\033[1;30;32mINFO   : [T] " + longText + "\033[0m\n");
}

TEST(OsWrappers, MutexesThreadsAndMemory) {
  os_mutex_t m;
  EXPECT_EQ(os_create_mutex(&m), 0);
  EXPECT_EQ(os_lock_mutex(&m), 0);
  EXPECT_EQ(os_unlock_mutex(&m), 0);
  EXPECT_EQ(os_destroy_mutex(&m), 0);

  os_pthread_attr_t attr;
  EXPECT_EQ(os_pthread_attr_init(&attr), 0);
  EXPECT_EQ(os_thread_attr_setpriority(&attr, 99), 0);
  // A one-byte stack is below the system's minimum. The wrapper hands back the pthread error
  // number itself, not -1 with errno.
  EXPECT_EQ(os_pthread_attr_setstacksize(&attr, 1), EINVAL) << "the system's result";
  EXPECT_EQ(os_pthread_attr_setstacksize(&attr, 1 << 20), 0);
  // Static, so that the thread's lambda can use them without a capture; only a captureless lambda
  // converts to the plain function pointer a thread start needs.
  static std::atomic<bool> release{false};
  static std::atomic<bool> ran{false};
  os_pthread_t t{};
  ASSERT_EQ(os_create_thread(&t, &attr, [](void *) -> void * {
              ran = true;
              while (!release) usleep(100);
              return nullptr;
            }, nullptr), 0);
  EXPECT_EQ(os_check_thread(&t), 1) << "running";
  // Must come before os_destroy_thread, which joins: the thread loops until it sees this flag, so
  // the join would otherwise never return.
  release = true;
  EXPECT_EQ(os_destroy_thread(&t), 0);
  EXPECT_TRUE(ran);
  EXPECT_EQ(os_check_thread(&t), 0) << "joined: answered without probing the handle";
  EXPECT_EQ(os_destroy_thread(&t), 0) << "a second join of the cleared handle does nothing";
  EXPECT_EQ(os_pthread_attr_destroy(&attr), 0);

  auto *p = static_cast<unsigned char *>(os_malloc(16));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(os_memset(p, 0xab, 16), p);
  unsigned char q[16];
  EXPECT_EQ(os_memcpy(q, p, 16), q);
  EXPECT_EQ(q[15], 0xab);
  os_free(p);
  os_usleep(1);
}

}  // namespace
