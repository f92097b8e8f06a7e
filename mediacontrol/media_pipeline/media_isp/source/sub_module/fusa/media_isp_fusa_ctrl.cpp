// The safety routines: the settings keys as one table {key, field, kind}, the load, stop and
// handler registration as ordered lists of camera-device calls.
#include "media_isp_fusa_ctrl.h"

#include <cjson/cJSON.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cam_device_calls.h"
#include "cam_device_word.h"
#include "media_hal_log.h"

namespace {

constexpr const char *kTag = "MEDIA_ISP_FUSA";
// Registration and deregistration both convert this one number to ispNotifyEventId_t, so they keep
// naming the same event.
constexpr uint32_t kFusaEvent = 4113;

// The kind decides how Fill stores a value: a Flag is one byte holding 0 or 1, a Number four
// bytes. crcInRevEn is a Number despite its name, because the load copies it into a 32-bit mode
// field.
enum class Kind : uint8_t { Flag, Number };

// The offset is in bytes from the start of MediaIspFusaCfg_t, and the kind must fit the width of
// the field found there.
struct Key {
    const char *key;
    size_t offset;
    Kind kind;
};

// The field's name, turned into a string, is also the key looked up in the settings file. Renaming
// a field therefore changes which files are understood.
#define FUSA_FLAG_(f) {#f, offsetof(MediaIspFusaCfg_t, f), Kind::Flag}
// The field must be four bytes wide, since Fill copies a whole uint32_t to its offset.
#define FUSA_NUMBER_(f) {#f, offsetof(MediaIspFusaCfg_t, f), Kind::Number}
// In the record's order; "enable" first.
constexpr Key kKeys[] = {
    FUSA_FLAG_(enable), FUSA_FLAG_(eccEn), FUSA_FLAG_(pixCountEn), FUSA_FLAG_(timeOutEn), FUSA_FLAG_(bistEn),
    FUSA_FLAG_(bistPowerUpEn), FUSA_NUMBER_(crcInRevEn), FUSA_FLAG_(crcOutRevEn), FUSA_FLAG_(crcXorEn),
    FUSA_FLAG_(crcEn), FUSA_FLAG_(faultInjectionAhbTimeOutEn), FUSA_FLAG_(faultInjectionDupEn),
    FUSA_FLAG_(faultInjectionEcc2bitEn), FUSA_FLAG_(faultInjectionEcc1bitEn), FUSA_NUMBER_(crcLevel),
    FUSA_NUMBER_(crcMpRoiH), FUSA_NUMBER_(crcMpRoiV), FUSA_NUMBER_(crcSp1RoiH), FUSA_NUMBER_(crcSp1RoiV),
    FUSA_NUMBER_(crcSp2RoiH), FUSA_NUMBER_(crcSp2RoiV),
};
#undef FUSA_FLAG_
#undef FUSA_NUMBER_

// A result that isn't null also proves that the port isn't null, so callers make one check and
// then use IspPort directly. Null stands for a missing port as well as for a port without parsed
// settings.
MediaIspFusaCfg_t *CfgOf(MediaIspPort_s *p) { return p ? static_cast<MediaIspFusaCfg_t *>(p->FusaCfg) : nullptr; }

// The whole file and a terminating zero, or null. Only a regular file of a size within the cap
// is read.
char *ReadFile(const char *path)
{
    FILE *f = std::fopen(path, "rb");
    if (f == nullptr) {
        MEDIA_LOGE(kTag, "read failed\n");
        return nullptr;
    }
    // The check is made on the open descriptor, so it describes the very file that is read below,
    // even if the path comes to name another one in between.
    struct stat st {};
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0 ||
        st.st_size > MEDIA_ISP_FUSA_FILE_MAX) {
        MEDIA_LOGE(kTag, "File: %s is no regular file of at most %d bytes\n", path, MEDIA_ISP_FUSA_FILE_MAX);
        std::fclose(f);
        return nullptr;
    }
    const size_t length = static_cast<size_t>(st.st_size);
    // The extra byte is the terminating zero: a file of 10 bytes gets 11. As calloc clears the
    // buffer, the text also ends properly if fewer bytes arrive than the size promised.
    auto *buf = static_cast<char *>(std::calloc(length + 1, 1));
    if (buf == nullptr) {
        MEDIA_LOGE(kTag, "%s malloc fail, size: %d\n", "MediaIspFusaReadFile", static_cast<int>(length + 1));
        std::fclose(f);
        return nullptr;
    }
    // An empty file and a read that yields nothing both count as failure, so a returned buffer
    // holds at least one byte read from the file.
    if (length == 0 || std::fread(buf, 1, length, f) == 0) {
        MEDIA_LOGE(kTag, "File: %s length:0, read file fail\n", path);
        std::fclose(f);
        std::free(buf);
        return nullptr;
    }
    std::fclose(f);
    // Ownership passes to the caller, which must free the buffer.
    return buf;
}

// A member of another type than a number or a Boolean leaves its field 0.
bool Value(const cJSON *item, int &out)
{
    // The answer tells Fill whether the item was usable; on false, out is left alone. True and
    // false become 1 and 0, so a Boolean can also fill a Number field.
    if (cJSON_IsBool(item)) {
        out = cJSON_IsTrue(item) ? 1 : 0;
        return true;
    }
    if (cJSON_IsNumber(item)) {
        // For example, 3.9 gives 3, and 3000000000 gives 2147483647, the largest int.
        out = item->valueint;  // the integer part, saturated by cJSON
        return true;
    }
    return false;
}

// The device's safety-event registration gets a function of its own type that hands the event
// on to the one handler: a call through a pointer to another function type is undefined,
// however alike the two take their three words.
void DeviceFusaEvent(const CamDeviceEventId_t event, CamDeviceFuSaMisVal_t *pMisVal, void *context)
{
    // The event is converted by way of its plain number, as the two enumerations are different
    // types. The value pointer and the context go on unchanged.
    ApuIspNotifyFusaEventCallback(static_cast<ispNotifyEventId_t>(camdev_word(event)), pMisVal, context);
}

// Walks the key table rather than the file, so unknown keys in the file are ignored. A missing or
// unusable key is skipped, which keeps the zero that the caller allocated.
void Fill(MediaIspFusaCfg_t &cfg, const cJSON *info)
{
    auto *base = reinterpret_cast<unsigned char *>(&cfg);
    for (const Key &k : kKeys) {
        int v = 0;
        // cJSON compares keys without regard to case here and returns the first match, so "ECCEN"
        // also sets eccEn and a later duplicate has no effect.
        const cJSON *item = cJSON_GetObjectItem(info, k.key);
        if (item == nullptr || !Value(item, v)) {
            continue;
        }
        if (k.kind == Kind::Flag) {
            // Any nonzero number counts as on: 2 in the file is stored as 1.
            base[k.offset] = v != 0;
        } else {
            // A negative number wraps round in the conversion to unsigned, so -1 is stored as
            // 4294967295.
            const auto n = static_cast<uint32_t>(v);
            std::memcpy(base + k.offset, &n, sizeof n);
        }
        // The message can read cfg.enable because the field was written just above. When the file
        // has no "enable" key, neither of the two messages appears.
        if (std::strcmp(k.key, "enable") == 0) {
            MEDIA_LOGI(kTag, cfg.enable ? "FUSA feature enable!\n" : "FUSA feature not enable!\n");
        } else if (k.kind == Kind::Flag) {
            MEDIA_LOGI(kTag, "Fusa %s: %d\n", k.key, v != 0);
        } else {
            MEDIA_LOGI(kTag, "Fusa %s: %u\n", k.key, static_cast<uint32_t>(v));
        }
    }
}

// A step can hold only a call that needs nothing but the handle. A call with a further argument,
// such as the timeout enable with its path mask, has to be made elsewhere.
struct Step {
    int (*call)(CamDeviceHandle_t);
    const char *failure;
};

// Stops at the first failing call with its line: -1.
template <size_t N>
int Run(CamDeviceHandle_t h, const Step (&steps)[N])
{
    // The array length is deduced, so a list can grow without a count to maintain. Steps already
    // done are not undone when a later one fails.
    for (const Step &s : steps) {
        if (s.call(h) != 0) {
            // The log names the failing step, as the call's own result is replaced by -1.
            MEDIA_LOGE(kTag, "%s\n", s.failure);
            return -1;
        }
    }
    return 0;
}

// The load runs this list before it looks at `enable`, so loading settings with the feature off
// still resets it and switches these mechanisms off. The reset comes first, and the mechanisms
// wanted are enabled only after the whole list has succeeded.
constexpr Step kLoadOff[] = {
    {KvoCamDeviceFusaReset, "Disable FUSA failed!"},
    {KvoCamDeviceFusaEccDisable, "Disable FUSA Ecc failed!"},
    {KvoCamDeviceFusaPixelCountDisable, "Disable FUSA PixelCount failed!"},
    {KvoCamDeviceFusaTimeoutDisable, "Disable FUSA Timeout failed!"},
    {KvoCamDeviceFuSaBistPowerUpDisable, "Disable FUSA BistPowerUp failed!"},
    {KvoCamDeviceFusaCrcDisable, "Disable FUSA Crc failed!"},
};

// Differs from the load's list in two ways: it has no reset, and it includes the bist disable. A
// failure early in the list leaves the later mechanisms as they were, so the order decides what is
// still switched off.
constexpr Step kStopOff[] = {
    {KvoCamDeviceFusaEccDisable, "Disable FUSA Ecc failed!"},
    {KvoCamDeviceFusaPixelCountDisable, "Disable FUSA PixelCount failed!"},
    {KvoCamDeviceFusaTimeoutDisable, "Disable FUSA Timeout failed!"},
    {KvoCamDeviceFusaBistDisable, "Disable FUSA Bist failed!"},
    {KvoCamDeviceFuSaBistPowerUpDisable, "Disable FUSA BistPowerUp failed!"},
    {KvoCamDeviceFusaCrcDisable, "Disable FUSA Crc failed!"},
};

bool_t B(bool v) { return v ? BOOL_TRUE : BOOL_FALSE; }

// A file's number into a 32-bit enumerated field as the number it is (the device refuses what it
// does not know); converting one outside the enumeration would be undefined.
template <typename E>
void PutNumber(E &field, uint32_t v)
{
    // Guards the copy below: an enumeration of another width would make memcpy touch bytes outside
    // the field or leave some unset, so it stops the build instead.
    static_assert(sizeof field == sizeof v);
    std::memcpy(&field, &v, sizeof v);
}
template <typename E>
uint32_t NumberOf(const E &field)
{
    // The counterpart of PutNumber for logging. It reads the stored bits without assuming that
    // they name a known enumerator. Unlike there, nothing compares the two sizes, so E must be 32
    // bits wide.
    uint32_t v = 0;
    std::memcpy(&v, &field, sizeof v);
    return v;
}

// Prints what the device reports, not what the file asked for, so the log shows the settings in
// force after the load.
void LogReadBack(const CamDeviceFusaCrcConfig_t &crc)
{
    MEDIA_LOGI(kTag, "crcOutRevEn: %d \n", static_cast<int>(crc.crcOutRevEn));
    MEDIA_LOGI(kTag, "crcXorEn: %d \n", static_cast<int>(crc.crcXorEn));
    MEDIA_LOGI(kTag, "crcInRevEnMode: %u \n", NumberOf(crc.crcInRevEnMode));
    MEDIA_LOGI(kTag, "crcLevel: %u \n", NumberOf(crc.crcLevel));
    MEDIA_LOGI(kTag, "crcMpRoi.crcRoiH: %d \n", static_cast<int>(crc.crcMpRoi.crcRoiH));
    MEDIA_LOGI(kTag, "crcMpRoi.crcRoiV: %d \n", static_cast<int>(crc.crcMpRoi.crcRoiV));
    MEDIA_LOGI(kTag, "crcSp1Roi.crcRoiH: %d \n", static_cast<int>(crc.crcSp1Roi.crcRoiH));
    MEDIA_LOGI(kTag, "crcSp1Roi.crcRoiV: %d \n", static_cast<int>(crc.crcSp1Roi.crcRoiV));
    MEDIA_LOGI(kTag, "crcSp2Roi.crcRoiH: %d \n", static_cast<int>(crc.crcSp2Roi.crcRoiH));
    MEDIA_LOGI(kTag, "crcSp2Roi.crcRoiV: %d \n", static_cast<int>(crc.crcSp2Roi.crcRoiV));
}

void LogBist(const CamDeviceFusaBistConfig_t &b)
{
    struct Path {
        const char *name;
        const CamDeviceFusaBist2PathCrc_t *crc;
    };
    // Each of the three stages prints 16 lines: five for its size record, one for each of two
    // stage CRCs, and three for each of three paths. That makes 48 lines for one load.
    for (int i = 0; i < 3; i++) {
        const CamDeviceFusaBistSize_t &s = b.tpgBistStage[i];
        MEDIA_LOGI(kTag, "tpgBistStage[%d] tpgBistImgHblank: %u\n", i, s.tpgBistImgHblank);
        MEDIA_LOGI(kTag, "tpgBistStage[%d] tpgBistImgVblank: %u\n", i, s.tpgBistImgVblank);
        MEDIA_LOGI(kTag, "tpgBistStage[%d] tpgBistImgHsize: %u\n", i, s.tpgBistImgHsize);
        MEDIA_LOGI(kTag, "tpgBistStage[%d] tpgBistImgVsize: %u\n", i, s.tpgBistImgVsize);
        MEDIA_LOGI(kTag, "tpgBistStage[%d] tpgBistSeed: %u\n", i, s.tpgBistSeed);
        MEDIA_LOGI(kTag, "bistCrcStage1Frm[%d]: %u\n", i, b.bistCrcStage1Frm[i]);
        MEDIA_LOGI(kTag, "bistCrcStage2Frm[%d]: %u\n", i, b.bistCrcStage2Frm[i]);
        // The table is built anew in each round because its pointers refer to element i of the
        // three arrays.
        const Path paths[] = {{"bistMpCrcStage3Frm", &b.bistMpCrcStage3Frm[i]},
                              {"bistSp1CrcStage3Frm", &b.bistSp1CrcStage3Frm[i]},
                              {"bistSp2CrcStage3Frm", &b.bistSp2CrcStage3Frm[i]}};
        for (const Path &p : paths) {
            MEDIA_LOGI(kTag, "%s[%d] yCrc: %u\n", p.name, i, p.crc->yCrc);
            MEDIA_LOGI(kTag, "%s[%d] cbCrc: %u\n", p.name, i, p.crc->cbCrc);
            MEDIA_LOGI(kTag, "%s[%d] crCrc: %u\n", p.name, i, p.crc->crCrc);
        }
    }
}

void LogPixelCount(const CamDeviceFusaPixelCountConfig_t &c)
{
    struct Size {
        const char *name;
        const CamDeviceFusaPixelCountSize_t *s;
    };
    // The pointers refer into the caller's record and are used only within this call. A further
    // output needs just one more entry here.
    const Size sizes[] = {{"mrszSize", &c.mrszSize}, {"srsz1Size", &c.srsz1Size}, {"srsz2Size", &c.srsz2Size},
                          {"filtSize", &c.filtSize}};
    for (const Size &s : sizes) {
        MEDIA_LOGI(kTag, "%s.outH: %u\n", s.name, s.s->outH);
        MEDIA_LOGI(kTag, "%s.outV: %u\n", s.name, s.s->outV);
    }
}

}  // namespace

extern "C" {

// Replaces the port's settings from its JSON file and doesn't touch the device;
// MediaIspLoadFusaConfig applies them. The result is KVO_ERR_NULL_PTR for a null port, -1 for a
// file that can't be read or lacks a "fusaInfo" object, and KVO_ERR_NOMEM when the record can't be
// allocated. In the -1 cases the earlier settings stay in place, since they are freed only after
// the checks.
MEDIA_ISP_API int MediaIspParseFusaParam(MediaIspPort_s *IspPort)
{
    MEDIA_LOGI(kTag, "%s enter \n", __func__);
    if (IspPort == nullptr) {
        return KVO_ERR_NULL_PTR;
    }
    const char *path = IspPort->FusaJson;
    char *text = nullptr;
    if (access(path, F_OK) != 0) {
        MEDIA_LOGE(kTag, "File: %s does not exist\n", path);
    } else {
        MEDIA_LOGI(kTag, "File: %s exists\n", path);
        // The path comes from the driver's configuration: only a file below the tuning folder.
        char resolved[PATH_MAX] = {};
        // A result of 0 means the path was accepted. The file is then opened by the resolved path,
        // not by the one from the port, so what was checked is what is read.
        if (MediaIspCalibCheckPath(path, resolved) == 0) {
            text = ReadFile(resolved);
        }
    }
    if (text == nullptr) {
        MEDIA_LOGE(kTag, "read file %s failed\n", path);
        return -1;
    }
    // Broken JSON gives a null document. cJSON accepts null in the lookup, the type test and the
    // delete, so that case ends in the same branch as a missing "fusaInfo".
    cJSON *doc = cJSON_Parse(text);
    const cJSON *info = cJSON_GetObjectItem(doc, "fusaInfo");
    // "fusaInfo" must be an object of keys.
    if (!cJSON_IsObject(info)) {
        MEDIA_LOGE(kTag, "parse file %s failed, no fusaInfo\n", path);
        cJSON_Delete(doc);
        std::free(text);
        return -1;
    }
    std::free(IspPort->FusaCfg);
    // Zeroed: a key the file lacks leaves its mechanism off.
    auto *cfg = static_cast<MediaIspFusaCfg_t *>(std::calloc(1, sizeof(MediaIspFusaCfg_t)));
    // Stored before the null check on purpose: the old record has just been freed, and the port
    // must not keep pointing to it when the allocation fails.
    IspPort->FusaCfg = cfg;
    if (cfg == nullptr) {
        cJSON_Delete(doc);
        std::free(text);
        return KVO_ERR_NOMEM;
    }
    // Must come before the document is deleted, because info points into it. The settings keep no
    // pointer to the document or the text.
    Fill(*cfg, info);
    cJSON_Delete(doc);
    std::free(text);
    MEDIA_LOGI(kTag, "%s exit\n", __func__);
    return 0;
}

// Applies the parsed settings in a fixed order: switch off, fault injection, ECC, pixel count,
// bist, CRC, then a read-back into the log. It needs a successful MediaIspParseFusaParam before
// it. The timeout is left to MediaIspFusaTimeoutEnable, which takes a path mask. A -1 part way
// leaves the steps already made in place.
MEDIA_ISP_API int MediaIspLoadFusaConfig(MediaIspPort_s *IspPort)
{
    CamDeviceFaultInjectConfig_t inject{};
    CamDeviceFusaCrcConfig_t crcSet{};
    CamDeviceFusaCrcConfig_t crcGet{};
    CamDeviceFusaBistConfig_t bist{};
    CamDeviceFusaPixelCountConfig_t pixels{};
    MEDIA_LOGI(kTag, "%s enter\n", __func__);
    const MediaIspFusaCfg_t *cfg = CfgOf(IspPort);
    if (cfg == nullptr) {
        return KVO_ERR_NULL_PTR;
    }
    CamDeviceHandle_t h = IspPort->CamDeviceHandle;
    if (Run(h, kLoadOff) != 0) {
        return -1;
    }
    if (!cfg->enable) {
        return 0;
    }
    // The four switches are sent even when each is 0, and the result of this call doesn't stop the
    // load.
    inject.ahbTimeOutEn = B(cfg->faultInjectionAhbTimeOutEn);
    inject.dupEn = B(cfg->faultInjectionDupEn);
    inject.ecc2bitEn = B(cfg->faultInjectionEcc2bitEn);
    inject.ecc1bitEn = B(cfg->faultInjectionEcc1bitEn);
    (void)KvoCamDeviceFusaFaultInjectEnable(h, &inject);
    if (cfg->eccEn) {
        (void)KvoCamDeviceFusaEccEnable(h);
    }
    if (cfg->pixCountEn) {
        (void)KvoCamDeviceFusaPixelCountEnable(h);
        (void)KvoCamDeviceFusaPixelCountSetConfig(h);
    }
    // Bist takes just the three reversal and XOR settings; level and regions are still zero from
    // the initializer. With crcEn also set, the CRC configuration is sent twice, and the second
    // one carries the level and regions as well.
    if (cfg->bistEn) {
        crcSet.crcOutRevEn = B(cfg->crcOutRevEn);
        crcSet.crcXorEn = B(cfg->crcXorEn);
        PutNumber(crcSet.crcInRevEnMode, cfg->crcInRevEn);
        if (KvoCamDeviceFusaBistEnable(h) != 0) {
            MEDIA_LOGE(kTag, "Enable Fusa Bist failed!\n");
            return -1;
        }
        // The power-up variant depends on bistEn: bistPowerUpEn alone in the file has no effect.
        if (cfg->bistPowerUpEn && KvoCamDeviceFuSaBistPowerUpEnable(h) != 0) {
            MEDIA_LOGE(kTag, "Enable Fusa BistPowerUp failed!\n");
            return -1;
        }
        if (KvoCamDeviceFusaCrcSetConfig(h, &crcSet) != 0) {
            MEDIA_LOGE(kTag, "Set FUSA Crc Config failed!\n");
            return -1;
        }
    }
    if (cfg->crcEn) {
        crcSet.crcOutRevEn = B(cfg->crcOutRevEn);
        crcSet.crcXorEn = B(cfg->crcXorEn);
        PutNumber(crcSet.crcInRevEnMode, cfg->crcInRevEn);
        PutNumber(crcSet.crcLevel, cfg->crcLevel);
        // The braces fill the region by position, horizontal value first and vertical second.
        crcSet.crcMpRoi = {cfg->crcMpRoiH, cfg->crcMpRoiV};
        crcSet.crcSp1Roi = {cfg->crcSp1RoiH, cfg->crcSp1RoiV};
        crcSet.crcSp2Roi = {cfg->crcSp2RoiH, cfg->crcSp2RoiV};
        (void)KvoCamDeviceFusaCrcEnable(h);
        (void)KvoCamDeviceFusaCrcSetConfig(h, &crcSet);
    }
    // The read-back runs whichever mechanisms were chosen, as long as the feature is enabled. A
    // failure here makes the load return -1 although the settings have already been sent.
    if (KvoCamDeviceFusaCrcGetConfig(h, &crcGet) != 0) {
        MEDIA_LOGE(kTag, "Get Fusa Crc config failed!\n");
        return -1;
    }
    LogReadBack(crcGet);
    if (KvoCamDeviceFusaBistGetConfig(h, &bist) != 0) {
        MEDIA_LOGE(kTag, "Get Fusa Bist config failed!\n");
        return -1;
    }
    LogBist(bist);
    if (KvoCamDeviceFusaPixelCountGetConfig(h, &pixels) != 0) {
        MEDIA_LOGE(kTag, "Get Fusa Pixel Count config failed!\n");
        return -1;
    }
    LogPixelCount(pixels);
    uint32_t version = 0;
    if (KvoCamDeviceFusaGetVersion(h, &version) != 0) {
        MEDIA_LOGE(kTag, "Get FUSA version failed!\n");
        return -1;
    }
    MEDIA_LOGI(kTag, "FUSA version: %x\n", version);
    MEDIA_LOGI(kTag, "%s exit\n", __func__);
    return 0;
}

// Returns 0 without a device call when the feature or its timeout is off. Otherwise the device's
// own result comes back, so callers can't tell "off" from "done" by a 0.
MEDIA_ISP_API int MediaIspFusaTimeoutEnable(MediaIspPort_s *IspPort, uint8_t PathMask)
{
    const MediaIspFusaCfg_t *cfg = CfgOf(IspPort);
    if (cfg == nullptr) {
        return KVO_ERR_NULL_PTR;
    }
    return cfg->enable && cfg->timeOutEn ? KvoCamDeviceFusaTimeoutEnable(IspPort->CamDeviceHandle, PathMask) : 0;
}

// On success the registration left in place is the notify one for kFusaEvent, and that is the one
// MediaIspFusaDeRegisterEventCallback removes. Nothing is registered when the feature is off.
MEDIA_ISP_API int MediaIspFusaRegisterEventCallback(MediaIspPort_s *IspPort)
{
    const MediaIspFusaCfg_t *cfg = CfgOf(IspPort);
    if (cfg == nullptr) {
        return KVO_ERR_NULL_PTR;
    }
    if (!cfg->enable) {
        return 0;
    }
    CamDeviceHandle_t h = IspPort->CamDeviceHandle;
    int ret = KvoCamDeviceFusaRegisterEventCb(h, DeviceFusaEvent, nullptr);
    if (ret != 0) {
        MEDIA_LOGE(kTag, "%s register FUSA cb func failed %d\n", __func__, ret);
        return ret;
    }
    if ((ret = KvoCamDeviceFusaDeRegisterEventCb(h)) != 0) {
        MEDIA_LOGE(kTag, "%s deregister FUSA cb func failed %d\n", __func__, ret);
        return ret;
    }
    // The port itself is the context here, so it has to outlive the registration. The handler
    // already has the type this call expects and needs no function in between.
    ret = KvoCamDeviceIspNotifyRegisterEventCb(h, static_cast<ispNotifyEventId_t>(kFusaEvent),
                                               ApuIspNotifyFusaEventCallback, IspPort);
    if (ret != 0) {
        MEDIA_LOGE(kTag, "%s register isp notifiy cb func failed %d\n", __func__, ret);
    }
    return ret;
}

// Switches the mechanisms off but keeps the parsed settings, so the feature can be loaded again
// without reading the file. With `enable` 0 it returns 0 and makes no device call.
MEDIA_ISP_API int MediaIspFusaStop(MediaIspPort_s *IspPort)
{
    MEDIA_LOGI(kTag, "%s enter \n", __func__);
    const MediaIspFusaCfg_t *cfg = CfgOf(IspPort);
    if (cfg == nullptr) {
        return KVO_ERR_NULL_PTR;
    }
    return cfg->enable ? Run(IspPort->CamDeviceHandle, kStopOff) : 0;
}

MEDIA_ISP_API int MediaIspFusaDeRegisterEventCallback(MediaIspPort_s *IspPort)
{
    const MediaIspFusaCfg_t *cfg = CfgOf(IspPort);
    if (cfg == nullptr) {
        return KVO_ERR_NULL_PTR;
    }
    // The same flag decides here as at registration, so the settings must not be replaced in
    // between: a new file with `enable` 0 would leave the callback registered.
    if (!cfg->enable) {
        return 0;
    }
    const int ret =
        KvoCamDeviceIspNotifyDeRegisterEventCb(IspPort->CamDeviceHandle, static_cast<ispNotifyEventId_t>(kFusaEvent));
    if (ret != 0) {
        MEDIA_LOGE(kTag, "%s deregister FUSA cb func failed %d\n", __func__, ret);
    }
    return ret;
}

// Belongs last, after the stop and the deregistration: both need the settings and return
// KVO_ERR_NULL_PTR without a device call once they are gone.
MEDIA_ISP_API void MediaIspFusaFree(MediaIspPort_s *IspPort)
{
    if (IspPort != nullptr) {
        std::free(IspPort->FusaCfg);
        // Clearing the pointer makes a second call harmless, as free accepts null, and lets CfgOf
        // report that no settings are present.
        IspPort->FusaCfg = nullptr;
    }
}

}  // extern "C"
