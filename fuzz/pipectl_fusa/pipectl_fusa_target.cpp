// The safety load and stop over any settings file. Input: byte 0 the kind of path (a file with
// the rest of the input, a folder, a missing file, an empty path), byte 1 the channel, byte 2
// the camera-device call that fails (none beyond the list), then the file's content.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz_support.h"
#include "media_isp.h"
#include "recording_cam_device.h"
#include "sub_module/fusa/media_isp_fusa_ctrl.h"

namespace {

struct Folder {
    std::string dir;
    Folder()
    {
        setenv("ISP_LOG_LEVEL", "0", 1);
        char tmpl[] = "/tmp/pipectl_fusa_XXXXXX";
        dir = mkdtemp(tmpl) ? tmpl : "/tmp";
        setenv("TALVERN_TUNING_DIR", dir.c_str(), 1);
        mkdir((dir + "/folder.json").c_str(), 0700);
    }
} folder;

const char *const kFailing[] = {
    "KvoCamDeviceFusaReset",         "KvoCamDeviceFusaCrcDisable",         "KvoCamDeviceFusaBistEnable",
    "KvoCamDeviceFusaCrcSetConfig",  "KvoCamDeviceFusaCrcGetConfig",       "KvoCamDeviceFusaGetVersion",
    "KvoCamDeviceFusaTimeoutEnable", "KvoCamDeviceIspNotifyRegisterEventCb", "KvoCamDeviceIspNotifyDeRegisterEventCb",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3) {
        return 0;
    }
    const std::string file = folder.dir + "/fusa.json";
    FILE *f = std::fopen(file.c_str(), "wb");
    if (f == nullptr) {
        return 0;
    }
    std::fwrite(data + 3, 1, size - 3, f);
    std::fclose(f);
    const std::string paths[] = {file, folder.dir + "/folder.json", folder.dir + "/none.json", ""};
    char path[256] = {};
    std::snprintf(path, sizeof path, "%s", paths[data[0] % 4].c_str());
    const uint8_t channel = data[1] % 6;  // 4 and 5 are refused

    g_camDevice.Reset();
    const size_t failing = data[2] % (sizeof kFailing / sizeof kFailing[0] + 1);
    g_camDevice.failCall = failing < sizeof kFailing / sizeof kFailing[0] ? kFailing[failing] : "";
    alignas(8) uint8_t handle[64] = {};
    auto ctx = std::make_unique<MediaIspEventDev_s>();
    MediaIspPort_s &port = ctx->IspPorts[2];
    port.CamDeviceHandle = handle;

    const int ret = MediaIspDeviceLoadFusa(ctx.get(), 2, channel, path);
    FUZZ_CHECK(ret == 0 || ret == -1 || ret == 1 || ret == KVO_ERR_UNEXIST || ret == KVO_ERR_ILLEGAL_PARAM);
    if (ret != 0) {
        FUZZ_CHECK(port.PathMask == 0);
    } else {
        FUZZ_CHECK(port.PathMask == (1u << channel));
        FUZZ_CHECK(port.FusaCfg != nullptr);
        const auto *cfg = static_cast<const MediaIspFusaCfg_t *>(port.FusaCfg);
        const bool *flags[] = {&cfg->enable, &cfg->eccEn, &cfg->pixCountEn, &cfg->timeOutEn, &cfg->bistEn,
                               &cfg->bistPowerUpEn, &cfg->crcOutRevEn, &cfg->crcXorEn, &cfg->crcEn};
        for (const bool *b : flags) {
            uint8_t byte;
            std::memcpy(&byte, b, 1);
            FUZZ_CHECK(byte <= 1);
        }
        // Disabled, the load only switched the mechanisms off.
        FUZZ_CHECK(cfg->enable || g_camDevice.calls.size() == 6);
        FUZZ_CHECK(port.FusaJson[sizeof port.FusaJson - 1] == 0);
    }
    const bool armed = port.PathMask != 0;
    const int stop = MediaIspDeviceStopFusa(ctx.get(), 2, channel);
    if (stop == 0) {
        // A stop frees the record of an armed port; a failed load's record waits for the next parse.
        FUZZ_CHECK(port.PathMask == 0 && (!armed || port.FusaCfg == nullptr));
    } else {
        FUZZ_CHECK(armed && port.PathMask != 0);
    }
    MediaIspFusaFree(&port);
    return 0;
}
