// Stands in for the board support's cycle-counter read.
#include <atomic>
#include <cstdint>

std::atomic<uint32_t> gCycleCount{0};

extern "C" uint32_t osReadCycleCounter(void) { return gCycleCount.load(); }
