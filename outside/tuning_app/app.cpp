// The commands of tuning_app on one database.
#include "app.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "t_common_logger.h"
#include "t_database.h"
#include "t_json_writer.h"

namespace tuning_app {
namespace {


constexpr const char* kUsage =
    "usage: tuning_app [-v] [COMMAND ...]\n"
    "commands (without any, read from standard input, one a line):\n"
    "  open          open a fresh database (the one open is closed)\n"
    "  load FILE     load FILE: \"*.json\" a JSON document, \"*.ini\" ini sections, else a binary image\n"
    "  save FILE     save to FILE: \"*.json\" a JSON document, \"*.ini\" ini sections, else a binary image\n"
    "  protocol NAME the layout of JSON saves: \"standard\" (the \"tuning\" object, the default) or\n"
    "                \"simulator\" (the simulator's \"root\"); a load reads either, so\n"
    "                load a.json protocol simulator save b.json converts a.json\n"
    "  metaload FILE load the frame metadata record from the JSON file FILE\n"
    "  metasave FILE save the frame metadata record to the JSON file FILE\n"
    "  info          print the counts of the calibration\n"
    "  get KEY       print the record KEY as the database writes its JSON member\n"
    "  reset         put the tuning records back to their defaults\n"
    "  help          print this text\n"
    "-v prints the database's debug lines too.\n";

// The records with a JSON form, by key, and their writers.
struct Writer {
  const char* pKey;
  int (*pSerialize)(void* pRecord, TJsonValue_t* pValue);
};

template <class Record, int (*serialize)(Record*, TJsonValue_t*)>
int writerOf(void* pRecord, TJsonValue_t* pValue) {
  return serialize(static_cast<Record*>(pRecord), pValue);
}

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

bool takesArgument(const std::string& command) {
  return command == "load" || command == "save" || command == "get" || command == "metaload" || command == "metasave" ||
         command == "protocol";
}

class App {
 public:
  ~App() { close(); }

  // Runs one command; false after it failed (reported on standard error).
  bool run(const std::vector<std::string>& words) {
    const std::string& command = words[0];
    const bool hasArgument = words.size() == 2;
    if (command == "help") {
      std::cout << kUsage;
      return true;
    }
    if (command == "open" && words.size() == 1) return report(words, reopen());
    if (takesArgument(command) && hasArgument) {
      int result = ensureOpen();
      if (result == RET_SUCCESS && command == "load") result = TDatabase_load(handle_, words[1].c_str());
      if (result == RET_SUCCESS && command == "save") result = TDatabase_save(handle_, words[1].c_str());
      if (result == RET_SUCCESS && command == "metaload") result = TDatabase_metaLoad(handle_, words[1].c_str());
      if (result == RET_SUCCESS && command == "metasave") result = TDatabase_metaSave(handle_, words[1].c_str());
      if (result == RET_SUCCESS && command == "get") result = get(words[1]);
      if (result == RET_SUCCESS && command == "protocol") result = protocol(words[1]);
      return report(words, result);
    }
    if ((command == "info" || command == "reset") && words.size() == 1) {
      int result = ensureOpen();
      if (result == RET_SUCCESS) result = command == "info" ? TDatabase_info(handle_) : TDatabase_reset(handle_);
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
    for (char* pText = nullptr; logger_ != 0 && TCommonLogger_messagePop(logger_, &pText) == RET_SUCCESS; pText = nullptr) {
      std::cerr << pText << "\n";
      free(pText);
    }
    if (result == RET_SUCCESS) return true;
    std::cerr << "tuning_app: " << joined(words) << ": " << TCommonError_text(result) << "(" << result << ")\n";
    return false;
  }

  void close() {
    if (handle_ != 0) TDatabase_close(&handle_);
    if (logger_ != 0) TCommonLogger_close(&logger_);
  }

  int reopen() {
    close();
    TCommonLoggerOpenParam_t loggerParam = {true};
    int result = TCommonLogger_open(&loggerParam, &logger_);
    TDatabaseOpenParam_t param = {logger_};
    return result == RET_SUCCESS ? TDatabase_open(&param, &handle_) : result;
  }

  int ensureOpen() { return handle_ != 0 ? RET_SUCCESS : reopen(); }

  int protocol(const std::string& name) {
    void* pSetting = nullptr;
    int result = TDatabase_query(handle_, "ST", &pSetting);
    if (result != RET_SUCCESS) return result;
    if (name != "standard" && name != "simulator") {
      std::cerr << "tuning_app: not a protocol: " << name << "\n";
      return RET_INVALID_PARM;
    }
    static_cast<TDatabaseSetting_t*>(pSetting)->protocol =
        name == "simulator" ? TDatabaseSettingProtocol_Simulator : TDatabaseSettingProtocol_Standard;
    return RET_SUCCESS;
  }

  int get(const std::string& key) {
    void* pRecord = nullptr;
    int result = TDatabase_query(handle_, key.c_str(), &pRecord);
    if (result != RET_SUCCESS) return result;
    const Writer* pWriter = nullptr;
    for (const Writer& writer : kWriters) {
      if (key == writer.pKey) pWriter = &writer;
    }
    if (pWriter == nullptr) {
      std::cerr << "tuning_app: " << key << " has no JSON form of its own\n";
      return RET_NOT_SUPPORT;
    }
    TJsonValue_t* pDocument = nullptr;
    result = TJsonValue_create(TJsonValueType_Object, &pDocument);
    TJsonValue_t* pMember = result == RET_SUCCESS ? TJsonValue_member(pDocument, key.c_str()) : nullptr;
    if (result == RET_SUCCESS) result = pMember != nullptr ? pWriter->pSerialize(pRecord, pMember) : RET_OUT_OF_MEMORY;
    // As the database renders its documents: six decimals, two-blank indent.
    const TJsonWriterOpenParam_t param = {6, 0, "  "};
    TJsonWriterHandle_t writer = 0;
    char* pText = nullptr;
    if (result == RET_SUCCESS) result = TJsonWriter_open(&param, &writer);
    if (result == RET_SUCCESS) result = TJsonWriter_stringify(writer, pDocument, &pText);
    if (result == RET_SUCCESS) std::cout << pText << "\n";
    free(pText);
    if (writer != 0) TJsonWriter_close(&writer);
    TJsonValue_delete(&pDocument);
    return result;
  }

  TCommonLoggerHandle_t logger_ = 0;
  TDatabaseHandle_t handle_ = 0;
};

std::vector<std::string> wordsOf(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The arguments as commands: each command word with its argument, if it takes one.
std::vector<std::vector<std::string>> commandsOf(int argc, char** argv, int first) {
  std::vector<std::vector<std::string>> commands;
  for (int i = first; i < argc; ++i) {
    std::vector<std::string> command = {argv[i]};
    const std::string word = argv[i];
    if (takesArgument(word) && i + 1 < argc) command.push_back(argv[++i]);
    commands.push_back(command);
  }
  return commands;
}

}  // namespace

int runArguments(int argc, char** argv, int first) {
  App app;
  for (const auto& command : commandsOf(argc, argv, first)) {
    if (!app.run(command)) return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}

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
