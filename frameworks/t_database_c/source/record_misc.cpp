// The miscellaneous "MISC", run-time objects "RAM", register dump "DUMP" and register "RGT"
// records.
#include "t_database_misc.h"

#include <cstddef>
#include <cstdlib>

#include "record.h"
#include "result_codes.h"
#include "t_database_access.h"
#include "t_common_tracer.h"
#include "version.h"

namespace {

using namespace tunebank;

static_assert(sizeof(TDatabaseMisc_t) == 83 && offsetof(TDatabaseMisc_t, nrReloc) == 40 &&
              offsetof(TDatabaseMisc_t, isPipeline) == 41 && offsetof(TDatabaseMisc_t, dpccRawEnable) == 42 &&
              offsetof(TDatabaseMisc_t, versionNumber) == 43 && offsetof(TDatabaseMisc_t, exportDate) == 63);
static_assert(sizeof(TDatabaseRam_t) == 16 && offsetof(TDatabaseRam_t, pJSensorQuery) == 8);
static_assert(sizeof(TDatabaseRegisterType_t) == 4);
static_assert(sizeof(TDatabaseRegister_t) == 28 && offsetof(TDatabaseRegister_t, isReadAction) == 10 &&
              offsetof(TDatabaseRegister_t, type) == 12 && offsetof(TDatabaseRegister_t, value) == 16);
static_assert(sizeof(TDatabaseDump_t) == 16 && offsetof(TDatabaseDump_t, registerNumber) == 8);

// versionNumber and exportDate travel in the document's "version" object, not here.
constexpr Field kMiscFields[] = {
    TB_FIELD(TDatabaseMisc_t, ispVersion, "ispVersion").init(kIspVersion),
    TB_FIELD(TDatabaseMisc_t, nrReloc, "nrReloc"),
    TB_RUNTIME(TDatabaseMisc_t, isPipeline),
    TB_FIELD(TDatabaseMisc_t, dpccRawEnable, "dpccRawEnable"),
    TB_RUNTIME(TDatabaseMisc_t, versionNumber).init(kCodeVersion),
    TB_RUNTIME(TDatabaseMisc_t, exportDate),
};
constexpr Table kMiscTable = table<TDatabaseMisc_t>(kMiscFields);

constexpr Field kRegisterFields[] = {
    TB_FIELD(TDatabaseRegister_t, address, "address"),
    TB_FIELD(TDatabaseRegister_t, isReadAction, "isReadAction"),
    TB_FIELD(TDatabaseRegister_t, type, "type").values(2).init(TDatabaseRegisterType_Isp),
    TB_FIELD(TDatabaseRegister_t, value, "value"),
};
constexpr Table kRegisterTable = table<TDatabaseRegister_t>(kRegisterFields);

int ramReset(void* pConfig) {
  return TDatabaseRam_reset(static_cast<TDatabaseRam_t*>(pConfig));
}

int dumpReset(void* pConfig) {
  return TDatabaseDump_reset(static_cast<TDatabaseDump_t*>(pConfig));
}

int dumpParse(TJsonValue_t* pValue, void* pConfig) {
  return TDatabaseDump_parse(pValue, static_cast<TDatabaseDump_t*>(pConfig));
}

int dumpSerialize(const void* pConfig, TJsonValue_t* pValue) {
  return TDatabaseDump_serialize(const_cast<TDatabaseDump_t*>(static_cast<const TDatabaseDump_t*>(pConfig)), pValue);
}

}  // namespace

namespace tunebank {
const RecordType kMiscRecord = recordOf<TDatabaseMisc_t>(kMiscTable);
const RecordType kRegisterRecord = recordOf<TDatabaseRegister_t>(kRegisterTable);
// The queue and the sensor query are released by the reset, at close too.
const RecordType kRamRecord = {kKeyOf<TDatabaseRam_t>, nullptr, sizeof(TDatabaseRam_t), ramReset, nullptr, nullptr, ramReset};
const RecordType kDumpRecord = {kKeyOf<TDatabaseDump_t>, nullptr, sizeof(TDatabaseDump_t), dumpReset, dumpParse, dumpSerialize, dumpReset};
}  // namespace tunebank

TUNEBANK_RECORD_OPERATIONS(TDatabaseMisc, kMiscTable)
TUNEBANK_RECORD_OPERATIONS(TDatabaseRegister, kRegisterTable)

int TDatabaseRam_reset(TDatabaseRam_t* pConfig) {
  if (pConfig == nullptr) {
    return RET_INVALID_PARM;
  }
  if (pConfig->hBufferQueueFile != 0) {
    int result = TCommonBufferQueue_close(&pConfig->hBufferQueueFile);
    if (result != RET_SUCCESS) {
      TCOMMON_TRACE_RESULT(result);
      return result;
    }
  }
  if (pConfig->pJSensorQuery != nullptr) {
    int result = TJsonValue_delete(&pConfig->pJSensorQuery);
    if (result != RET_SUCCESS) {
      TCOMMON_TRACE_RESULT(result);
      return result;
    }
  }
  return RET_SUCCESS;
}

int TDatabaseDump_reset(TDatabaseDump_t* pConfig) {
  if (pConfig == nullptr) {
    return RET_INVALID_PARM;
  }
  free(pConfig->pRegisters);
  pConfig->pRegisters = nullptr;
  pConfig->registerNumber = 0;
  return RET_SUCCESS;
}

int TDatabaseDump_parse(TJsonValue_t* pValue, TDatabaseDump_t* pConfig) {
  if (pValue == nullptr || pConfig == nullptr) {
    return RET_INVALID_PARM;
  }
  TJsonValue_t* pRegisters = nullptr;
  int result = TDatabaseAccess_calloc(pValue, &pRegisters, reinterpret_cast<void**>(&pConfig->pRegisters),
                                      sizeof(TDatabaseRegister_t), &pConfig->registerNumber, "registers");
  if (result == RET_OUT_OF_MEMORY) {
    TCOMMON_TRACE_RESULT(result);
    return result;
  }
  for (size_t i = 0; i < pConfig->registerNumber; ++i) {
    result = TDatabaseRegister_parse(TJsonValue_item(pRegisters, i), &pConfig->pRegisters[i]);
    if (result != RET_SUCCESS) {
      TCOMMON_TRACE_RESULT(result);
      return result;
    }
  }
  return RET_SUCCESS;
}

int TDatabaseDump_serialize(TDatabaseDump_t* pConfig, TJsonValue_t* pValue) {
  if (pValue == nullptr || pConfig == nullptr) {
    return RET_INVALID_PARM;
  }
  TJsonValue_t* pRegisters = TJsonValue_member(pValue, "registers");
  for (size_t i = 0; i < pConfig->registerNumber && pConfig->pRegisters != nullptr; ++i) {
    int result = TDatabaseRegister_serialize(&pConfig->pRegisters[i], TJsonValue_item(pRegisters, i));
    if (result != RET_SUCCESS) {
      TCOMMON_TRACE_RESULT(result);
      return result;
    }
  }
  return RET_SUCCESS;
}
