// The commands of tuning_app on one database.
#include "app.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "t_common_buffer.h"
#include "t_common_logger.h"
#include "t_common_tracer.h"
#include "t_database.h"
#include "t_database_calibration.h"
#include "t_database_tuning.h"
#include "t_json_writer.h"
#include "tunebank_check.h"

namespace tuning_app {
namespace {

// Runs tuning database commands taken from the command line or from lines of text. Both entry
// points turn their input into word lists and feed them to one App, whose run() opens the database
// when it is first needed, carries out the command and hands the result to report(). The database
// stays open between commands, so a load, a protocol change and a save act on the same records.
// Records, keys and counts go to standard output, while log messages and failures go to standard
// error.
constexpr const char* kUsage =
    "usage: tuning_app [-v] [COMMAND ...]\n"
    "       tuning_app -h | --help\n"
    "commands (without any, read from standard input, one a line; a terminal gets this text):\n"
    "  open          open a fresh database (the one open is closed)\n"
    "  load FILE     load FILE: \"*.json\" a JSON document, \"*.ini\" ini sections, else a binary image\n"
    "  save FILE     save to FILE: \"*.json\" a JSON document, \"*.ini\" ini sections, else a binary image\n"
    "  protocol NAME the layout of JSON saves: \"standard\" (the \"tuning\" object, the default) or\n"
    "                \"simulator\" (the simulator's \"root\"); a load reads either, so\n"
    "                load a.json protocol simulator save b.json converts a.json\n"
    "  metaload FILE load the frame metadata record from the JSON file FILE\n"
    "  metasave FILE save the frame metadata record to the JSON file FILE\n"
    "  info          print the counts of the calibration\n"
    "  get KEY       print the record or document block KEY (\"AE_4\", \"header\") as the database\n"
    "                writes it; without KEY, list the keys\n"
    "  reset         put the tuning records back to their defaults\n"
    "  help          print this text\n"
    "The database's warnings and errors go to standard error; -v adds its info and debug lines.\n";

// The records with a JSON form, by key, and their writers.
struct Writer {
  const char* pKey;
  int (*pSerialize)(void* pRecord, TJsonValue_t* pValue);
};

// Gives serializers of different record types the one signature that the table can hold. The cast
// is unchecked, so the pointer must really be to a Record.
template <class Record, int (*serialize)(Record*, TJsonValue_t*)>
int writerOf(void* pRecord, TJsonValue_t* pValue) {
  return serialize(static_cast<Record*>(pRecord), pValue);
}

// The type in a row has to be the one TDatabase_query returns for that key, as nothing checks the
// match. A new row also makes its key appear in listKeys().
const Writer kWriters[] = {
    {"AWM", writerOf<TDatabaseAutoWorkMode_t, TDatabaseAutoWorkMode_serialize>},
    {"C_MODEL", writerOf<TDatabaseCModel_t, TDatabaseCModel_serialize>},
    {"DUMP", writerOf<TDatabaseDump_t, TDatabaseDump_serialize>},
    {"DVC", writerOf<TDatabaseDevice_t, TDatabaseDevice_serialize>},
    {"IOControl", writerOf<TDatabaseMetaDriver_t, TDatabaseMetaDriver_serialize>},
    {"IPT", writerOf<TDatabaseInput_t, TDatabaseInput_serialize>},
    {"MISC", writerOf<TDatabaseMisc_t, TDatabaseMisc_serialize>},
    {"MT", writerOf<TDatabaseMeta_t, TDatabaseMeta_serialize>},
    {"OPT", writerOf<TDatabaseOutput_t, TDatabaseOutput_serialize>},
    {"RGT", writerOf<TDatabaseRegister_t, TDatabaseRegister_serialize>},
    {"SS", writerOf<TDatabaseSensor_t, TDatabaseSensor_serialize>},
    {"ST", writerOf<TDatabaseSetting_t, TDatabaseSetting_serialize>},
    {"TL", writerOf<TDatabaseTile_t, TDatabaseTile_serialize>},
    {"TM", writerOf<TDatabaseTransmit_t, TDatabaseTransmit_serialize>},
};

// Names a user meets that are no key of their own: where their values are.
struct Holder {
  const char* pName;
  const char* pHolder;
};

// get() looks here only after records, tuning blocks, calibration sections and the version have
// failed to match, so an entry does not hide a key that can be printed.
const Holder kHolders[] = {
    {"CP_1_2", "it is read into CP_1_0: get CP_1_0"},
    {"ACP_1_2", "it is read into ACP_1_0: get ACP_1_0"},
    {"CLB", "it is written as header, sensor and system: get header"},
    {"root", "the simulator's layout holds the records: get each by its key (\"get\" lists them)"},
};

// The calibration's sections of a document, written from the record CLB.
constexpr const char* kCalibrationSections[] = {"header", "sensor", "system"};

// These commands need exactly one argument. commandsOf() uses this to pair up words and run() to
// check their number, so a new command of this kind has to be added here.
bool takesArgument(const std::string& command) {
  return command == "load" || command == "save" || command == "metaload" || command == "metasave" ||
         command == "protocol";
}

bool takesOptionalArgument(const std::string& command) {
  return command == "get";
}

// Lets commandsOf() see that "get" was given no key: in "get info" the second word is a command,
// so both run. A command left out of this list would be taken for a key.
bool isCommand(const std::string& word) {
  return takesArgument(word) || takesOptionalArgument(word) || word == "open" || word == "info" || word == "reset" ||
         word == "help";
}

// "protocol" takes a name and not a file, so it is left out, and a system file error is not given
// as the cause of its failure.
bool isFileCommand(const std::string& command) {
  return command == "load" || command == "save" || command == "metaload" || command == "metasave";
}

bool endsWith(const std::string& text, const char* pEnding) {
  const size_t length = strlen(pEnding);
  // The length is tested first because the subtraction would wrap round for a text shorter than
  // the ending. The match is case-sensitive.
  return text.size() >= length && text.compare(text.size() - length, length, pEnding) == 0;
}

struct JsonDelete {
  // TJsonValue_delete wants the address of a pointer, which the deleter's own parameter provides.
  void operator()(TJsonValue_t* pValue) const { TJsonValue_delete(&pValue); }
};
using Json = std::unique_ptr<TJsonValue_t, JsonDelete>;

// Gives null when the object cannot be created; callers have to test for it.
Json newObject() {
  TJsonValue_t* pValue = nullptr;
  return Json(TJsonValue_create(TJsonValueType_Object, &pValue) == RET_SUCCESS ? pValue : nullptr);
}

std::string resultText(int result) {
  return std::string(TCommonError_text(result)) + "(" + std::to_string(result) + ")";
}

// Owns one database and its logger across commands. They are opened by the first command that
// needs them and closed by the destructor.
class App {
 public:
  ~App() { close(); }

  // Runs one command; false after it failed (reported on standard error).
  bool run(const std::vector<std::string>& words) {
    // The list must not be empty: runLines() skips blank lines, and commandsOf() starts each
    // command with a word.
    const std::string& command = words[0];
    const bool hasArgument = words.size() == 2;
    if (command == "help" && words.size() == 1) {
      std::cout << kUsage;
      return true;
    }
    if (command == "open" && words.size() == 1) return report(words, reopen());
    // A wrong number of words matches no branch and ends at the usage text, as "save" alone does,
    // or "load a b" on a line of input.
    if ((takesArgument(command) && hasArgument) || (takesOptionalArgument(command) && words.size() <= 2)) {
      const std::string argument = hasArgument ? words[1] : "";
      int result = ensureOpen();
      cause_.clear();
      // One name at most matches, and each step needs the result so far to be RET_SUCCESS, so a
      // failed open skips them all.
      if (result == RET_SUCCESS && command == "load") result = load(argument);
      if (result == RET_SUCCESS && command == "save") result = TDatabase_save(handle_, argument.c_str());
      if (result == RET_SUCCESS && command == "metaload") result = TDatabase_metaLoad(handle_, argument.c_str());
      if (result == RET_SUCCESS && command == "metasave") result = TDatabase_metaSave(handle_, argument.c_str());
      if (result == RET_SUCCESS && command == "get") result = argument.empty() ? listKeys() : get(argument);
      if (result == RET_SUCCESS && command == "protocol") result = protocol(argument);
      // A file that could not be read or written: the system's cause, else the database's answer.
      if (result != RET_SUCCESS && cause_.empty() && isFileCommand(command) && TCommonBuffer_fileError() != 0) {
        cause_ = strerror(TCommonBuffer_fileError());
      }
      return report(words, result);
    }
    if ((command == "info" || command == "reset") && words.size() == 1) {
      int result = ensureOpen();
      if (result == RET_SUCCESS) result = command == "info" ? info() : TDatabase_reset(handle_);
      return report(words, result);
    }
    std::cerr << "tuning_app: not a command: " << joined(words) << "\n" << kUsage;
    return false;
  }

 private:
  static std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
    return text;
  }

  // Passes on what the database logged, then the command's failure if it failed.
  bool report(const std::vector<std::string>& words, int result) {
    // This also runs after a command that succeeded, so warnings from a load that worked are still
    // shown. Each popped text is freed here, and pText is cleared before the next pop. The test of
    // logger_ covers a logger that was not opened.
    for (char* pText = nullptr; logger_ != 0 && TCommonLogger_messagePop(logger_, &pText) == RET_SUCCESS; pText = nullptr) {
      std::cerr << pText << "\n";
      free(pText);
    }
    if (result == RET_SUCCESS) return true;
    std::cerr << "tuning_app: " << joined(words) << ": " << (cause_.empty() ? resultText(result) : cause_) << "\n";
    return false;
  }

  void close() {
    // The database is closed first because it was opened with this logger.
    if (handle_ != 0) TDatabase_close(&handle_);
    if (logger_ != 0) TCommonLogger_close(&logger_);
  }

  int reopen() {
    close();
    TCommonLoggerOpenParam_t loggerParam = {true};
    int result = TCommonLogger_open(&loggerParam, &logger_);
    // The logger handle is copied here, so the logger has to be open by now. If opening the
    // database then fails, the logger stays, and report() can still print what it recorded.
    TDatabaseOpenParam_t param = {logger_};
    return result == RET_SUCCESS ? TDatabase_open(&param, &handle_) : result;
  }

  // Keeps a database that is already open, so the effects of earlier commands last until "open"
  // asks for a fresh one.
  int ensureOpen() { return handle_ != 0 ? RET_SUCCESS : reopen(); }

  int protocol(const std::string& name) {
    void* pSetting = nullptr;
    int result = TDatabase_query(handle_, "ST", &pSetting);
    if (result != RET_SUCCESS) return result;
    if (name != "standard" && name != "simulator") {
      std::cerr << "tuning_app: not a protocol: " << name << "\n";
      return RET_INVALID_PARM;
    }
    // The query gives a pointer to the database's own record, so this write is what a later save
    // goes by; App keeps no copy of the choice.
    static_cast<TDatabaseSetting_t*>(pSetting)->protocol =
        name == "simulator" ? TDatabaseSettingProtocol_Simulator : TDatabaseSettingProtocol_Standard;
    return RET_SUCCESS;
  }

  // A JSON load is checked against the database's tables: what it could not read as written is
  // named, and a file without any database in it fails the load.
  int load(const std::string& file) {
    int result = TDatabase_load(handle_, file.c_str());
    // Other file types are not checked. A failed load with a file error returns at once, because
    // the file itself could not be read; after any other failure the check still runs, to name the
    // problem.
    if (!endsWith(file, ".json") || (result != RET_SUCCESS && TCommonBuffer_fileError() != 0)) return result;
    const tunebank::CheckReport report = tunebank::checkFile(file.c_str());
    for (const tunebank::CheckProblem& problem : report.problems) {
      std::cerr << "tuning_app: " << file << ": " << problem.path << ": " << problem.what << "\n";
    }
    if (!report.error.empty()) {
      cause_ = report.error;
      // The load's own error code is kept if there is one. RET_FAILURE is for a load that reported
      // success on a file the check could not handle.
      return result != RET_SUCCESS ? result : RET_FAILURE;
    }
    // The problems printed above do not fail a load by themselves. Past this line there is only
    // one case left: the load reported success, but the file has no section the database knows.
    if (result != RET_SUCCESS || report.database) return result;
    struct stat status {};
    const char* pWhy = !report.object ? "it is not a JSON object"
                                      : "it holds no section the database knows (\"tuning\", \"header\", \"version\", ...)";
    // The size is looked at last so that, for an empty file, this plainer reason replaces the one
    // chosen above.
    if (stat(file.c_str(), &status) == 0 && status.st_size == 0) pWhy = "it is empty";
    cause_ = std::string("no tuning database in the file: ") + pWhy;
    return RET_WRONG_CONFIG;
  }

  // The counts go to standard output: the database prints them as its info lines.
  int info() {
    char* pText = nullptr;
    size_t size = 0;
    FILE* pStream = open_memstream(&pText, &size);
    if (pStream == nullptr) return RET_OUT_OF_MEMORY;
    TCommonTracerOpenParam_t param = {TCommonTracerLevel_Info, false, pStream, true, false};
    TCommonTracerHandle_t capture = 0;
    int result = TCommonTracer_open(&param, &capture);
    if (result == RET_SUCCESS) {
      // TDatabase_info takes no output target, so the shared tracer handle is pointed at the
      // capture for this one call. It is put back before the capture is closed, whatever the call
      // returned.
      const TCommonTracerHandle_t previous = hTracer;
      hTracer = capture;
      result = TDatabase_info(handle_);
      hTracer = previous;
      TCommonTracer_close(&capture);
    }
    // The order matters: the tracer is closed before the stream it writes to, and the stream
    // before its buffer is read, since open_memstream settles pText and size only at a flush or
    // close. The buffer is then the caller's to free.
    fclose(pStream);
    // Each line: "LEVEL  FILE:LINE: FUNCTION(): TEXT".
    std::istringstream lines(std::string(pText, size));
    free(pText);
    for (std::string line; std::getline(lines, line);) {
      std::istringstream words(line);
      std::string level;
      words >> level;
      // In "INFO  a.c:12: f(): 3 items" the marker follows f, and skipping its 4 characters leaves
      // "3 items". A line without the marker is printed whole. A line whose first word is not INFO
      // goes to standard error.
      const size_t at = line.find("(): ");
      const std::string text = at == std::string::npos ? line : line.substr(at + 4);
      (level == "INFO" ? std::cout : std::cerr) << text << "\n";
    }
    return result;
  }

  // The tuning object as the database writes it.
  Json tuning() {
    Json document = newObject();
    // Null stands for both failures, no object and a serializer error, so the caller cannot tell
    // which it was.
    if (document == nullptr || TDatabaseTuning_serialize(handle_, document.get()) != RET_SUCCESS) return nullptr;
    return document;
  }

  // Lists the blocks of the tuning object first, then the record keys not among them, then the
  // calibration sections and the version. These are the places where get() looks.
  int listKeys() {
    Json document = tuning();
    if (document == nullptr) return RET_FAILURE;
    // This points into document, which therefore has to live until the keys have been copied.
    const TJsonValue_t* pTuning = TJsonValue_member2(document.get(), "tuning");
    std::vector<std::string> keys;
    for (size_t i = 0; i < TJsonValue_size(pTuning); ++i) keys.push_back(TJsonValue_memberKey(pTuning, i));
    for (const Writer& writer : kWriters) {
      if (TJsonValue_member2(pTuning, writer.pKey) == nullptr) keys.push_back(writer.pKey);
    }
    for (const char* pSection : kCalibrationSections) keys.push_back(pSection);
    keys.push_back("version");
    for (const std::string& key : keys) std::cout << key << "\n";
    return RET_SUCCESS;
  }

  // Prints {"key": value} as the database renders its documents.
  static int print(const std::string& key, TJsonValue_t* pValue) {
    Json document = newObject();
    // The object is empty, so this call has to add the member; null means that it could not.
    TJsonValue_t* pMember = document != nullptr ? TJsonValue_member(document.get(), key.c_str()) : nullptr;
    if (pMember == nullptr) return RET_OUT_OF_MEMORY;
    // The value is swapped in and not copied: the caller's node gives up its content but is still
    // the caller's to delete.
    int result = TJsonValue_swap(pMember, pValue);
    // As the database renders its documents: six decimals, two-blank indent.
    const TJsonWriterOpenParam_t param = {6, 0, "  "};
    TJsonWriterHandle_t writer = 0;
    char* pText = nullptr;
    if (result == RET_SUCCESS) result = TJsonWriter_open(&param, &writer);
    if (result == RET_SUCCESS) result = TJsonWriter_stringify(writer, document.get(), &pText);
    if (result == RET_SUCCESS) std::cout << pText << "\n";
    // Text and writer are released whichever step failed; free() accepts the null left when no
    // text was made.
    free(pText);
    if (writer != 0) TJsonWriter_close(&writer);
    return result;
  }

  // A record by its key, a block of the "tuning" object, a calibration section or the version.
  int get(const std::string& key) {
    // Records with a writer come first, so such a key is read from the record itself even if the
    // tuning object has a block of that name.
    for (const Writer& writer : kWriters) {
      if (key != writer.pKey) continue;
      void* pRecord = nullptr;
      int result = TDatabase_query(handle_, key.c_str(), &pRecord);
      Json value = newObject();
      if (result == RET_SUCCESS) result = value != nullptr ? writer.pSerialize(pRecord, value.get()) : RET_OUT_OF_MEMORY;
      return result == RET_SUCCESS ? print(key, value.get()) : result;
    }
    Json document = tuning();
    TJsonValue_t* pBlock = TJsonValue_member2(TJsonValue_member2(document.get(), "tuning"), key.c_str());
    if (pBlock != nullptr) return print(key, pBlock);
    for (const char* pSection : kCalibrationSections) {
      if (key != pSection) continue;
      void* pCalibration = nullptr;
      int result = TDatabase_query(handle_, "CLB", &pCalibration);
      Json sections = newObject();
      if (result == RET_SUCCESS && sections == nullptr) result = RET_OUT_OF_MEMORY;
      if (result == RET_SUCCESS) {
        // One call writes the calibration sections from the single CLB record, and only the one
        // asked for is printed.
        result = TDatabaseProtocolCalibrationJson_serialize(static_cast<TDatabaseCalibration_t*>(pCalibration), sections.get());
      }
      return result == RET_SUCCESS ? print(key, TJsonValue_member(sections.get(), pSection)) : result;
    }
    if (key == "version") return version();
    for (const Holder& holder : kHolders) {
      if (key != holder.pName) continue;
      std::cerr << "tuning_app: " << key << " is no key of its own; " << holder.pHolder << "\n";
      return RET_NOT_SUPPORT;
    }
    // Not a name of any document: the registry answers (and says so when it never heard of it).
    void* pRecord = nullptr;
    // The query only tells two failures apart: a name the registry does not know, and a record
    // that exists but cannot be printed as JSON.
    int result = TDatabase_query(handle_, key.c_str(), &pRecord);
    if (result != RET_SUCCESS) {
      cause_ = resultText(result) + "; \"get\" without a key lists the keys";
      return result;
    }
    std::cerr << "tuning_app: " << key << " has no JSON form of its own\n";
    return RET_NOT_SUPPORT;
  }

  int version() {
    void* pMisc = nullptr;
    int result = TDatabase_query(handle_, "MISC", &pMisc);
    Json value = newObject();
    if (result == RET_SUCCESS && value == nullptr) result = RET_OUT_OF_MEMORY;
    if (result != RET_SUCCESS) return result;
    const auto* pRecord = static_cast<const TDatabaseMisc_t*>(pMisc);
    // strnlen stops at the end of the array, so a field filled to its last byte with no terminator
    // is still read within its bounds.
    const std::string number(pRecord->versionNumber, strnlen(pRecord->versionNumber, sizeof pRecord->versionNumber));
    const std::string date(pRecord->exportDate, strnlen(pRecord->exportDate, sizeof pRecord->exportDate));
    result = TJsonValue_addStringToObject(value.get(), "versionNumber", number.c_str());
    if (result == RET_SUCCESS) result = TJsonValue_addStringToObject(value.get(), "exportDate", date.c_str());
    return result == RET_SUCCESS ? print("version", value.get()) : result;
  }

  // In both handles 0 means not open; ensureOpen(), close() and report() rely on it.
  TCommonLoggerHandle_t logger_ = 0;
  TDatabaseHandle_t handle_ = 0;
  std::string cause_;  // why the command failed, when more is known than its result
};

// Splits at white space and knows no quoting, so a file name given on a line of input cannot
// contain a blank. A blank line gives an empty list.
std::vector<std::string> wordsOf(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The arguments as commands: each command word with its argument, if it takes one.
std::vector<std::vector<std::string>> commandsOf(int argc, char** argv, int first) {
  std::vector<std::vector<std::string>> commands;
  // For example, "load a.json protocol simulator save b.json" becomes three commands of two words
  // each.
  for (int i = first; i < argc; ++i) {
    std::vector<std::string> command = {argv[i]};
    const std::string word = argv[i];
    // The next word is taken whatever it is, so "save info" writes a file called info. With no
    // word left the command stays alone, and run() turns it down.
    if (takesArgument(word) && i + 1 < argc) command.push_back(argv[++i]);
    // "get" takes the next word unless it is a command of its own.
    if (takesOptionalArgument(word) && i + 1 < argc && !isCommand(argv[i + 1])) command.push_back(argv[++i]);
    commands.push_back(command);
  }
  return commands;
}

}  // namespace

const char* usage() {
  return kUsage;
}

// The commands share one App and so one database. The first failure ends the run, so a save that
// follows a failed load is not carried out. The parameter first is the index of the first command
// word in argv.
int runArguments(int argc, char** argv, int first) {
  App app;
  for (const auto& command : commandsOf(argc, argv, first)) {
    if (!app.run(command)) return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}

// Unlike on the command line, a failed line does not stop the ones after it. The failure is
// remembered, though, and the status stays EXIT_FAILURE even if later lines succeed.
int runLines(std::istream& in) {
  App app;
  int status = EXIT_SUCCESS;
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> words = wordsOf(line);
    if (!words.empty() && !app.run(words)) status = EXIT_FAILURE;
  }
  return status;
}

}  // namespace tuning_app
