// The common camera control calls for a pipectl_test without loads (the thread-sanitizer build,
// which runs only its event sources): libsnapctl and the tuning database behind it stay out of
// that build. A call here means a load ran after all: the test stops with its name.
#include <stdio.h>
#include <stdlib.h>

#include "snapctl.h"

namespace {

[[noreturn]] void noLoad(const char *call)
{
    fprintf(stderr, "pipectl_test: %s called in a build without loads\n", call);
    abort();
}

}  // namespace

extern "C" {
int KvoCamCommonCreate(CamCommonHandle_t *, int) { noLoad("KvoCamCommonCreate"); }
int KvoCamCommonDestroy(CamCommonHandle_t *) { noLoad("KvoCamCommonDestroy"); }
int KvoCamCommonParseFile(CamCommonHandle_t *, const char *) { noLoad("KvoCamCommonParseFile"); }
int KvoCamCommonLoadCalibration(CamCommonHandle_t *, CamDeviceHandle_t, int) { noLoad("KvoCamCommonLoadCalibration"); }
int KvoCamCommonSensorGetModeInfo(CamCommonHandle_t, CamDeviceHandle_t) { noLoad("KvoCamCommonSensorGetModeInfo"); }
int KvoCamCommonPipelineLoadConfig(CamCommonHandle_t, CamDeviceHandle_t) { noLoad("KvoCamCommonPipelineLoadConfig"); }
int KvoCamCommonConfigureAutoCtrl(CamCommonHandle_t, CamDeviceHandle_t) { noLoad("KvoCamCommonConfigureAutoCtrl"); }
}
