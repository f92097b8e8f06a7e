// Replays corpus files through a fuzz target's entry point once each, in sorted order, so
// that every seed and every reproducer ever found runs in the ordinary (sanitizer) builds.
//   fuzz_NAME_replay PATH...   PATH: a corpus folder or a single input file
// Exit status 0 when every input ran; 1 when a path holds no input or cannot be read. A fault
// in the code under test ends the program the way the sanitizer reports it.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

bool readFile(const std::filesystem::path& path, std::vector<uint8_t>* pBytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  pBytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

std::vector<std::filesystem::path> inputsOf(const std::filesystem::path& path) {
  std::vector<std::filesystem::path> inputs;
  std::error_code error;
  if (!std::filesystem::is_directory(path, error)) {
    if (std::filesystem::is_regular_file(path, error)) inputs.push_back(path);
    return inputs;
  }
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path, error))
    if (entry.is_regular_file()) inputs.push_back(entry.path());
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

}  // namespace

int main(int argc, char** argv) {
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
  if (argc < 2) {
    fprintf(stderr, "usage: %s CORPUS_DIR_OR_FILE...\n", argv[0]);
    return 1;
  }
  size_t total = 0;
  for (int i = 1; i < argc; ++i) {
    const auto inputs = inputsOf(argv[i]);
    if (inputs.empty()) {
      fprintf(stderr, "%s: no input in %s\n", argv[0], argv[i]);
      return 1;
    }
    std::vector<uint8_t> bytes;
    for (const auto& input : inputs) {
      if (!readFile(input, &bytes)) {
        fprintf(stderr, "%s: cannot read %s\n", argv[0], input.c_str());
        return 1;
      }
      // A copy of exactly the input's size, so that a read past its end is seen.
      static const uint8_t kEmpty = 0;
      std::vector<uint8_t> exact(bytes);
      LLVMFuzzerTestOneInput(exact.empty() ? &kEmpty : exact.data(), exact.size());
      ++total;
    }
  }
  fprintf(stderr, "replayed %zu inputs\n", total);
  return 0;
}
