/*
 * Plays the firmware end of the mailbox on a thread of its own: each command is taken, logged,
 * matched against the injected faults and, unless silenced, answered. Tests steer it from their
 * own threads, so the log, the faults and the query answer are shared under mutex_, while the
 * mask, sensor type and stop flag are atomics.
 */
#include "fw_script.h"

#include <cstring>

#include "cam_device_api.h"
#include "mbox_cmd_list.h"

namespace fw {

// The thread starts during construction; thread_ is declared last, so the members serve() uses
// exist by then. The End is held by reference and must outlive the script.
Script::Script(const End& end, unsigned rpu) : end_(end), rpu_(rpu), thread_([this] { serve(); }) {}

Script::~Script()
{
    // serve() tests the flag once per pass, so the join waits for the current pass to finish.
    stop_ = true;
    thread_.join();
}

std::vector<Received> Script::take_log()
{
    std::lock_guard lock(mutex_);
    std::vector<Received> out;
    // Swapping under the lock hands out each command once; take_ids() empties the same log.
    out.swap(log_);
    return out;
}

std::vector<uint32_t> Script::take_ids()
{
    std::vector<uint32_t> ids;
    for (const auto& r : take_log()) {
        ids.push_back(r.cmd);
    }
    return ids;
}

void Script::serve()
{
    while (!stop_) {
        Msg cmd = end_.take(rpu_, 20);
        if (!cmd) {
            continue;
        }
        const payload_template& p = cmd->packet;
        Received r{cmd->msg_id, p.cookie, 0,
                   std::vector<uint8_t>(p.payload, p.payload + std::min<uint32_t>(p.payload_size, MBOX_MAX_PAYLOAD))};
        std::memcpy(&r.instance, p.payload, 4);
        uint32_t result = 0;
        bool silent = false;
        {
            std::lock_guard lock(mutex_);
            log_.push_back(r);
            // A fault is used up by the first command with its id, and that command is logged even
            // when it gets no reply.
            if (auto f = fail_.find(cmd->msg_id); f != fail_.end()) {
                result = f->second;
                fail_.erase(f);
            }
            if (auto s = silent_.find(cmd->msg_id); s != silent_.end()) {
                silent = true;
                silent_.erase(s);
            }
        }
        if (silent) {
            continue;
        }
        Msg reply = reply_to(*cmd, MB_CMD_GET_SUCCESS, result);
        uint8_t* out = reply->packet.payload;
        switch (cmd->msg_id) {
        case APU_2_RPU_MB_CMD_SENSOR_MAPPING: {
            const uint32_t drv[5] = {0x11, 0x22, 0x33, 0x44, 0};
            std::memcpy(out + 58, drv, sizeof(drv));
            break;
        }
        case APU_2_RPU_MB_CMD_SENSOR_QUERY: {
            CamDeviceSensorQuery_t q{};
            q.number = 1;
            q.sensorModeInfo[0].size.width = 1920;
            q.sensorModeInfo[0].size.height = 1080;
            q.sensorModeInfo[0].bitWidth = 12;
            q.sensorModeInfo[0].bayerPattern = static_cast<CamDeviceRawPattern_t>(0);
            q.sensorModeInfo[0].maxFps = 30;
            q.sensorModeInfo[0].sensorType = static_cast<CamDeviceSensorType_t>(sensor_type_.load());
            {
                std::lock_guard lock(mutex_);
                if (has_query_) {
                    // An answer given through query() replaces the whole default mode, including
                    // the type set by sensor_type().
                    q = query_;
                }
            }
            std::memcpy(out + 4, &q, sizeof(q));
            break;
        }
        case APU_2_RPU_MB_CMD_GET_PATH_STREAMING:
            out[4] = mask_;
            break;
        case APU_2_RPU_MB_CMD_SET_PATH_STREAMING:
            // A SET answered with a failure keeps the old mask: with mask 1, a failed SET of 3
            // leaves the next GET answering 1.
            if (result == 0) {
                mask_ = p.payload[4];
            }
            break;
        default:
            break;
        }
        end_.send(rpu_, *reply);
    }
}

}  // namespace fw
