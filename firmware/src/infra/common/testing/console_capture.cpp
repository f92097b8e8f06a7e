#include "fw_console_capture.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "brn_serial.h"

namespace {
using Clock = std::chrono::steady_clock;
// A thread that printed part of a line this long ago has stopped within it: it ends no line.
// Sooner it may only have been held off the processor in the middle of a trace, which a loaded
// machine does for tens of milliseconds.
constexpr auto kUnended = std::chrono::seconds(1);

// A thread's line in progress: the formatter prints byte by byte, and two threads tracing at
// once would mix their lines, which the tests compare. A line joins the text when it ends.
struct Line {
    std::string text;
    Clock::time_point last;
};
std::mutex lock;
// Never destroyed: threads may still print while the process exits.
std::string &captured = *new std::string;
auto &pending = *new std::unordered_map<std::thread::id, Line>;
using LineFn = std::function<void(const std::string &)>;
auto &onLine = *new std::shared_ptr<const LineFn>;
}  // namespace

extern "C" void outbyte(char c)
{
    std::shared_ptr<const LineFn> fn;
    std::string ended;
    {
        std::lock_guard<std::mutex> hold(lock);
        Line &line = pending[std::this_thread::get_id()];
        line.text.push_back(c);
        if (c != '\n') {
            line.last = Clock::now();
            return;
        }
        captured += line.text;
        fn = onLine;
        if (fn) ended = line.text;
        line.text.clear();
    }
    // Outside the lock: what f waits for may print.
    if (fn) (*fn)(ended);
}

void fwtest::consoleOnLine(std::function<void(const std::string &line)> f)
{
    std::lock_guard<std::mutex> hold(lock);
    onLine = f ? std::make_shared<const LineFn>(std::move(f)) : nullptr;
}

// A line left unended is given with the rest once its thread has stopped within it, or at once
// when it is the caller's own.
std::string fwtest::consoleTake()
{
    std::lock_guard<std::mutex> hold(lock);
    const std::thread::id self = std::this_thread::get_id();
    const Clock::time_point now = Clock::now();
    for (auto it = pending.begin(); it != pending.end();) {
        Line &line = it->second;
        if (!line.text.empty() && it->first != self && now - line.last < kUnended) {
            ++it;
            continue;
        }
        captured += line.text;
        it = pending.erase(it);
    }
    std::string out;
    out.swap(captured);
    return out;
}
