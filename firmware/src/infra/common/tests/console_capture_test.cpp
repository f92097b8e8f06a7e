// The tests' console: lines printed by threads at once come out whole, and text that ends no
// line still comes out.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "brn_serial.h"
#include "fw_console_capture.h"

namespace {

void print(const std::string &s) {
  for (char c : s) outbyte(c);
}

TEST(ConsoleCapture, LinesOfThreadsPrintingAtOnceStayWhole) {
  fwtest::consoleTake();
  constexpr int kThreads = 4, kLines = 300;
  std::atomic<int> done{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; t++)
    threads.emplace_back([t, &done] {
      for (int i = 0; i < kLines; i++) print("thread " + std::to_string(t) + " line " + std::to_string(i) + "\n");
      done.fetch_add(1);
    });
  // Taken while they print, as a test waiting for a trace does.
  std::string text;
  while (done.load() < kThreads) text += fwtest::consoleTake();
  for (std::thread &th : threads) th.join();
  text += fwtest::consoleTake();
  std::set<std::string> seen;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    EXPECT_EQ(line.rfind("thread ", 0), 0u) << line;
    EXPECT_TRUE(seen.insert(line).second) << "twice: " << line;
  }
  EXPECT_EQ(seen.size(), size_t{kThreads * kLines});
}

TEST(ConsoleCapture, TextThatEndsNoLineComesOut) {
  fwtest::consoleTake();
  print("own, ");
  EXPECT_EQ(fwtest::consoleTake(), "own, ") << "the caller's own at once";
  std::thread([] { print("unended"); }).join();
  std::string text;
  for (int i = 0; i < 5000 && text.empty(); i++) {
    text += fwtest::consoleTake();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(text, "unended");
}

// The hook sees each line as its thread ends it, on that thread, while others may print.
TEST(ConsoleCapture, TheLineHookRunsOnThePrintingThreadWithEachEndedLine) {
  fwtest::consoleTake();
  std::vector<std::string> lines;
  std::thread::id on;
  fwtest::consoleOnLine([&](const std::string &line) {
    if (line == "inside\n") return;
    lines.push_back(line);
    on = std::this_thread::get_id();
    // Another thread printing while the hook runs is not held off by it.
    std::thread([] { print("inside\n"); }).join();
  });
  std::thread([] {
    print("one\ntw");
    print("o\n");
  }).join();
  fwtest::consoleOnLine(nullptr);
  print("three\n");
  EXPECT_NE(on, std::this_thread::get_id());
  EXPECT_EQ(lines, (std::vector<std::string>{"one\n", "two\n"}));
  EXPECT_EQ(fwtest::consoleTake(), "one\ninside\ntwo\ninside\nthree\n");
}

}  // namespace
