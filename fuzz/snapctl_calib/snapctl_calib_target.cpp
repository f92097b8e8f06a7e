// The calibration memory image of any calibration record (counts beyond their lists, texts
// without their end) into a memory of any room. Input: 4 bytes of room, then the record's bytes
// (the rest zero). The image is written whole within the room or not at all, and its sections
// read back with their counts end where the image ends.
#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "calib_image.h"
#include "calib_memory.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 4) {
        return 0;
    }
    uint32_t room = 0;
    memcpy(&room, data, 4);
    room %= CALIB_MEMORY_SIZE + 1;
    auto calib = std::make_unique<TDatabaseCalibration_t>();
    memset(calib.get(), 0, sizeof *calib);
    memcpy(calib.get(), data + 4, std::min(size - 4, sizeof *calib));
    // An area of exactly the room, so a write past it is a write past the allocation.
    std::vector<uint8_t> area(room + 1, 0xA5);
    size_t used = 0;
    const int ret = snapctl::WriteCalibImage(*calib, 7, area.data(), room, &used);
    if (ret != 0) {
        FUZZ_CHECK(ret == 6);
        FUZZ_CHECK(area[0] == 0xA5 || room == 0);
        return 0;
    }
    FUZZ_CHECK(used <= room);
    FUZZ_CHECK(area[room] == 0xA5);
    CalibMemoryHeader_t h;
    FUZZ_CHECK(used >= sizeof h);
    memcpy(&h, area.data(), sizeof h);
    FUZZ_CHECK(h.instanceId == 7 && h.illuminationNumber <= 7 && h.resolutionNumber <= 1 && h.awbGlobalNumber <= 1);
    FUZZ_CHECK(memchr(h.sensorName, 0, sizeof h.sensorName) != nullptr);
    size_t at = sizeof h + size_t(h.illuminationNumber) * CALIB_MEMORY_ILLUMINATION_SIZE;
    const uint32_t sizes[] = {CALIB_MEMORY_LSC_SIZE, CALIB_MEMORY_CC_SIZE, CALIB_MEMORY_BLS_SIZE};
    const uint16_t capacity[] = {8, 14, 1};
    for (int i = 0; i < 3; i++) {
        uint16_t n = 0;
        FUZZ_CHECK(at + 2 <= used);
        memcpy(&n, area.data() + at, 2);
        FUZZ_CHECK(n <= capacity[i]);
        at += 2 + size_t(n) * sizes[i];
    }
    FUZZ_CHECK(at + CALIB_MEMORY_SYSTEM_SIZE == used);
    FUZZ_CHECK(area[used - 1] == 0);
    return 0;
}
