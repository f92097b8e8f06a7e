/*
 * Proves that a database which accepted an input can also give everything back. Control runs from
 * the getters to the binary image, and only an image not met before goes on to the text, binary
 * and metadata round trips. Each reload uses its own fresh database, so the one under test is
 * never parsed over. The JSON saves switch the protocol inside the live record and put it back
 * afterwards. Between calls the code keeps a set of image hashes and the list of scratch files.
 */
#include "tunebank_check.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <memory>
#include <string_view>
#include <tuple>
#include <unordered_set>
#include <vector>

#include "fuzz_support.h"
#include "fuzz_tracer.h"
#include "t_database_ext.h"

namespace tunebank_fuzz {

Database::Database() {
  fuzz_quiet_tracer();
  TDatabaseOpenParam_t param = {};
  FUZZ_CHECK(TDatabase_open(&param, &handle_) == RET_SUCCESS);
}

Database::~Database() { FUZZ_CHECK(TDatabase_close(&handle_) == RET_SUCCESS); }

// Zero initialisation leaves the offset at 0, so reading or writing starts at the first byte. The
// const is cast away because pBegin is not const; image() uses the same helper to have its own
// writable vector filled.
TCommonBuffer_t bufferOf(const uint8_t* data, size_t size) {
  TCommonBuffer_t buffer = {};
  buffer.pBegin = const_cast<unsigned char*>(data);
  buffer.size = size;
  return buffer;
}

namespace {

struct Scratch {
  std::vector<std::string> files;
  ~Scratch() {
    for (const auto& file : files) unlink(file.c_str());
  }
};

// Fills zeroed out-arguments and calls the getter; every getter answers 0 on an open database.
template <typename... Out>
void get(int (*pGetter)(TDatabaseHandle_t, Out*...), TDatabaseHandle_t handle) {
  // The tuple is value-initialised, so the getter finds zeroes, and it lives on the heap because
  // some records are far too large for a stack frame.
  auto outs = std::make_unique<std::tuple<Out...>>();
  const int result = std::apply([&](Out&... out) { return pGetter(handle, &out...); }, *outs);
  FUZZ_CHECK(result == RET_SUCCESS);
}


// Returns a pointer into the open database, not a copy: writing protocol through it changes how
// that database saves and parses. It must not be used after the database is closed.
TDatabaseSetting_t* settingOf(TDatabaseHandle_t handle) {
  void* pSetting = nullptr;
  FUZZ_CHECK(TDatabase_query(handle, "ST", &pSetting) == RET_SUCCESS);
  return static_cast<TDatabaseSetting_t*>(pSetting);
}

// Serialises twice: with a null buffer for the size alone, then into a vector of that size. The
// final offset must equal the size, so the announced and written lengths agree.
std::vector<uint8_t> image(TDatabaseHandle_t handle) {
  size_t size = 0;
  FUZZ_CHECK(TDatabaseBinary_serialize(handle, nullptr, &size) == RET_SUCCESS);
  std::vector<uint8_t> bytes(size);
  TCommonBuffer_t buffer = bufferOf(bytes.data(), bytes.size());
  FUZZ_CHECK(TDatabaseBinary_serialize(handle, &buffer, nullptr) == RET_SUCCESS);
  FUZZ_CHECK(buffer.offset == size);
  return bytes;
}

// The text form saved by pSerialize loads into a fresh database with pParse.
void textLoadsBack(TDatabaseHandle_t handle, int (*pSerialize)(TDatabaseHandle_t, TCommonBuffer_t*),
                   int (*pParse)(TDatabaseHandle_t, TCommonBuffer_t*), TDatabaseSettingProtocol_t protocol) {
  TCommonBuffer_t text = {};
  FUZZ_CHECK(pSerialize(handle, &text) == RET_SUCCESS);
  Database fresh;
  settingOf(fresh.handle())->protocol = protocol;
  TCommonBuffer_t input = bufferOf(text.pBegin, text.size);
  FUZZ_CHECK(pParse(fresh.handle(), &input) == RET_SUCCESS);
  // The input buffer only borrows the serializer's bytes, so they are cleared after the parse has
  // finished with them.
  TCommonBuffer_clear(&text);
}

}  // namespace

std::string scratchFile(const char* pSuffix) {
  // The static list is destroyed at normal exit, which unlinks the files. For process 4711 the
  // suffix "_meta.json" gives "/tmp/talvern_fuzz_4711_meta.json"; asking again returns the same
  // name without listing it twice.
  static Scratch scratch;
  const char* pDir = getenv("TMPDIR");
  std::string name = std::string(pDir && *pDir ? pDir : "/tmp") + "/talvern_fuzz_" + std::to_string(getpid()) + pSuffix;
  for (const auto& file : scratch.files)
    if (file == name) return name;
  scratch.files.push_back(name);
  return name;
}

void callEveryGetter(TDatabaseHandle_t handle) {
  get(TDatabaseAutoWorkMode_get, handle);
  get(TDatabaseAutoWhiteBalance_4_get, handle);
  get(TDatabaseAutoWhiteBalance_4_CaliData_get, handle);
  get(TDatabaseMisc_get, handle);
  get(TDatabaseBlackLevelSubtraction_get, handle);
  get(TDatabase2DNoiseReduction_5_2_get, handle);
  get(TDatabaseAutoExposure_4_get, handle);
  get(TDatabaseAutoExposureStatistics_2_get, handle);
  get(TDatabaseColorCorrectionMatrix_1_1_get, handle);
  get(TDatabaseColorProcess_1_0_get, handle);
  get(TDatabaseCompand_1_1_get, handle);
  get(TDatabaseDefectPixelClusterCorrection_get, handle);
  get(TDatabaseDemosaic_2_get, handle);
  get(TDatabaseDigitalGain_get, handle);
  get(TDatabaseEdgeEnhance_2_get, handle);
  get(TDatabaseExposureControl_2_get, handle);
  get(TDatabaseFocusControl_get, handle);
  get(TDatabaseGammaCorrection_2_get, handle);
  get(TDatabaseLensShadingCorrection_3_get, handle);
  get(TDatabaseWideDynamicRange_5_2_get, handle);
  get(TDatabaseGlobalToneMapping_get, handle);
  get(TDatabaseHistogram_get, handle);
  get(TDatabaseHistogram_2_get, handle);
  get(TDatabaseRgbInfraredRadiation_2_1_get, handle);
  get(TDatabaseGreenEquilibration_get, handle);
  get(TDatabaseWhiteBalance_1_1_get, handle);
  // This getter takes an extra argument and so does not fit get(); its record exceeds half a
  // megabyte.
  auto meta = std::make_unique<CamDeviceMetadataConfig_t>();
  FUZZ_CHECK(TDatabaseMeta_get(handle, nullptr, meta.get()) == RET_SUCCESS);
}

void checkLoaded(TDatabaseHandle_t handle) {
  callEveryGetter(handle);
  // The saves are slow next to a parse: a database whose image was seen before had them
  // checked already (most inputs leave the records as a seed left them).
  std::vector<uint8_t> first = image(handle);
  static std::unordered_set<size_t> checked;
  if (checked.size() > 100000) checked.clear();
  // Only the hash is kept, not the image, and the set is emptied once it passes 100000 entries.
  // Forgetting a hash merely repeats the slow saves.
  const size_t key = std::hash<std::string_view>()(std::string_view(reinterpret_cast<const char*>(first.data()), first.size()));
  if (!checked.insert(key).second) return;

  TDatabaseSetting_t* pSetting = settingOf(handle);
  const TDatabaseSettingProtocol_t protocol = pSetting->protocol;
  for (const auto layout : {TDatabaseSettingProtocol_Standard, TDatabaseSettingProtocol_Simulator}) {
    pSetting->protocol = layout;
    textLoadsBack(handle, TDatabaseText_serialize, TDatabaseText_parse, layout);
  }
  // Restored before the ini save, which runs under the protocol the input left.
  pSetting->protocol = protocol;
  textLoadsBack(handle, TDatabaseInitialization_serialize, TDatabaseInitialization_parse, protocol);

  // The image is exact: loaded and saved again it is the same.
  {
    Database fresh;
    TCommonBuffer_t input = bufferOf(first.data(), first.size());
    FUZZ_CHECK(TDatabaseBinary_parse(fresh.handle(), &input) == RET_SUCCESS);
    FUZZ_CHECK(image(fresh.handle()) == first);
  }

  const std::string meta = scratchFile("_meta.json");
  FUZZ_CHECK(TDatabase_metaSave(handle, meta.c_str()) == RET_SUCCESS);
  {
    Database fresh;
    FUZZ_CHECK(TDatabase_metaLoad(fresh.handle(), meta.c_str()) == RET_SUCCESS);
  }
}

}  // namespace tunebank_fuzz
