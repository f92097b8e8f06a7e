/* Layouts of the store's records as their readers (white balance, colour correction, lens
 * shading, the engine and the camera-device core) see them, for the host's 64-bit and the
 * target's 32-bit pointers. Included by cam_calibdb_api.h. */
#ifndef CAM_CALIBDB_LAYOUT_H
#define CAM_CALIBDB_LAYOUT_H

#include <stddef.h>
#include <stdint.h>

#if UINTPTR_MAX == 0xffffffffu
#define CAM_CALIBDB_ABI(lp64, ilp32) (ilp32)
#else
#define CAM_CALIBDB_ABI(lp64, ilp32) (lp64)
#endif

#define CAM_CALIBDB_CHECK_SIZE(type, size) CAMDEV_STATIC_ASSERT(sizeof(type) == (size), "size of " #type)
#define CAM_CALIBDB_CHECK_OFFSET(type, member, offset) \
    CAMDEV_STATIC_ASSERT(offsetof(type, member) == (offset), "offset of " #type "." #member)

CAM_CALIBDB_CHECK_SIZE(CamCalibDbMetaData_t, 100);

CAM_CALIBDB_CHECK_SIZE(CamCalibDbSystemData_t, 4);

CAM_CALIBDB_CHECK_SIZE(CamCalibDbFramerate_t, 24);

CAM_CALIBDB_CHECK_SIZE(CamCalibDbResolution_t, CAM_CALIBDB_ABI(88, 72));
CAM_CALIBDB_CHECK_OFFSET(CamCalibDbResolution_t, p_next, 0); /* the list link */
CAM_CALIBDB_CHECK_OFFSET(CamCalibDbResolution_t, name, CAM_CALIBDB_ABI(8, 4));
CAM_CALIBDB_CHECK_OFFSET(CamCalibDbResolution_t, width, CAM_CALIBDB_ABI(58, 54));
CAM_CALIBDB_CHECK_OFFSET(CamCalibDbResolution_t, height, CAM_CALIBDB_ABI(60, 56));
CAM_CALIBDB_CHECK_OFFSET(CamCalibDbResolution_t, id, CAM_CALIBDB_ABI(64, 60));
CAM_CALIBDB_CHECK_OFFSET(CamCalibDbResolution_t, framerate, CAM_CALIBDB_ABI(72, 64));
CAM_CALIBDB_CHECK_OFFSET(CamCalibDbResolution_t, framerateNumber, CAM_CALIBDB_ABI(80, 68));

CAM_CALIBDB_CHECK_SIZE(CamCalibDbAwbGlobal_t, CAM_CALIBDB_ABI(360, 284));
CAM_CALIBDB_CHECK_OFFSET(CamCalibDbAwbGlobal_t, p_next, 0); /* the list link */
CAM_CALIBDB_CHECK_OFFSET(CamCalibDbAwbGlobal_t, name, CAM_CALIBDB_ABI(8, 4));
CAM_CALIBDB_CHECK_OFFSET(CamCalibDbAwbGlobal_t, resolution, CAM_CALIBDB_ABI(28, 24));
CAM_CALIBDB_CHECK_OFFSET(CamCalibDbAwbGlobal_t, svdMeanValue, CAM_CALIBDB_ABI(80, 76));
CAM_CALIBDB_CHECK_OFFSET(CamCalibDbAwbGlobal_t, kFactor, CAM_CALIBDB_ABI(128, 124));
CAM_CALIBDB_CHECK_OFFSET(CamCalibDbAwbGlobal_t, afRg1, CAM_CALIBDB_ABI(136, 128));
CAM_CALIBDB_CHECK_OFFSET(CamCalibDbAwbGlobal_t, rg1Number, CAM_CALIBDB_ABI(168, 144));
CAM_CALIBDB_CHECK_OFFSET(CamCalibDbAwbGlobal_t, afGlobalFade1, CAM_CALIBDB_ABI(176, 148));
CAM_CALIBDB_CHECK_OFFSET(CamCalibDbAwbGlobal_t, globalFade1Number, CAM_CALIBDB_ABI(208, 164));
CAM_CALIBDB_CHECK_OFFSET(CamCalibDbAwbGlobal_t, afFade2, CAM_CALIBDB_ABI(216, 168));
CAM_CALIBDB_CHECK_OFFSET(CamCalibDbAwbGlobal_t, afMaxCSumRegionMin, CAM_CALIBDB_ABI(264, 192));
CAM_CALIBDB_CHECK_OFFSET(CamCalibDbAwbGlobal_t, fadeRegionNumber, CAM_CALIBDB_ABI(272, 196));
CAM_CALIBDB_CHECK_OFFSET(CamCalibDbAwbGlobal_t, fRgProjIndoorMin, CAM_CALIBDB_ABI(276, 200));
CAM_CALIBDB_CHECK_OFFSET(CamCalibDbAwbGlobal_t, awbClipOutDoor, CAM_CALIBDB_ABI(292, 216));
CAM_CALIBDB_CHECK_OFFSET(CamCalibDbAwbGlobal_t, regionSize, CAM_CALIBDB_ABI(312, 236));
CAM_CALIBDB_CHECK_OFFSET(CamCalibDbAwbGlobal_t, dampCoefAdd, CAM_CALIBDB_ABI(324, 248));
CAM_CALIBDB_CHECK_OFFSET(CamCalibDbAwbGlobal_t, expPriorMiddle, CAM_CALIBDB_ABI(356, 280));

CAM_CALIBDB_CHECK_SIZE(CamCalibDbIllumination_t, CAM_CALIBDB_ABI(648, 620));
CAM_CALIBDB_CHECK_OFFSET(CamCalibDbIllumination_t, p_next, 0); /* the list link */
CAM_CALIBDB_CHECK_OFFSET(CamCalibDbIllumination_t, name, CAM_CALIBDB_ABI(8, 4));
CAM_CALIBDB_CHECK_OFFSET(CamCalibDbIllumination_t, aux, CAM_CALIBDB_ABI(28, 24));
CAM_CALIBDB_CHECK_OFFSET(CamCalibDbIllumination_t, manualCcMatrix, CAM_CALIBDB_ABI(40, 36));
CAM_CALIBDB_CHECK_OFFSET(CamCalibDbIllumination_t, gaussianMeanValue, CAM_CALIBDB_ABI(104, 100));
CAM_CALIBDB_CHECK_OFFSET(CamCalibDbIllumination_t, tau, CAM_CALIBDB_ABI(132, 128));
CAM_CALIBDB_CHECK_OFFSET(CamCalibDbIllumination_t, satCtNumber, CAM_CALIBDB_ABI(140, 136));
CAM_CALIBDB_CHECK_OFFSET(CamCalibDbIllumination_t, satCtGain, CAM_CALIBDB_ABI(144, 140));
CAM_CALIBDB_CHECK_OFFSET(CamCalibDbIllumination_t, vigCtNumber, CAM_CALIBDB_ABI(160, 148));
CAM_CALIBDB_CHECK_OFFSET(CamCalibDbIllumination_t, vigCtGain, CAM_CALIBDB_ABI(168, 152));
CAM_CALIBDB_CHECK_OFFSET(CamCalibDbIllumination_t, vigCtVignetting, CAM_CALIBDB_ABI(176, 156));
CAM_CALIBDB_CHECK_OFFSET(CamCalibDbIllumination_t, accProfiles, CAM_CALIBDB_ABI(188, 164));
CAM_CALIBDB_CHECK_OFFSET(CamCalibDbIllumination_t, alscResolution, CAM_CALIBDB_ABI(388, 364));
CAM_CALIBDB_CHECK_OFFSET(CamCalibDbIllumination_t, alscProfiles, CAM_CALIBDB_ABI(444, 420));

CAM_CALIBDB_CHECK_SIZE(CamCalibDbLscProfile_t, CAM_CALIBDB_ABI(8952, 8948));
CAM_CALIBDB_CHECK_OFFSET(CamCalibDbLscProfile_t, p_next, 0); /* the list link */
CAM_CALIBDB_CHECK_OFFSET(CamCalibDbLscProfile_t, name, CAM_CALIBDB_ABI(8, 4));
CAM_CALIBDB_CHECK_OFFSET(CamCalibDbLscProfile_t, resolution, CAM_CALIBDB_ABI(28, 24));
CAM_CALIBDB_CHECK_OFFSET(CamCalibDbLscProfile_t, illumination, CAM_CALIBDB_ABI(78, 74));
CAM_CALIBDB_CHECK_OFFSET(CamCalibDbLscProfile_t, vignetting, CAM_CALIBDB_ABI(100, 96));
CAM_CALIBDB_CHECK_OFFSET(CamCalibDbLscProfile_t, sectors, CAM_CALIBDB_ABI(104, 100));
CAM_CALIBDB_CHECK_OFFSET(CamCalibDbLscProfile_t, sectSizeX, CAM_CALIBDB_ABI(112, 108));
CAM_CALIBDB_CHECK_OFFSET(CamCalibDbLscProfile_t, sampleRed, CAM_CALIBDB_ABI(240, 236));
CAM_CALIBDB_CHECK_OFFSET(CamCalibDbLscProfile_t, sampleBlue, CAM_CALIBDB_ABI(6774, 6770));

CAM_CALIBDB_CHECK_SIZE(CamCalibDbCcProfile_t, CAM_CALIBDB_ABI(96, 92));
CAM_CALIBDB_CHECK_OFFSET(CamCalibDbCcProfile_t, p_next, 0); /* the list link */
CAM_CALIBDB_CHECK_OFFSET(CamCalibDbCcProfile_t, name, CAM_CALIBDB_ABI(8, 4));
CAM_CALIBDB_CHECK_OFFSET(CamCalibDbCcProfile_t, saturation, CAM_CALIBDB_ABI(28, 24));
CAM_CALIBDB_CHECK_OFFSET(CamCalibDbCcProfile_t, ccMatrix, CAM_CALIBDB_ABI(32, 28));
CAM_CALIBDB_CHECK_OFFSET(CamCalibDbCcProfile_t, wb, CAM_CALIBDB_ABI(80, 76));

CAM_CALIBDB_CHECK_SIZE(CamCalibDbBlsProfile_t, CAM_CALIBDB_ABI(88, 84));
CAM_CALIBDB_CHECK_OFFSET(CamCalibDbBlsProfile_t, p_next, 0); /* the list link */
CAM_CALIBDB_CHECK_OFFSET(CamCalibDbBlsProfile_t, name, CAM_CALIBDB_ABI(8, 4));
CAM_CALIBDB_CHECK_OFFSET(CamCalibDbBlsProfile_t, resolution, CAM_CALIBDB_ABI(28, 24));
CAM_CALIBDB_CHECK_OFFSET(CamCalibDbBlsProfile_t, data, CAM_CALIBDB_ABI(78, 74));

CAM_CALIBDB_CHECK_SIZE(CamCalibDbContext_t, CAM_CALIBDB_ABI(160, 128));
CAM_CALIBDB_CHECK_OFFSET(CamCalibDbContext_t, resolutionList, CAM_CALIBDB_ABI(104, 100));
CAM_CALIBDB_CHECK_OFFSET(CamCalibDbContext_t, blsProfileList, CAM_CALIBDB_ABI(144, 120));
CAM_CALIBDB_CHECK_OFFSET(CamCalibDbContext_t, systemData, CAM_CALIBDB_ABI(152, 124));

#endif
