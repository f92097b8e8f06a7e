/* The tuning database: one camera set-up's calibration, tuning and client-configuration records,
 * each a plain structure registered under a short key ("DVC", "SS", "CLB" ...).
 *
 * A client opens a database, loads a file into it, takes pointers to the live records with
 * TDatabase_query, changes them in place, saves, and closes. Every record exists from open to
 * close at a fixed address, holding its default value after open and after TDatabase_reset.
 * The database starts no thread and takes no lock: one thread uses a database at a time.
 *
 * Results are the RET_* codes of result_codes.h; 13 (RET_INVALID_PARM) always means a missing or
 * inconsistent argument, and nothing was done. */
#ifndef T_DATABASE_CORE_H
#define T_DATABASE_CORE_H

#include <stddef.h>
#include <stdint.h>

#include "t_common_buffer.h"
#include "t_common_logger.h"
#include "t_database_api.h"

TCOMMON_BEGIN_DECLS

typedef uintptr_t TDatabaseHandle_t;

typedef struct {
  /* Receives the text "Database: KEY is never registered" of a query for an unknown key; 0: no
   * logger, such a query then answers 13. */
  TCommonLoggerHandle_t hLogger;
} TDatabaseOpenParam_t;

/* Creates a database with every record at its default and writes its handle to *pHandle, which
 * must be 0. Prints "ISP Version: ..." and "Vendrake Version Number: ..." at Info level.
 * 13 pParam or pHandle NULL or *pHandle set; 5 no memory; a failing step's code. A failed open
 * releases what it built and leaves *pHandle 0. */
TDATABASE_API int TDatabase_open(TDatabaseOpenParam_t* pParam, TDatabaseHandle_t* pHandle);
/* Frees every record and sets *pHandle to 0. 13 pHandle NULL or *pHandle 0. */
TDATABASE_API int TDatabase_close(TDatabaseHandle_t* pHandle);
/* Lends the live record registered under pCategory (the first registration of a key wins).
 * 13 handle 0, key NULL or empty, ppData NULL or *ppData set; 6 key not registered (the text went
 * to the logger), or the logger's code when it refused the text. */
TDATABASE_API int TDatabase_query(TDatabaseHandle_t handle, const char* pCategory, void** ppData);
/* Prints the counts of the calibration record at Info level, each clamped to its capacity. */
TDATABASE_API int TDatabase_info(TDatabaseHandle_t handle);
/* Puts the tuning records and the DVC, MISC, SS and TM records back to their defaults; the
 * calibration, the input and output paths, the setting record and the run-time records keep
 * their contents. */
TDATABASE_API int TDatabase_reset(TDatabaseHandle_t handle);

/* Whole-database files, by the name's ending (compared with letter case): ".json" the JSON
 * document, ".ini" the ini sections of the client configuration (t_database_initialization.h),
 * anything else the binary image. A load changes only what the file holds; a save writes the
 * file only once its whole content is built. 13 handle 0 or pFilename NULL; 1 the file cannot be
 * read or written; 2 a kind of file this build does not read or write yet; a format error's
 * code. */
TDATABASE_API int TDatabase_load(TDatabaseHandle_t handle, const char* pFilename);
TDATABASE_API int TDatabase_save(TDatabaseHandle_t handle, const char* pFilename);

/* The frame metadata record "MT" alone, as a JSON file whatever its name. A load reads the
 * simulator's metadata ("root/metadata", TDatabaseProtocolSimulator_meta_parse) and, for a file
 * without it, the record's own layout (TDatabaseMeta_parse); a save writes the simulator's when
 * the setting record's protocol is Simulator, else the record's own. 13 handle 0 or pFilename
 * NULL; 1 the file cannot be read or written; the JSON reader's code for a file that is not
 * JSON. */
TDATABASE_API int TDatabase_metaLoad(TDatabaseHandle_t handle, const char* pFilename);
TDATABASE_API int TDatabase_metaSave(TDatabaseHandle_t handle, const char* pFilename);

/* The binary image: the records of the image, byte for byte, one after the other, without header.
 * Serialize with pTotalSize set only adds the image's size to *pTotalSize (pBuffer may be NULL);
 * with pTotalSize NULL it writes the image at pBuffer->offset and advances offset past it: 6 when
 * the buffer's size has no room for it, and nothing is written. Parse reads an image from
 * pBuffer->offset, advancing offset past it; a buffer that holds less than a whole image answers
 * 6 and changes no record; bytes after the image are not looked at. A loaded image is made
 * sound: every text ends within its field, every Boolean is 0 or 1, every enumeration a value of
 * its type (else its default). 13 handle 0, pBuffer NULL for a parse, both NULL for a serialize. */
TDATABASE_API int TDatabaseBinary_serialize(TDatabaseHandle_t handle, TCommonBuffer_t* pBuffer, size_t* pTotalSize);
TDATABASE_API int TDatabaseBinary_parse(TDatabaseHandle_t handle, TCommonBuffer_t* pBuffer);

TCOMMON_END_DECLS

#endif
