// The calibration store: the order of its checks, its look-ups, deep copies that outlive the
// caller's arrays, and adds that fail at each of their allocations without leaving a trace.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "cam_calibdb_api.h"
#include "FreeRTOS.h"
#include "fw_console_capture.h"
#include "rtos_host.h"
#include "trace.h"

namespace {

using ::testing::HasSubstr;

// Copies s into a fixed character field of N bytes and fills the rest with zeros. A string of N or
// more characters is cut to N and leaves no terminator: with N = 20, "D50" gives 3 characters and
// 17 zeros, while 25 characters give the first 20 and no zero. Several tests depend on such full
// fields.
template <size_t N>
void setText(char (&field)[N], const std::string &s) {
  memset(field, 0, N);
  memcpy(field, s.data(), std::min(N, s.size()));
}

// Reads a field back as a string, stopping at the first zero or after N characters. The bound is
// needed because a full field has no terminator, so a plain conversion would read on into the next
// member.
template <size_t N>
std::string text(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

// The caller's side of an add: records and the arrays they point to, owned here.
struct Caller {
  // Each array has a heap block of its own, so pointers handed out earlier stay valid as more
  // arrays are added. The order of creation matters: CopiesOutliveTheCallersArrays finds arrays by
  // their index here.
  std::vector<std::unique_ptr<std::vector<uint32_t>>> arrays;

  // Fills n elements of T as raw 32-bit words counting up from seed, so 16 floats from seed 1100
  // hold the words 1100 to 1115. They are bit patterns, not float values, and serve for comparing
  // bytes. The pointer is valid as long as this Caller lives.
  template <class T>
  const T *array(size_t n, uint32_t seed) {
    // The element is filled as 32-bit words, so its size must be a multiple of 4; otherwise the
    // division below would drop the last bytes.
    static_assert(sizeof(T) % 4 == 0);
    arrays.push_back(std::make_unique<std::vector<uint32_t>>(n * sizeof(T) / 4));
    for (size_t i = 0; i < arrays.back()->size(); ++i) (*arrays.back())[i] = seed + static_cast<uint32_t>(i);
    return reinterpret_cast<const T *>(arrays.back()->data());
  }
};

// The record returned by value points into c for its frame rates, so c must outlive every use of
// it. The array length and framerateNumber both come from rates and therefore agree.
CamCalibDbResolution_t resolution(Caller &c, const std::string &name, uint16_t w, uint16_t h, uint8_t rates = 2) {
  CamCalibDbResolution_t r{};
  setText(r.name, name);
  r.width = w;
  r.height = h;
  // Appears as id=1234ABCD in the lines expected by
  // AddingAResolutionTracesItBeforeAndAfterTheCopy.
  r.id = 0x1234abcd;
  r.framerate = c.array<CamCalibDbFramerate_t>(rates, 100);
  r.framerateNumber = rates;
  return r;
}

// Makes 15 arrays in a fixed order: eight curves, afFade2, then six region arrays. The copy test
// compares them by that order, so moving one here means moving it in its awbArrays list too.
CamCalibDbAwbGlobal_t awbGlobal(Caller &c, const std::string &name, const std::string &res, uint16_t curve = 16,
                                uint16_t fade = 6) {
  CamCalibDbAwbGlobal_t a{};
  setText(a.name, name);
  setText(a.resolution, res);
  a.kFactor = 1.5f;
  // The defaults of 16 curve points and 6 regions are the largest counts the store takes; the add
  // cases expect 17 and 7 to be refused.
  a.rg1Number = a.rg2Number = a.globalFade1Number = a.globalFade2Number = curve;
  a.fadeRegionNumber = fade;
  // Raised by 100 before each array, so the first curve starts at 1100, the eighth at 1800,
  // afFade2 at 1900 and the last region array at 2500. With at most 16 words in an array the
  // ranges don't overlap, and two arrays swapped in a copy would show up.
  uint32_t seed = 1000;
  for (const float **p : {&a.afRg1, &a.afMaxDist1, &a.afRg2, &a.afMaxDist2, &a.afGlobalFade1,
                          &a.afGlobalGainDistance1, &a.afGlobalFade2, &a.afGlobalGainDistance2})
    *p = c.array<float>(curve, seed += 100);
  // Though it holds floats like the curves, this array is sized by fadeRegionNumber, so it takes
  // fade and not curve.
  a.afFade2 = c.array<float>(fade, seed += 100);
  for (const int32_t **p : {&a.afCbMinRegionMax, &a.afCrMinRegionMax, &a.afMaxCSumRegionMax, &a.afCbMinRegionMin,
                            &a.afCrMinRegionMin, &a.afMaxCSumRegionMin})
    *p = c.array<int32_t>(fade, seed += 100);
  a.expPriorMiddle = 0.25f;
  return a;
}

// Makes four arrays, two counted by satCtNumber and two by vigCtNumber. With the default of 4
// points their words are 10 to 13, 20 to 23, 30 to 33 and 40 to 43, so each can be told from the
// others. Five points are too many for the store.
CamCalibDbIllumination_t illumination(Caller &c, const std::string &name, uint8_t points = 4) {
  CamCalibDbIllumination_t l{};
  setText(l.name, name);
  l.doorType = 1;
  l.manualWb[0] = 1.25f;
  l.satCtNumber = l.vigCtNumber = points;
  l.satCtGain = c.array<int32_t>(points, 10);
  l.satCtSaturation = c.array<int32_t>(points, 20);
  l.vigCtGain = c.array<int32_t>(points, 30);
  l.vigCtVignetting = c.array<int32_t>(points, 40);
  setText(l.alscProfiles[0], name + "_lsc");
  return l;
}

// Takes no Caller because this record holds its tables inline. Vignetting has to be above 0 and
// the name, resolution and illumination non-empty for the add to succeed.
CamCalibDbLscProfile_t lscProfile(const std::string &name, const std::string &res = "1920x1080") {
  CamCalibDbLscProfile_t p{};
  setText(p.name, name);
  setText(p.resolution, res);
  setText(p.illumination, "D65");
  p.vignetting = 100;
  p.sectors = 16;
  // A value other than zero deep inside an inline table, so that comparing the stored record byte
  // by byte covers more than the leading fields.
  p.sampleBlue[32][32] = 0x4321;
  return p;
}

// Saturation has to be above 0 for the add to succeed. The record has no arrays outside itself.
CamCalibDbCcProfile_t ccProfile(const std::string &name, float saturation = 1.0f) {
  CamCalibDbCcProfile_t p{};
  setText(p.name, name);
  p.saturation = saturation;
  p.ccMatrix[8] = 0.5f;
  return p;
}

// The store looks this record up by resolution and doesn't require a unique name, so the same
// profile can be added twice.
CamCalibDbBlsProfile_t blsProfile(const std::string &name, const std::string &res = "1920x1080") {
  CamCalibDbBlsProfile_t p{};
  setText(p.name, name);
  setText(p.resolution, res);
  p.data[3] = 64;
  return p;
}

// What a failed call must leave as it was: every list item by item, and the heap.
struct Snapshot {
  // One list for each record kind, in the order of the Kind enumerators, so that lists[kind] picks
  // the right one. The entries are addresses of stored records.
  std::vector<std::vector<const void *>> lists;
  CamCalibDbMetaData_t meta;
  size_t freeHeap;
  // Equal means the same records at the same addresses in the same order, the same metadata bytes
  // and the same free heap. The heap figure reveals a block that a failed add kept, even if no
  // list refers to it.
  bool operator==(const Snapshot &o) const {
    return lists == o.lists && memcmp(&meta, &o.meta, sizeof(meta)) == 0 && freeHeap == o.freeHeap;
  }
};

// Walks a list from its head to the null link and collects the item addresses in order. It reads
// the first pointer of an item as its link to the next, so p_next has to stay the first member of
// every record type. An empty list gives an empty vector.
std::vector<const void *> items(const List &l) {
  std::vector<const void *> v;
  for (const void *it = l.p_next; it; it = *static_cast<void *const *>(it)) v.push_back(it);
  return v;
}

// The six lists have to be named in the order of Kind, since the tests index them with a Kind
// value.
Snapshot snapshot(CamCalibDbHandle_t db) {
  return Snapshot{{items(db->resolutionList), items(db->awbGlobalList), items(db->illuminationList),
                   items(db->lscProfileList), items(db->ccProfileList), items(db->blsProfileList)},
                  db->metaData,
                  xPortGetFreeHeapSize()};
}

// Gives each test a fresh store and checks afterwards that releasing it returns the heap to its
// level before the create. A test may release the store itself, provided db is null afterwards.
class CalibStore : public ::testing::Test {
 protected:
  void SetUp() override {
    // Read before the create, so that the store's own block is part of what TearDown expects to
    // get back.
    baseline = xPortGetFreeHeapSize();
    ASSERT_EQ(CamCalibDbCreate(&db), RET_SUCCESS);
    ASSERT_NE(db, nullptr);
    // Drops what was captured during the create, so that a test comparing the console sees its own
    // output alone.
    fwtest::consoleTake();
  }
  void TearDown() override {
    // A failed ASSERT leaves a test early, perhaps with a heap failure still armed or tracing on.
    // Both are put back first so that neither reaches the release below or the next test.
    rtos_host_heap_fail(0, 0);
    glb_level = 0;
    // Null when the test has already released the store; a second release would answer
    // RET_WRONG_HANDLE and fail the check.
    if (db) {
      EXPECT_EQ(CamCalibDbRelease(&db), RET_SUCCESS);
    }
    EXPECT_EQ(xPortGetFreeHeapSize(), baseline) << "the heap is back to its baseline";
  }
  CamCalibDbHandle_t db = nullptr;
  size_t baseline = 0;
};

// Every output starts with a value the call has to replace: -1 for the count, 'x' for the name, a
// non-null address for the pointers. A call that reported success without writing its output would
// fail here.
TEST_F(CalibStore, ANewStoreIsEmpty) {
  int32_t count = -1;
  EXPECT_EQ(CamCalibDbGetNoOfIlluminations(db, &count), RET_SUCCESS);
  EXPECT_EQ(count, 0);
  char name[CAM_CALIBDB_RESOLUTION_NAME_SIZE];
  memset(name, 'x', sizeof(name));
  EXPECT_EQ(CamCalibDbGetResolutionNameByWidthHeight(db, 1920, 1080, name), RET_NOT_SUPPORT);
  // A size that isn't found still clears the whole name buffer, not just its first character.
  EXPECT_EQ(std::string(name, sizeof(name)), std::string(sizeof(name), '\0'));

  // An address that merely differs from null; the pointers made from it are compared and not
  // followed.
  const void *sentinel = &count;
  auto awb = static_cast<const CamCalibDbAwbGlobal_t *>(sentinel);
  auto ill = static_cast<const CamCalibDbIllumination_t *>(sentinel);
  auto lsc = static_cast<const CamCalibDbLscProfile_t *>(sentinel);
  auto cc = static_cast<const CamCalibDbCcProfile_t *>(sentinel);
  auto bls = static_cast<const CamCalibDbBlsProfile_t *>(sentinel);
  // A record look-up that finds nothing still answers RET_SUCCESS and sets the pointer to null, so
  // callers have to test the pointer. The resolution name look-up above differs: it answers
  // RET_NOT_SUPPORT.
  EXPECT_EQ(CamCalibDbGetAwbGlobalByResolution(db, "1920x1080", &awb), RET_SUCCESS);
  EXPECT_EQ(CamCalibDbGetIlluminationByIdx(db, 0, &ill), RET_SUCCESS);
  EXPECT_EQ(CamCalibDbGetLscProfileByName(db, "a", &lsc), RET_SUCCESS);
  EXPECT_EQ(CamCalibDbGetCcProfileByName(db, "a", &cc), RET_SUCCESS);
  EXPECT_EQ(CamCalibDbGetBlsProfileByResolution(db, "1920x1080", &bls), RET_SUCCESS);
  EXPECT_EQ(awb, nullptr);
  EXPECT_EQ(ill, nullptr);
  EXPECT_EQ(lsc, nullptr);
  EXPECT_EQ(cc, nullptr);
  EXPECT_EQ(bls, nullptr);
  EXPECT_EQ(db->systemData.afpsDefault, BOOL_FALSE);
  const CamCalibDbMetaData_t zero{};
  EXPECT_EQ(memcmp(&db->metaData, &zero, sizeof(zero)), 0);
}

// The values 0 to 5 also index Snapshot::lists, so a new kind needs its place in snapshot() as
// well as in add().
enum Kind { kResolution, kAwbGlobal, kIllumination, kLsc, kCc, kBls };

// One valid record of each kind, with the arrays the caller owns.
struct Records {
  // Has to stay the first member: members are initialised in declaration order, and the records
  // below put their arrays into it.
  Caller caller;
  CamCalibDbResolution_t res = resolution(caller, "1920x1080", 1920, 1080);
  CamCalibDbAwbGlobal_t awb = awbGlobal(caller, "awb", "1920x1080");
  CamCalibDbIllumination_t ill = illumination(caller, "A");
  CamCalibDbLscProfile_t lsc = lscProfile("lsc_A");
  CamCalibDbCcProfile_t cc = ccProfile("cc_A");
  CamCalibDbBlsProfile_t bls = blsProfile("bls");
};

// Sends the record of the given kind to its add function, or a null pointer in its place when
// nullRecord is set, so that tests can loop over the kinds.
RESULT add(Kind kind, CamCalibDbHandle_t db, const Records &r, bool nullRecord = false) {
  switch (kind) {
    case kResolution: return CamCalibDbAddResolution(db, nullRecord ? nullptr : &r.res);
    case kAwbGlobal: return CamCalibDbAddAwbGlobal(db, nullRecord ? nullptr : &r.awb);
    case kIllumination: return CamCalibDbAddIllumination(db, nullRecord ? nullptr : &r.ill);
    case kLsc: return CamCalibDbAddLscProfile(db, nullRecord ? nullptr : &r.lsc);
    case kCc: return CamCalibDbAddCcProfile(db, nullRecord ? nullptr : &r.cc);
    case kBls: return CamCalibDbAddBlsProfile(db, nullRecord ? nullptr : &r.bls);
  }
  // Reached for a value outside Kind. No test expects RET_FAILURE, so such a call shows up as a
  // mismatch.
  return RET_FAILURE;
}

// One change to an otherwise valid set of records and the answer its add must give. A case with
// two faults pins the order of the checks: width 0 with 200 frame rates must answer
// RET_INVALID_PARM, not RET_OUT_OF_RANGE.
struct AddCase {
  const char *what;
  Kind kind;
  // A plain function pointer, so the lambdas in the table can't capture; they reach kNaN because
  // it is at namespace scope.
  void (*change)(Records &);
  RESULT expected;
};

// Comparisons of order with NaN are false, so a check written as "saturation <= 0" would let it
// pass. The cases below require RET_OUT_OF_RANGE for it.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Every add checks, in order: the record's fields as listed for its kind, the array counts,
// then the unique name. The store already holds the valid record of each kind.
const AddCase kAddCases[] = {
    {"resolution", kResolution, [](Records &) {}, RET_SUCCESS},
    {"resolution of an empty name", kResolution, [](Records &r) { r.res.name[0] = 0; }, RET_INVALID_PARM},
    {"resolution of width 0 with its name", kResolution, [](Records &r) { r.res.width = 0; }, RET_INVALID_PARM},
    {"resolution of height 0", kResolution, [](Records &r) { r.res.height = 0; }, RET_INVALID_PARM},
    {"resolution with more frame rates than a calibration holds", kResolution,
     [](Records &r) { r.res.framerateNumber = CAM_CALIBDB_MAX_FRAMERATES + 1; }, RET_OUT_OF_RANGE},
    {"resolution counting frame rates it has no array for", kResolution, [](Records &r) { r.res.framerate = nullptr; },
     RET_NULL_POINTER},
    {"resolution of width 0 and too many frame rates", kResolution,
     [](Records &r) { r.res.width = 0, r.res.framerateNumber = 200; }, RET_INVALID_PARM},
    {"AWB global again (not unique)", kAwbGlobal, [](Records &) {}, RET_SUCCESS},
    {"AWB global of an empty name", kAwbGlobal, [](Records &r) { r.awb.name[0] = 0; }, RET_INVALID_PARM},
    {"AWB global of an empty resolution", kAwbGlobal, [](Records &r) { r.awb.resolution[0] = 0; }, RET_INVALID_PARM},
    {"AWB global curve above 16 points", kAwbGlobal, [](Records &r) { r.awb.globalFade2Number = 17; },
     RET_OUT_OF_RANGE},
    {"AWB global region limits above 6", kAwbGlobal, [](Records &r) { r.awb.fadeRegionNumber = 7; },
     RET_OUT_OF_RANGE},
    {"AWB global missing its last region array", kAwbGlobal, [](Records &r) { r.awb.afMaxCSumRegionMin = nullptr; },
     RET_NULL_POINTER},
    {"AWB global of an empty name and a long curve", kAwbGlobal,
     [](Records &r) { r.awb.name[0] = 0, r.awb.rg1Number = 500; }, RET_INVALID_PARM},
    {"illumination of a name already there", kIllumination, [](Records &) {}, RET_INVALID_PARM},
    {"illumination of a new name", kIllumination, [](Records &r) { setText(r.ill.name, "B"); }, RET_SUCCESS},
    {"illumination of an empty name", kIllumination, [](Records &r) { r.ill.name[0] = 0; }, RET_INVALID_PARM},
    {"illumination of a known name and too many points", kIllumination, [](Records &r) { r.ill.satCtNumber = 5; },
     RET_OUT_OF_RANGE},
    {"illumination missing a curve array", kIllumination,
     [](Records &r) { setText(r.ill.name, "B"), r.ill.vigCtVignetting = nullptr; }, RET_NULL_POINTER},
    {"lens-shading profile of a known name", kLsc, [](Records &) {}, RET_INVALID_PARM},
    {"lens-shading profile of a new name", kLsc, [](Records &r) { setText(r.lsc.name, "lsc_B"); }, RET_SUCCESS},
    {"lens-shading profile of an empty name", kLsc, [](Records &r) { r.lsc.name[0] = 0; }, RET_INVALID_PARM},
    {"lens-shading profile of an empty resolution", kLsc, [](Records &r) { r.lsc.resolution[0] = 0; },
     RET_INVALID_PARM},
    {"lens-shading profile of an empty illumination", kLsc, [](Records &r) { r.lsc.illumination[0] = 0; },
     RET_INVALID_PARM},
    {"lens-shading profile of vignetting 0", kLsc, [](Records &r) { r.lsc.vignetting = 0; }, RET_OUT_OF_RANGE},
    {"lens-shading profile of negative vignetting", kLsc, [](Records &r) { r.lsc.vignetting = -1; },
     RET_OUT_OF_RANGE},
    {"lens-shading profile of an empty name and vignetting 0", kLsc,
     [](Records &r) { r.lsc.name[0] = 0, r.lsc.vignetting = 0; }, RET_INVALID_PARM},
    {"colour-correction profile of a known name", kCc, [](Records &) {}, RET_INVALID_PARM},
    {"colour-correction profile of a new name", kCc, [](Records &r) { setText(r.cc.name, "cc_B"); }, RET_SUCCESS},
    {"colour-correction profile of saturation 0", kCc, [](Records &r) { r.cc.saturation = 0.0f; }, RET_OUT_OF_RANGE},
    {"colour-correction profile of negative saturation", kCc, [](Records &r) { r.cc.saturation = -0.5f; },
     RET_OUT_OF_RANGE},
    {"colour-correction profile of saturation not a number", kCc, [](Records &r) { r.cc.saturation = kNaN; },
     RET_OUT_OF_RANGE},
    {"colour-correction profile of an empty name and no number", kCc,
     [](Records &r) { r.cc.name[0] = 0, r.cc.saturation = kNaN; }, RET_INVALID_PARM},
    {"black-level profile again (not unique)", kBls, [](Records &) {}, RET_SUCCESS},
    {"black-level profile of an empty name", kBls, [](Records &r) { r.bls.name[0] = 0; }, RET_INVALID_PARM},
    {"black-level profile of an empty resolution", kBls, [](Records &r) { r.bls.resolution[0] = 0; },
     RET_INVALID_PARM},
};

// Runs the table against one store that keeps what earlier cases added, so the order of the cases
// counts. Illumination "B" is stored by one case; a later one adds "B" with a null array and
// expects RET_NULL_POINTER, which shows that arrays are checked before the unique name.
TEST_F(CalibStore, AddsCheckInOrderAndAFailedAddChangesNothing) {
  Records valid;
  for (Kind k : {kResolution, kAwbGlobal, kIllumination, kLsc, kCc, kBls}) ASSERT_EQ(add(k, db, valid), RET_SUCCESS);
  for (const AddCase &c : kAddCases) {
    SCOPED_TRACE(c.what);
    // Built anew for each case, so that one case's change doesn't carry over to the next.
    Records r;
    c.change(r);
    const Snapshot before = snapshot(db);
    EXPECT_EQ(add(c.kind, db, r), c.expected);
    Snapshot after = snapshot(db);
    // A successful add may differ from before in two ways: one more item at the end of its own
    // list, and less free heap. Taking both back lets the comparison below prove that the other
    // lists, the earlier items and the metadata are untouched.
    if (c.expected == RET_SUCCESS) {
      ASSERT_EQ(after.lists[c.kind].size(), before.lists[c.kind].size() + 1);
      after.lists[c.kind].pop_back();
      after.freeHeap = before.freeHeap;
    }
    EXPECT_TRUE(after == before);
  }
}

// With both store and record missing the answer is RET_WRONG_HANDLE, so the store is checked
// first. A missing record is RET_NULL_POINTER for the adds but RET_INVALID_PARM for the metadata
// and system data setters.
TEST_F(CalibStore, NullStoreAndNullRecordAreRefusedFirst) {
  Records r;
  for (Kind k : {kResolution, kAwbGlobal, kIllumination, kLsc, kCc, kBls}) {
    SCOPED_TRACE(k);
    EXPECT_EQ(add(k, nullptr, r), RET_WRONG_HANDLE);
    EXPECT_EQ(add(k, nullptr, r, true), RET_WRONG_HANDLE);
    EXPECT_EQ(add(k, db, r, true), RET_NULL_POINTER);
  }
  EXPECT_EQ(CamCalibDbCreate(nullptr), RET_NULL_POINTER);
  CamCalibDbMetaData_t meta{};
  CamCalibDbSystemData_t sys{};
  EXPECT_EQ(CamCalibDbSetMetaData(nullptr, &meta), RET_WRONG_HANDLE);
  EXPECT_EQ(CamCalibDbSetMetaData(db, nullptr), RET_INVALID_PARM);
  EXPECT_EQ(CamCalibDbSetSystemData(nullptr, &sys), RET_WRONG_HANDLE);
  EXPECT_EQ(CamCalibDbSetSystemData(db, nullptr), RET_INVALID_PARM);
}

using GetterCall = std::function<RESULT(CamCalibDbHandle_t, bool nullKey, bool nullOut)>;

// A look-up by name; a refused call leaves the out pointer alone.
template <class R>
GetterCall byKey(RESULT (*get)(CamCalibDbHandle_t, const char *, const R **)) {
  // Wraps a look-up of any record type in the common GetterCall form, so that one loop can test
  // them all.
  return [get](CamCalibDbHandle_t h, bool nullKey, bool nullOut) {
    // Static so that its address holds for the whole run; it stands for "not written" and is not
    // read through.
    static const int sentinel = 0;
    const R *untouched = reinterpret_cast<const R *>(&sentinel);
    const R *p = untouched;
    const RESULT r = get(h, nullKey ? nullptr : "x", nullOut ? nullptr : &p);
    // The fixture's store is empty, so a successful call changes p to null. Any other answer must
    // leave p at the sentinel.
    EXPECT_TRUE(r == RET_SUCCESS || p == untouched);
    return r;
  };
}

// Every look-up: 8 without a store, 13 without its out pointer or key.
TEST_F(CalibStore, LookUpsRefuseMissingArguments) {
  // hasKey is false for the look-ups by size or index; their wrappers ignore nullKey, and the
  // missing-key check is skipped for them.
  struct Getter {
    const char *what;
    GetterCall call;
    bool hasKey;
  };
  const Getter getters[] = {
      {"resolution name",
       [](CamCalibDbHandle_t h, bool, bool nullOut) {
         char name[CAM_CALIBDB_RESOLUTION_NAME_SIZE];
         return CamCalibDbGetResolutionNameByWidthHeight(h, 1, 1, nullOut ? nullptr : name);
       },
       false},
      {"illumination count",
       [](CamCalibDbHandle_t h, bool, bool nullOut) {
         int32_t n = 0;
         return CamCalibDbGetNoOfIlluminations(h, nullOut ? nullptr : &n);
       },
       false},
      {"illumination by index",
       [](CamCalibDbHandle_t h, bool, bool nullOut) {
         const CamCalibDbIllumination_t *p = nullptr;
         return CamCalibDbGetIlluminationByIdx(h, 0, nullOut ? nullptr : &p);
       },
       false},
      {"AWB global", byKey(CamCalibDbGetAwbGlobalByResolution), true},
      {"lens-shading profile", byKey(CamCalibDbGetLscProfileByName), true},
      {"colour-correction profile", byKey(CamCalibDbGetCcProfileByName), true},
      {"black-level profile", byKey(CamCalibDbGetBlsProfileByResolution), true},
  };
  for (const Getter &g : getters) {
    SCOPED_TRACE(g.what);
    // The first two calls have no store, once with the other arguments present and once without,
    // and must answer alike: the store is checked before the rest.
    EXPECT_EQ(g.call(nullptr, false, false), RET_WRONG_HANDLE);
    EXPECT_EQ(g.call(nullptr, true, true), RET_WRONG_HANDLE);
    EXPECT_EQ(g.call(db, false, true), RET_INVALID_PARM);
    if (g.hasKey) {
      EXPECT_EQ(g.call(db, true, false), RET_INVALID_PARM);
    }
  }
}

// Stores records that share a size or resolution, to show that the earliest one added wins, and
// names that fill their field, to show that comparing stops at the field's end: 50 characters for
// a resolution, 20 for a name.
TEST_F(CalibStore, LookUpsFindTheFirstMatchWithinTheFieldSize) {
  Caller c;
  const std::string long50(50, 'r');  // fills the resolution field, no terminator
  // Exactly 20 characters, which fills the name field of the illumination, lens-shading and
  // colour-correction records without a terminator.
  const std::string long20 = "ABCDEFGHIJKLMNOPQRST";
  const CamCalibDbResolution_t resolutions[] = {
      resolution(c, "first", 1280, 720), resolution(c, "second", 1280, 720), resolution(c, long50, 3840, 2160)};
  for (const auto &r : resolutions) ASSERT_EQ(CamCalibDbAddResolution(db, &r), RET_SUCCESS);
  const CamCalibDbAwbGlobal_t awbs[] = {awbGlobal(c, "one", long50), awbGlobal(c, "two", long50),
                                        awbGlobal(c, "three", "1920x1080")};
  for (const auto &a : awbs) ASSERT_EQ(CamCalibDbAddAwbGlobal(db, &a), RET_SUCCESS);
  // The adding order gives the positions expected further down: D50 is 0, the full name 1, D65 2.
  for (const auto &n : {std::string("D50"), long20, std::string("D65")}) {
    CamCalibDbIllumination_t ill = illumination(c, n);
    ASSERT_EQ(CamCalibDbAddIllumination(db, &ill), RET_SUCCESS);
    CamCalibDbLscProfile_t lsc = lscProfile(n);
    ASSERT_EQ(CamCalibDbAddLscProfile(db, &lsc), RET_SUCCESS);
    CamCalibDbCcProfile_t cc = ccProfile(n);
    ASSERT_EQ(CamCalibDbAddCcProfile(db, &cc), RET_SUCCESS);
  }
  const CamCalibDbBlsProfile_t blss[] = {blsProfile("b1", long50), blsProfile("b2", long50)};
  for (const auto &b : blss) ASSERT_EQ(CamCalibDbAddBlsProfile(db, &b), RET_SUCCESS);

  // A name equal to a full field in its first 20 characters is the same name.
  CamCalibDbIllumination_t again = illumination(c, long20 + "-and-more");
  EXPECT_EQ(CamCalibDbAddIllumination(db, &again), RET_INVALID_PARM);
  // The refused add must not be counted, so the three illuminations stored above remain.
  int32_t count = 0;
  EXPECT_EQ(CamCalibDbGetNoOfIlluminations(db, &count), RET_SUCCESS);
  EXPECT_EQ(count, 3);

  struct NameCase {
    uint16_t w, h;
    RESULT result;
    std::string name;  // all 50 characters of the buffer
  };
  // Two resolutions are 1280x720, and the earlier one, "first", is the answer. Its 5 characters
  // are followed by 45 zeros to make up 50. The last case swaps width and height and must not
  // match.
  const NameCase names[] = {{1280, 720, RET_SUCCESS, "first" + std::string(45, '\0')},
                            {3840, 2160, RET_SUCCESS, long50},
                            {1280, 721, RET_NOT_SUPPORT, std::string(50, '\0')},
                            {720, 1280, RET_NOT_SUPPORT, std::string(50, '\0')}};
  for (const NameCase &n : names) {
    // One character longer than the name, so that a terminator written after a full 50-character
    // name would overwrite the 'x' at index 50.
    char buf[CAM_CALIBDB_RESOLUTION_NAME_SIZE + 1];
    memset(buf, 'x', sizeof(buf));
    EXPECT_EQ(CamCalibDbGetResolutionNameByWidthHeight(db, n.w, n.h, buf), n.result) << n.w << "x" << n.h;
    EXPECT_EQ(std::string(buf, 50), n.name) << n.w << "x" << n.h;
    EXPECT_EQ(buf[50], 'x') << "nothing past the 50 characters";
  }

  // The records a resolution key must find, compared by address; null means no match.
  struct KeyCase {
    std::string key;
    const void *awb, *bls;
  };
  const void *awbHead = db->awbGlobalList.p_next;
  const void *awbThird = items(db->awbGlobalList)[2];
  const void *blsHead = db->blsProfileList.p_next;
  // A key longer than 50 characters matches a full field because the comparison ends there. With
  // 49 characters the key ends where the field still has an 'r', so it doesn't match, and neither
  // does "1920" against "1920x1080".
  const KeyCase resKeys[] = {{long50, awbHead, blsHead},
                             {long50 + "tail", awbHead, blsHead},
                             {long50.substr(0, 49), nullptr, nullptr},
                             {"1920x1080", awbThird, nullptr},
                             {"1920", nullptr, nullptr}};
  for (const KeyCase &k : resKeys) {
    SCOPED_TRACE(k.key);
    const CamCalibDbAwbGlobal_t *awb = nullptr;
    const CamCalibDbBlsProfile_t *bls = nullptr;
    EXPECT_EQ(CamCalibDbGetAwbGlobalByResolution(db, k.key.c_str(), &awb), RET_SUCCESS);
    EXPECT_EQ(CamCalibDbGetBlsProfileByResolution(db, k.key.c_str(), &bls), RET_SUCCESS);
    EXPECT_EQ(awb, k.awb);
    EXPECT_EQ(bls, k.bls);
  }

  struct ProfileCase {
    std::string key;
    int index;  // position in adding order, -1 for none
  };
  // The 21-character key matches the full field, since its last character lies beyond the 20
  // compared. The 19-character key is a mere prefix and "d65" differs in case, so neither is
  // found.
  const ProfileCase profileKeys[] = {
      {"D50", 0}, {long20, 1}, {long20 + "X", 1}, {"ABCDEFGHIJKLMNOPQRS", -1}, {"D65", 2}, {"d65", -1}, {"", -1}};
  const auto lscItems = items(db->lscProfileList);
  const auto ccItems = items(db->ccProfileList);
  for (const ProfileCase &k : profileKeys) {
    SCOPED_TRACE(k.key);
    const CamCalibDbLscProfile_t *lsc = nullptr;
    const CamCalibDbCcProfile_t *cc = nullptr;
    EXPECT_EQ(CamCalibDbGetLscProfileByName(db, k.key.c_str(), &lsc), RET_SUCCESS);
    EXPECT_EQ(CamCalibDbGetCcProfileByName(db, k.key.c_str(), &cc), RET_SUCCESS);
    EXPECT_EQ(lsc, k.index < 0 ? nullptr : lscItems[static_cast<size_t>(k.index)]);
    EXPECT_EQ(cc, k.index < 0 ? nullptr : ccItems[static_cast<size_t>(k.index)]);
  }

  const auto illItems = items(db->illuminationList);
  // Indices follow the adding order. With three stored, -1, 3 and 1000 lie outside and give null
  // with RET_SUCCESS; the pointer starts at another address, so the null must come from the call.
  for (int32_t idx : {-1, 0, 1, 2, 3, 1000}) {
    const CamCalibDbIllumination_t *ill = reinterpret_cast<const CamCalibDbIllumination_t *>(&count);
    EXPECT_EQ(CamCalibDbGetIlluminationByIdx(db, idx, &ill), RET_SUCCESS) << idx;
    EXPECT_EQ(ill, idx >= 0 && idx < 3 ? illItems[static_cast<size_t>(idx)] : nullptr) << idx;
  }
  EXPECT_EQ(text(static_cast<const CamCalibDbIllumination_t *>(illItems[0])->name), "D50");
}

// The store owns its copies: the caller overwrites and frees its records and arrays at once
// (under the address sanitizer a copy that still pointed there would be caught).
TEST_F(CalibStore, CopiesOutliveTheCallersArrays) {
  // The caller's data is on the heap so that it can be destroyed in the middle of the test, before
  // the stored copies are read.
  auto caller = std::make_unique<Caller>();
  auto res = std::make_unique<CamCalibDbResolution_t>(resolution(*caller, "1920x1080", 1920, 1080, 5));
  auto awb = std::make_unique<CamCalibDbAwbGlobal_t>(awbGlobal(*caller, "awb", "1920x1080"));
  auto ill = std::make_unique<CamCalibDbIllumination_t>(illumination(*caller, "D65"));
  auto lsc = std::make_unique<CamCalibDbLscProfile_t>(lscProfile("lsc"));
  auto cc = std::make_unique<CamCalibDbCcProfile_t>(ccProfile("cc"));
  auto bls = std::make_unique<CamCalibDbBlsProfile_t>(blsProfile("bls"));
  // An array of no elements is stored as null whatever the caller's pointer.
  CamCalibDbIllumination_t empty = illumination(*caller, "empty");
  // These two records are built after the others, so their arrays come at index 20 and above and
  // leave the positions 0 to 19 used below unchanged. Their pointers remain non-null; just the
  // counts are 0.
  empty.satCtNumber = empty.vigCtNumber = 0;
  CamCalibDbResolution_t noRates = resolution(*caller, "640x480", 640, 480, 3);
  noRates.framerateNumber = 0;

  ASSERT_EQ(CamCalibDbAddResolution(db, res.get()), RET_SUCCESS);
  ASSERT_EQ(CamCalibDbAddResolution(db, &noRates), RET_SUCCESS);
  ASSERT_EQ(CamCalibDbAddAwbGlobal(db, awb.get()), RET_SUCCESS);
  ASSERT_EQ(CamCalibDbAddIllumination(db, ill.get()), RET_SUCCESS);
  ASSERT_EQ(CamCalibDbAddIllumination(db, &empty), RET_SUCCESS);
  ASSERT_EQ(CamCalibDbAddLscProfile(db, lsc.get()), RET_SUCCESS);
  ASSERT_EQ(CamCalibDbAddCcProfile(db, cc.get()), RET_SUCCESS);
  ASSERT_EQ(CamCalibDbAddBlsProfile(db, bls.get()), RET_SUCCESS);

  // What the store must hold: the records as given and each array's words.
  std::vector<std::vector<uint32_t>> words;
  // Copied before the overwrite below, so that the expected words don't depend on the caller's
  // memory.
  for (const auto &a : caller->arrays) words.push_back(*a);
  // Shallow copies: their array pointers dangle once the caller is gone. The checks below read
  // just the plain fields and inline tables from them and take array contents from words.
  const auto expectedRes = *res;
  const auto expectedAwb = *awb;
  const auto expectedIll = *ill;
  const auto expectedLsc = *lsc;
  const auto expectedCc = *cc;
  const auto expectedBls = *bls;

  // Overwriting before freeing lets a shared pointer show up without a sanitizer too: the words
  // would read 0xEEEEEEEE, or the freed memory something else, and not the small numbers expected.
  for (auto &a : caller->arrays) std::fill(a->begin(), a->end(), 0xEEEEEEEEu);
  memset(res.get(), 0xEE, sizeof(*res));
  memset(awb.get(), 0xEE, sizeof(*awb));
  memset(ill.get(), 0xEE, sizeof(*ill));
  memset(lsc.get(), 0xEE, sizeof(*lsc));
  memset(cc.get(), 0xEE, sizeof(*cc));
  memset(bls.get(), 0xEE, sizeof(*bls));
  caller.reset();
  res.reset(), awb.reset(), ill.reset(), lsc.reset(), cc.reset(), bls.reset();

  // Compares a stored array with the caller array of that index over its full length. The ASSERT
  // leaves just this lambda on null, which avoids the memcmp, and the test goes on.
  auto sameWords = [&](const void *stored, size_t array) {
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(memcmp(stored, words[array].data(), words[array].size() * 4), 0) << "array " << array;
  };
  // Caller arrays in the order they were made: resolution 0, AWB 1..15, illumination 16..19.
  const auto *r = static_cast<const CamCalibDbResolution_t *>(db->resolutionList.p_next);
  EXPECT_EQ(text(r->name), "1920x1080");
  EXPECT_EQ(r->id, expectedRes.id);
  EXPECT_EQ(r->framerateNumber, 5);
  sameWords(r->framerate, 0);
  // The second item is the record with 3 rates in its array but a count of 0, so the copy must
  // have a null array.
  const auto *r2 = static_cast<const CamCalibDbResolution_t *>(r->p_next);
  EXPECT_EQ(r2->framerate, nullptr);
  EXPECT_EQ(r2->framerateNumber, 0);

  const CamCalibDbAwbGlobal_t *a = nullptr;
  ASSERT_EQ(CamCalibDbGetAwbGlobalByResolution(db, "1920x1080", &a), RET_SUCCESS);
  ASSERT_NE(a, nullptr);
  // Listed in the order in which awbGlobal() makes them, so entry i belongs to caller array 1 + i:
  // afRg1 to array 1, afMaxCSumRegionMin to array 15.
  const void *awbArrays[] = {a->afRg1, a->afMaxDist1, a->afRg2, a->afMaxDist2, a->afGlobalFade1,
                             a->afGlobalGainDistance1, a->afGlobalFade2, a->afGlobalGainDistance2, a->afFade2,
                             a->afCbMinRegionMax, a->afCrMinRegionMax, a->afMaxCSumRegionMax, a->afCbMinRegionMin,
                             a->afCrMinRegionMin, a->afMaxCSumRegionMin};
  for (size_t i = 0; i < 15; ++i) sameWords(awbArrays[i], 1 + i);
  EXPECT_EQ(a->kFactor, expectedAwb.kFactor);
  EXPECT_EQ(a->expPriorMiddle, expectedAwb.expPriorMiddle);
  EXPECT_EQ(a->fadeRegionNumber, 6);

  const CamCalibDbIllumination_t *l = nullptr;
  ASSERT_EQ(CamCalibDbGetIlluminationByIdx(db, 0, &l), RET_SUCCESS);
  ASSERT_NE(l, nullptr);
  sameWords(l->satCtGain, 16);
  sameWords(l->satCtSaturation, 17);
  sameWords(l->vigCtGain, 18);
  sameWords(l->vigCtVignetting, 19);
  EXPECT_EQ(text(l->alscProfiles[0]), text(expectedIll.alscProfiles[0]));
  EXPECT_EQ(l->manualWb[0], expectedIll.manualWb[0]);
  // The illumination named "empty", added second. Both of its counts are 0, so all four stored
  // arrays must be null.
  ASSERT_EQ(CamCalibDbGetIlluminationByIdx(db, 1, &l), RET_SUCCESS);
  EXPECT_EQ(l->satCtGain, nullptr);
  EXPECT_EQ(l->satCtSaturation, nullptr);
  EXPECT_EQ(l->vigCtGain, nullptr);
  EXPECT_EQ(l->vigCtVignetting, nullptr);

  const CamCalibDbLscProfile_t *p = nullptr;
  ASSERT_EQ(CamCalibDbGetLscProfileByName(db, "lsc", &p), RET_SUCCESS);
  ASSERT_NE(p, nullptr);
  // Compares from name to the end of the record. The link in front of it belongs to the store's
  // list and isn't part of the caller's data.
  EXPECT_EQ(memcmp(&p->name, &expectedLsc.name, sizeof(*p) - offsetof(CamCalibDbLscProfile_t, name)), 0);
  const CamCalibDbCcProfile_t *q = nullptr;
  ASSERT_EQ(CamCalibDbGetCcProfileByName(db, "cc", &q), RET_SUCCESS);
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(memcmp(&q->name, &expectedCc.name, sizeof(*q) - offsetof(CamCalibDbCcProfile_t, name)), 0);
  const CamCalibDbBlsProfile_t *b = nullptr;
  ASSERT_EQ(CamCalibDbGetBlsProfileByResolution(db, "1920x1080", &b), RET_SUCCESS);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(memcmp(&b->name, &expectedBls.name, sizeof(*b) - offsetof(CamCalibDbBlsProfile_t, name)), 0);
}

// For each kind, how many allocations its add makes and what it traces when one fails.
struct FailureCase {
  Kind kind;
  // An AWB global takes 16, one for the record and 15 for its arrays; an illumination takes 1 + 4
  // and a resolution 1 + 1.
  uint32_t allocations;  // the record and each array it holds
  const char *message;   // traced at ERROR level, "" for none
};

const FailureCase kFailureCases[] = {
    {kResolution, 2, "CamCalibDbAddResolution (osMalloc resolution failed)\n"},
    {kAwbGlobal, 16, "CamCalibDbAddAwbGlobal (osMalloc Global AWB calibration data failed.)\n"},
    {kIllumination, 5, "CamCalibDbAddIllumination (osMalloc illumination profile failed.)\n"},
    {kLsc, 1, "CamCalibDbAddLscProfile (osMalloc lsc profile failed.)\n"},
    {kCc, 1, "CamCalibDbAddCcProfile (osMalloc cc profile failed.)\n"},
    {kBls, 1, ""},
};

// The heap runs out at each allocation of each add in turn: the add answers 5 and the store
// and the heap are as before. With one allocation more to spare the add succeeds.
TEST_F(CalibStore, AnAddThatRunsOutOfMemoryLeavesTheStoreAsItWas) {
  // Fills every list first, so that a failed add has existing items and links that it could
  // disturb.
  Records first;
  for (Kind k : {kResolution, kAwbGlobal, kIllumination, kLsc, kCc, kBls}) ASSERT_EQ(add(k, db, first), RET_SUCCESS);
  glb_level = TRACE_LEVEL_ERROR;
  // Gives the "{ R6 }" in front of the expected trace lines.
  cpu_id = 6;
  for (const FailureCase &c : kFailureCases) {
    Records r;
    // These three kinds need a unique name; with the names already stored, the add would be
    // refused before it allocated. The other three accept a repeat.
    setText(r.ill.name, "B"), setText(r.lsc.name, "lsc_B"), setText(r.cc.name, "cc_B");
    // Lets `at` allocations succeed and fails the next one. For an illumination, 0 fails the
    // record itself and 4 its last array, when four blocks have to be given back.
    for (uint32_t at = 0; at < c.allocations; ++at) {
      SCOPED_TRACE(std::string(c.message) + " allocation " + std::to_string(at));
      const Snapshot before = snapshot(db);
      fwtest::consoleTake();
      rtos_host_heap_fail(at, 1);
      EXPECT_EQ(add(c.kind, db, r), RET_OUT_OF_MEMORY);
      // Disarmed at once, so that the failure can't reach the code that follows.
      rtos_host_heap_fail(0, 0);
      EXPECT_TRUE(snapshot(db) == before);
      const std::string console = fwtest::consoleTake();
      // The black-level add reports nothing when memory runs out, so for it the console must not
      // mention the store's functions.
      if (*c.message)
        EXPECT_THAT(console, HasSubstr(std::string("{ R6 } ") + c.message));
      else
        EXPECT_EQ(console.find("CamCalibDb"), std::string::npos) << console;
    }
    const size_t items = snapshot(db).lists[c.kind].size();
    // Arms the failure one past the count in the table. Success shows that the add makes no more
    // allocations than listed, and the loop above showed that it makes no fewer. The failure is
    // still pending afterwards, hence the call that disarms it.
    rtos_host_heap_fail(c.allocations, 1);
    EXPECT_EQ(add(c.kind, db, r), RET_SUCCESS);
    rtos_host_heap_fail(0, 0);
    EXPECT_EQ(snapshot(db).lists[c.kind].size(), items + 1);
  }
  // TearDown restores the trace level but not cpu_id, so the test does that itself.
  cpu_id = 0;
}

// A create that can't get its memory must leave the caller's handle as it was, rather than set it
// to null.
TEST_F(CalibStore, CreateWithoutMemoryAnswers5) {
  glb_level = TRACE_LEVEL_ERROR;
  cpu_id = 6;
  // A recognisable non-null value to compare with afterwards; it is not used as a store.
  CamCalibDbHandle_t other = reinterpret_cast<CamCalibDbHandle_t>(&baseline);
  // The fixture's store already exists here, so the level to return to is the current one and not
  // baseline.
  const size_t before = xPortGetFreeHeapSize();
  rtos_host_heap_fail(0, 1);
  EXPECT_EQ(CamCalibDbCreate(&other), RET_OUT_OF_MEMORY);
  rtos_host_heap_fail(0, 0);
  EXPECT_EQ(other, reinterpret_cast<CamCalibDbHandle_t>(&baseline));
  EXPECT_EQ(xPortGetFreeHeapSize(), before);
  EXPECT_THAT(fwtest::consoleTake(), HasSubstr("{ R6 } CamCalibDbCreate (allocating control context failed)\n"));
  cpu_id = 0;
}

// Puts three records in every list so that the release has to follow the links past the head, and
// compares the heap with its level before the create, which covers the records, their arrays and
// the store itself.
TEST_F(CalibStore, ReleaseFreesEverythingOnceAndNullsTheHandle) {
  for (int i = 0; i < 3; ++i) {
    Records r;
    const std::string n = std::to_string(i);
    // Names "0", "1" and "2" satisfy the kinds that need unique names; the other kinds are added
    // three times under the same name.
    setText(r.ill.name, n), setText(r.lsc.name, n), setText(r.cc.name, n);
    for (Kind k : {kResolution, kAwbGlobal, kIllumination, kLsc, kCc, kBls}) ASSERT_EQ(add(k, db, r), RET_SUCCESS);
  }
  // Shows that the store really held memory, so that the equality after the release means
  // something.
  EXPECT_LT(xPortGetFreeHeapSize(), baseline);
  EXPECT_EQ(CamCalibDbRelease(&db), RET_SUCCESS);
  EXPECT_EQ(db, nullptr);
  EXPECT_EQ(xPortGetFreeHeapSize(), baseline);
  // The first release set db to null, so repeating it is refused instead of freeing twice.
  // TearDown sees the null and skips its own release.
  EXPECT_EQ(CamCalibDbRelease(&db), RET_WRONG_HANDLE);
  EXPECT_EQ(CamCalibDbRelease(nullptr), RET_WRONG_HANDLE);
}

// The fields are copied by size, not up to a terminator: a field full to its 20 characters is kept
// whole, and nothing is added after it.
TEST_F(CalibStore, MetaDataIsCopiedWithinTwentyCharacters) {
  CamCalibDbMetaData_t full;
  memset(&full, 'f', sizeof(full));  // five unterminated strings of 20
  ASSERT_EQ(CamCalibDbSetMetaData(db, &full), RET_SUCCESS);
  EXPECT_EQ(memcmp(&db->metaData, &full, sizeof(full)), 0);

  // Set over the metadata full of 'f', so any character left from before would show. The date is
  // 10 characters and must be followed by 10 zeros; generatorVersion was left empty and must be 20
  // zeros.
  CamCalibDbMetaData_t shorter{};
  setText(shorter.date, "2024-01-01");
  setText(shorter.sensorName, "OX08B40");
  memset(shorter.creator, 'c', sizeof(shorter.creator));
  ASSERT_EQ(CamCalibDbSetMetaData(db, &shorter), RET_SUCCESS);
  EXPECT_EQ(std::string(db->metaData.date, 20), "2024-01-01" + std::string(10, '\0'));
  EXPECT_EQ(std::string(db->metaData.creator, 20), std::string(20, 'c'));
  EXPECT_EQ(std::string(db->metaData.generatorVersion, 20), std::string(20, '\0'));
  EXPECT_EQ(std::string(db->metaData.sensorName, 20), "OX08B40" + std::string(13, '\0'));

  // A new store starts with afpsDefault at BOOL_FALSE, so BOOL_TRUE here must come from this call.
  const CamCalibDbSystemData_t on{BOOL_TRUE};
  ASSERT_EQ(CamCalibDbSetSystemData(db, &on), RET_SUCCESS);
  EXPECT_EQ(db->systemData.afpsDefault, BOOL_TRUE);
}

// Compares the whole console text, so an extra, missing or reordered line at this level fails the
// test. The line "try to add" comes before the copy and "added" after it, both with the id in
// hexadecimal.
TEST_F(CalibStore, AddingAResolutionTracesItBeforeAndAfterTheCopy) {
  glb_level = TRACE_LEVEL_INFO;
  cpu_id = 7;
  Caller c;
  const CamCalibDbResolution_t r = resolution(c, "1920x1080", 1920, 1080);
  ASSERT_EQ(CamCalibDbAddResolution(db, &r), RET_SUCCESS);
  EXPECT_EQ(fwtest::consoleTake(),
            "{ R7 } CamCalibDbAddResolution (enter)\n"
            "{ R7 } CamCalibDbAddResolution try to add resolution 1920x1080, id=1234ABCD, w:1920, h:1080\n"
            "{ R7 } CamCalibDbAddResolution added resolution 1920x1080, id=1234ABCD, w:1920, h:1080\n"
            "{ R7 } CamCalibDbAddResolution (exit)\n");
  // A name that fills its 50 characters is printed up to there.
  const CamCalibDbResolution_t full = resolution(c, std::string(50, 'n'), 640, 480);
  // The stored name has no terminator, so the trace has to limit its length itself; the ", id="
  // straight after the 50th character shows that it did.
  ASSERT_EQ(CamCalibDbAddResolution(db, &full), RET_SUCCESS);
  EXPECT_THAT(fwtest::consoleTake(), HasSubstr("added resolution " + std::string(50, 'n') + ", id=1234ABCD, w:640, h:480\n"));
  cpu_id = 0;
}

}  // namespace
