// What an opener of a node set up at the core (its camera devices, their sensors, 3A libraries,
// buffers and streams), as the commands it sent and the core accepted show it, so that an
// opener that goes without taking it down (a killed application) has it taken down for it.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "postbox_host.h"

namespace postbox {

class OpenerSetup {
 public:
  // A command of the opener's that the core answered with result 0.
  void accepted(const Message &cmd);
  // The commands that undo what is still set up, in the order an application's take-down
  // sends them (stream stop, buffers, 3A libraries, disconnect, sensor, device), each with its
  // instance word and arguments; what they cover is forgotten.
  std::vector<Message> undo(uint32_t firstCookie);
  bool empty() const { return held_.empty(); }

 private:
  struct Held {
    uint32_t rows = 0;   // a bit per row of the undo table
    uint32_t chain = 0;  // the buffer chain the buffer commands named
  };
  std::map<uint32_t, Held> held_;  // by instance
};

}  // namespace postbox
