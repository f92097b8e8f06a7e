// The metadata document of the simulator: the meta record under "root/metadata".
#include "protocol_simulator.h"
#include "result_codes.h"
#include "t_database_simulator.h"
#include "t_json_path.h"
#include "t_common_tracer.h"

namespace {

using namespace tunebank;
using Meta = TDatabaseMeta_t;

// "image_gain" carries the digital gain.
constexpr Field kFields[] = {
    TB_FIELD(Meta, frameCount, "frame_index"),
    TB_FIELD(Meta, integrationTime, "image_int_time"),
    TB_FIELD(Meta, sensorDigitalGain, "image_gain"),
};
constexpr Table kTable = table<Meta>(kFields);

int failed(const TCommonTracerSite_t& site, int code) {
  if (code != RET_SUCCESS) TCommonTracer_resultAt(site, code, TCommonTracerLevel_Error);
  return code;
}

// A document whose "root" is something other than an object holds no simulator metadata.
bool mayHoldMetadata(const TJsonValue_t* pValue) {
  if (pValue->type != TJsonValueType_Object && !TJsonValue_isEmpty(pValue)) return false;
  const TJsonValue_t* pRoot = TJsonValue_member2(pValue, "root");
  return pRoot == nullptr || pRoot->type == TJsonValueType_Object || TJsonValue_isEmpty(pRoot);
}

}  // namespace

int TDatabaseProtocolSimulator_meta_parse(TJsonValue_t* pValue, TDatabaseMeta_t* pConfig) {
  if (pValue == nullptr || pConfig == nullptr) return RET_INVALID_PARM;
  // The fallback to the standard layout, without touching the document.
  if (!mayHoldMetadata(pValue)) return RET_NOT_SUPPORT;
  TJsonValue_t* pMetadata = nullptr;
  int result = TJsonPath(pValue, "root/metadata", &pMetadata);
  if (result != RET_SUCCESS) return failed(TCOMMON_TRACER_SITE, result);
  if (TJsonValue_isEmpty(pMetadata)) return RET_NOT_SUPPORT;
  return failed(TCOMMON_TRACER_SITE, parseFields(kTable, pMetadata, reinterpret_cast<unsigned char*>(pConfig)));
}

int TDatabaseProtocolSimulator_meta_serialize(TDatabaseMeta_t* pConfig, TJsonValue_t* pValue) {
  if (pValue == nullptr || pConfig == nullptr) return RET_INVALID_PARM;
  TJsonValue_t* pMetadata = nullptr;
  int result = TJsonPath(pValue, "root/metadata", &pMetadata);
  if (result != RET_SUCCESS) return failed(TCOMMON_TRACER_SITE, result);
  return failed(TCOMMON_TRACER_SITE, serializeFields(kTable, reinterpret_cast<const unsigned char*>(pConfig), pMetadata));
}
