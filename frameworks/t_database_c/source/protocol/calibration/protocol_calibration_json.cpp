// The calibration record's JSON layout: the document's members "header", "sensor" and "system".
// The same tables drive the reset (all zero) and the sanity pass of a loaded image.
#include "protocol_calibration.h"

#include <cstddef>

#include "result_codes.h"
#include "t_database_calibration.h"
#include "t_common_tracer.h"

namespace tunebank {
namespace {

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

// These checks pin the memory layout, because the binary image is the record's bytes copied as
// they are: a moved field would make existing images read wrongly, so it stops the build instead.
// The sums can be followed by hand. The header fills 0 to 644, the sensor section adds 80336 and
// ends at 80980, the system section adds 50, and isLoaded sits at 81030, with the size rounded up
// to 81032.
static_assert(sizeof(Calibration) == 81032 && offsetof(Calibration, sensor) == 644 && offsetof(Calibration, system) == 80980 &&
              offsetof(Calibration, isLoaded) == 81030);
// From 252 to 640 are 388 bytes, exactly one Resolution, so the list has room for a single entry
// and its count follows at 640.
static_assert(sizeof(Header) == 644 && offsetof(Header, creator) == 50 && offsetof(Header, sensorName) == 100 &&
              offsetof(Header, sampleName) == 150 && offsetof(Header, generatorVersion) == 200 &&
              offsetof(Header, resolutions) == 252 && offsetof(Header, resolutionNumber) == 640);
// The frame rates take 384 - 104 = 280 bytes, which is five entries of 56.
static_assert(sizeof(Resolution) == 388 && offsetof(Resolution, id) == 50 && offsetof(Resolution, width) == 100 &&
              offsetof(Resolution, height) == 102 && offsetof(Resolution, framerate) == 104 &&
              offsetof(Resolution, framerateNumber) == 384);
static_assert(sizeof(Framerate) == 56 && offsetof(Framerate, fps) == 52);
// The gaps between a list and its count give the capacities: 124 bytes for one Bls, 8200 - 6464 =
// 1736 for 14 Cc, and 80332 - 8204 = 72128 for eight Lsc of 9016.
static_assert(sizeof(Sensor) == 80336 && offsetof(Sensor, bls) == 6336 && offsetof(Sensor, blsNumber) == 6460 &&
              offsetof(Sensor, cc) == 6464 && offsetof(Sensor, ccNumber) == 8200 && offsetof(Sensor, lsc) == 8204 &&
              offsetof(Sensor, lscNumber) == 80332);
// Room for one Global (952 - 4 = 948) and for seven Illuminations (6332 - 956 = 5376 = 7 * 768).
static_assert(sizeof(Awb) == 6336 && offsetof(Awb, globals) == 4 && offsetof(Awb, globalNumber) == 952 &&
              offsetof(Awb, illuminations) == 956 && offsetof(Awb, illuminationNumber) == 6332);
// The eight fade, distance and afRg arrays from 148 on take 64 bytes apiece and end at 660. The
// seven arrays from 732 on take 24 bytes apiece and end at 900. The nested IIR object closes the
// struct at 912 + 36 = 948.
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
// The nested structs follow one another, so a change in one shifts the rest: gmm ends at 100 + 36
// = 136, alsc at 386, which is padded to 388 for manualWb, satCt at 536, vigCt at 568, and acc at
// 568 + 200 = 768.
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
// The four sample grids are 2178 bytes apiece, or 1089 values of 16 bits, and the last ends at
// 6838 + 2178 = 9016. The two sector-size arrays hold 64 / 2 = 32 values each.
static_assert(sizeof(Lsc) == 9016 && offsetof(Lsc, name) == 4 && offsetof(Lsc, resolution) == 54 &&
              offsetof(Lsc, illumination) == 104 && offsetof(Lsc, sectors) == 156 && offsetof(Lsc, no) == 160 &&
              offsetof(Lsc, xo) == 164 && offsetof(Lsc, yo) == 168 && offsetof(Lsc, sectSizeX) == 172 &&
              offsetof(Lsc, sectSizeY) == 236 && offsetof(Lsc, vignetting) == 300 && offsetof(Lsc, sampleRed) == 304 &&
              offsetof(Lsc, sampleGreenR) == 2482 && offsetof(Lsc, sampleGreenB) == 4660 && offsetof(Lsc, sampleBlue) == 6838);
static_assert(sizeof(TDatabaseCalibrationSystem_t) == 50);

// A list of objects that keeps its count beside it: the list's row, then the count's, which
// travels with the list only.
#define TB_COUNTED_LIST(Type, member, key, itemTable, countMember)                                  \
  TB_FIELD(Type, member, key).of(itemTable).travel(Items::Counted).countedBy(TB_COUNT(Type, countMember)), \
      TB_RUNTIME(Type, countMember)

// The JSON layout of the calibration, which also drives the reset (all zero) and the sanity pass
// of a binary load. Lists keep their count beside them; integers of 32 bits and the lens-shading
// grids are written sign-extended, the other integers unsigned.
constexpr Field kFramerateFields[] = {
    TB_FIELD(Framerate, name, "name"),
    TB_FIELD(Framerate, fps, "fps"),
};
// Tables are built from the innermost object outwards, because a row that nests another table
// names it in of() and so needs it defined above.
constexpr Table kFramerateTable = table<Framerate>(kFramerateFields);

// The list macro expands to two rows, the list and its count, so this array has six rows for five
// JSON members. The count has no key of its own.
constexpr Field kResolutionFields[] = {
    TB_FIELD(Resolution, name, "name"),
    TB_FIELD(Resolution, id, "id"),
    TB_FIELD(Resolution, width, "width"),
    TB_FIELD(Resolution, height, "height"),
    TB_COUNTED_LIST(Resolution, framerate, "framerate", kFramerateTable, framerateNumber),
};
constexpr Table kResolutionTable = table<Resolution>(kResolutionFields);

// Keys and field names differ here: date travels as "creation_date" and the list resolutions as
// "resolution". A field can be renamed freely, but a changed key no longer matches documents
// already written.
constexpr Field kHeaderFields[] = {
    TB_FIELD(Header, date, "creation_date"),
    TB_FIELD(Header, creator, "creator"),
    TB_FIELD(Header, sensorName, "sensor_name"),
    TB_FIELD(Header, sampleName, "sample_name"),
    TB_FIELD(Header, generatorVersion, "generator_version"),
    TB_COUNTED_LIST(Header, resolutions, "resolution", kResolutionTable, resolutionNumber),
};
constexpr Table kHeaderTable = table<Header>(kHeaderFields);

using Iir = TDatabaseCalibrationIir_t;
// Only the two filter sizes are marked for signed writing: a stored 0xFFFFFFFF goes out as -1.
constexpr Field kIirFields[] = {
    TB_FIELD(Iir, dampCoefAdd, "DampCoefAdd"),
    TB_FIELD(Iir, dampCoefSub, "DampCoefSub"),
    TB_FIELD(Iir, dampFilterThreshold, "DampFilterThreshold"),
    TB_FIELD(Iir, dampingCoefMin, "DampingCoefMin"),
    TB_FIELD(Iir, dampingCoefMax, "DampingCoefMax"),
    TB_FIELD(Iir, dampingCoefInit, "DampingCoefInit"),
    TB_FIELD(Iir, expPriorFilterSizeMax, "ExpPriorFilterSizeMax").signedWrite(),
    TB_FIELD(Iir, expPriorFilterSizeMin, "ExpPriorFilterSizeMin").signedWrite(),
    TB_FIELD(Iir, expPriorMiddle, "ExpPriorMiddle"),
};
constexpr Table kIirTable = table<Iir>(kIirFields);

// rows(2) shapes the 24 bytes of pcaMatrix as two rows of 12 bytes. The regionSize limits are
// signed while regionSizeInc and regionSizeDec carry no such mark, and iir becomes a nested object
// through its own table.
constexpr Field kGlobalFields[] = {
    TB_FIELD(Global, name, "name"),
    TB_FIELD(Global, resolution, "resolution"),
    TB_FIELD(Global, svdMeanValue, "SVDMeanValue"),
    TB_FIELD(Global, pcaMatrix, "PCAMatrix").rows(2),
    TB_FIELD(Global, centerLine, "CenterLine"),
    TB_FIELD(Global, afRg2, "afRg2"),
    TB_FIELD(Global, afMaxDist2, "afMaxDist2"),
    TB_FIELD(Global, afRg1, "afRg1"),
    TB_FIELD(Global, afMaxDist1, "afMaxDist1"),
    TB_FIELD(Global, afGlobalFade2, "afGlobalFade2"),
    TB_FIELD(Global, afGlobalGainDistance2, "afGlobalGainDistance2"),
    TB_FIELD(Global, afGlobalFade1, "afGlobalFade1"),
    TB_FIELD(Global, afGlobalGainDistance1, "afGlobalGainDistance1"),
    TB_FIELD(Global, fRgProjIndoorMin, "fRgProjIndoorMin"),
    TB_FIELD(Global, fRgProjMax, "fRgProjMax"),
    TB_FIELD(Global, fRgProjMaxSky, "fRgProjMaxSky"),
    TB_FIELD(Global, fRgProjOutdoorMin, "fRgProjOutdoorMin"),
    TB_FIELD(Global, awbClipOutDoor, "awb_clip_outdoor"),
    TB_FIELD(Global, kFactor, "K_Factor"),
    TB_FIELD(Global, afFade2, "afFade2"),
    TB_FIELD(Global, afCbMinRegionMax, "afCbMinRegionMax").signedWrite(),
    TB_FIELD(Global, afCrMinRegionMax, "afCrMinRegionMax").signedWrite(),
    TB_FIELD(Global, afMaxCSumRegionMax, "afMaxCSumRegionMax").signedWrite(),
    TB_FIELD(Global, afCbMinRegionMin, "afCbMinRegionMin").signedWrite(),
    TB_FIELD(Global, afCrMinRegionMin, "afCrMinRegionMin").signedWrite(),
    TB_FIELD(Global, afMaxCSumRegionMin, "afMaxCSumRegionMin").signedWrite(),
    TB_FIELD(Global, regionSize, "RegionSize").signedWrite(),
    TB_FIELD(Global, regionSizeInc, "RegionSizeInc"),
    TB_FIELD(Global, regionSizeDec, "RegionSizeDec"),
    TB_FIELD(Global, iir, "IIR").of(kIirTable),
};
constexpr Table kGlobalTable = table<Global>(kGlobalFields);

using Gmm = TDatabaseCalibrationGmm_t;
// The 16 bytes of the matrix travel as two rows of 8.
constexpr Field kGmmFields[] = {
    TB_FIELD(Gmm, invCovMatrix, "invCovMatrix").rows(2),
    TB_FIELD(Gmm, gaussianScalingFactor, "GaussianScalingFactor"),
    TB_FIELD(Gmm, tau, "tau"),
    TB_FIELD(Gmm, gaussianMeanValue, "GaussianMeanValue"),
};
constexpr Table kGmmTable = table<Gmm>(kGmmFields);

constexpr Field kAlscFields[] = {
    TB_FIELD(TDatabaseCalibrationAlsc_t, resolution, "resolution"),
    TB_FIELD(TDatabaseCalibrationAlsc_t, profile, "LSC_PROFILE_LIST"),
};
constexpr Table kAlscTable = table<TDatabaseCalibrationAlsc_t>(kAlscFields);

// This table and the next both use the key "gains". They do not clash, since one sits inside
// "sat_CT" and the other inside "vig_CT".
constexpr Field kSatCtFields[] = {
    TB_FIELD(TDatabaseCalibrationSatCt_t, gain, "gains").signedWrite(),
    TB_FIELD(TDatabaseCalibrationSatCt_t, saturation, "sat").signedWrite(),
};
constexpr Table kSatCtTable = table<TDatabaseCalibrationSatCt_t>(kSatCtFields);

constexpr Field kVigCtFields[] = {
    TB_FIELD(TDatabaseCalibrationVigCt_t, gain, "gains").signedWrite(),
    TB_FIELD(TDatabaseCalibrationVigCt_t, vignetting, "vig").signedWrite(),
};
constexpr Table kVigCtTable = table<TDatabaseCalibrationVigCt_t>(kVigCtFields);

// A table with one row still adds a JSON level: the list is found under "aCC", then
// "CC_PROFILE_LIST".
constexpr Field kAccFields[] = {TB_FIELD(TDatabaseCalibrationAcc_t, profile, "CC_PROFILE_LIST")};
constexpr Table kAccTable = table<TDatabaseCalibrationAcc_t>(kAccFields);

// manualCcMatrix spans 404 to 440, so its 36 bytes travel as three rows of 12. The remaining
// nested objects bring tables of their own, and their field offsets count from the start of the
// nested struct, not of the record.
constexpr Field kIlluminationFields[] = {
    TB_FIELD(Illumination, name, "name"),
    TB_FIELD(Illumination, doorType, "doorType"),
    TB_FIELD(Illumination, gmm, "GMM").of(kGmmTable),
    // Only the first object of the array is read; one is written.
    TB_FIELD(Illumination, alsc, "aLSC").of(kAlscTable).firstItem(),
    TB_FIELD(Illumination, manualWb, "manualWB"),
    TB_FIELD(Illumination, manualCcMatrix, "manualccMatrix").rows(3),
    TB_FIELD(Illumination, manualCcOffset, "manualccOffsets"),
    TB_FIELD(Illumination, awbType, "awbType"),
    TB_FIELD(Illumination, satCt, "sat_CT").of(kSatCtTable),
    TB_FIELD(Illumination, vigCt, "vig_CT").of(kVigCtTable),
    TB_FIELD(Illumination, acc, "aCC").of(kAccTable),
};
constexpr Table kIlluminationTable = table<Illumination>(kIlluminationFields);

// sensorGains is a runtime row without a key: it has no JSON member, yet stays in the table so
// that the reset and the pass over a loaded image reach it. The two lists are bounded by the
// arrays in the struct, one global and seven illuminations.
constexpr Field kAwbFields[] = {
    TB_RUNTIME(Awb, sensorGains),
    TB_COUNTED_LIST(Awb, globals, "globals", kGlobalTable, globalNumber),
    TB_COUNTED_LIST(Awb, illuminations, "illumination", kIlluminationTable, illuminationNumber),
};
constexpr Table kAwbTable = table<Awb>(kAwbFields);

// The black-level data is written signed, so negative values keep their sign in the document.
// sensorGains is a runtime row here as well.
constexpr Field kBlsFields[] = {
    TB_FIELD(Bls, name, "name"),
    TB_FIELD(Bls, resolution, "resolution"),
    TB_FIELD(Bls, data, "blsData").signedWrite(),
    TB_FIELD(Bls, bitWidth, "bitWidth"),
    TB_RUNTIME(Bls, sensorGains),
};
constexpr Table kBlsTable = table<Bls>(kBlsFields);

// Unlike in the two tables above, sensorGains has a key here and does travel in the JSON. ccMatrix
// covers 56 to 92, three rows of 12 bytes.
constexpr Field kCcFields[] = {
    TB_FIELD(Cc, name, "name"),
    TB_FIELD(Cc, saturation, "saturation"),
    TB_FIELD(Cc, ccMatrix, "ccMatrix").rows(3),
    TB_FIELD(Cc, ccOffset, "ccOffsets"),
    TB_FIELD(Cc, wb, "wb"),
    TB_FIELD(Cc, sensorGains, "SensorGains"),
};
constexpr Table kCcTable = table<Cc>(kCcFields);

// The sector sizes and grids are 16-bit values written sign-extended: 40000 goes out as -25536
// and reads back as 40000.
constexpr Field kLscFields[] = {
    TB_FIELD(Lsc, sensorGains, "SensorGains"),
    TB_FIELD(Lsc, name, "name"),
    TB_FIELD(Lsc, resolution, "resolution"),
    TB_FIELD(Lsc, illumination, "illumination"),
    TB_FIELD(Lsc, sectors, "LSC_sectors").signedWrite(),
    TB_FIELD(Lsc, no, "LSC_No").signedWrite(),
    TB_FIELD(Lsc, xo, "LSC_Xo").signedWrite(),
    TB_FIELD(Lsc, yo, "LSC_Yo").signedWrite(),
    TB_FIELD(Lsc, sectSizeX, "LSC_SECT_SIZE_X").signedWrite(),
    TB_FIELD(Lsc, sectSizeY, "LSC_SECT_SIZE_Y").signedWrite(),
    TB_FIELD(Lsc, vignetting, "vignetting").signedWrite(),
    TB_FIELD(Lsc, sampleRed, "LSC_SAMPLES_red").signedWrite(),
    TB_FIELD(Lsc, sampleGreenR, "LSC_SAMPLES_greenR").signedWrite(),
    TB_FIELD(Lsc, sampleGreenB, "LSC_SAMPLES_greenB").signedWrite(),
    TB_FIELD(Lsc, sampleBlue, "LSC_SAMPLES_blue").signedWrite(),
};
constexpr Table kLscTable = table<Lsc>(kLscFields);

// "AWB" is a single object, while the other three are arrays whose number of used entries is
// stored next to them in the record.
constexpr Field kSensorFields[] = {
    TB_FIELD(Sensor, awb, "AWB").of(kAwbTable),
    TB_COUNTED_LIST(Sensor, bls, "BLS", kBlsTable, blsNumber),
    TB_COUNTED_LIST(Sensor, cc, "CC", kCcTable, ccNumber),
    TB_COUNTED_LIST(Sensor, lsc, "LSC", kLscTable, lscNumber),
};
constexpr Table kSensorTable = table<Sensor>(kSensorFields);

using System = TDatabaseCalibrationSystem_t;
// The inner level of the section: the one text inside "AFPS".
constexpr Field kAfpsFields[] = {TB_FIELD(System, afpsDefault, "aFpsDefault")};
constexpr Table kAfpsTable = table<System>(kAfpsFields);
// "system" holds the object "AFPS", which holds the whole section.
constexpr Field kSystemFields[] = {describe<System>("AFPS", 0).of(kAfpsTable)};
// The outer level describes the whole struct at offset 0, so both tables work on the same bytes,
// and the extra JSON level takes no memory. The path "system", "AFPS", "aFpsDefault" thus leads
// into the 50 bytes that start at 80980 in the record.
constexpr Table kSystemTable = table<System>(kSystemFields);

// The root of the tree, holding the three document members. isLoaded has no key, so it is not a
// JSON member; the binary parse sets it after copying an image.
constexpr Field kCalibrationFields[] = {
    TB_FIELD(Calibration, header, "header").of(kHeaderTable),
    TB_FIELD(Calibration, sensor, "sensor").of(kSensorTable),
    TB_FIELD(Calibration, system, "system").of(kSystemTable),
    TB_RUNTIME(Calibration, isLoaded),
};
}  // namespace

// Stands outside the unnamed namespace because other source files refer to it. A constexpr object
// at namespace scope has internal linkage by default; the extern declaration in
// protocol_calibration.h, included above, is what makes this one visible to them.
constexpr Table kCalibrationTable = table<Calibration>(kCalibrationFields);

namespace {


// Traces at the caller's site and returns the code as it came, for use in a return statement.
int failed(const TCommonTracerSite_t& site, int code) {
  TCommonTracer_resultAt(site, code, TCommonTracerLevel_Error);
  return code;
}

}  // namespace

}  // namespace tunebank

using namespace tunebank;

// Fills pConfig in place, with no copy to fall back on, so a failure part-way can leave some
// fields already changed. TDatabaseProtocolCalibration_parse passes a scratch record for that
// reason; a caller that passes the live record gives up that protection.
int TDatabaseProtocolCalibrationJson_parse(TJsonValue_t* pValue, TDatabaseCalibration_t* pConfig) {
  if (pValue == nullptr || pConfig == nullptr) return RET_INVALID_PARM;
  // Only an object (or nothing) has the three sections.
  if (pValue->type != TJsonValueType_Object && pValue->type != TJsonValueType_Null) return failed(TCOMMON_TRACER_SITE, RET_INVALID_PARM);
  // The rows locate fields by byte offset, hence the cast of the record to plain bytes.
  int result = parseFields(kCalibrationTable, pValue, reinterpret_cast<unsigned char*>(pConfig));
  return result == RET_SUCCESS ? result : failed(TCOMMON_TRACER_SITE, result);
}

// The counterpart of the parse, driven by the same table, so a row added there is covered in both
// directions. The record is only read, and the type of pValue is left to serializeFields.
int TDatabaseProtocolCalibrationJson_serialize(TDatabaseCalibration_t* pConfig, TJsonValue_t* pValue) {
  if (pValue == nullptr || pConfig == nullptr) return RET_INVALID_PARM;
  int result = serializeFields(kCalibrationTable, reinterpret_cast<const unsigned char*>(pConfig), pValue);
  return result == RET_SUCCESS ? result : failed(TCOMMON_TRACER_SITE, result);
}
