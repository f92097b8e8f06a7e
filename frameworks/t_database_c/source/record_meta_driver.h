// The input and output sub-records of the meta-driver record "IOControl": both JSON layouts
// carry them with the same members.
#ifndef TUNEBANK_RECORD_META_DRIVER_H
#define TUNEBANK_RECORD_META_DRIVER_H

#include <cstddef>

#include "field.h"
#include "t_database_meta.h"

namespace tunebank {

inline constexpr Field kDriverInputFields[] = {
    TB_FIELD(TDatabaseMetaDriverInput_t, bayerPattern, "bayer_pattern"),
    TB_FIELD(TDatabaseMetaDriverInput_t, bit, "bit"),
    TB_FIELD(TDatabaseMetaDriverInput_t, crop, "crop"),
    TB_FIELD(TDatabaseMetaDriverInput_t, frames, "frames"),
    TB_FIELD(TDatabaseMetaDriverInput_t, height, "height"),
    TB_FIELD(TDatabaseMetaDriverInput_t, path, "path"),
    TB_FIELD(TDatabaseMetaDriverInput_t, metadataInfo, "metadata_info"),
    TB_FIELD(TDatabaseMetaDriverInput_t, startFrame, "start_frame"),
    TB_FIELD(TDatabaseMetaDriverInput_t, width, "width"),
};
inline constexpr Table kDriverInputTable = table<TDatabaseMetaDriverInput_t>(kDriverInputFields);

inline constexpr Field kDriverOutputFields[] = {
    TB_FIELD(TDatabaseMetaDriverOutput_t, dumpYuvVideo, "dump_yuv_video"),
    TB_FIELD(TDatabaseMetaDriverOutput_t, height, "height"),
    TB_FIELD(TDatabaseMetaDriverOutput_t, jpgFile, "jpg_file"),
    TB_FIELD(TDatabaseMetaDriverOutput_t, path, "path"),
    TB_FIELD(TDatabaseMetaDriverOutput_t, videoFile, "video_file"),
    TB_FIELD(TDatabaseMetaDriverOutput_t, width, "width"),
    TB_FIELD(TDatabaseMetaDriverOutput_t, yuvFile, "yuv_file"),
    TB_FIELD(TDatabaseMetaDriverOutput_t, format, "format"),
    TB_FIELD(TDatabaseMetaDriverOutput_t, dataBits, "dataBits"),
    TB_FIELD(TDatabaseMetaDriverOutput_t, yuvOrder, "yuvOrder"),
    TB_FIELD(TDatabaseMetaDriverOutput_t, alpha, "alpha"),
    TB_FIELD(TDatabaseMetaDriverOutput_t, dumpStatistic, "dumpStatistic"),
};
inline constexpr Table kDriverOutputTable = table<TDatabaseMetaDriverOutput_t>(kDriverOutputFields);

}  // namespace tunebank

#endif
