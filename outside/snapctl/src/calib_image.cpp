// The firmware copies each record of the calibration memory byte for byte into its own
// record, so each is laid here as the firmware's: fixed 4-byte words, no pointers.
#include "calib_image.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "calib_memory.h"
#include "result_codes.h"

namespace snapctl {
namespace {

// The illumination and AWB records are the database's, field for field.
static_assert(sizeof(TDatabaseCalibrationSensorAwbIllumination_t) == CALIB_MEMORY_ILLUMINATION_SIZE);
// Both records reach the image as raw bytes, without a conversion function like the ones below, so
// a change of their size has to stop the build here. The check sees sizes only: two fields of
// equal size that trade places would still pass.
static_assert(sizeof(TDatabaseCalibrationSensorAwbGlobal_t) == CALIB_MEMORY_AWB_GLOBAL_SIZE);

constexpr size_t kSamples = 33 * 33;

// The three texts take 150 bytes, so the compiler puts 2 bytes of padding before sectors, which
// starts at offset 152. With 33 * 33 = 1089 words per colour the record comes to 17852 bytes; the
// assertion below holds that size against the layout.
struct LscRecord {
    char name[50], resolution[50], illumination[50];
    uint32_t sectors, no, xo, yo;
    uint32_t sectSizeX[32], sectSizeY[32];
    int32_t vignetting;
    uint32_t sampleRed[kSamples], sampleGreenR[kSamples], sampleGreenB[kSamples], sampleBlue[kSamples];
};
static_assert(sizeof(LscRecord) == CALIB_MEMORY_LSC_SIZE);

struct CcRecord {
    char name[50];
    float saturation;
    float ccMatrix[9], ccOffset[3], wb[4];
};
static_assert(sizeof(CcRecord) == CALIB_MEMORY_CC_SIZE);

struct BlsRecord {
    char name[50], resolution[50];
    int32_t data[4];
};
static_assert(sizeof(BlsRecord) == CALIB_MEMORY_BLS_SIZE);

template <size_t N, size_t M>
void Text(char (&to)[N], const char (&from)[M])
{
    static_assert(N == M);
    std::memcpy(to, from, N);
    to[N - 1] = '\0';
}

// Widens one colour's 16-bit samples to 32-bit words. The grid is read as one run of 1089 values
// starting at its first element, so the source must hold at least 33 rows of 33 without gaps.
template <class T>
void Samples(uint32_t *to, const T &from)
{
    const uint16_t *p = &from[0][0];
    std::copy(p, p + kSamples, to);
}

LscRecord Lsc(const TDatabaseCalibrationSensorLsc_t &s)
{
    LscRecord r{};
    Text(r.name, s.name), Text(r.resolution, s.resolution), Text(r.illumination, s.illumination);
    r.sectors = static_cast<uint32_t>(s.sectors), r.no = static_cast<uint32_t>(s.no);
    r.xo = static_cast<uint32_t>(s.xo), r.yo = static_cast<uint32_t>(s.yo);
    std::copy(std::begin(s.sectSizeX), std::end(s.sectSizeX), r.sectSizeX);
    std::copy(std::begin(s.sectSizeY), std::end(s.sectSizeY), r.sectSizeY);
    r.vignetting = s.vignetting;
    Samples(r.sampleRed, s.sampleRed), Samples(r.sampleGreenR, s.sampleGreenR);
    Samples(r.sampleGreenB, s.sampleGreenB), Samples(r.sampleBlue, s.sampleBlue);
    return r;
}

CcRecord Cc(const TDatabaseCalibrationSensorCc_t &s)
{
    CcRecord r{};
    Text(r.name, s.name);
    r.saturation = s.saturation;
    std::memcpy(r.ccMatrix, s.ccMatrix, sizeof r.ccMatrix);
    std::memcpy(r.ccOffset, s.ccOffset, sizeof r.ccOffset);
    std::memcpy(r.wb, s.wb, sizeof r.wb);
    return r;
}

BlsRecord Bls(const TDatabaseCalibrationSensorBls_t &s)
{
    BlsRecord r{};
    Text(r.name, s.name), Text(r.resolution, s.resolution);
    std::memcpy(r.data, s.data, sizeof r.data);
    return r;
}

// Appends bytes; the image is built whole before it is copied into the memory.
struct Image {
    std::vector<uint8_t> bytes;
    void Add(const void *p, size_t n)
    {
        const auto *b = static_cast<const uint8_t *>(p);
        bytes.insert(bytes.end(), b, b + n);
    }
    // Writes a 16-bit count and then that many converted records, with no padding between them. An
    // empty section is just its two count bytes, so where a later section starts depends on the
    // counts before it.
    template <class Rec, class Src, class Conv>
    void Section(const Src *items, uint8_t count, size_t capacity, Conv conv)
    {
        // The count comes from the database and may exceed the array; clamping it keeps the loop
        // inside items and makes the written count match the records that follow.
        const uint16_t n = std::min<uint16_t>(count, static_cast<uint16_t>(capacity));
        Add(&n, sizeof n);
        for (uint16_t i = 0; i < n; i++) {
            const Rec r = conv(items[i]);
            Add(&r, sizeof r);
        }
    }
};

}  // namespace

uint32_t DefaultIllumination(const TDatabaseCalibration_t &calib)
{
    // The firmware numbers the default illuminant in its list of standard illuminants.
    static constexpr const char *kStandard[] = {"A", "D50", "D65", "D75", "F2", "F11", "F12", "H"};
    // This is D65's index in kStandard. The returned number is a position in that list, so
    // inserting or reordering names changes what the firmware is told.
    constexpr uint32_t kD65 = 2;
    const TDatabaseCalibrationSensorAwb_t &awb = calib.sensor.awb;
    const uint8_t n = std::min<uint8_t>(awb.illuminationNumber, std::size(awb.illuminations));
    for (uint8_t i = 0; i < n; i++) {
        for (uint32_t k = 0; k < std::size(kStandard); k++) {
            // Comparing up to the whole field includes the terminator, so F1 does not match F11.
            // With illuminations named X, F11 and A the result is 5, because the calibration's
            // order decides and not the list's.
            if (std::strncmp(awb.illuminations[i].name, kStandard[k], sizeof awb.illuminations[i].name) == 0) {
                return k;
            }
        }
    }
    return kD65;
}

int WriteCalibImage(const TDatabaseCalibration_t &c, uint32_t instance, uint8_t *area, size_t room, size_t *used)
{
    if (area == nullptr || used == nullptr) {
        return RET_NULL_POINTER;
    }
    CalibMemoryHeader_t h{};
    h.instanceId = instance;
    h.defaultIllum = DefaultIllumination(c);
    Text(h.date, c.header.date), Text(h.creator, c.header.creator), Text(h.sensorName, c.header.sensorName);
    Text(h.generatorVersion, c.header.generatorVersion);
    const TDatabaseCalibrationHeaderResolution_t &res = c.header.resolutions[0];
    Text(h.resolution.name, res.name), Text(h.resolution.id, res.id);
    h.resolution.width = res.width, h.resolution.height = res.height;
    // The memory carries one frame rate per resolution: the first.
    h.resolution.framerateNumber = std::min<uint8_t>(res.framerateNumber, 1);
    Text(h.resolution.framerate.name, res.framerate[0].name);
    h.resolution.framerate.fps = res.framerate[0].fps;
    h.resolutionNumber = std::min<uint8_t>(c.header.resolutionNumber, 1);
    const TDatabaseCalibrationSensorAwb_t &awb = c.sensor.awb;
    // The first global record is copied even when the database has none; awbGlobalNumber, 0 or 1,
    // tells the reader whether it counts. The resolution above is handled the same way.
    std::memcpy(h.awbGlobal, &awb.globals[0], sizeof h.awbGlobal);
    h.awbGlobalNumber = std::min<uint8_t>(awb.globalNumber, 1);
    h.illuminationNumber = std::min<uint8_t>(awb.illuminationNumber, std::size(awb.illuminations));

    Image img;
    img.Add(&h, sizeof h);
    // This run has no count of its own, unlike the sections after it: its length is
    // illuminationNumber in the header, which must therefore be clamped before the header is
    // added.
    img.Add(awb.illuminations, size_t(h.illuminationNumber) * CALIB_MEMORY_ILLUMINATION_SIZE);
    const TDatabaseCalibrationSensor_t &s = c.sensor;
    img.Section<LscRecord>(s.lsc, s.lscNumber, std::size(s.lsc), Lsc);
    img.Section<CcRecord>(s.cc, s.ccNumber, std::size(s.cc), Cc);
    img.Section<BlsRecord>(s.bls, s.blsNumber, std::size(s.bls), Bls);
    char system[CALIB_MEMORY_SYSTEM_SIZE];
    Text(system, c.system.afpsDefault);
    img.Add(system, sizeof system);
    // The size is known only now, since it depends on the counts. Checking before the copy leaves
    // both area and *used untouched on failure; an image of exactly room bytes still fits.
    if (img.bytes.size() > room) {
        return RET_OUT_OF_RANGE;
    }
    std::memcpy(area, img.bytes.data(), img.bytes.size());
    *used = img.bytes.size();
    return RET_SUCCESS;
}

}  // namespace snapctl
