// The ini section [OPT]: the six output paths, an empty line between two paths.
#include "protocol_initialization.h"
#include "t_database_path.h"

namespace {

using namespace tunebank;

// 13 rows for one path. Their order is the order in which serializeSection appends the members;
// parseSection matches by key, so reading does not depend on it.
#define TB_PATH(i)                                                                                         \
  TB_INI(TDatabaseOutput_t, paths[i].bayerPattern), TB_INI(TDatabaseOutput_t, paths[i].bitsIndex),         \
      TB_INI(TDatabaseOutput_t, paths[i].isCrop), TB_INI(TDatabaseOutput_t, paths[i].cropRectangle.height), \
      TB_INI(TDatabaseOutput_t, paths[i].cropRectangle.offset.x),                                          \
      TB_INI(TDatabaseOutput_t, paths[i].cropRectangle.offset.y),                                          \
      TB_INI(TDatabaseOutput_t, paths[i].cropRectangle.width), TB_INI(TDatabaseOutput_t, paths[i].enable), \
      TB_INI(TDatabaseOutput_t, paths[i].format), TB_INI(TDatabaseOutput_t, paths[i].rectangle.height),    \
      TB_INI(TDatabaseOutput_t, paths[i].rectangle.offset.x),                                              \
      TB_INI(TDatabaseOutput_t, paths[i].rectangle.offset.y), TB_INI(TDatabaseOutput_t, paths[i].rectangle.width)
constexpr Field kRows[] = {
    TB_PATH(0), kBlank, TB_PATH(1), kBlank, TB_PATH(2), kBlank, TB_PATH(3), kBlank, TB_PATH(4), kBlank, TB_PATH(5),
};
#undef TB_PATH
// As a constexpr table it is checked while compiling: the throw in iniTable turns a row of a
// refused kind into a build error.
constexpr Table kKeys = iniTable<TDatabaseOutput_t>(kRows);
// 6 paths of 13 rows and 5 blanks: 78 + 5 = 83.
static_assert(kKeys.number == 83);

}  // namespace

TUNEBANK_INI_OPERATIONS(output, TDatabaseOutput_t, kKeys)
