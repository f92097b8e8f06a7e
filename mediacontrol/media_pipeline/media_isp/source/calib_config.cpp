// The port's configuration in the driver's procfs text: read as one key table {key, field,
// room}, one setting written as "port %d %s=%s", the path accessors, and the check that a path
// named there is a regular file below the tuning folder before anything opens it.
#include <sys/stat.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cam_device_calls.h"
#include "media_hal_log.h"
#include "media_isp.h"

namespace {

constexpr const char *kTag = "ISP_MEDIA_ISP_DEVICE";
constexpr size_t kSettingRoom = 64;  // the driver takes one setting of at most 63 characters

std::string Env(const char *name, const char *fallback)
{
    const char *v = std::getenv(name);
    return v != nullptr && *v != 0 ? v : fallback;
}

std::string ProcPath(const MediaIspPort_s *port)
{
    uint32_t isp = 0;
    std::memcpy(&isp, port->CamDeviceHandle, sizeof isp);
    return Env("TALVERN_PROCFS_DIR", "/proc/kvo") + "/isp_subdev" + std::to_string(isp);
}

uint32_t IspOf(const MediaIspPort_s *port)
{
    uint32_t isp = 0;
    std::memcpy(&isp, port->CamDeviceHandle, sizeof isp);
    return isp;
}

// A text field of the port: its room includes the terminator.
struct Key {
    const char *key;
    size_t offset;  // in MediaIspPort_s
    size_t room;
};

#define PORT_FIELD_(member) offsetof(MediaIspPort_s, member), sizeof(MediaIspPort_s::member)

const Key kTextKeys[] = {
    {"sensor", offsetof(MediaIspPort_s, SensorInfo.Name), sizeof(MediaIspSensorInfo_s::Name)},
    {"calib", offsetof(MediaIspPort_s, SensorInfo.Calib), sizeof(MediaIspSensorInfo_s::Calib)},
    {"auto_json", offsetof(MediaIspPort_s, SensorInfo.AutoJson), sizeof(MediaIspSensorInfo_s::AutoJson)},
    {"manu_json", offsetof(MediaIspPort_s, SensorInfo.ManuJson), sizeof(MediaIspSensorInfo_s::ManuJson)},
    {"one_json", offsetof(MediaIspPort_s, SensorInfo.OneJson), sizeof(MediaIspSensorInfo_s::OneJson)},
    {"fusa_json", PORT_FIELD_(FusaJson)},
};

#undef PORT_FIELD_

// The value after "<key> <spaces>: " when the line has that key, else null.
const char *ValueOf(const char *line, const char *key)
{
    const size_t n = std::strlen(key);
    if (std::strncmp(line, key, n) != 0) {
        return nullptr;
    }
    const char *p = line + n;
    while (*p == ' ' || *p == '\t') {
        ++p;
    }
    if (*p != ':') {
        return nullptr;
    }
    ++p;
    while (*p == ' ' || *p == '\t') {
        ++p;
    }
    return p;
}

// The first token of a value; false when there is none or it does not fit its field whole.
bool Token(const char *value, char *out, size_t room)
{
    size_t n = 0;
    while (value[n] != 0 && !std::isspace(static_cast<unsigned char>(value[n]))) {
        ++n;
    }
    if (n == 0 || n >= room) {
        return false;
    }
    std::memcpy(out, value, n);
    out[n] = 0;
    return true;
}

void OutputTypes(MediaIspPort_s *port, const char *value)
{
    for (uint32_t &type : port->pathOutType) {
        while (*value == ' ' || *value == '\t') {
            ++value;
        }
        char token[64] = {};
        const bool got = Token(value, token, sizeof token);
        value += std::strlen(token);
        if (got && std::strncmp(token, "memory", 6) == 0) {
            type = 0;
        } else if (got && std::strncmp(token, "stream", 6) == 0) {
            type = 1;
        } else {
            MEDIA_LOGE(kTag, "unkown type, force to memory\n");
            type = 0;
        }
    }
}

void ParseLine(MediaIspPort_s *port, const char *line)
{
    auto *base = reinterpret_cast<uint8_t *>(port);
    if (const char *v = ValueOf(line, "mode")) {
        unsigned mode = 0;
        char end = 0;
        if (std::sscanf(v, "%u%c", &mode, &end) >= 1 && mode <= UINT8_MAX) {
            port->SensorInfo.Mode = static_cast<uint8_t>(mode);
        }
        return;
    }
    if (const char *v = ValueOf(line, "output_type")) {
        OutputTypes(port, v);
        return;
    }
    for (const Key &k : kTextKeys) {
        if (const char *v = ValueOf(line, k.key)) {
            char token[256] = {};
            if (Token(v, token, k.room)) {
                std::memcpy(base + k.offset, token, std::strlen(token) + 1);
            } else if (*v != 0 && *v != '\n') {
                MEDIA_LOGE(kTag, "%s: %s value does not fit its %zu bytes, kept\n", __func__, k.key, k.room);
            }
            return;
        }
    }
}

// Copies a path field into out (a zeroed 256-byte buffer); 4 when empty.
int GetPath(const MediaIspPort_s *port, const char *field, char *out, const char *func, const char *what, bool info)
{
    if (port == nullptr || out == nullptr) {
        MEDIA_LOGE(kTag, "%s: null pointer of handle\n", func);
        return KVO_ERR_NULL_PTR;
    }
    const size_t n = strnlen(field, 256);
    if (n == 0 || n == 256) {
        if (info) {
            MEDIA_LOGI(kTag, "%s: get null string of %s\n", func, what);
        } else {
            MEDIA_LOGE(kTag, "%s: get null string of %s\n", func, what);
        }
        return KVO_ERR_ILLEGAL_PARAM;
    }
    std::memcpy(out, field, n);
    return 0;
}

bool SafeValue(const char *value)
{
    for (const char *p = value; *p != 0; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (std::iscntrl(c) || std::isspace(c) || c == '=') {
            return false;
        }
    }
    return *value != 0;
}

}  // namespace

extern "C" {

MEDIA_ISP_API int MediaIspCalibGetCalib(MediaIspPort_s *IspPort, uint8_t, char *Path)
{
    return GetPath(IspPort, IspPort ? IspPort->SensorInfo.Calib : nullptr, Path, __func__, "calib", false);
}

MEDIA_ISP_API int MediaIspCalibGetManuJson(MediaIspPort_s *IspPort, uint8_t, char *Path)
{
    return GetPath(IspPort, IspPort ? IspPort->SensorInfo.ManuJson : nullptr, Path, __func__, "manual json", false);
}

MEDIA_ISP_API int MediaIspCalibGetAutoJson(MediaIspPort_s *IspPort, uint8_t, char *Path)
{
    return GetPath(IspPort, IspPort ? IspPort->SensorInfo.AutoJson : nullptr, Path, __func__, "auto json", false);
}

MEDIA_ISP_API int MediaIspCalibGetOneJson(MediaIspPort_s *IspPort, uint8_t, char *Path)
{
    return GetPath(IspPort, IspPort ? IspPort->SensorInfo.OneJson : nullptr, Path, __func__, "one json", true);
}

MEDIA_ISP_API int MediaIspCalibLoadIspConfig(MediaIspPort_s *IspPort, uint8_t Port)
{
    if (IspPort == nullptr || IspPort->CamDeviceHandle == nullptr) {
        MEDIA_LOGE(kTag, "%s: null pointer of handle\n", __func__);
        return KVO_ERR_NULL_PTR;
    }
    const std::string path = ProcPath(IspPort);
    FILE *f = std::fopen(path.c_str(), "r");
    if (f == nullptr) {
        MEDIA_LOGE(kTag, "%s: failed to open %s\n", __func__, path.c_str());
        return 1;
    }
    const int isp = static_cast<int>(IspOf(IspPort));
    int curIsp = 0;
    unsigned curPort = 0;
    char *line = nullptr;
    size_t cap = 0;
    // Lines are read whole, so a path fills its 256-byte field however long the line is.
    while (getline(&line, &cap, f) >= 0) {
        if (std::strncmp(line, "isp", 3) == 0) {
            int i = 0;
            unsigned char p = 0;
            if (std::sscanf(line, "isp%d port%hhu", &i, &p) == 2) {
                curIsp = i;
                curPort = p;
            }
            continue;
        }
        if (curIsp == isp && curPort == Port) {
            ParseLine(IspPort, line);
        }
    }
    std::free(line);
    std::fclose(f);
    IspPort->OneJsonMode = IspPort->SensorInfo.OneJson[0] != 0;
    const MediaIspSensorInfo_s &s = IspPort->SensorInfo;
    MEDIA_LOGI(kTag, "%s: parse %s info:\n", __func__, path.c_str());
    MEDIA_LOGI(kTag, "%s: isp : %d\n", __func__, isp);
    MEDIA_LOGI(kTag, "%s: port: %d\n", __func__, Port);
    MEDIA_LOGI(kTag, "%s: output_type: %u %u %u %u\n", __func__, IspPort->pathOutType[0], IspPort->pathOutType[1],
               IspPort->pathOutType[2], IspPort->pathOutType[3]);
    MEDIA_LOGI(kTag, "%s: name: %.64s\n", __func__, s.Name);
    MEDIA_LOGI(kTag, "%s: mode: %d\n", __func__, s.Mode);
    MEDIA_LOGI(kTag, "%s: calib : %.256s\n", __func__, s.Calib);
    MEDIA_LOGI(kTag, "%s: manu_json: %.256s\n", __func__, s.ManuJson);
    MEDIA_LOGI(kTag, "%s: auto_json: %.256s\n", __func__, s.AutoJson);
    MEDIA_LOGI(kTag, "%s: one_json:  %.256s\n", __func__, s.OneJson);
    MEDIA_LOGI(kTag, "%s: fusa_json:  %.256s\n", __func__, IspPort->FusaJson);
    return 0;
}

MEDIA_ISP_API int MediaIspCalibSetIspConfig(MediaIspPort_s *IspPort, uint8_t Port, const char *ConfigKey,
                                            const char *ConfigValue)
{
    if (IspPort == nullptr || IspPort->CamDeviceHandle == nullptr || ConfigKey == nullptr || ConfigValue == nullptr) {
        MEDIA_LOGE(kTag, "%s: null pointer of handle\n", __func__);
        return KVO_ERR_NULL_PTR;
    }
    static const char *const kWritable[] = {"sensor", "mode", "calib", "auto_json", "manu_json", "one_json"};
    bool known = false;
    for (const char *k : kWritable) {
        known = known || std::strncmp(ConfigKey, k, std::strlen(k)) == 0;
    }
    if (!known || !SafeValue(ConfigKey)) {
        MEDIA_LOGE(kTag, "unkown config key: %s\n", ConfigKey);
        MEDIA_LOGE(kTag, "%s: Port %d unsupported isp config: %s\n", __func__, Port, ConfigKey);
        return KVO_ERR_ILLEGAL_PARAM;
    }
    // The value becomes a line of the driver's text: nothing that would start another setting.
    if (!SafeValue(ConfigValue)) {
        MEDIA_LOGE(kTag, "%s: Port %d value of %s refused\n", __func__, Port, ConfigKey);
        return KVO_ERR_ILLEGAL_PARAM;
    }
    char text[kSettingRoom];
    const int n = std::snprintf(text, sizeof text, "port %d %s=%s", Port, ConfigKey, ConfigValue);
    if (n < 0 || static_cast<size_t>(n) >= sizeof text) {
        MEDIA_LOGE(kTag, "%s: Port %d setting %s does not fit %zu bytes\n", __func__, Port, ConfigKey, sizeof text);
        return KVO_ERR_ILLEGAL_PARAM;
    }
    const std::string path = ProcPath(IspPort);
    FILE *f = std::fopen(path.c_str(), "r+");
    if (f == nullptr) {
        MEDIA_LOGE(kTag, "%s: failed to open %s\n", __func__, path.c_str());
        return 1;
    }
    const size_t wrote = std::fwrite(text, 1, static_cast<size_t>(n) + 1, f);
    const int closed = std::fclose(f);
    return wrote == static_cast<size_t>(n) + 1 && closed == 0 ? 0 : 1;
}

MEDIA_ISP_API int MediaIspCalibGetSensorName(MediaIspEventDev_s *IspEventDev, uint8_t Port, char *Name)
{
    if (IspEventDev == nullptr || Name == nullptr || Port >= MEDIA_ISP_PORT_MAX) {
        MEDIA_LOGE(kTag, "%s: null pointer of handle\n", __func__);
        return IspEventDev == nullptr || Name == nullptr ? KVO_ERR_NULL_PTR : KVO_ERR_ILLEGAL_PARAM;
    }
    const char *name = IspEventDev->IspPorts[Port].SensorInfo.Name;
    const size_t n = strnlen(name, sizeof(MediaIspSensorInfo_s::Name));
    if (n == 0) {
        MEDIA_LOGE(kTag, "%s: get null string of sensor name\n", __func__);
        return KVO_ERR_ILLEGAL_PARAM;
    }
    std::memcpy(Name, name, n);
    return 0;
}

MEDIA_ISP_API int MediaIspCalibGetSensorMode(MediaIspEventDev_s *IspEventDev, uint8_t Port, uint8_t *Mode)
{
    if (IspEventDev == nullptr || Mode == nullptr) {
        MEDIA_LOGE(kTag, "%s: null pointer of handle\n", __func__);
        return KVO_ERR_NULL_PTR;
    }
    if (Port >= MEDIA_ISP_PORT_MAX) {
        return KVO_ERR_ILLEGAL_PARAM;
    }
    *Mode = IspEventDev->IspPorts[Port].SensorInfo.Mode;
    return 0;
}

MEDIA_ISP_API int MediaIspCalibGetModeInfo(MediaIspEventDev_s *IspEventDev, uint8_t Port,
                                           CamDeviceSensorModeInfo_t *ModeInfo)
{
    if (IspEventDev == nullptr || ModeInfo == nullptr) {
        MEDIA_LOGE(kTag, "%s: null pointer of handle\n", __func__);
        return KVO_ERR_NULL_PTR;
    }
    if (Port >= MEDIA_ISP_PORT_MAX) {
        return KVO_ERR_ILLEGAL_PARAM;
    }
    *ModeInfo = IspEventDev->IspPorts[Port].SensorInfo.ModeInfo;
    return 0;
}

MEDIA_ISP_API int MediaIspCalibQuerySensor(MediaIspEventDev_s *IspEventDev, uint8_t Port)
{
    if (IspEventDev == nullptr) {
        MEDIA_LOGE(kTag, "%s: null pointer of handle\n", __func__);
        return KVO_ERR_NULL_PTR;
    }
    uint8_t mode = 0;
    int ret = MediaIspCalibGetSensorMode(IspEventDev, Port, &mode);
    if (ret != 0) {
        MEDIA_LOGE(kTag, "%s: port %d get sensor mode failed\n", __func__, Port);
        return ret;
    }
    MediaIspPort_s &port = IspEventDev->IspPorts[Port];
    CamDeviceSensorQuery_t query{};
    ret = KvoCamDeviceSensorQuery(port.CamDeviceHandle, &query);
    if (ret != 0) {
        MEDIA_LOGE(kTag, "%s: port %d CamDevice query sensor info failed %d\n", __func__, Port, ret);
        return KVO_ERR_NOTREADY;
    }
    // The count comes from the firmware: the mode must lie within it and within the record's 12.
    constexpr uint32_t kModes = sizeof query.sensorModeInfo / sizeof query.sensorModeInfo[0];
    const uint32_t number = query.number < kModes ? query.number : kModes;
    if (mode >= number) {
        MEDIA_LOGE(kTag, "%s: port %d sensor mode %d out of range [0, %d]\n", __func__, Port, mode,
                   static_cast<int>(number) - 1);
        return KVO_ERR_ILLEGAL_PARAM;
    }
    port.SensorInfo.ModeInfo = query.sensorModeInfo[mode];
    // The field holds whole frames per second, as the driver stores them (not a float's bits).
    port.SensorInfo.FrameRate = query.sensorModeInfo[mode].maxFps;
    return 0;
}

MEDIA_ISP_API int MediaIspCalibCheckPath(const char *Path, char *Resolved)
{
    if (Path == nullptr || Resolved == nullptr) {
        return KVO_ERR_NULL_PTR;
    }
    char folder[PATH_MAX];
    const std::string dir = Env("TALVERN_TUNING_DIR", "/etc/kvo");
    char real[PATH_MAX];
    struct stat st {};
    if (realpath(dir.c_str(), folder) == nullptr || realpath(Path, real) == nullptr || stat(real, &st) != 0 ||
        !S_ISREG(st.st_mode)) {
        MEDIA_LOGE(kTag, "%s: %.256s is no regular file\n", __func__, Path);
        return KVO_ERR_ILLEGAL_PARAM;
    }
    const size_t n = std::strlen(folder);
    if (std::strncmp(real, folder, n) != 0 || real[n] != '/') {
        MEDIA_LOGE(kTag, "%s: %.256s lies outside %s\n", __func__, Path, folder);
        return KVO_ERR_ILLEGAL_PARAM;
    }
    std::snprintf(Resolved, PATH_MAX, "%s", real);
    return 0;
}

}  // extern "C"
