// The port configuration reader over any procfs text, and the setting writer over any key and
// value. Input: byte 0 the port, then the text; its last line (after the last '\n') also gives
// "key value" for a setting.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "media_isp.h"

namespace {

struct Folder {
    std::string dir;
    Folder()
    {
        setenv("ISP_LOG_LEVEL", "0", 1);
        char tmpl[] = "/tmp/pipectl_procfs_XXXXXX";
        dir = mkdtemp(tmpl) ? tmpl : "/tmp";
        setenv("TALVERN_PROCFS_DIR", dir.c_str(), 1);
    }
} folder;

bool Terminated(const char *field, size_t room)
{
    return memchr(field, 0, room) != nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1) {
        return 0;
    }
    const std::string path = folder.dir + "/isp_subdev3";
    FILE *f = std::fopen(path.c_str(), "w");
    if (f == nullptr) {
        return 0;
    }
    std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);

    alignas(8) uint8_t handle[64] = {3};
    MediaIspPort_s port{};
    port.CamDeviceHandle = handle;
    const uint8_t n = data[0] % 4;
    FUZZ_CHECK(MediaIspCalibLoadIspConfig(&port, n) == 0);
    const MediaIspSensorInfo_s &s = port.SensorInfo;
    FUZZ_CHECK(Terminated(s.Name, sizeof s.Name) && Terminated(s.Calib, sizeof s.Calib));
    FUZZ_CHECK(Terminated(s.ManuJson, sizeof s.ManuJson) && Terminated(s.AutoJson, sizeof s.AutoJson));
    FUZZ_CHECK(Terminated(s.OneJson, sizeof s.OneJson) && Terminated(port.FusaJson, sizeof port.FusaJson));
    for (uint32_t t : port.pathOutType) {
        FUZZ_CHECK(t <= 1);
    }
    FUZZ_CHECK(port.OneJsonMode == (s.OneJson[0] != 0));

    // A setting from the text's last line: written whole and within 64 bytes, or refused.
    const std::string text(reinterpret_cast<const char *>(data + 1), size - 1);
    const std::string last = text.substr(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
    const size_t cut = last.find(' ');
    const std::string key = last.substr(0, cut);
    const std::string value = cut == std::string::npos ? "" : last.substr(cut + 1);
    f = std::fopen(path.c_str(), "w");
    if (f == nullptr) {
        return 0;
    }
    std::fclose(f);
    const int ret = MediaIspCalibSetIspConfig(&port, n, key.c_str(), value.c_str());
    FUZZ_CHECK(ret == 0 || ret == KVO_ERR_ILLEGAL_PARAM);
    f = std::fopen(path.c_str(), "r");
    char written[128] = {};
    const size_t got = f ? std::fread(written, 1, sizeof written, f) : 0;
    if (f != nullptr) {
        std::fclose(f);
    }
    if (ret != 0) {
        FUZZ_CHECK(got == 0);
    } else {
        FUZZ_CHECK(got <= 64 && got > 0 && written[got - 1] == 0);
        FUZZ_CHECK(std::strncmp(written, "port ", 5) == 0);
        // One setting: one '=', and nothing after it that could start another line or field.
        const char *eq = std::strchr(written, '=');
        FUZZ_CHECK(eq != nullptr && std::strchr(eq + 1, '=') == nullptr);
        for (const char *p = eq + 1; *p != 0; ++p) {
            const unsigned char c = static_cast<unsigned char>(*p);
            FUZZ_CHECK(c > ' ' && c != 0x7f);
        }
    }
    return 0;
}
