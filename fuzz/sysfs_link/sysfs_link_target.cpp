// The media-controller discovery's reading of a /sys/dev/char link text into a device node.
#include <stdint.h>

#include <string>

#include "discovery.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string link(reinterpret_cast<const char *>(data), size);
  std::string node;
  if (!media_hal::node_from_link(link, &node)) return 0;
  FUZZ_CHECK(node.compare(0, 5, "/dev/") == 0);
  FUZZ_CHECK(node.find('/', 5) == std::string::npos || node.compare(0, 16, "/dev/dvb/adapter") == 0);
  return 0;
}
