// The calibration store. The six record types differ only in their facts (list, checks,
// arrays to copy, uniqueness, failure text); one add, one release and one look-up serve all.
#include <string.h>

#include <type_traits>

#include "cam_calibdb_api.h"
#include "oslayer.h"
#include "trace.h"

CREATE_TRACER(CAM_CALIBDB_API_INFO, "CAM_CALIBDB_API_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(CAM_CALIBDB_API_DEBUG, "CAM_CALIBDB_API_DEBUG: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(CAM_CALIBDB_API_ERROR, "CAM_CALIBDB_API_ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace {

// Enter and exit traces of one call.
class ApiScope {
 public:
  // Keeps the pointer and not the text, so the name must outlive the scope; the callers pass
  // __func__, which lasts for the whole program. The destructor traces the exit on every return
  // path.
  explicit ApiScope(const char *fn) : fn_(fn) { trace(0, CAM_CALIBDB_API_INFO, "%s (enter)\n", fn_); }
  ~ApiScope() { trace(0, CAM_CALIBDB_API_INFO, "%s (exit)\n", fn_); }
  // A copy would trace the exit a second time.
  ApiScope(const ApiScope &) = delete;
  ApiScope &operator=(const ApiScope &) = delete;

 private:
  const char *fn_;
};

// Takes a member pointer apart at compile time. For &CamCalibDbCcProfile_t::name, Class is the
// record and Type the character array, whose sizeof is the length of the field and not that of a
// pointer.
template <class T>
struct MemberOf;
template <class C, class M>
struct MemberOf<M C::*> {
  using Class = C;
  using Type = M;
};

// The one comparison of a fixed-size text field: within the field's size, never past it.
template <auto Field>
int matchText(void *item, void *key) {
  using M = MemberOf<decltype(Field)>;
  // The link is the first member of a record, so the item's address is the record's. The list
  // searched must hold records of this Class, as nothing checks it at run time.
  const auto *rec = static_cast<const typename M::Class *>(item);
  // The comparison ends at the first terminator or at the field's size. A 20-character name
  // without a terminator therefore also matches a longer key that starts with the same 20
  // characters.
  return strncmp(rec->*Field, static_cast<const char *>(key), sizeof(typename M::Type)) == 0;
}

// The key is a whole resolution record of which only these two fields are read.
int matchWidthHeight(void *item, void *key) {
  const auto *rec = static_cast<const CamCalibDbResolution_t *>(item);
  const auto *k = static_cast<const CamCalibDbResolution_t *>(key);
  return rec->width == k->width && rec->height == k->height;
}

// The store's match routines. The duplicate tests take the added record's name as the key.
constexpr ListMatchFunc SearchResolutionByWidthHeight = matchWidthHeight;
// White balance and black level records are looked up by their resolution field, not by their
// name.
constexpr ListMatchFunc SearchAwbGlobalByResolution = matchText<&CamCalibDbAwbGlobal_t::resolution>;
constexpr ListMatchFunc SearchBlsProfileByResolution = matchText<&CamCalibDbBlsProfile_t::resolution>;
constexpr ListMatchFunc SearchLscProfileByName = matchText<&CamCalibDbLscProfile_t::name>;
constexpr ListMatchFunc SearchCcProfileByName = matchText<&CamCalibDbCcProfile_t::name>;
constexpr ListMatchFunc SearchForEqualIllumination = matchText<&CamCalibDbIllumination_t::name>;
// The duplicate test and the look-up by name share one routine, so an add refuses exactly those
// names that a look-up would already find.
constexpr ListMatchFunc SearchForEqualLscProfile = SearchLscProfileByName;
constexpr ListMatchFunc SearchForEqualCcProfile = SearchCcProfileByName;

// Record checks, run in the order a record's facts list them; the first failure is the result.
template <auto Field>
struct NotEmpty {
  template <class R>
  static RESULT check(const R &r) {
    // Looks at the first character only, so a field filled without a terminator passes.
    return (r.*Field)[0] != '\0' ? RET_SUCCESS : RET_INVALID_PARM;
  }
};

template <auto Field>
struct NotZero {
  template <class R>
  static RESULT check(const R &r) {
    return r.*Field != 0 ? RET_SUCCESS : RET_INVALID_PARM;
  }
};

// Written so that a float that is not a number fails as well.
template <auto Field>
struct AboveZero {
  template <class R>
  static RESULT check(const R &r) {
    // Zero and negative values answer RET_OUT_OF_RANGE, where the two checks above answer
    // RET_INVALID_PARM.
    return r.*Field > 0 ? RET_SUCCESS : RET_OUT_OF_RANGE;
  }
};

// An array the store copies: its pointer, the count that sizes it and the most it may hold.
template <auto Pointer, auto Count, uint32_t Capacity>
struct Array {
  template <class R>
  static RESULT check(const R &r) {
    // The count is tested before the pointer: a count above the capacity with a null pointer is
    // out of range, not a null pointer.
    if (r.*Count > Capacity) return RET_OUT_OF_RANGE;
    // A null pointer is accepted as long as the count is zero.
    if (r.*Count != 0 && r.*Pointer == nullptr) return RET_NULL_POINTER;
    return RET_SUCCESS;
  }
  template <class R>
  static void clear(R &r) {
    // Forgets the pointer without freeing it, because after the flat copy of the record it is
    // still the caller's.
    r.*Pointer = nullptr;
  }
  // Into a cleared copy; an empty array stays null.
  template <class R>
  static bool copy(R &dst, const R &src) {
    if (src.*Count == 0) return true;
    // The count has passed check() and is at most Capacity, so the product stays small: 16
    // elements of 4 bytes make 64 bytes.
    const auto bytes = static_cast<uint32_t>(src.*Count * sizeof(*(src.*Pointer)));
    void *p = osMalloc(bytes);
    if (!p) return false;
    memcpy(p, src.*Pointer, bytes);
    // decltype of this expression is a reference type, so the reference has to be stripped before
    // it can serve as the target of the cast.
    dst.*Pointer = static_cast<std::remove_cvref_t<decltype(dst.*Pointer)>>(p);
    return true;
  }
  template <class R>
  static void release(R &r) {
    // The casts let one release serve arrays of any element type, const ones included. An empty
    // array arrives here as null.
    osFree(const_cast<void *>(static_cast<const void *>(r.*Pointer)));
    r.*Pointer = nullptr;
  }
};

// A list of checks or of arrays, handled in the order given. The empty list is valid: its check
// succeeds and its copy takes nothing, which suits records that hold all their data inline.
template <class... T>
struct Steps {
  template <class R>
  static RESULT check(const R &r) {
    RESULT result = RET_SUCCESS;
    // Stops at the first failure.
    (void)((result = T::check(r), result == RET_SUCCESS) && ...);
    return result;
  }
  // Every array, or none: a failure frees what was taken. The copy's pointers are cleared
  // first, so that only the store's own arrays are ever freed.
  template <class R>
  static bool copy(R &dst, const R &src) {
    (T::clear(dst), ...);
    // If the third array finds no memory, release() walks all of them: the first two are freed and
    // the rest are still null from the clearing.
    if ((T::copy(dst, src) && ...)) return true;
    release(dst);
    return false;
  }
  template <class R>
  static void release(R &r) {
    (T::release(r), ...);
  }
};

// What one record kind is: its list, its checks in order, the arrays an add copies, the
// routine that finds a duplicate name (none: not unique) and the trace when memory runs out
// (none: silent).
template <class R, List CamCalibDbContext_t::*L, class C, class A, ListMatchFunc U, const char *M>
struct Facts {
  using Record = R;
  // A pointer to member, so the facts name a list without needing a store; the list itself is
  // reached with handle->*list.
  static constexpr List CamCalibDbContext_t::*list = L;
  using Checks = C;
  using Arrays = A;
  static constexpr ListMatchFunc unique = U;
  static constexpr const char *noMemory = M;
};

using Ctx = CamCalibDbContext_t;
using Res = CamCalibDbResolution_t;
using Awb = CamCalibDbAwbGlobal_t;
using Ill = CamCalibDbIllumination_t;
using Lsc = CamCalibDbLscProfile_t;
using Cc = CamCalibDbCcProfile_t;
using Bls = CamCalibDbBlsProfile_t;

// The sequence tests spell out these three limits as 16, 6 and 4, so a change here has to be made
// there too.
constexpr uint32_t kCurve = CAM_CALIBDB_MAX_CURVE_POINTS;
constexpr uint32_t kFade = CAM_CALIBDB_MAX_FADE_REGIONS;
constexpr uint32_t kCt = CAM_CALIBDB_MAX_CT_POINTS;

// These are named arrays because a string literal cannot be a template argument. Each takes one
// %s, the name of the calling function.
constexpr char kResolutionNoMemory[] = "%s (osMalloc resolution failed)\n";
constexpr char kAwbGlobalNoMemory[] = "%s (osMalloc Global AWB calibration data failed.)\n";
constexpr char kIlluminationNoMemory[] = "%s (osMalloc illumination profile failed.)\n";
constexpr char kLscNoMemory[] = "%s (osMalloc lsc profile failed.)\n";
constexpr char kCcNoMemory[] = "%s (osMalloc cc profile failed.)\n";

// A struct and not an alias, because it adds announce(), which addRecord detects and calls. There
// is no duplicate test, so several resolutions may share a name or a size; the look-up by size
// then answers with the first match in the list.
struct ResolutionFacts
    : Facts<Res, &Ctx::resolutionList, Steps<NotEmpty<&Res::name>, NotZero<&Res::width>, NotZero<&Res::height>>,
            Steps<Array<&Res::framerate, &Res::framerateNumber, CAM_CALIBDB_MAX_FRAMERATES>>, nullptr,
            kResolutionNoMemory> {
  // The name may fill its field without a terminator.
  static void announce(const char *fn, const char *what, const Record &r) {
    // The precision of 50 is the size of the name field and keeps the trace from reading beyond
    // it.
    trace(0, CAM_CALIBDB_API_DEBUG, "%s %s resolution %.50s, id=%08x, w:%d, h:%d\n", fn, what, r.name,
          (unsigned)r.id, r.width, r.height);
  }
};

using AwbGlobalFacts =
    Facts<Awb, &Ctx::awbGlobalList, Steps<NotEmpty<&Awb::name>, NotEmpty<&Awb::resolution>>,
          Steps<Array<&Awb::afRg1, &Awb::rg1Number, kCurve>, Array<&Awb::afMaxDist1, &Awb::rg1Number, kCurve>,
                Array<&Awb::afRg2, &Awb::rg2Number, kCurve>, Array<&Awb::afMaxDist2, &Awb::rg2Number, kCurve>,
                Array<&Awb::afGlobalFade1, &Awb::globalFade1Number, kCurve>,
                Array<&Awb::afGlobalGainDistance1, &Awb::globalFade1Number, kCurve>,
                Array<&Awb::afGlobalFade2, &Awb::globalFade2Number, kCurve>,
                Array<&Awb::afGlobalGainDistance2, &Awb::globalFade2Number, kCurve>,
                Array<&Awb::afFade2, &Awb::fadeRegionNumber, kFade>,
                Array<&Awb::afCbMinRegionMax, &Awb::fadeRegionNumber, kFade>,
                Array<&Awb::afCrMinRegionMax, &Awb::fadeRegionNumber, kFade>,
                Array<&Awb::afMaxCSumRegionMax, &Awb::fadeRegionNumber, kFade>,
                Array<&Awb::afCbMinRegionMin, &Awb::fadeRegionNumber, kFade>,
                Array<&Awb::afCrMinRegionMin, &Awb::fadeRegionNumber, kFade>,
                Array<&Awb::afMaxCSumRegionMin, &Awb::fadeRegionNumber, kFade>>,
          nullptr, kAwbGlobalNoMemory>;

using IlluminationFacts =
    Facts<Ill, &Ctx::illuminationList, Steps<NotEmpty<&Ill::name>>,
          Steps<Array<&Ill::satCtGain, &Ill::satCtNumber, kCt>, Array<&Ill::satCtSaturation, &Ill::satCtNumber, kCt>,
                Array<&Ill::vigCtGain, &Ill::vigCtNumber, kCt>, Array<&Ill::vigCtVignetting, &Ill::vigCtNumber, kCt>>,
          SearchForEqualIllumination, kIlluminationNoMemory>;

using LscProfileFacts =
    Facts<Lsc, &Ctx::lscProfileList,
          Steps<NotEmpty<&Lsc::name>, NotEmpty<&Lsc::resolution>, NotEmpty<&Lsc::illumination>,
                AboveZero<&Lsc::vignetting>>,
          Steps<>, SearchForEqualLscProfile, kLscNoMemory>;

using CcProfileFacts = Facts<Cc, &Ctx::ccProfileList, Steps<NotEmpty<&Cc::name>, AboveZero<&Cc::saturation>>, Steps<>,
                             SearchForEqualCcProfile, kCcNoMemory>;

using BlsProfileFacts =
    Facts<Bls, &Ctx::blsProfileList, Steps<NotEmpty<&Bls::name>, NotEmpty<&Bls::resolution>>, Steps<>, nullptr, nullptr>;

// Validates, refuses a duplicate, copies the record and its arrays, appends. Everything is
// allocated before the copy is linked, so a failure leaves the store as it was.
template <class F>
RESULT addRecord(const char *fn, CamCalibDbHandle_t handle, const typename F::Record *rec) {
  using R = typename F::Record;
  ApiScope scope(fn);
  // The handle is judged before the record, so a call with neither answers RET_WRONG_HANDLE.
  if (!handle) return RET_WRONG_HANDLE;
  if (!rec) return RET_NULL_POINTER;
  // Field checks come before array checks: a record with an empty name and too large a count
  // answers RET_INVALID_PARM.
  RESULT result = F::Checks::check(*rec);
  if (result == RET_SUCCESS) result = F::Arrays::check(*rec);
  if (result != RET_SUCCESS) return result;
  List *list = &(handle->*F::list);
  // Only illuminations, lens shading and colour correction profiles have a duplicate test; for the
  // other kinds this block is not compiled. The cast is there because the search takes a non-const
  // key, which the match routine only reads.
  if constexpr (F::unique != nullptr) {
    if (ListSearch(list, F::unique, const_cast<char *>(rec->name))) return RET_INVALID_PARM;
  }
  // Compiled only for facts that have an announce(), which here is the resolution's.
  if constexpr (requires { F::announce(fn, "", *rec); }) F::announce(fn, "try to add", *rec);

  auto *copy = static_cast<R *>(osMalloc(sizeof(R)));
  if (copy) {
    // Copies every inline field at once, but also the caller's link and array pointers; the next
    // steps must replace both before the copy may be linked.
    memcpy(copy, rec, sizeof(R));
    if (!F::Arrays::copy(*copy, *rec)) {
      // Only the record is left to free, since a failed array copy has already given back its own
      // arrays.
      osFree(copy);
      copy = nullptr;
    }
  }
  if (!copy) {
    // Black level records have no text, so for them only the result tells that memory ran out.
    if constexpr (F::noMemory != nullptr) trace(0, CAM_CALIBDB_API_ERROR, F::noMemory, fn);
    return RET_OUT_OF_MEMORY;
  }
  // The link still holds whatever the caller's record had there, so the item is prepared before it
  // joins the list.
  ListPrepareItem(copy);
  // Appending keeps the order of the adds. Look-ups return the first match and illuminations are
  // addressed by index, so both depend on this order.
  ListAddTail(list, copy);
  if constexpr (requires { F::announce(fn, "", *rec); }) F::announce(fn, "added", *rec);
  return RET_SUCCESS;
}

template <class F>
void clearList(CamCalibDbContext_t *ctx) {
  using R = typename F::Record;
  // Each record is unlinked before it is freed, so the loop never follows a link into freed
  // memory.
  while (auto *rec = static_cast<R *>(ListRemoveHead(&(ctx->*F::list)))) {
    // The arrays go first, as their pointers are kept in the record.
    F::Arrays::release(*rec);
    osFree(rec);
  }
}

// Empties the lists in the order resolutions, AWB global, illuminations, lens shading,
// colour correction, black level.
void ClearContext(CamCalibDbContext_t *ctx) {
  clearList<ResolutionFacts>(ctx);
  clearList<AwbGlobalFacts>(ctx);
  clearList<IlluminationFacts>(ctx);
  clearList<LscProfileFacts>(ctx);
  clearList<CcProfileFacts>(ctx);
  clearList<BlsProfileFacts>(ctx);
}

// First record of the facts' list that `match` accepts for `key`, or null; the result is 0
// once the store, the key and the out pointer are there.
template <class F>
RESULT findRecord(const char *fn, CamCalibDbHandle_t handle, ListMatchFunc match, const void *key,
                  const typename F::Record **out) {
  ApiScope scope(fn);
  if (!handle) return RET_WRONG_HANDLE;
  // A null argument answers RET_INVALID_PARM here, whereas an add answers RET_NULL_POINTER for a
  // null record.
  if (!key || !out) return RET_INVALID_PARM;
  *out = static_cast<const typename F::Record *>(ListSearch(&(handle->*F::list), match, const_cast<void *>(key)));
  // A key without a match is also a success, with null in *out, so callers must test the pointer
  // as well as the result. A record found is the store's own, not a copy, and is gone once the
  // store is released.
  return RET_SUCCESS;
}

}  // namespace

extern "C" {

// The caller's handle is written only on success. A handle that already refers to a store is
// overwritten, so release that store first.
RESULT CamCalibDbCreate(CamCalibDbHandle_t *pHandle) {
  ApiScope scope(__func__);
  if (!pHandle) return RET_NULL_POINTER;
  auto *ctx = static_cast<CamCalibDbContext_t *>(osMalloc(sizeof(CamCalibDbContext_t)));
  if (!ctx) {
    trace(0, CAM_CALIBDB_API_ERROR, "%s (allocating control context failed)\n", __func__);
    return RET_OUT_OF_MEMORY;
  }
  // Metadata and system data thereby read as zero until they are set. The lists are initialised
  // afterwards, on the cleared memory.
  memset(ctx, 0, sizeof(*ctx));
  ListInit(&ctx->resolutionList);
  ListInit(&ctx->awbGlobalList);
  ListInit(&ctx->illuminationList);
  ListInit(&ctx->lscProfileList);
  ListInit(&ctx->ccProfileList);
  ListInit(&ctx->blsProfileList);
  *pHandle = ctx;
  return RET_SUCCESS;
}

// Takes the address of the handle so that it can be nulled: a second release through the same
// variable answers RET_WRONG_HANDLE. Every record pointer handed out by a look-up becomes invalid.
RESULT CamCalibDbRelease(CamCalibDbHandle_t *pHandle) {
  ApiScope scope(__func__);
  if (!pHandle || !*pHandle) return RET_WRONG_HANDLE;
  CamCalibDbContext_t *ctx = *pHandle;
  // Must come before the memset, which wipes the list heads and would leave the records
  // unreachable.
  ClearContext(ctx);
  memset(ctx, 0, sizeof(*ctx));
  osFree(ctx);
  *pHandle = nullptr;
  return RET_SUCCESS;
}

// May be called again; each call replaces all five texts.
RESULT CamCalibDbSetMetaData(CamCalibDbHandle_t handle, const CamCalibDbMetaData_t *pMetaData) {
  ApiScope scope(__func__);
  if (!handle) return RET_WRONG_HANDLE;
  if (!pMetaData) return RET_INVALID_PARM;
  CamCalibDbMetaData_t &m = handle->metaData;
  // Bounded copies: zero padding after a short string, no terminator after a full one.
  strncpy(m.date, pMetaData->date, sizeof(m.date));
  strncpy(m.creator, pMetaData->creator, sizeof(m.creator));
  strncpy(m.generatorVersion, pMetaData->generatorVersion, sizeof(m.generatorVersion));
  strncpy(m.sensorName, pMetaData->sensorName, sizeof(m.sensorName));
  strncpy(m.sampleName, pMetaData->sampleName, sizeof(m.sampleName));
  return RET_SUCCESS;
}

RESULT CamCalibDbSetSystemData(CamCalibDbHandle_t handle, const CamCalibDbSystemData_t *pSystemData) {
  ApiScope scope(__func__);
  if (!handle) return RET_WRONG_HANDLE;
  if (!pSystemData) return RET_INVALID_PARM;
  handle->systemData = *pSystemData;
  return RET_SUCCESS;
}

// The public adds are thin wrappers: they pick the facts and pass __func__, so that the traces
// show the public name and not addRecord.
RESULT CamCalibDbAddResolution(CamCalibDbHandle_t handle, const CamCalibDbResolution_t *pResolution) {
  return addRecord<ResolutionFacts>(__func__, handle, pResolution);
}

RESULT CamCalibDbAddAwbGlobal(CamCalibDbHandle_t handle, const CamCalibDbAwbGlobal_t *pAwbGlobal) {
  return addRecord<AwbGlobalFacts>(__func__, handle, pAwbGlobal);
}

RESULT CamCalibDbAddIllumination(CamCalibDbHandle_t handle, const CamCalibDbIllumination_t *pIllumination) {
  return addRecord<IlluminationFacts>(__func__, handle, pIllumination);
}

// The sample planes lie inside the record, so one allocation of 8948 bytes on the 32-bit target
// holds the whole profile.
RESULT CamCalibDbAddLscProfile(CamCalibDbHandle_t handle, const CamCalibDbLscProfile_t *pLscProfile) {
  return addRecord<LscProfileFacts>(__func__, handle, pLscProfile);
}

RESULT CamCalibDbAddCcProfile(CamCalibDbHandle_t handle, const CamCalibDbCcProfile_t *pCcProfile) {
  return addRecord<CcProfileFacts>(__func__, handle, pCcProfile);
}

RESULT CamCalibDbAddBlsProfile(CamCalibDbHandle_t handle, const CamCalibDbBlsProfile_t *pBlsProfile) {
  return addRecord<BlsProfileFacts>(__func__, handle, pBlsProfile);
}

RESULT CamCalibDbGetResolutionNameByWidthHeight(CamCalibDbHandle_t handle, uint16_t width,
                                                uint16_t height,
                                                char name[CAM_CALIBDB_RESOLUTION_NAME_SIZE]) {
  ApiScope scope(__func__);
  if (!handle) return RET_WRONG_HANDLE;
  if (!name) return RET_INVALID_PARM;
  CamCalibDbResolution_t key{};
  key.width = width;
  key.height = height;
  const auto *found = static_cast<const CamCalibDbResolution_t *>(
      ListSearch(&handle->resolutionList, SearchResolutionByWidthHeight, &key));
  if (!found) {
    // A miss clears the whole buffer, so no old text is left in it, and unlike the other look-ups
    // it has a result of its own.
    memset(name, 0, CAM_CALIBDB_RESOLUTION_NAME_SIZE);
    return RET_NOT_SUPPORT;
  }
  // A name that fills the field arrives without a terminator, so the caller must bound its reads
  // by CAM_CALIBDB_RESOLUTION_NAME_SIZE.
  strncpy(name, found->name, CAM_CALIBDB_RESOLUTION_NAME_SIZE);
  return RET_SUCCESS;
}

// Several records may share a resolution, since only names are ever tested for duplicates and not
// for this kind; the first match in the list is returned.
RESULT CamCalibDbGetAwbGlobalByResolution(CamCalibDbHandle_t handle, const char *resolution,
                                          const CamCalibDbAwbGlobal_t **ppAwbGlobal) {
  return findRecord<AwbGlobalFacts>(__func__, handle, SearchAwbGlobalByResolution, resolution, ppAwbGlobal);
}

RESULT CamCalibDbGetNoOfIlluminations(CamCalibDbHandle_t handle, int32_t *pNumber) {
  ApiScope scope(__func__);
  if (!handle) return RET_WRONG_HANDLE;
  if (!pNumber) return RET_INVALID_PARM;
  *pNumber = ListNoItems(&handle->illuminationList);
  return RET_SUCCESS;
}

// The index is handed on unchecked and the result is success for any value, so the caller must
// test the pointer. Indices follow the order of the adds, from 0 to one less than the count.
RESULT CamCalibDbGetIlluminationByIdx(CamCalibDbHandle_t handle, int32_t idx,
                                      const CamCalibDbIllumination_t **ppIllumination) {
  ApiScope scope(__func__);
  if (!handle) return RET_WRONG_HANDLE;
  if (!ppIllumination) return RET_INVALID_PARM;
  *ppIllumination = static_cast<const CamCalibDbIllumination_t *>(ListGetItemByIdx(&handle->illuminationList, idx));
  return RET_SUCCESS;
}

RESULT CamCalibDbGetLscProfileByName(CamCalibDbHandle_t handle, const char *name,
                                     const CamCalibDbLscProfile_t **ppLscProfile) {
  return findRecord<LscProfileFacts>(__func__, handle, SearchLscProfileByName, name, ppLscProfile);
}

RESULT CamCalibDbGetCcProfileByName(CamCalibDbHandle_t handle, const char *name,
                                    const CamCalibDbCcProfile_t **ppCcProfile) {
  return findRecord<CcProfileFacts>(__func__, handle, SearchCcProfileByName, name, ppCcProfile);
}

RESULT CamCalibDbGetBlsProfileByResolution(CamCalibDbHandle_t handle, const char *resolution,
                                           const CamCalibDbBlsProfile_t **ppBlsProfile) {
  return findRecord<BlsProfileFacts>(__func__, handle, SearchBlsProfileByResolution, resolution, ppBlsProfile);
}

}  // extern "C"
