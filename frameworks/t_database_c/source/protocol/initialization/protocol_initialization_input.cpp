// The ini section [IPT]: the frame rate, live injection and the three input paths.
#include "protocol_initialization.h"
#include "t_database_path.h"

namespace {

using namespace tunebank;

// The index must be a plain number, because it ends up both in the offset and in the key text:
// TB_PATH(1) yields the key "paths[1].enable" among others.
#define TB_PATH(i)                                                                              \
  TB_INI(TDatabaseInput_t, paths[i].bayerPattern), TB_INI(TDatabaseInput_t, paths[i].enable),   \
      TB_INI(TDatabaseInput_t, paths[i].format), TB_INI(TDatabaseInput_t, paths[i].formatExt),  \
      TB_INI(TDatabaseInput_t, paths[i].rectangle.height),                                      \
      TB_INI(TDatabaseInput_t, paths[i].rectangle.offset.x),                                    \
      TB_INI(TDatabaseInput_t, paths[i].rectangle.offset.y),                                    \
      TB_INI(TDatabaseInput_t, paths[i].rectangle.width), TB_INI(TDatabaseInput_t, paths[i].stitchingMode)
constexpr Field kRows[] = {
    TB_INI(TDatabaseInput_t, framerate), TB_INI(TDatabaseInput_t, isInjectLive), kBlank,
    TB_PATH(0), kBlank, TB_PATH(1), kBlank, TB_PATH(2),
};
#undef TB_PATH
constexpr Table kKeys = iniTable<TDatabaseInput_t>(kRows);
// 3 leading rows, 3 paths of 9 rows and 2 blanks between them: 3 + 27 + 2 = 32. A row added or
// dropped without changing this number stops the build.
static_assert(kKeys.number == 32);

}  // namespace

TUNEBANK_INI_OPERATIONS(input, TDatabaseInput_t, kKeys)
