// The postbox tool's command line: the input split at NUL bytes into its arguments. A request
// read stays within the mailbox's limits.
#include <stdint.h>

#include <string>
#include <vector>

#include "fuzz_support.h"
#include "mbox_msg.h"
#include "postbox_args.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::vector<std::string> words(1, "postbox");
  std::string word;
  for (size_t i = 0; i < size && words.size() < 64; i++) {
    if (data[i] != 0) {
      word += static_cast<char>(data[i]);
      continue;
    }
    words.push_back(word);
    word.clear();
  }
  if (!word.empty()) words.push_back(word);
  std::vector<const char *> argv;
  for (const auto &w : words) argv.push_back(w.c_str());
  argv.push_back(nullptr);
  postbox::Request request;
  std::string why;
  if (!postbox::parse_arguments(static_cast<int>(words.size()), argv.data(), &request, &why)) {
    FUZZ_CHECK(!why.empty());
    return 0;
  }
  FUZZ_CHECK(request.timeout <= 3600000u);
  FUZZ_CHECK(request.size <= MBOX_MAX_PAYLOAD);
  FUZZ_CHECK(request.bytes.size() + 4 <= MBOX_MAX_PAYLOAD);
  return 0;
}
