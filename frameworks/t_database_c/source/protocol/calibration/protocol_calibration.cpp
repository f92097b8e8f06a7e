// The calibration record "CLB": its layout and reset. Its fields are described for the reset
// and for the sanity pass of a binary load; its JSON layout has keys of its own.
#include <cstddef>

#include "record.h"
#include "t_database_calibration.h"

namespace {

using namespace tunebank;

using Framerate = TDatabaseCalibrationHeaderResolutionFramerate_t;
using Resolution = TDatabaseCalibrationHeaderResolution_t;
using Header = TDatabaseCalibrationHeader_t;
using Global = TDatabaseCalibrationSensorAwbGlobal_t;
using Illumination = TDatabaseCalibrationSensorAwbIllumination_t;
using Awb = TDatabaseCalibrationSensorAwb_t;
using Bls = TDatabaseCalibrationSensorBls_t;
using Cc = TDatabaseCalibrationSensorCc_t;
using Lsc = TDatabaseCalibrationSensorLsc_t;
using Sensor = TDatabaseCalibrationSensor_t;
using Calibration = TDatabaseCalibration_t;

static_assert(sizeof(Calibration) == 81032 && offsetof(Calibration, sensor) == 644 && offsetof(Calibration, system) == 80980 &&
              offsetof(Calibration, isLoaded) == 81030);
static_assert(sizeof(Header) == 644 && offsetof(Header, creator) == 50 && offsetof(Header, sensorName) == 100 &&
              offsetof(Header, sampleName) == 150 && offsetof(Header, generatorVersion) == 200 &&
              offsetof(Header, resolutions) == 252 && offsetof(Header, resolutionNumber) == 640);
static_assert(sizeof(Resolution) == 388 && offsetof(Resolution, id) == 50 && offsetof(Resolution, width) == 100 &&
              offsetof(Resolution, height) == 102 && offsetof(Resolution, framerate) == 104 &&
              offsetof(Resolution, framerateNumber) == 384);
static_assert(sizeof(Framerate) == 56 && offsetof(Framerate, fps) == 52);
static_assert(sizeof(Sensor) == 80336 && offsetof(Sensor, bls) == 6336 && offsetof(Sensor, blsNumber) == 6460 &&
              offsetof(Sensor, cc) == 6464 && offsetof(Sensor, ccNumber) == 8200 && offsetof(Sensor, lsc) == 8204 &&
              offsetof(Sensor, lscNumber) == 80332);
static_assert(sizeof(Awb) == 6336 && offsetof(Awb, globals) == 4 && offsetof(Awb, globalNumber) == 952 &&
              offsetof(Awb, illuminations) == 956 && offsetof(Awb, illuminationNumber) == 6332);
static_assert(sizeof(Global) == 948 && offsetof(Global, resolution) == 50 && offsetof(Global, svdMeanValue) == 100 &&
              offsetof(Global, pcaMatrix) == 112 && offsetof(Global, centerLine) == 136 && offsetof(Global, afRg2) == 148 &&
              offsetof(Global, afMaxDist2) == 212 && offsetof(Global, afRg1) == 276 && offsetof(Global, afMaxDist1) == 340 &&
              offsetof(Global, afGlobalFade2) == 404 && offsetof(Global, afGlobalGainDistance2) == 468 &&
              offsetof(Global, afGlobalFade1) == 532 && offsetof(Global, afGlobalGainDistance1) == 596 &&
              offsetof(Global, fRgProjIndoorMin) == 660 && offsetof(Global, fRgProjMax) == 664 &&
              offsetof(Global, fRgProjMaxSky) == 668 && offsetof(Global, fRgProjOutdoorMin) == 672 &&
              offsetof(Global, awbClipOutDoor) == 676 && offsetof(Global, kFactor) == 728 && offsetof(Global, afFade2) == 732 &&
              offsetof(Global, afCbMinRegionMax) == 756 && offsetof(Global, afCrMinRegionMax) == 780 &&
              offsetof(Global, afMaxCSumRegionMax) == 804 && offsetof(Global, afCbMinRegionMin) == 828 &&
              offsetof(Global, afCrMinRegionMin) == 852 && offsetof(Global, afMaxCSumRegionMin) == 876 &&
              offsetof(Global, regionSize) == 900 && offsetof(Global, regionSizeInc) == 904 &&
              offsetof(Global, regionSizeDec) == 908 && offsetof(Global, iir) == 912);
static_assert(sizeof(TDatabaseCalibrationIir_t) == 36 && offsetof(TDatabaseCalibrationIir_t, expPriorMiddle) == 32);
static_assert(sizeof(Illumination) == 768 && offsetof(Illumination, doorType) == 50 && offsetof(Illumination, gmm) == 100 &&
              offsetof(Illumination, alsc) == 136 && offsetof(Illumination, manualWb) == 388 &&
              offsetof(Illumination, manualCcMatrix) == 404 && offsetof(Illumination, manualCcOffset) == 440 &&
              offsetof(Illumination, awbType) == 452 && offsetof(Illumination, satCt) == 504 &&
              offsetof(Illumination, vigCt) == 536 && offsetof(Illumination, acc) == 568);
static_assert(sizeof(TDatabaseCalibrationGmm_t) == 36 && offsetof(TDatabaseCalibrationGmm_t, gaussianScalingFactor) == 16 &&
              offsetof(TDatabaseCalibrationGmm_t, tau) == 20 && offsetof(TDatabaseCalibrationGmm_t, gaussianMeanValue) == 28);
static_assert(sizeof(TDatabaseCalibrationAlsc_t) == 250 && sizeof(TDatabaseCalibrationSatCt_t) == 32 &&
              sizeof(TDatabaseCalibrationVigCt_t) == 32 && sizeof(TDatabaseCalibrationAcc_t) == 200);
static_assert(sizeof(Bls) == 124 && offsetof(Bls, data) == 100 && offsetof(Bls, bitWidth) == 116 && offsetof(Bls, sensorGains) == 120);
static_assert(sizeof(Cc) == 124 && offsetof(Cc, saturation) == 52 && offsetof(Cc, ccMatrix) == 56 && offsetof(Cc, ccOffset) == 92 &&
              offsetof(Cc, wb) == 104 && offsetof(Cc, sensorGains) == 120);
static_assert(sizeof(Lsc) == 9016 && offsetof(Lsc, name) == 4 && offsetof(Lsc, resolution) == 54 &&
              offsetof(Lsc, illumination) == 104 && offsetof(Lsc, sectors) == 156 && offsetof(Lsc, no) == 160 &&
              offsetof(Lsc, xo) == 164 && offsetof(Lsc, yo) == 168 && offsetof(Lsc, sectSizeX) == 172 &&
              offsetof(Lsc, sectSizeY) == 236 && offsetof(Lsc, vignetting) == 300 && offsetof(Lsc, sampleRed) == 304 &&
              offsetof(Lsc, sampleGreenR) == 2482 && offsetof(Lsc, sampleGreenB) == 4660 && offsetof(Lsc, sampleBlue) == 6838);
static_assert(sizeof(TDatabaseCalibrationSystem_t) == 50);

// Only the rows that a binary load must make sound, and the sub-objects that hold them; the
// counts and numbers are plain bytes to the database.
constexpr Field kFramerateFields[] = {TB_RUNTIME(Framerate, name)};
constexpr Table kFramerateTable = table<Framerate>(kFramerateFields);

constexpr Field kResolutionFields[] = {
    TB_RUNTIME(Resolution, name),
    TB_RUNTIME(Resolution, id),
    TB_RUNTIME(Resolution, framerate).of(kFramerateTable),
};
constexpr Table kResolutionTable = table<Resolution>(kResolutionFields);

constexpr Field kHeaderFields[] = {
    TB_RUNTIME(Header, date),
    TB_RUNTIME(Header, creator),
    TB_RUNTIME(Header, sensorName),
    TB_RUNTIME(Header, sampleName),
    TB_RUNTIME(Header, generatorVersion),
    TB_RUNTIME(Header, resolutions).of(kResolutionTable),
};
constexpr Table kHeaderTable = table<Header>(kHeaderFields);

constexpr Field kGlobalFields[] = {
    TB_RUNTIME(Global, name),
    TB_RUNTIME(Global, resolution),
    TB_RUNTIME(Global, awbClipOutDoor),
};
constexpr Table kGlobalTable = table<Global>(kGlobalFields);

constexpr Field kAlscFields[] = {
    TB_RUNTIME(TDatabaseCalibrationAlsc_t, resolution),
    TB_RUNTIME(TDatabaseCalibrationAlsc_t, profile),
};
constexpr Table kAlscTable = table<TDatabaseCalibrationAlsc_t>(kAlscFields);

constexpr Field kAccFields[] = {TB_RUNTIME(TDatabaseCalibrationAcc_t, profile)};
constexpr Table kAccTable = table<TDatabaseCalibrationAcc_t>(kAccFields);

constexpr Field kIlluminationFields[] = {
    TB_RUNTIME(Illumination, name),
    TB_RUNTIME(Illumination, doorType),
    TB_RUNTIME(Illumination, alsc).of(kAlscTable),
    TB_RUNTIME(Illumination, awbType),
    TB_RUNTIME(Illumination, acc).of(kAccTable),
};
constexpr Table kIlluminationTable = table<Illumination>(kIlluminationFields);

constexpr Field kAwbFields[] = {
    TB_RUNTIME(Awb, globals).of(kGlobalTable),
    TB_RUNTIME(Awb, illuminations).of(kIlluminationTable),
};
constexpr Table kAwbTable = table<Awb>(kAwbFields);

constexpr Field kBlsFields[] = {TB_RUNTIME(Bls, name), TB_RUNTIME(Bls, resolution)};
constexpr Table kBlsTable = table<Bls>(kBlsFields);

constexpr Field kCcFields[] = {TB_RUNTIME(Cc, name)};
constexpr Table kCcTable = table<Cc>(kCcFields);

constexpr Field kLscFields[] = {TB_RUNTIME(Lsc, name), TB_RUNTIME(Lsc, resolution), TB_RUNTIME(Lsc, illumination)};
constexpr Table kLscTable = table<Lsc>(kLscFields);

constexpr Field kSensorFields[] = {
    TB_RUNTIME(Sensor, awb).of(kAwbTable),
    TB_RUNTIME(Sensor, bls).of(kBlsTable),
    TB_RUNTIME(Sensor, cc).of(kCcTable),
    TB_RUNTIME(Sensor, lsc).of(kLscTable),
};
constexpr Table kSensorTable = table<Sensor>(kSensorFields);

constexpr Field kSystemFields[] = {TB_RUNTIME(TDatabaseCalibrationSystem_t, afpsDefault)};
constexpr Table kSystemTable = table<TDatabaseCalibrationSystem_t>(kSystemFields);

constexpr Field kCalibrationFields[] = {
    TB_RUNTIME(Calibration, header).of(kHeaderTable),
    TB_RUNTIME(Calibration, sensor).of(kSensorTable),
    TB_RUNTIME(Calibration, system).of(kSystemTable),
    TB_RUNTIME(Calibration, isLoaded),
};
constexpr Table kCalibrationTable = table<Calibration>(kCalibrationFields);

int calibrationReset(void* pConfig) {
  return TDatabaseProtocolCalibration_reset(static_cast<Calibration*>(pConfig));
}

}  // namespace

namespace tunebank {
// Its JSON travels in the document's "header", "sensor" and "system" members, not through the
// record contract.
const RecordType kCalibrationRecord = {&kCalibrationTable, sizeof(Calibration), calibrationReset};
}  // namespace tunebank

int TDatabaseProtocolCalibration_reset(TDatabaseCalibration_t* pConfig) {
  return resetRecord(kCalibrationTable, pConfig);
}
