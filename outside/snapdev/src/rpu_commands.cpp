// The commands a firmware core sends to Linux, taken on the mailbox's reader thread: the
// virtual sensor's go to the sensor library's entry, safety and ISP events to the handler the
// instance registered (then acknowledged), full buffers to the instance's queue.
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "mailbox_user.h"
#include "mbox_msg.h"
#include "result_codes.h"
#include "snapdev.h"
#include "snapdev_handlers.h"

namespace snapdev {
namespace {

constexpr uint32_t kEventHead = 8;  // instance, event
constexpr size_t kFullBuffersKept = 64;

struct SensorServer {
    std::mutex lock;
    SnapdevSensorServe_t serve = nullptr;
    void *context = nullptr;
};

SensorServer &sensor()
{
    static SensorServer s;
    return s;
}

struct FullBuffers {
    std::mutex lock;
    std::map<std::pair<uint32_t, uint32_t>, std::deque<std::vector<uint8_t>>> byInstance;
};

FullBuffers &full()
{
    static FullBuffers f;
    return f;
}

// The answer a core waits for: the command's cookie, the command as processed command.
int Acknowledge(int isp, const Payload_packet &cmd, int result)
{
    // A packet is 16 KB: the reader thread's own, kept.
    thread_local Payload_packet answer;
    std::memset(&answer, 0, offsetof(Payload_packet, payload_data));
    answer.type = RESP;
    answer.cookie = cmd.cookie;
    answer.payload_size = 0;
    // The core routes an answer to the thread waiting for it by the instance word it starts
    // with: without it the answer is dropped and the sender waits out its time-out.
    if (cmd.payload_size >= sizeof(uint32_t) && cmd.payload_size <= MBOX_MAX_PAYLOAD) {
        answer.payload_size = sizeof(uint32_t);
        std::memcpy(answer.payload_data, cmd.payload_data, sizeof(uint32_t));
    }
    answer.resp_field.processed_cmdid = cmd.cmd_id;
    answer.resp_field.error_subcode_t = static_cast<uint32_t>(result);
    return Send_Response(isp, MB_CMD_RES_SUCCESS, &answer, sizeof answer, 0, 0);
}

bool IsSensorCommand(uint32_t id)
{
    return id >= RPU_2_APU_MB_CMD_IsiCreateIss && id <= RPU_2_APU_MB_CMD_IsiReadRegIss;
}

int ServeSensor(int isp, const Payload_packet &cmd)
{
    SnapdevSensorServe_t serve;
    void *ctx;
    {
        std::lock_guard hold(sensor().lock);
        serve = sensor().serve;
        ctx = sensor().context;
    }
    if (serve == nullptr) {
        return Acknowledge(isp, cmd, RET_NOT_SUPPORT);
    }
    // The sensor library takes the core's packet layout: the same head but the command word.
    thread_local payload_template in;
    thread_local payload_template out;
    std::memset(&in, 0, offsetof(payload_template, payload));
    in.type = cmd.type;
    in.cookie = cmd.cookie;
    in.payload_size = cmd.payload_size > MBOX_MAX_PAYLOAD ? MBOX_MAX_PAYLOAD : cmd.payload_size;
    in.resp_field = cmd.resp_field;
    std::memcpy(in.payload, cmd.payload_data, in.payload_size);
    uint32_t answerId = MB_CMD_RES_SUCCESS;
    const int outcome = serve(ctx, cmd.cmd_id, &in, &out, &answerId);
    if (outcome == 1) {
        return 0;  // silent
    }
    if (outcome < 0) {
        return Acknowledge(isp, cmd, RET_NOT_SUPPORT);
    }
    thread_local Payload_packet answer;
    answer.type = out.type;
    answer.cookie = out.cookie;
    answer.payload_size = out.payload_size > MBOX_MAX_PAYLOAD ? MBOX_MAX_PAYLOAD : out.payload_size;
    answer.resp_field = out.resp_field;
    std::memcpy(answer.payload_data, out.payload, answer.payload_size);
    return Send_Response(isp, static_cast<int>(answerId), &answer, sizeof answer, 0, 0);
}

// The event words and data after them; a packet too short for its head reaches no handler.
int ServeEvent(int isp, const Payload_packet &cmd, HandlerKind kind)
{
    if (cmd.payload_size < kEventHead || cmd.payload_size > MBOX_MAX_PAYLOAD) {
        return Acknowledge(isp, cmd, RET_INVALID_PARM);
    }
    uint32_t instance = 0;
    uint32_t event = 0;
    std::memcpy(&instance, cmd.payload_data, 4);
    std::memcpy(&event, cmd.payload_data + 4, 4);
    Handler h{};
    if (!FindHandler(static_cast<uint32_t>(isp), instance, kind, h) ||
        (kind == HandlerKind::Notify && h.event != event)) {
        return Acknowledge(isp, cmd, RET_NOT_AVAILABLE);
    }
    // The values the handler reads, whole even when the core sent fewer.
    thread_local uint8_t data[MBOX_MAX_PAYLOAD];
    std::memset(data, 0, sizeof(CamDeviceFuSaMisVal_t));
    std::memcpy(data, cmd.payload_data + kEventHead, cmd.payload_size - kEventHead);
    if (kind == HandlerKind::Fusa) {
        auto fn = reinterpret_cast<CamDeviceEventFunc_t>(h.func);
        fn(static_cast<CamDeviceEventId_t>(event), reinterpret_cast<CamDeviceFuSaMisVal_t *>(data), h.context);
    } else {
        auto fn = reinterpret_cast<ispNotifyEventFunc_t>(h.func);
        fn(static_cast<ispNotifyEventId_t>(event), data, h.context);
    }
    return Acknowledge(isp, cmd, RET_SUCCESS);
}

int KeepFullBuffer(int isp, const Payload_packet &cmd)
{
    if (cmd.payload_size < 4 || cmd.payload_size > MBOX_MAX_PAYLOAD) {
        return Acknowledge(isp, cmd, RET_INVALID_PARM);
    }
    uint32_t instance = 0;
    std::memcpy(&instance, cmd.payload_data, 4);
    {
        std::lock_guard hold(full().lock);
        auto &q = full().byInstance[{static_cast<uint32_t>(isp), instance}];
        // A client that takes none loses the oldest, not the core's answer.
        if (q.size() == kFullBuffersKept) {
            q.pop_front();
        }
        q.emplace_back(cmd.payload_data, cmd.payload_data + cmd.payload_size);
    }
    return Acknowledge(isp, cmd, RET_SUCCESS);
}

}  // namespace
}  // namespace snapdev

using namespace snapdev;

extern "C" {

void SnapdevSetSensorServer(SnapdevSensorServe_t serve, void *context)
{
    std::lock_guard hold(sensor().lock);
    sensor().serve = serve;
    sensor().context = context;
}

int SnapdevTakeFullBuffer(uint32_t isp, uint32_t instance, uint8_t *payload, uint32_t room, uint32_t *size)
{
    if (payload == nullptr || size == nullptr) {
        return RET_NULL_POINTER;
    }
    std::lock_guard hold(full().lock);
    auto it = full().byInstance.find({isp, instance});
    if (it == full().byInstance.end() || it->second.empty()) {
        return RET_NOT_AVAILABLE;
    }
    const std::vector<uint8_t> &b = it->second.front();
    if (b.size() > room) {
        return RET_OUT_OF_RANGE;
    }
    std::memcpy(payload, b.data(), b.size());
    *size = static_cast<uint32_t>(b.size());
    it->second.pop_front();
    return RET_SUCCESS;
}

SNAPDEV_API int ParseAndProcessRpuCmd(int isp_id, Payload_packet *cmd)
{
    if (cmd == nullptr) {
        return RET_NULL_POINTER;
    }
    const uint32_t id = cmd->cmd_id;
    if (IsSensorCommand(id)) {
        return ServeSensor(isp_id, *cmd);
    }
    switch (id) {
    case RPU_2_APU_MB_CMD_FUSA_EVENT_CB:
        return ServeEvent(isp_id, *cmd, HandlerKind::Fusa);
    case RPU_2_APU_MB_CMD_ISP_NOTIFY_EVENT_CB:
        return ServeEvent(isp_id, *cmd, HandlerKind::Notify);
    case RPU_2_APU_MB_CMD_FULL_BUFFER_INFORM:
        return KeepFullBuffer(isp_id, *cmd);
    default:
        return Acknowledge(isp_id, *cmd, RET_NOT_SUPPORT);
    }
}

}  // extern "C"
