/* Layouts of the store's records as their readers (white balance, colour correction, lens
 * shading, the engine and the camera-device core) see them. Every pin gives the host's 64-bit
 * value, then the target's 32-bit one. Included by cam_calibdb_api.h. */
#ifndef CAM_CALIBDB_LAYOUT_H
#define CAM_CALIBDB_LAYOUT_H

#include <stddef.h>
#include <stdint.h>

#if UINTPTR_MAX == 0xffffffffu
/* Both values are written at every use and the pointer width of the build picks one, so a host
   build checks the first column and a 32-bit build the second. Changing a record means working out
   both. */
#define CAM_CALIBDB_ABI(lp64, ilp32) (ilp32)
#else
#define CAM_CALIBDB_ABI(lp64, ilp32) (lp64)
#endif

/* A mismatch stops the build and names the type. The macro expands where it is used, so
   CAMDEV_STATIC_ASSERT and the record types must be declared before the first pin below. */
#define CAM_CALIBDB_SIZE(type, lp64, ilp32) \
    CAMDEV_STATIC_ASSERT(sizeof(type) == CAM_CALIBDB_ABI(lp64, ilp32), "size of " #type)
#define CAM_CALIBDB_OFFSET(type, member, lp64, ilp32) \
    CAMDEV_STATIC_ASSERT(offsetof(type, member) == CAM_CALIBDB_ABI(lp64, ilp32), "offset of " #type "." #member)
/* A record of a list: its size, and the list link and name it starts with. */
#define CAM_CALIBDB_LIST_RECORD(type, lp64, ilp32) \
    CAM_CALIBDB_SIZE(type, lp64, ilp32);           \
    CAM_CALIBDB_OFFSET(type, p_next, 0, 0);        \
    CAM_CALIBDB_OFFSET(type, name, 8, 4)

/* Holds no pointer, so both values agree. */
CAM_CALIBDB_SIZE(CamCalibDbMetaData_t, 100, 100);

CAM_CALIBDB_SIZE(CamCalibDbSystemData_t, 4, 4);

CAM_CALIBDB_SIZE(CamCalibDbFramerate_t, 24, 24);

/* The name fills 50 bytes, from 8 to 58 on the host and from 4 to 54 on the target, and width
   follows without a gap. */
CAM_CALIBDB_LIST_RECORD(CamCalibDbResolution_t, 88, 72);
CAM_CALIBDB_OFFSET(CamCalibDbResolution_t, width, 58, 54);
CAM_CALIBDB_OFFSET(CamCalibDbResolution_t, height, 60, 56);
CAM_CALIBDB_OFFSET(CamCalibDbResolution_t, id, 64, 60);
/* A pointer needs 8-byte alignment on the host: id ends at 68 there, so framerate moves to 72,
   while on the target it follows id at 64. */
CAM_CALIBDB_OFFSET(CamCalibDbResolution_t, framerate, 72, 64);
CAM_CALIBDB_OFFSET(CamCalibDbResolution_t, framerateNumber, 80, 68);

CAM_CALIBDB_LIST_RECORD(CamCalibDbAwbGlobal_t, 360, 284);
CAM_CALIBDB_OFFSET(CamCalibDbAwbGlobal_t, resolution, 28, 24);
CAM_CALIBDB_OFFSET(CamCalibDbAwbGlobal_t, svdMeanValue, 80, 76);
CAM_CALIBDB_OFFSET(CamCalibDbAwbGlobal_t, kFactor, 128, 124);
/* Four pointers lie between here and rg1Number: 136 + 4 * 8 = 168 on the host, 128 + 4 * 4 = 144
   on the target. */
CAM_CALIBDB_OFFSET(CamCalibDbAwbGlobal_t, afRg1, 136, 128);
CAM_CALIBDB_OFFSET(CamCalibDbAwbGlobal_t, rg1Number, 168, 144);
CAM_CALIBDB_OFFSET(CamCalibDbAwbGlobal_t, afGlobalFade1, 176, 148);
CAM_CALIBDB_OFFSET(CamCalibDbAwbGlobal_t, globalFade1Number, 208, 164);
/* Seven pointers sized by fadeRegionNumber start here: 216 + 7 * 8 = 272 and 168 + 7 * 4 = 196.
   After them the two layouts stay 76 bytes apart to the end. */
CAM_CALIBDB_OFFSET(CamCalibDbAwbGlobal_t, afFade2, 216, 168);
CAM_CALIBDB_OFFSET(CamCalibDbAwbGlobal_t, afMaxCSumRegionMin, 264, 192);
CAM_CALIBDB_OFFSET(CamCalibDbAwbGlobal_t, fadeRegionNumber, 272, 196);
CAM_CALIBDB_OFFSET(CamCalibDbAwbGlobal_t, fRgProjIndoorMin, 276, 200);
CAM_CALIBDB_OFFSET(CamCalibDbAwbGlobal_t, awbClipOutDoor, 292, 216);
CAM_CALIBDB_OFFSET(CamCalibDbAwbGlobal_t, regionSize, 312, 236);
CAM_CALIBDB_OFFSET(CamCalibDbAwbGlobal_t, dampCoefAdd, 324, 248);
CAM_CALIBDB_OFFSET(CamCalibDbAwbGlobal_t, expPriorMiddle, 356, 280);

/* The last member ends at 644 on the host and is padded to 648, a multiple of the pointer's
   alignment; on the target it ends at 620, which needs no padding. */
CAM_CALIBDB_LIST_RECORD(CamCalibDbIllumination_t, 648, 620);
CAM_CALIBDB_OFFSET(CamCalibDbIllumination_t, aux, 28, 24);
CAM_CALIBDB_OFFSET(CamCalibDbIllumination_t, manualCcMatrix, 40, 36);
CAM_CALIBDB_OFFSET(CamCalibDbIllumination_t, gaussianMeanValue, 104, 100);
CAM_CALIBDB_OFFSET(CamCalibDbIllumination_t, tau, 132, 128);
CAM_CALIBDB_OFFSET(CamCalibDbIllumination_t, satCtNumber, 140, 136);
CAM_CALIBDB_OFFSET(CamCalibDbIllumination_t, satCtGain, 144, 140);
CAM_CALIBDB_OFFSET(CamCalibDbIllumination_t, vigCtNumber, 160, 148);
CAM_CALIBDB_OFFSET(CamCalibDbIllumination_t, vigCtGain, 168, 152);
CAM_CALIBDB_OFFSET(CamCalibDbIllumination_t, vigCtVignetting, 176, 156);
CAM_CALIBDB_OFFSET(CamCalibDbIllumination_t, accProfiles, 188, 164);
CAM_CALIBDB_OFFSET(CamCalibDbIllumination_t, alscResolution, 388, 364);
CAM_CALIBDB_OFFSET(CamCalibDbIllumination_t, alscProfiles, 444, 420);

CAM_CALIBDB_LIST_RECORD(CamCalibDbLscProfile_t, 8952, 8948);
CAM_CALIBDB_OFFSET(CamCalibDbLscProfile_t, resolution, 28, 24);
CAM_CALIBDB_OFFSET(CamCalibDbLscProfile_t, illumination, 78, 74);
CAM_CALIBDB_OFFSET(CamCalibDbLscProfile_t, vignetting, 100, 96);
CAM_CALIBDB_OFFSET(CamCalibDbLscProfile_t, sectors, 104, 100);
CAM_CALIBDB_OFFSET(CamCalibDbLscProfile_t, sectSizeX, 112, 108);
CAM_CALIBDB_OFFSET(CamCalibDbLscProfile_t, sampleRed, 240, 236);
/* The last plane is 33 x 33 samples of two bytes, 2178 in all, and ends the record: 6774 + 2178 =
   8952. */
CAM_CALIBDB_OFFSET(CamCalibDbLscProfile_t, sampleBlue, 6774, 6770);

CAM_CALIBDB_LIST_RECORD(CamCalibDbCcProfile_t, 96, 92);
CAM_CALIBDB_OFFSET(CamCalibDbCcProfile_t, saturation, 28, 24);
CAM_CALIBDB_OFFSET(CamCalibDbCcProfile_t, ccMatrix, 32, 28);
CAM_CALIBDB_OFFSET(CamCalibDbCcProfile_t, wb, 80, 76);

CAM_CALIBDB_LIST_RECORD(CamCalibDbBlsProfile_t, 88, 84);
CAM_CALIBDB_OFFSET(CamCalibDbBlsProfile_t, resolution, 28, 24);
CAM_CALIBDB_OFFSET(CamCalibDbBlsProfile_t, data, 78, 74);

/* Six list heads of one pointer each follow the 100 bytes of metadata: 104 + 6 * 8 = 152 on the
   host, where 4 bytes of padding come first, and 100 + 6 * 4 = 124 on the target. */
CAM_CALIBDB_SIZE(CamCalibDbContext_t, 160, 128);
CAM_CALIBDB_OFFSET(CamCalibDbContext_t, resolutionList, 104, 100);
CAM_CALIBDB_OFFSET(CamCalibDbContext_t, blsProfileList, 144, 120);
CAM_CALIBDB_OFFSET(CamCalibDbContext_t, systemData, 152, 124);

#endif
