// Test helpers: ini models as plain values, section queues with automatic cleanup, and the
// tracer's output captured in memory.
#pragma once

#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "basekit_testing.h"
#include "t_common_tracer.h"
#include "t_initialization.h"

namespace ini_test {

using Text = std::optional<std::string>;  // nullopt: a NULL text

struct Member {
  Text key = {};
  Text value = {};
  Text comment = {};
  bool operator==(const Member&) const = default;
};

struct Section {
  std::vector<std::string> comments = {};
  Text header = {};
  std::vector<Member> members = {};
  bool operator==(const Section&) const = default;
};

using Model = std::vector<Section>;

void PrintTo(const Member& member, std::ostream* pOut);
void PrintTo(const Section& section, std::ostream* pOut);

// A section queue that frees its sections.
class Queue {
 public:
  Queue();
  ~Queue();
  Queue(const Queue&) = delete;
  Queue& operator=(const Queue&) = delete;
  TCommonDQueueHandle_t handle() const { return handle_; }

 private:
  TCommonDQueueHandle_t handle_ = 0;
};

// Appends the model's sections to the queue.
void build(const Model& model, TCommonDQueueHandle_t hQueue);
// The queue's sections as values; the queue keeps them in their order.
Model dump(TCommonDQueueHandle_t hQueue);

// Parses the bytes of text (NULs included) into the queue.
RESULT parse(std::string_view text, TCommonDQueueHandle_t hQueue);
// Renders the queue; the text is empty unless the answer is RET_SUCCESS.
RESULT render(TCommonDQueueHandle_t hQueue, std::string* pText);

// A test name made of the case's description.
std::string caseName(const char* pDescription);

// Every trace line at Warning and above, captured while it lives.
class TraceCapture : public basekit_test::TraceCapture {
 public:
  TraceCapture() : basekit_test::TraceCapture(TCommonTracerLevel_Warning) {}
};

}  // namespace ini_test
