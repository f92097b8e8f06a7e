// Command 4: the calibration in the core's calibration memory, walked once as a table of
// sections with the area's bound, copied to the heap into the calibration record, loaded into
// the device of the stream's instance and freed.
#include <string.h>

#include "cam_device.h"
#include "calib_memory.h"
#include "control_device.h"
#include "fw_addr.h"
#include "kvo_mmb.h"
#include "oslayer.h"
#include "trace.h"

USE_TRACER(CNTRL_API_INFO);
USE_TRACER(CNTRL_API_ERR);

extern "C" {
uint8_t *cam_load_calib = nullptr;
uint32_t cam_load_calib_size = CALIB_MEMORY_SIZE;
}

namespace control {
namespace {

using Record = CamDeviceCalibRecord_t;

// The device's records are the memory's, byte for byte.
static_assert(sizeof(CamDeviceCalibAwbGlobal_t) == CALIB_MEMORY_AWB_GLOBAL_SIZE);
static_assert(sizeof(CamDeviceCalibIllumination_t) == CALIB_MEMORY_ILLUMINATION_SIZE);
static_assert(sizeof(CamDeviceCalibLsc_t) == CALIB_MEMORY_LSC_SIZE);
static_assert(sizeof(CamDeviceCalibCc_t) == CALIB_MEMORY_CC_SIZE);
static_assert(sizeof(CamDeviceCalibBls_t) == CALIB_MEMORY_BLS_SIZE);
static_assert(sizeof(CamDeviceCalibFramerate_t) == sizeof(CalibMemoryFramerate_t));

// The sections after the header: a count (the header's, or a uint16 in front of the records),
// the record size, and where the copy goes in the calibration record.
struct Section {
  bool countInFront;
  uint32_t recordSize;
  void (*place)(Record &, void *, uint16_t);
};

constexpr Section kSections[] = {
    {false, CALIB_MEMORY_ILLUMINATION_SIZE,
     [](Record &r, void *p, uint16_t n) {
       r.pIllumination = static_cast<const CamDeviceCalibIllumination_t *>(p), r.illuminationNumber = n;
     }},
    {true, CALIB_MEMORY_LSC_SIZE,
     [](Record &r, void *p, uint16_t n) { r.pLsc = static_cast<const CamDeviceCalibLsc_t *>(p), r.lscNumber = n; }},
    {true, CALIB_MEMORY_CC_SIZE,
     [](Record &r, void *p, uint16_t n) { r.pCc = static_cast<const CamDeviceCalibCc_t *>(p), r.ccNumber = n; }},
    {true, CALIB_MEMORY_BLS_SIZE,
     [](Record &r, void *p, uint16_t n) { r.pBls = static_cast<const CamDeviceCalibBls_t *>(p), r.blsNumber = n; }},
};
constexpr size_t kSectionCount = sizeof kSections / sizeof kSections[0];

// Where each section lies, found before anything is copied.
struct Layout {
  CalibMemoryHeader_t header;
  uint32_t at[kSectionCount];
  uint16_t count[kSectionCount];
  uint32_t system;
};

// Every section's end inside the area, or false.
bool walk(const uint8_t *area, uint32_t size, Layout &l) {
  if (size < sizeof l.header) return false;
  memcpy(&l.header, area, sizeof l.header);
  uint64_t at = sizeof l.header;
  for (size_t i = 0; i < kSectionCount; i++) {
    if (kSections[i].countInFront) {
      if (at + 2 > size) return false;
      memcpy(&l.count[i], area + at, 2);
      at += 2;
    } else {
      l.count[i] = l.header.illuminationNumber;
    }
    l.at[i] = static_cast<uint32_t>(at);
    at += uint64_t(l.count[i]) * kSections[i].recordSize;
    if (at > size) return false;
  }
  l.system = static_cast<uint32_t>(at);
  return at + CALIB_MEMORY_SYSTEM_SIZE <= size;
}

// The heap copies of one load, freed together.
struct Copies {
  void *p[kSectionCount + 3] = {};
  size_t n = 0;
  void *take(const void *src, uint32_t bytes) {
    void *d = osMalloc(bytes);
    if (d) memcpy(d, src, bytes), p[n++] = d;
    return d;
  }
  ~Copies() {
    for (size_t i = 0; i < n; i++) (void)osFree(p[i]);
  }
};

}  // namespace

RESULT loadCalibration(payload_template *packet) {
  if (!packet) return RET_NULL_POINTER;
  // The core's own area lies just below its private memory (the build table's layout).
  const uint8_t *area = cam_load_calib ? cam_load_calib
                                       : static_cast<const uint8_t *>(
                                             fw_ptr_from_addr(KvoMmbRegionConfig.privStart - CALIB_MEMORY_SIZE));
  Layout l;
  // The memory carries no length: every count is checked against the area first.
  if (!walk(area, cam_load_calib_size, l)) {
    trace(0, CNTRL_API_ERR, "calibration memory: the sections run past the area\n");
    return RET_WRONG_CONFIG;
  }
  const uint32_t instance = l.header.instanceId;
  if (instance >= MBOX_INSTANCE_COUNT) return RET_INVALID_PARM;
  // Another instance's slot, which its own thread may be changing.
  CamDeviceHandle_t h = __atomic_load_n(&gInst[instance], __ATOMIC_ACQUIRE);
  if (!h) return RET_WRONG_HANDLE;
  if (packet->payload_size + 4 > MBOX_MAX_PAYLOAD) return RET_WRONG_CONFIG;
  trace(0, CNTRL_API_INFO, "Loadcalib instanceid %d \n", static_cast<int>(instance));
  trace(0, CNTRL_API_INFO, "Free heap size: %u bytes\n", static_cast<unsigned>(osFreeHeapSize()));

  Record rec = {};
  memcpy(rec.date, l.header.date, sizeof rec.date);
  memcpy(rec.creator, l.header.creator, sizeof rec.creator);
  memcpy(rec.sensorName, l.header.sensorName, sizeof rec.sensorName);
  memcpy(rec.generatorVersion, l.header.generatorVersion, sizeof rec.generatorVersion);
  memcpy(rec.afpsDefault, area + l.system, sizeof rec.afpsDefault);
  rec.resolutionNumber = l.header.resolutionNumber;
  rec.awbGlobalNumber = l.header.awbGlobalNumber;

  Copies copies;
  CamDeviceCalibResolution_t res = {};
  const CalibMemoryResolution_t &mr = l.header.resolution;
  memcpy(res.name, mr.name, sizeof res.name);
  memcpy(res.id, mr.id, sizeof res.id);
  res.width = mr.width, res.height = mr.height, res.framerateNumber = mr.framerateNumber;
  res.pFramerate = static_cast<const CamDeviceCalibFramerate_t *>(copies.take(&mr.framerate, sizeof mr.framerate));
  bool ok = res.pFramerate != nullptr;
  ok = ok && (rec.pResolution = static_cast<const CamDeviceCalibResolution_t *>(copies.take(&res, sizeof res)));
  ok = ok && (rec.pAwbGlobal =
                  static_cast<const CamDeviceCalibAwbGlobal_t *>(copies.take(l.header.awbGlobal, sizeof l.header.awbGlobal)));
  for (size_t i = 0; ok && i < kSectionCount; i++) {
    const uint32_t bytes = l.count[i] * kSections[i].recordSize;
    void *p = bytes ? copies.take(area + l.at[i], bytes) : nullptr;
    ok = !bytes || p;
    kSections[i].place(rec, p, l.count[i]);
  }
  // A failed copy loads nothing; what was copied goes with the copies.
  if (!ok) return RET_OUT_OF_MEMORY;

  memcpy(packet->payload, &instance, 4);
  packet->payload_size += 4;
  const RESULT rc = KvoCamDeviceLoadCalibration(h, l.header.defaultIllum, &rec);
  if (rc != RET_SUCCESS) trace(0, CNTRL_API_ERR, "Cam device can not Load Calibration, the result is %d.\n", rc);
  return rc;
}

}  // namespace control

extern "C" RESULT ControlKvoCamDeviceLoadCalibration(payload_template *p) { return control::loadCalibration(p); }
