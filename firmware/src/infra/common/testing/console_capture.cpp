#include "fw_console_capture.h"

#include <mutex>

#include "brn_serial.h"

namespace {
std::mutex lock;
// Never destroyed: threads may still print while the process exits.
std::string &captured = *new std::string;
}  // namespace

extern "C" void outbyte(char c)
{
    std::lock_guard<std::mutex> hold(lock);
    captured.push_back(c);
}

std::string fwtest::consoleTake()
{
    std::lock_guard<std::mutex> hold(lock);
    std::string out;
    out.swap(captured);
    return out;
}
