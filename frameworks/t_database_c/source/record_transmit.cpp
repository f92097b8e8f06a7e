// The transmit record "TM".
#include "t_database_transmit.h"

#include <cstddef>

#include "record.h"

namespace {

using namespace tunebank;

static_assert(sizeof(TDatabaseTransmitFs_t) == 1584 && offsetof(TDatabaseTransmitFs_t, frameCount) == 8 &&
              offsetof(TDatabaseTransmitFs_t, isInputBlock) == 16 && offsetof(TDatabaseTransmitFs_t, inputFolder) == 17 &&
              offsetof(TDatabaseTransmitFs_t, inputFrameBegin) == 280 && offsetof(TDatabaseTransmitFs_t, inputFrameEnd) == 288 &&
              offsetof(TDatabaseTransmitFs_t, inputStream) == 296 && offsetof(TDatabaseTransmitFs_t, jobsCount) == 552 &&
              offsetof(TDatabaseTransmitFs_t, metaFolder) == 560 && offsetof(TDatabaseTransmitFs_t, outputFolder) == 816 &&
              offsetof(TDatabaseTransmitFs_t, outputFilePrefix) == 1072 && offsetof(TDatabaseTransmitFs_t, outputStream) == 1328);
static_assert(sizeof(TDatabaseTransmitHttp_t) == 2);
static_assert(sizeof(TDatabaseTransmitRtmp_t) == 18 && offsetof(TDatabaseTransmitRtmp_t, portStream) == 16);
static_assert(sizeof(TDatabaseTransmitTcp_t) == 1048 && offsetof(TDatabaseTransmitTcp_t, portControl) == 2 &&
              offsetof(TDatabaseTransmitTcp_t, portInject) == 4 && offsetof(TDatabaseTransmitTcp_t, portMeta) == 6 &&
              offsetof(TDatabaseTransmitTcp_t, portRaw) == 8 && offsetof(TDatabaseTransmitTcp_t, portStatistics) == 10 &&
              offsetof(TDatabaseTransmitTcp_t, portStream) == 12 && offsetof(TDatabaseTransmitTcp_t, isBmp) == 14 &&
              offsetof(TDatabaseTransmitTcp_t, jobsCount) == 16 && offsetof(TDatabaseTransmitTcp_t, inputFolder) == 24 &&
              offsetof(TDatabaseTransmitTcp_t, inputStream) == 280 && offsetof(TDatabaseTransmitTcp_t, outputFolder) == 536 &&
              offsetof(TDatabaseTransmitTcp_t, outputFilePrefix) == 792);
static_assert(sizeof(TDatabaseTransmitUart_t) == 40);
static_assert(sizeof(TDatabaseTransmit_t) == 2704 && offsetof(TDatabaseTransmit_t, http) == 1584 &&
              offsetof(TDatabaseTransmit_t, rtmp) == 1586 && offsetof(TDatabaseTransmit_t, isStreamable) == 1604 &&
              offsetof(TDatabaseTransmit_t, tcp) == 1608 && offsetof(TDatabaseTransmit_t, uart) == 2656 &&
              offsetof(TDatabaseTransmit_t, isExit) == 2696);

constexpr Field kFsFields[] = {
    TB_FIELD(TDatabaseTransmitFs_t, isBmp, "isBmp"),
    TB_FIELD(TDatabaseTransmitFs_t, frameCount, "frameCount"),
    TB_FIELD(TDatabaseTransmitFs_t, isInputBlock, "isInputBlock"),
    TB_FIELD(TDatabaseTransmitFs_t, inputFolder, "inputFolder"),
    TB_FIELD(TDatabaseTransmitFs_t, inputFrameBegin, "inputFrameBegin"),
    TB_FIELD(TDatabaseTransmitFs_t, inputFrameEnd, "inputFrameEnd"),
    TB_FIELD(TDatabaseTransmitFs_t, inputStream, "inputStream"),
    TB_FIELD(TDatabaseTransmitFs_t, jobsCount, "jobsCount").init(2),
    TB_FIELD(TDatabaseTransmitFs_t, metaFolder, "metaFolder"),
    TB_FIELD(TDatabaseTransmitFs_t, outputFolder, "outputFolder"),
    TB_FIELD(TDatabaseTransmitFs_t, outputFilePrefix, "outputFilePrefix"),
    TB_FIELD(TDatabaseTransmitFs_t, outputStream, "outputStream"),
};
constexpr Table kFsTable = table<TDatabaseTransmitFs_t>(kFsFields);

constexpr Field kHttpFields[] = {
    TB_FIELD(TDatabaseTransmitHttp_t, portControl, "portControl").init(8080),
};
constexpr Table kHttpTable = table<TDatabaseTransmitHttp_t>(kHttpFields);

constexpr Field kRtmpFields[] = {
    TB_FIELD(TDatabaseTransmitRtmp_t, nginxIp, "nginxIp").init("127.0.0.1"),
    TB_FIELD(TDatabaseTransmitRtmp_t, portStream, "portStream").init(1935),
};
constexpr Table kRtmpTable = table<TDatabaseTransmitRtmp_t>(kRtmpFields);

constexpr Field kTcpFields[] = {
    TB_RUNTIME(TDatabaseTransmitTcp_t, isDump),
    TB_FIELD(TDatabaseTransmitTcp_t, portControl, "portControl").init(2000),
    TB_FIELD(TDatabaseTransmitTcp_t, portInject, "portInject").init(2001),
    TB_FIELD(TDatabaseTransmitTcp_t, portMeta, "portMeta").init(2005),
    TB_FIELD(TDatabaseTransmitTcp_t, portRaw, "portRaw").init(2002),
    TB_FIELD(TDatabaseTransmitTcp_t, portStatistics, "portStatistics").init(2003),
    TB_FIELD(TDatabaseTransmitTcp_t, portStream, "portStream").init(45679),
    TB_FIELD(TDatabaseTransmitTcp_t, isBmp, "isBmp"),
    TB_RUNTIME(TDatabaseTransmitTcp_t, jobsCount),
    TB_RUNTIME(TDatabaseTransmitTcp_t, inputFolder),
    TB_RUNTIME(TDatabaseTransmitTcp_t, inputStream),
    TB_FIELD(TDatabaseTransmitTcp_t, outputFolder, "outputFolder"),
    TB_FIELD(TDatabaseTransmitTcp_t, outputFilePrefix, "outputFilePrefix"),
};
constexpr Table kTcpTable = table<TDatabaseTransmitTcp_t>(kTcpFields);

constexpr Field kUartFields[] = {
    TB_FIELD(TDatabaseTransmitUart_t, portControl, "portControl").init("/dev/ttyS0"),
};
constexpr Table kUartTable = table<TDatabaseTransmitUart_t>(kUartFields);

constexpr Field kTransmitFields[] = {
    TB_FIELD(TDatabaseTransmit_t, fs, "fs").of(kFsTable),
    TB_FIELD(TDatabaseTransmit_t, http, "http").of(kHttpTable),
    TB_FIELD(TDatabaseTransmit_t, rtmp, "rtmp").of(kRtmpTable),
    TB_FIELD(TDatabaseTransmit_t, isStreamable, "isStreamable").init(true),
    TB_FIELD(TDatabaseTransmit_t, tcp, "tcp").of(kTcpTable),
    TB_FIELD(TDatabaseTransmit_t, uart, "uart").of(kUartTable),
    TB_RUNTIME(TDatabaseTransmit_t, isExit),
};
constexpr Table kTransmitTable = table<TDatabaseTransmit_t>(kTransmitFields);

}  // namespace

namespace tunebank {
const RecordType kTransmitRecord = recordOf<TDatabaseTransmit_t>(kTransmitTable);
}  // namespace tunebank

TUNEBANK_RECORD_OPERATIONS(TDatabaseTransmit, kTransmitTable)
