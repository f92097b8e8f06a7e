// The input "IPT" and output "OPT" path records.
#include "t_database_path.h"

#include <cstddef>

#include "record.h"
#include "subobject.h"

namespace {

using namespace tunebank;

static_assert(sizeof(TDatabaseInputType_t) == 4);
static_assert(sizeof(TDatabaseInputPath_t) == 40 && offsetof(TDatabaseInputPath_t, bufferLength) == 8 &&
              offsetof(TDatabaseInputPath_t, enable) == 16 && offsetof(TDatabaseInputPath_t, format) == 18 &&
              offsetof(TDatabaseInputPath_t, formatExt) == 20 && offsetof(TDatabaseInputPath_t, rectangle) == 22 &&
              offsetof(TDatabaseInputPath_t, stitchingMode) == 30 && offsetof(TDatabaseInputPath_t, isInitialized) == 32);
static_assert(sizeof(TDatabaseInput_t) == 168 && offsetof(TDatabaseInput_t, isInjectLive) == 4 &&
              offsetof(TDatabaseInput_t, paths) == 8 && offsetof(TDatabaseInput_t, type) == 128 &&
              offsetof(TDatabaseInput_t, isInject) == 132 && offsetof(TDatabaseInput_t, isInjectMeta) == 133 &&
              offsetof(TDatabaseInput_t, pathIndex) == 136 && offsetof(TDatabaseInput_t, isRaw) == 144 &&
              offsetof(TDatabaseInput_t, isRawHdr) == 145 && offsetof(TDatabaseInput_t, isStream) == 146 &&
              offsetof(TDatabaseInput_t, isDumpYUVArray) == 147 && offsetof(TDatabaseInput_t, isDumpRawArray) == 148 &&
              offsetof(TDatabaseInput_t, rawArrayNum) == 152 && offsetof(TDatabaseInput_t, flagIsStreamBuffer2) == 160 &&
              offsetof(TDatabaseInput_t, streamOnFlag) == 161 && offsetof(TDatabaseInput_t, paraReady) == 162);
static_assert(sizeof(TDatabaseOutputPath_t) == 48 && offsetof(TDatabaseOutputPath_t, bitsIndex) == 2 &&
              offsetof(TDatabaseOutputPath_t, bufferLength) == 8 && offsetof(TDatabaseOutputPath_t, isCrop) == 16 &&
              offsetof(TDatabaseOutputPath_t, cropRectangle) == 18 && offsetof(TDatabaseOutputPath_t, enable) == 26 &&
              offsetof(TDatabaseOutputPath_t, format) == 28 && offsetof(TDatabaseOutputPath_t, rectangle) == 30 &&
              offsetof(TDatabaseOutputPath_t, formatV4l2) == 40 && offsetof(TDatabaseOutputPath_t, isInitialized) == 44);
static_assert(sizeof(TDatabaseOutput_t) == 304 && offsetof(TDatabaseOutput_t, snapshotNumber) == 288 &&
              offsetof(TDatabaseOutput_t, pathIndex) == 296);

constexpr TDatabaseRectangle_t kFullHd = {.height = 1080, .offset = {0, 0}, .width = 1920};

constexpr TDatabaseInputPath_t inputPath(bool enable) {
  TDatabaseInputPath_t path{};
  path.enable = enable;
  path.formatExt = -1;
  path.rectangle = kFullHd;
  return path;
}
constexpr TDatabaseInputPath_t kInputPaths[3] = {inputPath(true), inputPath(true), inputPath(false)};

constexpr Field kInputPathFields[] = {
    TB_FIELD(TDatabaseInputPath_t, bayerPattern, "bayerPattern"),
    TB_RUNTIME(TDatabaseInputPath_t, bufferLength),
    TB_FIELD(TDatabaseInputPath_t, enable, "enable"),
    TB_FIELD(TDatabaseInputPath_t, format, "format"),
    TB_FIELD(TDatabaseInputPath_t, formatExt, "formatExt"),
    TB_FIELD(TDatabaseInputPath_t, rectangle, "rectangle").of(kRectangleTable),
    TB_FIELD(TDatabaseInputPath_t, stitchingMode, "stitchingMode"),
    TB_RUNTIME(TDatabaseInputPath_t, isInitialized),
};
constexpr Table kInputPathTable = table<TDatabaseInputPath_t>(kInputPathFields);

constexpr Field kInputFields[] = {
    TB_FIELD(TDatabaseInput_t, framerate, "framerate").init(10.0),
    TB_FIELD(TDatabaseInput_t, isInjectLive, "isInjectLive").init(true),
    TB_FIELD(TDatabaseInput_t, paths, "paths").of(kInputPathTable).init(&kInputPaths),
    TB_FIELD(TDatabaseInput_t, type, "type").values(TDatabaseInputType_Sum).init(TDatabaseInputType_Sensor),
    TB_RUNTIME(TDatabaseInput_t, isInject),
    TB_RUNTIME(TDatabaseInput_t, isInjectMeta),
    TB_RUNTIME(TDatabaseInput_t, pathIndex),
    TB_RUNTIME(TDatabaseInput_t, isRaw),
    TB_RUNTIME(TDatabaseInput_t, isRawHdr),
    TB_RUNTIME(TDatabaseInput_t, isStream),
    TB_RUNTIME(TDatabaseInput_t, isDumpYUVArray),
    TB_RUNTIME(TDatabaseInput_t, isDumpRawArray),
    TB_RUNTIME(TDatabaseInput_t, rawArrayNum),
    TB_RUNTIME(TDatabaseInput_t, flagIsStreamBuffer2),
    TB_RUNTIME(TDatabaseInput_t, streamOnFlag),
    TB_RUNTIME(TDatabaseInput_t, paraReady),
};
constexpr Table kInputTable = table<TDatabaseInput_t>(kInputFields);

constexpr TDatabaseOutputPath_t outputPath(bool enable, uint16_t format, TDatabaseRectangle_t rectangle) {
  TDatabaseOutputPath_t path{};
  path.enable = enable;
  path.format = format;
  path.rectangle = rectangle;
  return path;
}
// Indexed by TDatabaseOutputType_t: main, metadata, raw, HDR raw, self, second self.
constexpr TDatabaseOutputPath_t kOutputPaths[TDatabaseOutputType_Sum] = {
    outputPath(true, 3, kFullHd),   outputPath(true, 0, {}),         outputPath(true, 17, kFullHd),
    outputPath(true, 17, kFullHd),  outputPath(false, 5, kFullHd),   outputPath(false, 5, kFullHd),
};

constexpr Field kOutputPathFields[] = {
    TB_FIELD(TDatabaseOutputPath_t, bayerPattern, "bayerPattern"),
    TB_FIELD(TDatabaseOutputPath_t, bitsIndex, "bitsIndex"),
    TB_RUNTIME(TDatabaseOutputPath_t, bufferLength),
    TB_FIELD(TDatabaseOutputPath_t, isCrop, "isCrop"),
    TB_FIELD(TDatabaseOutputPath_t, cropRectangle, "cropRectangle").of(kRectangleTable),
    TB_FIELD(TDatabaseOutputPath_t, enable, "enable"),
    TB_FIELD(TDatabaseOutputPath_t, format, "format"),
    TB_FIELD(TDatabaseOutputPath_t, rectangle, "rectangle").of(kRectangleTable),
    TB_RUNTIME(TDatabaseOutputPath_t, formatV4l2),
    TB_RUNTIME(TDatabaseOutputPath_t, isInitialized),
};
constexpr Table kOutputPathTable = table<TDatabaseOutputPath_t>(kOutputPathFields);

constexpr Field kOutputFields[] = {
    TB_FIELD(TDatabaseOutput_t, paths, "paths").of(kOutputPathTable).init(&kOutputPaths),
    TB_FIELD(TDatabaseOutput_t, snapshotNumber, "snapshotNumber"),
    TB_RUNTIME(TDatabaseOutput_t, pathIndex),
};
constexpr Table kOutputTable = table<TDatabaseOutput_t>(kOutputFields);

}  // namespace

namespace tunebank {
const RecordType kInputRecord = recordOf<TDatabaseInput_t>(kInputTable);
const RecordType kOutputRecord = recordOf<TDatabaseOutput_t>(kOutputTable);
}  // namespace tunebank

TUNEBANK_RECORD_OPERATIONS(TDatabaseInput, kInputTable)
TUNEBANK_RECORD_OPERATIONS(TDatabaseOutput, kOutputTable)
