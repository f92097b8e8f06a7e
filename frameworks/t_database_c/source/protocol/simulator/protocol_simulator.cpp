// The simulator document: "root" holds one auto object per auto record, tagged "classname", and
// one pipeline object (no "classname") that carries the MISC and IOControl members and the
// manual blocks in "driver", each tagged "class". Both dispatch tables are data; a block joins
// the layout through the layout named in its row.
#include <cstring>
#include <iterator>

#include "access.h"
#include "protocol_simulator.h"
#include "result_codes.h"
#include "t_database_core.h"
#include "t_database_simulator.h"
#include "t_json_path.h"
#include "t_common_tracer.h"

namespace tunebank::simulator {

// The layouts are defined elsewhere in this namespace. A const object has internal linkage unless
// it is declared extern, and inside the unnamed namespace below these names would be different
// objects, so the declarations stay out here. Spelling counts, including the mix of "kauto" and
// "kAuto".
extern const Layout kauto2DNoiseReduction_5_2Layout;
extern const Layout kautoBlackLevelSubtractionLayout;
extern const Layout kAutoColorCorrectionMatrix_1_1Layout;
extern const Layout kautoColorProcess_1_0Layout;
extern const Layout kautoDefectPixelClusterCorrectionLayout;
extern const Layout kautoDeMosaic_2Layout;
extern const Layout kautoEdgeEnhance_2Layout;
extern const Layout kautoExposure_4Layout;
extern const Layout kautoExposureStatistics_2Layout;
extern const Layout kautoGammaCorrection_2Layout;
extern const Layout kautoGlobalToneMappingLayout;
extern const Layout kautoGreenEquilibrationLayout;
extern const Layout kautoWhiteBalance_4Layout;
extern const Layout kautoWorkModeLayout;
extern const Layout kispLayout;
extern const Layout ksensorLayout;
extern const Layout k2DNoiseReduction_5_2Layout;
extern const Layout k3AInterface_2Layout;
extern const Layout kblackLevelSubtractionLayout;
extern const Layout kcolorCorrectionMatrix_1_1Layout;
extern const Layout kcolorProcess_1_0Layout;
extern const Layout kcompand_1_1Layout;
extern const Layout kdefectPixelClusterCorrectionLayout;
extern const Layout kdeMosaic_2Layout;
extern const Layout kdigitalGainLayout;
extern const Layout kedgeEnhance_2Layout;
extern const Layout kgammaCorrection_2Layout;
extern const Layout kglobalToneMappingLayout;
extern const Layout kgreenEquilibrationLayout;
extern const Layout khistogram_2Layout;
extern const Layout khistogramLayout;
extern const Layout krgbInfraredRadiation_2_1Layout;
extern const Layout kwhiteBalance_1_1Layout;
extern const Layout kmiscLayout;
extern const Layout kmetaDriverLayout;
extern const Layout kautoLensShadingCorrection_3Layout;
extern const Layout kautoWideDynamicRange_5_2Layout;
extern const Layout klensShadingCorrection_3Layout;
extern const Layout kwideDynamicRange_5_2Layout;

namespace {

// Order of comparison on parse and order of the objects written to "root".
const ClassRow kAutoClasses[] = {
    {"A2dnrv5_1", &kAuto2DNoiseReductionRecord, &kauto2DNoiseReduction_5_2Layout},
    {"AdaptiveAe", &kAutoExposureRecord, &kautoExposure_4Layout},
    {"ABls", &kAutoBlackLevelSubtractionRecord, &kautoBlackLevelSubtractionLayout},
    {"Accm", &kAutoColorCorrectionMatrixRecord, &kAutoColorCorrectionMatrix_1_1Layout},
    {"ACproc", &kAutoColorProcessRecord, &kautoColorProcess_1_0Layout},
    {"ADpcc", &kAutoDefectPixelClusterCorrectionRecord, &kautoDefectPixelClusterCorrectionLayout},
    {"ADmscv2", &kAutoDeMosaicRecord, &kautoDeMosaic_2Layout},
    {"Aeev1", &kAutoEdgeEnhanceRecord, &kautoEdgeEnhance_2Layout},
    {"AGamma64", &kAutoGammaCorrectionRecord, &kautoGammaCorrection_2Layout},
    {"AGreenEqu", &kAutoGreenEquilibrationRecord, &kautoGreenEquilibrationLayout},
    {"AGtmv1", &kAutoGlobalToneMappingRecord, &kautoGlobalToneMappingLayout},
    {"ALscv2", &kAutoLensShadingCorrectionRecord, &kautoLensShadingCorrection_3Layout},
    {"Awbv3", &kAutoWhiteBalanceRecord, &kautoWhiteBalance_4Layout},
    {"AWdrv51", &kAutoWideDynamicRangeRecord, &kautoWideDynamicRange_5_2Layout},
    {"AutoWorkMode", &kAutoWorkModeRecord, &kautoWorkModeLayout},
    {"IspController", &kIspRecord, &kispLayout},
    {"SensorController", &kSensorRecord, &ksensorLayout},
};

// Order of comparison on parse and order of the objects written to "driver".
const ClassRow kManualClasses[] = {
    {"C2dnrv5_1", &k2DNoiseReductionRecord, &k2DNoiseReduction_5_2Layout},
    {"C3Av2Interface", &k3AInterfaceRecord, &k3AInterface_2Layout},
    {"ExpV2", &kAutoExposureStatisticsRecord, &kautoExposureStatistics_2Layout},
    {"Bls", &kBlackLevelSubtractionRecord, &kblackLevelSubtractionLayout},
    {"CCcm", &kColorCorrectionMatrixRecord, &kcolorCorrectionMatrix_1_1Layout},
    {"CCproc", &kColorProcessRecord, &kcolorProcess_1_0Layout},
    {"CCpdv1", &kCompandRecord, &kcompand_1_1Layout},
    {"CDpcc", &kDefectPixelClusterCorrectionRecord, &kdefectPixelClusterCorrectionLayout},
    {"CDmscv2", &kDeMosaicRecord, &kdeMosaic_2Layout},
    {"CDgain", &kDigitalGainRecord, &kdigitalGainLayout},
    {"CEEv1", &kEdgeEnhanceRecord, &kedgeEnhance_2Layout},
    {"CGamma64", &kGammaCorrectionRecord, &kgammaCorrection_2Layout},
    {"CGtm", &kGlobalToneMappingRecord, &kglobalToneMappingLayout},
    {"CGreenEqu", &kGreenEquilibrationRecord, &kgreenEquilibrationLayout},
    {"Hist64", &kHistogramRecord, &khistogramLayout},
    {"Hist256", &kHistogram2Record, &khistogram_2Layout},
    {"CLscv2", &kLensShadingCorrectionRecord, &klensShadingCorrection_3Layout},
    {"CRgbIR", &kRgbInfraredRadiationRecord, &krgbInfraredRadiation_2_1Layout},
    {"CManualWb", &kWhiteBalanceRecord, &kwhiteBalance_1_1Layout},
    {"CWdrv5_1", &kWideDynamicRangeRecord, &kwideDynamicRange_5_2Layout},
};

// Ties a table to the member that tags its objects, so that reading and writing use the same name.
// The count comes from the array, 17 rows here and 20 in kManual, and follows when a row is added.
constexpr Classes kAuto = {kAutoClasses, std::size(kAutoClasses), "classname"};
constexpr Classes kManual = {kManualClasses, std::size(kManualClasses), "class"};

// Passes success through without a trace, so any result can be wrapped in it. A failure is traced
// again by each caller that wraps it, which leaves the chain of sites in the log.
int failed(const TCommonTracerSite_t& site, int code) {
  if (code != RET_SUCCESS) TCommonTracer_resultAt(site, code, TCommonTracerLevel_Error);
  return code;
}

// A layout applied to the live record of a type.
int parseRecordOf(TDatabaseHandle_t handle, const RecordType& type, const Layout& layout, TJsonValue_t* pElement) {
  int result = RET_SUCCESS;
  // The record pointer counts only when recordIn leaves the result at success. The layout then
  // works on the record itself, not on a copy as in parseSection, so nothing here takes back what
  // was stored before a failure.
  void* pRecord = recordIn(handle, type, &result);
  return result == RET_SUCCESS ? parseLayout(layout, pElement, pRecord) : result;
}

int serializeRecordOf(TDatabaseHandle_t handle, const RecordType& type, const Layout& layout, TJsonValue_t* pObject) {
  int result = RET_SUCCESS;
  void* pRecord = recordIn(handle, type, &result);
  return result == RET_SUCCESS ? serializeLayout(layout, pRecord, pObject) : result;
}

// An element whose class no row carries, or whose class is not text, is passed over.
int dispatch(TDatabaseHandle_t handle, TJsonValue_t* pElement, const Classes& classes) {
  if (handle == 0 || pElement == nullptr) return RET_INVALID_PARM;
  // The table decides which member holds the class: "classname" for kAuto, "class" for kManual.
  const char* pClass = TJsonValue_asString(TJsonValue_member(pElement, classes.pMember));
  if (pClass == nullptr) return RET_SUCCESS;
  for (size_t i = 0; i < classes.number; ++i) {
    const ClassRow& row = classes.pRows[i];
    // The comparison is exact and case-sensitive, and the first matching row ends the search.
    // "Hist64" is found at the 15th manual row; "hist64" matches none and is passed over with
    // success.
    if (strcmp(row.pClass, pClass) != 0) continue;
    // A row without a layout would make its class known but store nothing; serializeRow treats
    // such a row alike and writes an object with just the tag.
    return row.pLayout != nullptr ? parseRecordOf(handle, *row.pType, *row.pLayout, pElement) : RET_SUCCESS;
  }
  return RET_SUCCESS;
}

int auto_parse(TDatabaseHandle_t handle, TJsonValue_t* pElement) {
  // This guard answers without a trace of its own; the caller's failed() reports it.
  if (handle == 0 || pElement == nullptr) return RET_INVALID_PARM;
  return failed(TCOMMON_TRACER_SITE, dispatch(handle, pElement, kAuto));
}

int manual_parse(TDatabaseHandle_t handle, TJsonValue_t* pElement) {
  if (handle == 0 || pElement == nullptr) return RET_INVALID_PARM;
  return failed(TCOMMON_TRACER_SITE, dispatch(handle, pElement, kManual));
}

int parse(TDatabaseHandle_t handle, TJsonValue_t* pElement) {
  if (handle == 0 || pElement == nullptr) return RET_INVALID_PARM;
  // memberOf relies on this lookup adding a missing member, so absence is tested as emptiness and
  // not as null. Any non-empty "classname" settles the matter: an element with an unknown class is
  // skipped by dispatch and never read as the pipeline object.
  if (!TJsonValue_isEmpty(TJsonValue_member(pElement, "classname"))) return failed(TCOMMON_TRACER_SITE, auto_parse(handle, pElement));
  // The pipeline object (any element that is not an object reads as one without members).
  int result = parseRecordOf(handle, kMiscRecord, kmiscLayout, pElement);
  // Within the pipeline object the first failure ends the reading: after one here, neither the
  // driver blocks nor the kMetaDriverRecord members are read. Elements of "root" are handled
  // differently, see TDatabaseProtocolSimulator_parse.
  if (result != RET_SUCCESS) return failed(TCOMMON_TRACER_SITE, result);
  TJsonValue_t* pDriver = TJsonValue_member(pElement, "driver");
  if (!TJsonValue_isEmpty(pDriver)) {
    const size_t number = TJsonValue_size(pDriver);
    for (size_t i = 0; i < number; ++i) {
      // A "driver" that is an object has no items: the first answers 13 and ends the object.
      TJsonValue_t* pItem = pDriver->type == TJsonValueType_Array ? TJsonValue_item(pDriver, i) : nullptr;
      result = manual_parse(handle, pItem);
      if (result != RET_SUCCESS) return failed(TCOMMON_TRACER_SITE, result);
    }
  }
  // Reads from the pipeline object itself, not from its "driver" member. It is reached when
  // "driver" is empty, and otherwise after every block in it succeeded.
  return failed(TCOMMON_TRACER_SITE, parseRecordOf(handle, kMetaDriverRecord, kmetaDriverLayout, pElement));
}

// A new object appended to the array, filled by the row's layout and tagged with its class: in
// place where the layout wrote the member, else as the last member.
int serializeRow(TDatabaseHandle_t handle, const ClassRow& row, const char* pMember, TJsonValue_t* pArray) {
  TJsonValue_t* pObject = nullptr;
  // The object belongs to the array before it is filled, so a failure further down leaves it there
  // partly written, and the caller gets the error code.
  int result = appendNew(pArray, TJsonValueType_Object, &pObject);
  if (result == RET_SUCCESS && row.pLayout != nullptr) result = serializeRecordOf(handle, *row.pType, *row.pLayout, pObject);
  // The tag is written after the layout, so the row's class name is what stands in the object even
  // if the layout produced a member of the same name.
  if (result == RET_SUCCESS) result = TJsonValue_addStringToObject(pObject, pMember, row.pClass);
  return result;
}

int serializeRows(TDatabaseHandle_t handle, const Classes& classes, TJsonValue_t* pArray) {
  for (size_t i = 0; i < classes.number; ++i) {
    // Writes in table order and stops at the first failure; the objects of earlier rows stay in
    // the array.
    int result = serializeRow(handle, classes.pRows[i], classes.pMember, pArray);
    if (result != RET_SUCCESS) return result;
  }
  return RET_SUCCESS;
}

int auto_serialize(TDatabaseHandle_t handle, TJsonValue_t* pRoot) {
  if (handle == 0 || pRoot == nullptr) return RET_INVALID_PARM;
  return failed(TCOMMON_TRACER_SITE, serializeRows(handle, kAuto, pRoot));
}

int manual_serialize(TDatabaseHandle_t handle, TJsonValue_t* pDriver) {
  if (handle == 0 || pDriver == nullptr) return RET_INVALID_PARM;
  return failed(TCOMMON_TRACER_SITE, serializeRows(handle, kManual, pDriver));
}

// A member lookup that adds the member; only memory can make it fail.
TJsonValue_t* memberOf(TJsonValue_t* pValue, const char* pKey, int* pResult) {
  TJsonValue_t* pMember = TJsonValue_member(pValue, pKey);
  *pResult = pMember != nullptr ? RET_SUCCESS : RET_OUT_OF_MEMORY;
  return pMember;
}

int serialize(TDatabaseHandle_t handle, TJsonValue_t* pRoot) {
  if (handle == 0 || pRoot == nullptr) return RET_INVALID_PARM;
  // The auto objects come first and the pipeline object last: on an empty "root" that makes 17 + 1
  // = 18 elements.
  int result = auto_serialize(handle, pRoot);
  if (result != RET_SUCCESS) return failed(TCOMMON_TRACER_SITE, result);
  TJsonValue_t* pPipeline = nullptr;
  result = appendNew(pRoot, TJsonValueType_Object, &pPipeline);
  if (result == RET_SUCCESS) result = serializeRecordOf(handle, kMiscRecord, kmiscLayout, pPipeline);
  // memberOf overwrites the result, so it must not run after a failure: finding the member would
  // turn the earlier error into success.
  TJsonValue_t* pDriver = result == RET_SUCCESS ? memberOf(pPipeline, "driver", &result) : nullptr;
  if (result == RET_SUCCESS) result = manual_serialize(handle, pDriver);
  // Same order as in parse: the kMiscRecord members, the driver blocks, then the kMetaDriverRecord
  // members. Each step runs only if the one before succeeded.
  if (result == RET_SUCCESS) result = serializeRecordOf(handle, kMetaDriverRecord, kmetaDriverLayout, pPipeline);
  return failed(TCOMMON_TRACER_SITE, result);
}

}  // namespace

// Gives other code access to a table that is local to this file. The copy returned is a small
// view; the rows it points to have static storage and stay valid.
Classes autoClasses() {
  return kAuto;
}

Classes manualClasses() {
  return kManual;
}

int parseLayout(const Layout& layout, TJsonValue_t* pValue, void* pConfig) {
  if (pValue == nullptr || pConfig == nullptr) return RET_INVALID_PARM;
  auto* pRecord = static_cast<unsigned char*>(pConfig);
  // The result is kept rather than returned at once, because the clean-up on the next step has to
  // run after a failed read too: the record may already hold some new values.
  int result = parseFields(*layout.pTable, pValue, pRecord);
  // Texts cut at their capacity and flags read from integers are made sound before anyone reads them.
  normaliseFields(*layout.pTable, pRecord);
  // The hook sees a normalised record and is skipped when reading failed. What it stores itself is
  // not normalised again here.
  if (result == RET_SUCCESS && layout.pAfterParse != nullptr) result = layout.pAfterParse(pValue, pRecord);
  return result;
}

int serializeLayout(const Layout& layout, const void* pConfig, TJsonValue_t* pValue) {
  if (pValue == nullptr || pConfig == nullptr) return RET_INVALID_PARM;
  auto* pRecord = static_cast<const unsigned char*>(pConfig);
  int result = serializeFields(*layout.pTable, pRecord, pValue);
  // Runs after the table's fields are in the object, so the hook can build on them; the record is
  // read-only to it.
  if (result == RET_SUCCESS && layout.pAfterSerialize != nullptr) result = layout.pAfterSerialize(pRecord, pValue);
  return result;
}

}  // namespace tunebank::simulator

using namespace tunebank;
using namespace tunebank::simulator;

int TDatabaseProtocolSimulator_parse(TDatabaseHandle_t handle, TJsonValue_t* pValue) {
  if (handle == 0 || pValue == nullptr) return RET_INVALID_PARM;
  TJsonValue_t* pRoot = nullptr;
  int result = TJsonPath(pValue, "root", &pRoot);
  if (result != RET_SUCCESS) return failed(TCOMMON_TRACER_SITE, result);
  // Only an array has elements; every element is read, and the first failure is the answer.
  const size_t number = pRoot != nullptr && pRoot->type == TJsonValueType_Array ? TJsonValue_size(pRoot) : 0;
  // Keeps the first failure while the loop goes on. With results success, RET_INVALID_PARM,
  // RET_WRONG_CONFIG the answer is RET_INVALID_PARM, yet the third element was still read. A
  // missing or empty array gives success.
  int first = RET_SUCCESS;
  for (size_t i = 0; i < number; ++i) {
    // Elements are applied in document order, so when two carry the same class the later one is
    // read into the record last.
    result = parse(handle, TJsonValue_item(pRoot, i));
    if (first == RET_SUCCESS) first = result;
  }
  return failed(TCOMMON_TRACER_SITE, first);
}

int TDatabaseProtocolSimulator_serialize(TDatabaseHandle_t handle, TJsonValue_t* pValue) {
  if (handle == 0 || pValue == nullptr) return RET_INVALID_PARM;
  int result = RET_SUCCESS;
  // Objects are appended to whatever "root" already holds, as nothing here empties it; pass a
  // document without elements there to get exactly one set.
  TJsonValue_t* pRoot = memberOf(pValue, "root", &result);
  if (result == RET_SUCCESS) result = serialize(handle, pRoot);
  return failed(TCOMMON_TRACER_SITE, result);
}
