// Command 352 against the output adapter windows' model.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "fw_console_capture.h"
#include "oba_drv.h"
#include "soc_buffer_adapter.h"

namespace {

using Writes = std::vector<std::pair<uint32_t, uint32_t>>;

// Keeps the log's order, so comparing with an expected list also catches swapped, missing or extra
// writes.
Writes adapterWrites() {
  Writes w;
  for (size_t i = 0; i < soc_buffer_adapter_write_count(); i++) {
    SocBufferAdapterWrite e;
    soc_buffer_adapter_write_entry(i, &e);
    w.emplace_back(e.pa, e.value);
  }
  return w;
}

// The size argument sets only the declared length; the whole record is copied in either way. The
// three settings differ so that a value landing in the wrong register shows, and base stays 0, so
// expected addresses can come only from the driver's table.
std::unique_ptr<payload_template> command352(uint32_t isp, uint32_t path, uint32_t enable, uint32_t size = 52) {
  oba_conf rec{};
  rec.path_info = path;
  rec.pixel_mode = 0x11;
  rec.data_format = 0x22;
  rec.data_type = 0x33;
  rec.enable = enable;
  rec.isp_instance = isp;
  auto p = std::make_unique<payload_template>();
  p->payload_size = size;
  const uint32_t instance = 7;
  std::memcpy(p->payload, &instance, 4);
  std::memcpy(p->payload + 4, &rec, sizeof rec);
  return p;
}

TEST(Oba, MapLoad) {
  ASSERT_EQ(soc_buffer_adapter_attach(), 0);
  struct Case {
    const char *what;
    uint32_t isp, path, enable, size;
    RESULT result;
    Writes writes;
  };
  // Path 1 registers lie 4 above those of path 0: 0xE8641000 gives 0x1004, 0x100C and 0x1014 in
  // the low half. Refused and disabled records expect an empty list.
  const Case cases[] = {
      {"ISP 3 path 1", 3, 1, 1, 52, RET_SUCCESS, {{0xE8641004, 0x11}, {0xE864100C, 0x22}, {0xE8641014, 0x33}}},
      {"ISP 0 path 0", 0, 0, 1, 52, RET_SUCCESS, {{0xE8540000, 0x11}, {0xE8540008, 0x22}, {0xE8540010, 0x33}}},
      {"not enabled", 5, 0, 0, 52, RET_SUCCESS, {}},
      {"ISP 6", 6, 0, 1, 52, RET_INVALID_PARM, {}},
      {"path 2", 0, 2, 1, 52, RET_INVALID_PARM, {}},
      {"short record", 0, 0, 1, 40, RET_INVALID_PARM, {}},
  };
  for (const Case &c : cases) {
    // Each case is compared with the entire log, so writes of the case before must be gone first.
    soc_buffer_adapter_reset();
    EXPECT_EQ(oba_Map_Load(command352(c.isp, c.path, c.enable, c.size).get()), c.result) << c.what;
    EXPECT_EQ(adapterWrites(), c.writes) << c.what;
  }
  fwtest::consoleTake();
}

}  // namespace
