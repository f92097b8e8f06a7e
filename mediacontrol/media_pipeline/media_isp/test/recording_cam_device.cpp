#include "recording_cam_device.h"

#include "cam_device_calls.h"

RecordingCamDevice g_camDevice;

namespace {
template <class R>
int GetRecord(const char *name, R *out, const R &record)
{
    const int ret = g_camDevice.Call(name);
    if (ret == 0) {
        *out = record;
    }
    return ret;
}
template <class R>
int SetRecord(const char *name, R &record, const R *in)
{
    const int ret = g_camDevice.Call(name);
    if (ret == 0) {
        record = *in;
    }
    return ret;
}
int Switch(const char *name, bool_t &word, bool_t value)
{
    const int ret = g_camDevice.Call(name);
    if (ret == 0) {
        word = value;
    }
    return ret;
}
}  // namespace

extern "C" {
int KvoCamDevice2DnrEnable(CamDeviceHandle_t) { return Switch(__func__, g_camDevice.nr2dStatus.enable, BOOL_TRUE); }
int KvoCamDevice2DnrDisable(CamDeviceHandle_t) { return Switch(__func__, g_camDevice.nr2dStatus.enable, BOOL_FALSE); }
int KvoCamDevice2DnrLumaEnable(CamDeviceHandle_t)
{
    return Switch(__func__, g_camDevice.nr2dStatus.lumaEnable, BOOL_TRUE);
}
int KvoCamDevice2DnrLumaDisable(CamDeviceHandle_t)
{
    return Switch(__func__, g_camDevice.nr2dStatus.lumaEnable, BOOL_FALSE);
}
int KvoCamDevice2DnrReset(CamDeviceHandle_t) { return g_camDevice.Call(__func__); }
int KvoCamDevice2DnrGetConfig(CamDeviceHandle_t, CamDevice2DnrConfig_t *c)
{
    return GetRecord(__func__, c, g_camDevice.nr2dConfig);
}
int KvoCamDevice2DnrSetConfig(CamDeviceHandle_t, CamDevice2DnrConfig_t *c)
{
    return SetRecord(__func__, g_camDevice.nr2dConfig, c);
}
int KvoCamDevice2DnrGetStatus(CamDeviceHandle_t, CamDevice2DnrStatus_t *s)
{
    return GetRecord(__func__, s, g_camDevice.nr2dStatus);
}
}
