#include "host_tuning.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "calib_memory.h"
#include "snapdev.h"
#include "soc_memory.h"
#include "step_error.h"
#include "t_common_tracer.h"
#include "tunebank_check.h"

namespace media_app {
namespace {

// The core's calibration memory, the first bytes of its region of the SoC memory file, mapped
// for one load: libsnapctl writes through cam_load_calib, which points there meanwhile.
class CalibArea {
 public:
  int map(unsigned core, std::string &error) {
    const SocMemRegion *r = soc_memory_region(static_cast<SocMemRegionId>(SOC_MEM_CORE6 + (core - 6)));
    if (core < 6 || core > 9 || !r || r->size < CALIB_MEMORY_SIZE) {
      error = "core " + std::to_string(core) + " has no calibration memory";
      return -EINVAL;
    }
    const char *path = getenv(SOC_MEMORY_FILE_ENV);
    path = path && *path ? path : SOC_MEMORY_FILE_DEFAULT;
    const int fd = open(path, O_RDWR | O_CLOEXEC);
    if (fd < 0) {
      const int err = errno;
      error = std::string("the SoC memory file ") + path + ": " + strerror(err);
      return -err;
    }
    void *p =
        mmap(nullptr, CALIB_MEMORY_SIZE, PROT_READ | PROT_WRITE, MAP_SHARED, fd, static_cast<off_t>(r->file_offset));
    const int err = errno;
    close(fd);
    if (p == MAP_FAILED) {
      error = std::string("the calibration memory of core ") + std::to_string(core) + ": " + strerror(err);
      return -err;
    }
    area_ = p;
    cam_load_calib = static_cast<uint8_t *>(p);
    return 0;
  }
  ~CalibArea() {
    if (!area_) return;
    cam_load_calib = nullptr;
    munmap(area_, CALIB_MEMORY_SIZE);
  }

 private:
  void *area_ = nullptr;
};

// The database's own lines while it reads a file: warnings and errors only, kept aside so
// that the stream's table stays readable. A failed read's first error is its reason, which the
// step's one line carries; after a good read the warnings go to standard error.
class QuietDatabase {
 public:
  QuietDatabase() {
    file_ = open_memstream(&text_, &size_);
    const TCommonTracerOpenParam_t param = {TCommonTracerLevel_Warning, false, file_ ? file_ : stderr, true, false};
    if (TCommonTracer_open(&param, &mine_) == RET_SUCCESS) {
      kept_ = hTracer;
      hTracer = mine_;
    }
  }
  ~QuietDatabase() {
    restore();
    if (file_) fclose(file_);
    if (!failed_ && text_ && size_) fwrite(text_, 1, size_, stderr);
    free(text_);
  }
  // The message of the first error line (" ERROR file:line: function(): message"), or "".
  std::string reason() {
    failed_ = true;
    restore();
    if (!file_ || fflush(file_) != 0 || !text_) return "";
    const std::string all(text_, size_);
    const size_t error = all.find("ERROR ");
    if (error == std::string::npos) return "";
    const size_t end = all.find('\n', error);
    const std::string line = all.substr(error, end == std::string::npos ? std::string::npos : end - error);
    const size_t at = line.find("(): ");
    return at == std::string::npos ? line : line.substr(at + 4);
  }
  QuietDatabase(const QuietDatabase &) = delete;
  QuietDatabase &operator=(const QuietDatabase &) = delete;

 private:
  void restore() {
    if (!mine_) return;
    hTracer = kept_;
    TCommonTracer_close(&mine_);
    mine_ = 0;
  }
  TCommonTracerHandle_t mine_ = 0, kept_ = 0;
  FILE *file_ = nullptr;
  char *text_ = nullptr;
  size_t size_ = 0;
  bool failed_ = false;
};

// The database's own answer to a missing file is a bare number: name what is missing.
int present(const std::string &path, std::string &error) {
  struct stat st {};
  if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return 0;
  error = "no tuning database " + path + " (write one with tuning_app, or name it with --tuning)";
  return -ENOENT;
}

}  // namespace

int checkTuning(const Options &o, std::string &error) {
  const std::string path = tuning_path(o);
  if (int rc = present(path, error)) return rc;
  const tunebank::CheckReport r = tunebank::checkFile(path.c_str());
  std::vector<std::string> problems;
  if (!r.error.empty()) problems.push_back(r.error);
  else if (!r.object) problems.push_back("not a JSON object");
  else if (!r.tuning) problems.push_back("no \"tuning\" section");
  for (const tunebank::CheckProblem &p : r.problems) problems.push_back(p.path + ": " + p.what);
  if (problems.empty()) return 0;
  error.clear();
  for (const std::string &p : problems) error += (error.empty() ? "" : "\nmedia_app: ") + path + ": " + p;
  return -EINVAL;
}

Tuning::~Tuning() {
  if (handle) KvoCamCommonDestroy(&handle);
}

int loadCalibration(Session &s, Tuning &t, void *device, unsigned core) {
  const std::string path = tuning_path(s.options);
  if (int rc = present(path, s.error)) return rc;
  {
    QuietDatabase quiet;
    if (int rc = KvoCamCommonCreate(&t.handle, CAM_COMMON_MODE_CALIBRATION))
      return stepFailed(s, "the tuning database", rc);
    if (int rc = KvoCamCommonParseFile(&t.handle, path.c_str())) {
      stepFailed(s, "reading the tuning database " + path, rc);
      if (const std::string why = quiet.reason(); !why.empty()) s.error += " (" + why + ")";
      return rc;
    }
  }
  CalibArea area;
  if (int rc = area.map(core, s.error)) return rc;
  if (int rc = KvoCamCommonLoadCalibration(&t.handle, device, CAM_COMMON_CALIB_MEMORY))
    return stepFailed(s, "the calibration load of " + path, rc);
  return 0;
}

namespace {

// The load's refused calls in its order, each as its one line.
struct Refusals {
  std::vector<std::string> lines;
  std::string ending;  // the refusal of a block switched on, which ends the load
  static void take(void *context, const CamCommonRefusal_t *r) {
    auto &self = *static_cast<Refusals *>(context);
    const std::string line = stepError(std::string("the pipeline load: ") + r->block + " " + r->step + " (" +
                                           r->command + ")",
                                       r->result);
    if (r->enabled) self.ending = line;
    else self.lines.push_back(line);
  }
};

}  // namespace

int loadPipeline(Session &s, Tuning &t, void *device) {
  if (int rc = KvoCamCommonSensorGetModeInfo(t.handle, device)) return stepFailed(s, "the sensor's mode", rc);
  Refusals refused;
  const int rc = KvoCamCommonPipelineLoadConfigReported(t.handle, device, Refusals::take, &refused);
  // A block switched off keeps the device's configuration: said, and the run goes on.
  for (const std::string &line : refused.lines) fprintf(stderr, "media_app: %s\n", line.c_str());
  if (rc != 0) {
    if (refused.ending.empty()) return stepFailed(s, "the pipeline load", rc);
    s.error = refused.ending;
    return rc;
  }
  if (int rc = KvoCamCommonConfigureAutoCtrl(t.handle, device)) return stepFailed(s, "the auto-control mode", rc);
  return awbFromCalibration(s, device);
}

int awbFromCalibration(Session &s, void *device) {
  const auto awb = std::make_unique<CamDeviceAwbConfig_t>();  // kilobytes of points and curves
  if (int rc = KvoCamDeviceAwbGetConfig(device, awb.get())) return stepFailed(s, "AWB configuration read", rc);
  if (int rc = KvoCamDeviceAwbSetConfig(device, awb.get()))
    return stepFailed(s, "AWB configuration with the calibration", rc);
  return 0;
}

}  // namespace media_app
