// What a test sees of libsnapdev: the calls it made and faults to answer in their place.
#ifndef SNAPDEV_TESTING_H
#define SNAPDEV_TESTING_H

#include <cstdint>
#include <string>
#include <vector>

#include "snapdev.h"

namespace snapdev {

struct LoggedCall {
    std::string call;       // "KvoCamDevice2DnrGetConfig"
    uint32_t command;       // mailbox command identifier
    uint32_t payloadBytes;  // bytes of payload sent
    bool data;              // answered by a data reply (else an acknowledgement)
    uint32_t instance, cookie;
    int result;
};

// The calls since the last take, oldest first.
SNAPDEV_API std::vector<LoggedCall> TakeCallLog();
// The named call answers result without a command sent; silent: as a core that never answers.
SNAPDEV_API void InjectFault(const std::string &call, int result, bool silent = false);
SNAPDEV_API void ClearFaults();

// A safety event as ApuIspNotifyFusaEventCallback received it.
struct SafetyEvent {
    uint32_t event;
    CamDeviceFuSaMisVal_t values;
    void *context;
};
SNAPDEV_API std::vector<SafetyEvent> TakeSafetyEvents();

// The mailbox's answer when no reply came in time.
constexpr int kNoAnswer = 255;

}  // namespace snapdev

#endif
