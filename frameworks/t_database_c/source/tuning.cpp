// The "tuning" object: one fixed, ordered table of member keys mapped onto the records.
#include "t_database_tuning.h"

#include <cstdlib>
#include <cstring>
#include <iterator>

#include "context.h"
#include "document.h"
#include "record.h"
#include "result_codes.h"
#include "t_common_tracer.h"
#include "text_out.h"

namespace {

using namespace tunebank;

// A member of the "tuning" object: named as its record's key unless it has a name of its own.
struct TuningRow {
  const RecordType* pType;
  bool isWritten;
  const char* pName = nullptr;
  const char* member() const { return pName != nullptr ? pName : pType->pKey; }
};

constexpr bool kWritten = true;
constexpr bool kReadOnly = false;

// Table order is the order in which records are filled and members are written. The alternative
// names of the colour processing records are read after their own, so they win.
constexpr TuningRow kTuning[] = {
    {&k2DNoiseReductionRecord, kWritten},
    {&kAuto2DNoiseReductionRecord, kWritten},
    {&kBlackLevelSubtractionRecord, kWritten},
    {&kAutoBlackLevelSubtractionRecord, kWritten},
    {&kColorCorrectionMatrixRecord, kWritten},
    {&kAutoColorCorrectionMatrixRecord, kWritten},
    {&kColorProcessRecord, kWritten},
    {&kColorProcessRecord, kReadOnly, "CP_1_2"},
    {&kAutoColorProcessRecord, kWritten},
    {&kAutoColorProcessRecord, kReadOnly, "ACP_1_2"},
    {&kCompandRecord, kWritten},
    {&kDefectPixelClusterCorrectionRecord, kWritten},
    {&kAutoDefectPixelClusterCorrectionRecord, kWritten},
    {&kDeMosaicRecord, kWritten},
    {&kAutoDeMosaicRecord, kWritten},
    {&kDigitalGainRecord, kWritten},
    {&kEdgeEnhanceRecord, kWritten},
    {&kAutoEdgeEnhanceRecord, kWritten},
    {&kExposureControlRecord, kWritten},
    {&kAutoExposureRecord, kWritten},
    {&kAutoExposureStatisticsRecord, kWritten},
    {&kFocusControlRecord, kWritten},
    {&kGammaCorrectionRecord, kWritten},
    {&kAutoGammaCorrectionRecord, kWritten},
    {&kGlobalToneMappingRecord, kWritten},
    {&kAutoGlobalToneMappingRecord, kWritten},
    {&kGreenEquilibrationRecord, kWritten},
    {&kAutoGreenEquilibrationRecord, kWritten},
    {&kHistogramRecord, kWritten},
    {&kHistogram2Record, kWritten},
    {&kLensShadingCorrectionRecord, kWritten},
    {&kAutoLensShadingCorrectionRecord, kWritten},
    {&kMetaDriverRecord, kReadOnly},
    {&kRgbInfraredRadiationRecord, kWritten},
    {&kTileRecord, kWritten},
    {&kWhiteBalanceRecord, kWritten},
    {&kAutoWhiteBalanceRecord, kWritten},
    {&kWideDynamicRangeRecord, kWritten},
    {&kAutoWideDynamicRangeRecord, kWritten},
    {&kAutoWorkModeRecord, kWritten},
    {&kDumpRecord, kWritten},
    {&kMiscRecord, kWritten},
    {&kCModelRecord, kWritten},
    {&kDeviceRecord, kWritten},
    {&kInputRecord, kWritten},
    {&kOutputRecord, kWritten},
    {&kSensorRecord, kWritten},
    {&kTransmitRecord, kWritten},
};

}  // namespace

namespace {

const char* typeName(TJsonValueType_t type) {
  switch (type) {
    case TJsonValueType_Array: return "an array";
    case TJsonValueType_Boolean: return "a boolean";
    case TJsonValueType_Float:
    case TJsonValueType_Integer: return "a number";
    case TJsonValueType_String: return "a string";
    case TJsonValueType_Object: return "an object";
    default: return "null";
  }
}

}  // namespace

int TDatabaseTuning_parse(TDatabaseHandle_t handle, TJsonValue_t* pValue) {
  if (handle == 0 || pValue == nullptr) {
    return RET_INVALID_PARM;
  }
  // Every record is an object of members: anything else is refused by its name before a
  // record is touched, so that a wrong document changes nothing.
  if (pValue->type != TJsonValueType_Object) {
    TCOMMON_TRACE(TCommonTracerLevel_Error, "\"tuning\" is %s, not an object\n", typeName(pValue->type));
    return RET_WRONG_CONFIG;
  }
  Members checked(pValue);
  for (const TuningRow& row : kTuning) {
    const TJsonValue_t* pMember = checked.look(row.member());
    if (!TJsonValue_isEmpty(pMember) && pMember->type != TJsonValueType_Object) {
      TCOMMON_TRACE(TCommonTracerLevel_Error, "\"tuning\" member \"%s\" is %s, not an object\n", row.member(),
                    typeName(pMember->type));
      return RET_WRONG_CONFIG;
    }
  }
  Members members(pValue);
  for (const TuningRow& row : kTuning) {
    // Looked up without adding: the loaded document stays as it was.
    TJsonValue_t* pMember = members.look(row.member());
    if (TJsonValue_isEmpty(pMember)) continue;
    int result = RET_SUCCESS;
    void* pRecord = recordIn(handle, *row.pType, &result);
    if (result == RET_SUCCESS) result = parseOf(*row.pType, pMember, pRecord);
    if (result != RET_SUCCESS) {
      TCOMMON_TRACE_RESULT(result);
      return result;
    }
  }
  return RET_SUCCESS;
}

int TDatabaseTuning_serialize(TDatabaseHandle_t handle, TJsonValue_t* pValue) {
  if (handle == 0 || pValue == nullptr) {
    return RET_INVALID_PARM;
  }
  TJsonValue_t* pTuning = TJsonValue_member(pValue, "tuning");
  for (const TuningRow& row : kTuning) {
    if (!row.isWritten) continue;
    int result = RET_SUCCESS;
    void* pRecord = recordIn(handle, *row.pType, &result);
    if (result == RET_SUCCESS) result = serializeOf(*row.pType, pRecord, TJsonValue_member(pTuning, row.member()));
    if (result != RET_SUCCESS) {
      TCOMMON_TRACE_RESULT(result);
      return result;
    }
  }
  return RET_SUCCESS;
}

namespace tunebank {
namespace {

// A record with a serializer of its own: its value built as a tree and rendered by the
// database's writer, then taken into the text.
int renderThroughTree(TDatabaseHandle_t handle, const RecordType& type, const void* pRecord, TextOut& out) {
  TJsonValue_t* pValue = nullptr;
  int result = TJsonValue_createNull(&pValue);
  if (result == RET_SUCCESS) result = serializeOf(type, pRecord, pValue);
  char* pText = nullptr;
  if (result == RET_SUCCESS) result = TJsonWriter_stringify(contextOf(handle)->hJsonWriter, pValue, &pText);
  if (result == RET_SUCCESS) out.rendered(pText, strlen(pText));
  free(pText);
  TJsonValue_delete(&pValue);
  return result;
}

}  // namespace

int renderTuning(TDatabaseHandle_t handle, TextOut& out) {
  out.key("tuning");
  out.beginObject(TextOut::Empty::Null);
  int result = RET_SUCCESS;
  for (const TuningRow& row : kTuning) {
    if (!row.isWritten) continue;
    const void* pRecord = recordIn(handle, *row.pType, &result);
    if (result != RET_SUCCESS) break;
    out.key(row.member());
    if (row.pType->pSerialize == nullptr && row.pType->pTable != nullptr) {
      out.beginObject(TextOut::Empty::Null);
      result = renderFields(*row.pType->pTable, static_cast<const unsigned char*>(pRecord), out);
      out.end();
    } else {
      result = renderThroughTree(handle, *row.pType, pRecord, out);
    }
    if (result != RET_SUCCESS) break;
  }
  out.end();
  if (result != RET_SUCCESS) TCOMMON_TRACE_RESULT(result);
  return result;
}

bool tuningMember(size_t index, TuningMember* pMember) {
  if (pMember == nullptr || index >= std::size(kTuning)) return false;
  *pMember = TuningMember{kTuning[index].member(), kTuning[index].pType->pTable};
  return true;
}

const Table& calibrationTable() {
  return *kCalibrationRecord.pTable;
}

}  // namespace tunebank
