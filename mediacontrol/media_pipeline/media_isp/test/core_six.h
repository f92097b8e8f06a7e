// Core 6 as a firmware process behind the host bridge, initialised through libpostbox as the
// service's mailbox 0: the Linux end the control benchmarks measure against.
#pragma once

#include <signal.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cam_device_api.h"
#include "isi_sensor_types.h"
#include "core_process.h"
#include "mailbox_user.h"
#include "soc_testing.h"

namespace benchcore {

// A record's bytes behind the instance word, for a command's payload.
template <class... R>
std::vector<uint8_t> Payload(uint32_t instance, const R &...records)
{
    std::vector<uint8_t> out(4);
    std::memcpy(out.data(), &instance, 4);
    (out.insert(out.end(), reinterpret_cast<const uint8_t *>(&records),
                reinterpret_cast<const uint8_t *>(&records) + sizeof records),
     ...);
    return out;
}

class CoreSix {
public:
    explicit CoreSix(const char *name) : dir_(name) {}
    ~CoreSix()
    {
        if (up_) {
            MailBoxDeInit(0);
        }
        if (bridge_) {
            bridge_->stop(SIGTERM);
        }
    }

    bool Start(const char *bridgeProgram)
    {
        if (dir_.path().empty()) {
            return false;
        }
        const std::string prefix = dir_.path() + "/mailbox_dev";
        core_ = std::make_unique<coretest::CoreProcess>(6, coretest::CoreProcess::Mailbox::None);
        if (!core_->console_has("Waiting for APU_2_RPU_MB_CMB_INIT_FIRMWARE command")) {
            return Fail("core 6 did not come up");
        }
        bridge_ = std::make_unique<soc_testing::Child>(std::vector<std::string>{bridgeProgram, "--node", prefix, "0"},
                                                       std::vector<std::string>{"SOC_MEMORY_FILE=" + core_->memory()});
        if (!bridge_->wait_for("ready " + prefix + "_0")) {
            return Fail("the bridge did not come up");
        }
        setenv("TALVERN_MAILBOX_NODE", prefix.c_str(), 1);
        map_media_to_mbox[0] = 0;
        if (MailBoxInit(0) != 0) {
            return Fail("the mailbox did not open");
        }
        up_ = true;
        return Command(APU_2_RPU_MB_CMB_INIT_FIRMWARE, {}) == 0 || Fail("the initialise command was not answered");
    }

    // One command with its payload sent under a new cookie: 0, or the send's failure.
    int Send(uint32_t id, const std::vector<uint8_t> &payload)
    {
        auto packet = std::make_unique<Payload_packet>();
        std::memset(packet.get(), 0, sizeof *packet);
        packet->type = CMD;
        packet->cmd_id = id;
        packet->cookie = ++cookie_;
        packet->payload_size = static_cast<uint32_t>(payload.size());
        std::memcpy(packet->payload_data, payload.data(), payload.size());
        return Send_Command(0, static_cast<int>(id), packet.get(), sizeof *packet, 0, 0);
    }

    // One command with its payload, answered by its acknowledgement's result.
    int Command(uint32_t id, const std::vector<uint8_t> &payload)
    {
        if (Send(id, payload) != 0) {
            return -1;
        }
        return apu_wait_for_ACK(0, cookie_);
    }

    // One command whose answer's bytes from at on are copied to out.
    int Query(uint32_t id, const std::vector<uint8_t> &payload, void *out, uint32_t at, uint32_t bytes)
    {
        if (Send(id, payload) != 0) {
            return -1;
        }
        auto answer = std::make_unique<uint8_t[]>(MBOX_MAX_PAYLOAD);
        const int ret = apu_wait_for_mb_data(0, cookie_, answer.get());
        if (ret == 0 && at + bytes <= MBOX_MAX_PAYLOAD) {
            std::memcpy(out, answer.get() + at, bytes);
        }
        return ret;
    }

    // A camera with the sensor the core's board carries (SOC_CAMERA_SENSOR when the core
    // started) on ISP 0 as the given instance: created, its driver mapped and registered, the
    // sensor opened in mode 0; connected with the module mask when asked.
    bool SetUpSensor(uint32_t instance, const char *sensor, bool connect, uint32_t modules = 0)
    {
        constexpr uint8_t kFmcMax96716 = 1;
        constexpr uint32_t kMappingNameBytes = 50;
        CamDeviceCreateConfig create = {};
        create.ispHwId = 0;
        create.inputType = CAMDEV_INPUT_TYPE_SENSOR;
        std::snprintf(create.sensorName, sizeof create.sensorName, "%s", sensor);
        create.workMode = 1;
        create.mcmPortId = 1;
        create.mcmOperation = 1;
        create.outputType = 1;
        std::vector<uint8_t> mapping = Payload(instance);
        mapping.resize(4 + kMappingNameBytes + 4 + sizeof(IsiCamDrvConfig_t));
        std::memcpy(mapping.data() + 4, sensor, std::min<size_t>(std::strlen(sensor), kMappingNameBytes - 1));
        IsiCamDrvConfig_t driver = {};
        const uint32_t mode = 0;
        int steps[5] = {Command(APU_2_RPU_MB_CMD_FMC_ID_SELECT, Payload(instance, kFmcMax96716)),
                        Command(APU_2_RPU_MB_CMD_CREATE_INSTANCE, Payload(instance, create)), -1, -1, -1};
        if (steps[0] == 0 && steps[1] == 0) {
            steps[2] = Query(APU_2_RPU_MB_CMD_SENSOR_MAPPING, mapping, &driver, 4 + kMappingNameBytes + 4,
                             sizeof driver);
        }
        if (steps[2] == 0) {
            driver.instanceId = instance;
            steps[3] = Command(APU_2_RPU_MB_CMD_SENSOR_DRV_HANDLE_REG, Payload(instance, driver));
        }
        if (steps[3] == 0) {
            steps[4] = Command(APU_2_RPU_MB_CMD_SENSOR_OPEN, Payload(instance, mode));
        }
        const int connected = steps[4] == 0 && connect
                                  ? Command(APU_2_RPU_MB_CMD_CONNECT_CAMERA, Payload(instance, modules))
                                  : 0;
        if (steps[4] != 0 || connected != 0) {
            std::fprintf(stderr, "core 6 sensor set-up: FMC %d, create %d, mapping %d, registration %d, open %d, connect %d\n",
                         steps[0], steps[1], steps[2], steps[3], steps[4], connected);
            return false;
        }
        return true;
    }

    // A 64 x 64 test-pattern camera on ISP 0 as the given instance, created with its input.
    bool CreateTestPattern(uint32_t instance)
    {
        CamDeviceCreateConfig create = {};
        create.ispHwId = 0;
        create.inputType = CAMDEV_INPUT_TYPE_TPG;
        create.workMode = 1;
        create.mcmPortId = 1;
        create.mcmOperation = 1;
        create.outputType = 1;
        CamDevicePipeInFmt_t in = {};
        in.width = 64, in.height = 64, in.bitDepth = 2, in.bayerPattern = CAMDEV_RAW_RGB_PAT_RGGB;
        const uint32_t inputPath = 2;
        const int created = Command(APU_2_RPU_MB_CMD_CREATE_INSTANCE, Payload(instance, create));
        const int format = Command(APU_2_RPU_MB_CMD_SET_IN_FORMAT, Payload(instance, inputPath, in));
        if (created != 0 || format != 0) {
            std::fprintf(stderr, "core 6 set-up: create %d, input format %d\n", created, format);
            return false;
        }
        return true;
    }
    bool Connect(uint32_t instance, uint32_t modules)
    {
        const int connected = Command(APU_2_RPU_MB_CMD_CONNECT_CAMERA, Payload(instance, modules));
        if (connected != 0) {
            std::fprintf(stderr, "core 6 set-up: connect %d\n", connected);
        }
        return connected == 0;
    }
    // The test-pattern camera, connected with the blocks of the module mask.
    bool ConnectTestPattern(uint32_t instance, uint32_t modules = 0)
    {
        return CreateTestPattern(instance) && Connect(instance, modules);
    }

    const std::string &Folder() const { return dir_.path(); }
    // The core's SoC memory file, where the device models' state lies.
    std::string Memory() const { return core_ ? core_->memory() : std::string(); }
    // The core's console, for a failure's message.
    std::string Console() const { return core_ ? core_->console() : std::string(); }

private:
    static bool Fail(const char *what)
    {
        std::fprintf(stderr, "core 6 set-up: %s\n", what);
        return false;
    }

    soc_testing::ScratchDir dir_;
    std::unique_ptr<coretest::CoreProcess> core_;
    std::unique_ptr<soc_testing::Child> bridge_;
    bool up_ = false;
    uint32_t cookie_ = 0;
};

}  // namespace benchcore
