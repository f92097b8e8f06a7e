// A scripted firmware core for the driver's guest tests: it answers every command core 0
// receives as the camera device would (success, a sensor driver record for the mapping, one
// 1920 x 1080 12-bit RGGB mode at 30 fps for the query, the path mask it was last given), and
// records what it received. A command id can be answered with a failure or left unanswered.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "cam_device_api.h"
#include "fw_end.h"

namespace fw {

struct Received {
    uint32_t cmd;
    uint32_t cookie;
    uint32_t instance;
    std::vector<uint8_t> payload;  // payload_size bytes
};

class Script {
public:
    explicit Script(const End& end, unsigned rpu = 0);
    ~Script();
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

    // The next command `cmd` is answered with `result`; 0 leaves it unanswered when `silent`.
    void fail(uint32_t cmd, uint32_t result) { std::lock_guard lock(mutex_); fail_[cmd] = result; }
    void silence(uint32_t cmd) { std::lock_guard lock(mutex_); silent_[cmd] = true; }
    void clear_faults() { std::lock_guard lock(mutex_); fail_.clear(); silent_.clear(); }

    // The sensor type of the mode the query reports (1: stitching HDR).
    void sensor_type(uint32_t type) { sensor_type_ = type; }

    // The query's whole answer instead of the one mode.
    void query(const CamDeviceSensorQuery_t& q) { std::lock_guard lock(mutex_); query_ = q; has_query_ = true; }

    std::vector<Received> take_log();
    std::vector<uint32_t> take_ids();
    uint8_t path_mask() const { return mask_; }

private:
    void serve();

    const End& end_;
    unsigned rpu_;
    std::mutex mutex_;
    std::map<uint32_t, uint32_t> fail_;
    std::map<uint32_t, bool> silent_;
    CamDeviceSensorQuery_t query_{};
    bool has_query_ = false;
    std::vector<Received> log_;
    std::atomic<uint8_t> mask_{0};
    std::atomic<uint32_t> sensor_type_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace fw
