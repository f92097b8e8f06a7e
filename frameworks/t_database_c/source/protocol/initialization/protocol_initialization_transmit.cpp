// The ini section [TM]: file system, http, rtmp, streaming, tcp and serial line, one group of
// lines each.
#include "protocol_initialization.h"
#include "t_database_transmit.h"

namespace {

using namespace tunebank;

// Fixes the record type, so a row states just its path, which is also its key: TB_TM(tcp.portRaw)
// is read and written as "tcp.portRaw".
#define TB_TM(path) TB_INI(TDatabaseTransmit_t, path)
// The group name is part of each key, which keeps fs.isBmp and tcp.isBmp, or the two outputFolder
// rows, apart.
constexpr Field kRows[] = {
    TB_TM(fs.isBmp), TB_TM(fs.frameCount), TB_TM(fs.isInputBlock), TB_TM(fs.inputFolder),
    TB_TM(fs.inputFrameBegin), TB_TM(fs.inputFrameEnd), TB_TM(fs.inputStream), TB_TM(fs.jobsCount),
    TB_TM(fs.metaFolder), TB_TM(fs.outputFolder), TB_TM(fs.outputFilePrefix), TB_TM(fs.outputStream),
    kBlank,
    TB_TM(http.portControl),
    kBlank,
    TB_TM(rtmp.nginxIp), TB_TM(rtmp.portStream),
    kBlank,
    TB_TM(isStreamable),
    kBlank,
    TB_TM(tcp.portControl), TB_TM(tcp.portInject), TB_TM(tcp.portMeta), TB_TM(tcp.portRaw),
    TB_TM(tcp.portStatistics), TB_TM(tcp.portStream), TB_TM(tcp.isBmp), TB_TM(tcp.outputFolder),
    TB_TM(tcp.outputFilePrefix),
    kBlank,
    TB_TM(uart.portControl),
};
#undef TB_TM
constexpr Table kKeys = iniTable<TDatabaseTransmit_t>(kRows);
// 26 value rows and 5 blanks between the six groups.
static_assert(kKeys.number == 31);

}  // namespace

TUNEBANK_INI_OPERATIONS(transmit, TDatabaseTransmit_t, kKeys)
