// A whole database of any content as the pipeline control service holds it: the binary image
// of a fresh database with the input's patches over it (each 4 bytes of offset, 2 of length,
// then the bytes), loaded, then every bridge getter and the tuning's pipeline load (HDR tables
// and linear) onto a recording camera-device client. Every getter answers 0; the load answers
// 0 or a refusal. Each load runs again with each of its calls refused in turn: the refused call
// is told with its block, step and command, and the refusal of a block switched on is the
// load's answer.
#include <string.h>

#include <string>
#include <vector>

#include "fuzz_support.h"
#include "pipeline_load.h"
#include "recording_cam_device.h"
#include "tunebank_check.h"

namespace {

// The image of a freshly opened database.
const std::vector<unsigned char>& freshImage() {
  static const std::vector<unsigned char> image = [] {
    tunebank_fuzz::Database database;
    size_t size = 0;
    FUZZ_CHECK(TDatabaseBinary_serialize(database.handle(), nullptr, &size) == RET_SUCCESS);
    std::vector<unsigned char> v(size);
    TCommonBuffer_t buffer = tunebank_fuzz::bufferOf(v.data(), v.size());
    FUZZ_CHECK(TDatabaseBinary_serialize(database.handle(), &buffer, nullptr) == RET_SUCCESS);
    return v;
  }();
  return image;
}

// What the load told of its refused calls.
struct Told {
  int ending = 0;
  unsigned count = 0;
};

void tell(void* context, const CamCommonRefusal_t* r) {
  FUZZ_CHECK(r != nullptr && r->block != nullptr && r->step != nullptr && r->command != nullptr);
  FUZZ_CHECK(r->result != 0);
  FUZZ_CHECK(strncmp(r->command, "APU_2_RPU_MB_CMD_", 17) == 0);  // every call of the load is named
  Told& told = *static_cast<Told*>(context);
  told.count++;
  if (r->enabled) told.ending = r->result;
}

// One load onto the recording client, refusing the named call; what it told.
Told load(TDatabaseHandle_t db, bool hdr, const std::string& refused) {
  alignas(8) unsigned char handle[64] = {};
  g_camDevice.Reset();
  g_camDevice.failCall = refused;
  g_camDevice.failResult = RET_OUT_OF_RANGE;
  Told told;
  const int result = snapctl::LoadPipeline(db, handle, hdr, tell, &told);
  FUZZ_CHECK(result >= 0);
  FUZZ_CHECK(told.ending == 0 || told.ending == result);
  FUZZ_CHECK(refused.empty() || told.count > 0);
  return told;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<unsigned char> image = freshImage();
  for (size_t at = 0; at + 6 <= size;) {
    uint32_t offset;
    uint16_t length;
    memcpy(&offset, data + at, 4);
    memcpy(&length, data + at + 4, 2);
    at += 6;
    offset %= image.size();
    size_t n = length;
    if (n > size - at) n = size - at;
    if (n > image.size() - offset) n = image.size() - offset;
    memcpy(image.data() + offset, data + at, n);
    at += n;
  }
  tunebank_fuzz::Database database;
  TCommonBuffer_t buffer = tunebank_fuzz::bufferOf(image.data(), image.size());
  FUZZ_CHECK(TDatabaseBinary_parse(database.handle(), &buffer) == RET_SUCCESS);
  tunebank_fuzz::callEveryGetter(database.handle());
  for (bool hdr : {true, false}) {
    load(database.handle(), hdr, "");
    const std::vector<std::string> calls = g_camDevice.calls;
    for (const std::string& call : calls) load(database.handle(), hdr, call);
  }
  return 0;
}
