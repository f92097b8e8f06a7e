// The reference model is written from the store's contract, not from its code: plain vectors
// of the records as the caller gave them, with their arrays' bytes, and the checks spelled out
// per kind.
#include "calib_store_sequences.h"

#include <string.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <vector>

#include "FreeRTOS.h"
#include "cam_calibdb_api.h"
#include "rtos_host.h"

namespace {

// The values do double duty: they index kArrays, kSizes and kLists, and they are the operation
// codes 0 to 5 that add a record of that kind. A new kind must be entered in all of these places.
enum Kind { kResolution, kAwbGlobal, kIllumination, kLsc, kCc, kBls, kKinds };

// An array a record points to: where its pointer and count lie, and what it may hold.
struct ArrayDesc {
  // Offsets into the record's raw bytes, so that one loop can treat the arrays of every kind.
  size_t pointer;
  size_t count;
  size_t countSize;  // bytes
  size_t elementSize;
  uint32_t capacity;
};

// The members are named only inside sizeof and offsetof, so no record is needed and no pointer is
// followed.
#define ARRAY(T, p, n, cap) ArrayDesc{offsetof(T, p), offsetof(T, n), sizeof(T::n), sizeof(*T::p), cap}

// The order within a kind matters: expectedChecks reports the first array that fails, so it must
// be the order in which the store checks them. Several arrays may share one count. The limits are
// written as numbers where they are to be tested independently of the store's constants.
const std::vector<ArrayDesc> kArrays[kKinds] = {
    {ARRAY(CamCalibDbResolution_t, framerate, framerateNumber, CAM_CALIBDB_MAX_FRAMERATES)},
    {ARRAY(CamCalibDbAwbGlobal_t, afRg1, rg1Number, 16), ARRAY(CamCalibDbAwbGlobal_t, afMaxDist1, rg1Number, 16),
     ARRAY(CamCalibDbAwbGlobal_t, afRg2, rg2Number, 16), ARRAY(CamCalibDbAwbGlobal_t, afMaxDist2, rg2Number, 16),
     ARRAY(CamCalibDbAwbGlobal_t, afGlobalFade1, globalFade1Number, 16),
     ARRAY(CamCalibDbAwbGlobal_t, afGlobalGainDistance1, globalFade1Number, 16),
     ARRAY(CamCalibDbAwbGlobal_t, afGlobalFade2, globalFade2Number, 16),
     ARRAY(CamCalibDbAwbGlobal_t, afGlobalGainDistance2, globalFade2Number, 16),
     ARRAY(CamCalibDbAwbGlobal_t, afFade2, fadeRegionNumber, 6),
     ARRAY(CamCalibDbAwbGlobal_t, afCbMinRegionMax, fadeRegionNumber, 6),
     ARRAY(CamCalibDbAwbGlobal_t, afCrMinRegionMax, fadeRegionNumber, 6),
     ARRAY(CamCalibDbAwbGlobal_t, afMaxCSumRegionMax, fadeRegionNumber, 6),
     ARRAY(CamCalibDbAwbGlobal_t, afCbMinRegionMin, fadeRegionNumber, 6),
     ARRAY(CamCalibDbAwbGlobal_t, afCrMinRegionMin, fadeRegionNumber, 6),
     ARRAY(CamCalibDbAwbGlobal_t, afMaxCSumRegionMin, fadeRegionNumber, 6)},
    {ARRAY(CamCalibDbIllumination_t, satCtGain, satCtNumber, 4),
     ARRAY(CamCalibDbIllumination_t, satCtSaturation, satCtNumber, 4),
     ARRAY(CamCalibDbIllumination_t, vigCtGain, vigCtNumber, 4),
     ARRAY(CamCalibDbIllumination_t, vigCtVignetting, vigCtNumber, 4)},
    {},
    {},
    {},
};

#undef ARRAY

const size_t kSizes[kKinds] = {sizeof(CamCalibDbResolution_t), sizeof(CamCalibDbAwbGlobal_t),
                               sizeof(CamCalibDbIllumination_t), sizeof(CamCalibDbLscProfile_t),
                               sizeof(CamCalibDbCcProfile_t), sizeof(CamCalibDbBlsProfile_t)};

// Counts are one or two bytes wide; anything that is not one byte is read as two. The copy avoids
// a misaligned or wrongly typed read from the byte buffer.
uint32_t countOf(const uint8_t *rec, const ArrayDesc &a) {
  if (a.countSize == 1) return rec[a.count];
  uint16_t n;
  memcpy(&n, rec + a.count, sizeof(n));
  return n;
}

const void *pointerOf(const uint8_t *rec, const ArrayDesc &a) {
  const void *p;
  memcpy(&p, rec + a.pointer, sizeof(p));
  return p;
}

void setPointer(uint8_t *rec, const ArrayDesc &a, const void *p) { memcpy(rec + a.pointer, &p, sizeof(p)); }

// strncmp's equality, spelled out: equal up to the first terminator within n characters.
bool boundedEqual(const char *a, const char *b, size_t n) {
  // With n = 3, "ab" and "abc" differ at the third character, while "abc" and "abcd" are equal
  // because the fourth is never looked at.
  for (size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return false;
    if (a[i] == '\0') return true;
  }
  return true;
}

// Turns the raw input into a stream of decisions. Once it is used up every read yields 0, so an
// operation that has begun can finish decoding whatever the length of the input.
class Input {
 public:
  Input(const uint8_t *data, size_t size) : p_(data), n_(size) {}
  bool done() const { return n_ == 0; }
  uint8_t u8() {
    if (!n_) return 0;
    --n_;
    return *p_++;
  }
  uint16_t u16() { return static_cast<uint16_t>(u8() | (u8() << 8)); }

  // A length for a field of n: mostly short (names collide), else around the full field.
  size_t length(size_t n) {
    // The low two bits choose the case and the rest the detail. For a field of 20, the byte 12
    // gives length 3, byte 1 gives 19, byte 2 gives 20 and byte 7 gives 21.
    const uint8_t b = u8();
    switch (b & 3) {
      case 0: return (b >> 2) % 4;
      case 1: return n - 1;
      case 2: return n;
      default: return n + (b >> 2) % 3;  // past the field: a key longer than any name
    }
  }
  std::string text(size_t n) {
    std::string s(length(n), 'a');
    // Two letters and lengths of 0 to 3 make only 15 different short names, so duplicates and hits
    // turn up often. Each character uses up one input byte.
    for (char &c : s) c = "ab"[u8() & 1];
    return s;
  }
  template <size_t N>
  void fill(char (&field)[N]) {
    const std::string s = text(N);
    // Clearing first gives a short text its zero padding. A text of N characters or more fills the
    // field and leaves no terminator, which is the edge the bounded comparisons have to handle.
    memset(field, 0, N);
    memcpy(field, s.data(), s.size() < N ? s.size() : N);
  }

 private:
  const uint8_t *p_;
  size_t n_;
};

// A record as the caller gave it, with the bytes of its arrays.
struct Stored {
  // The array pointers in these bytes are stale once the add is over; they are nulled before any
  // comparison. The entries of arrays run parallel to kArrays of the same kind.
  std::vector<uint8_t> record;
  std::vector<std::vector<uint8_t>> arrays;
};

// The lists keep the order of successful adds, which is the order the store must show.
struct Model {
  bool exists = false;
  std::vector<Stored> lists[kKinds];
  CamCalibDbMetaData_t meta{};
  CamCalibDbSystemData_t system{};
};

// One add's record with the arrays it points to (owned by the caller, so freed after the add).
struct CallerRecord {
  // These bytes hold pointers into the buffers of arrays, so both must stay alive until the add
  // has returned.
  std::vector<uint8_t> record;
  std::vector<std::unique_ptr<std::vector<uint8_t>>> arrays;
};

// The buffer must have been sized for T, as makeRecord does from kSizes.
template <class T>
T *as(std::vector<uint8_t> &bytes) {
  return reinterpret_cast<T *>(bytes.data());
}

CallerRecord makeRecord(Kind kind, Input &in) {
  CallerRecord c;
  // Fields that are not drawn stay zero, so the later byte-for-byte comparison has defined
  // contents, padding included.
  c.record.assign(kSizes[kind], 0);
  switch (kind) {
    case kResolution: {
      auto *r = as<CamCalibDbResolution_t>(c.record);
      in.fill(r->name);
      // Values 0 to 2 give both refused zero sizes and frequent repeats of the same size.
      r->width = in.u8() % 3;
      r->height = in.u8() % 3;
      r->id = in.u16();
      r->framerateNumber = in.u8() % 8;
      break;
    }
    case kAwbGlobal: {
      auto *a = as<CamCalibDbAwbGlobal_t>(c.record);
      in.fill(a->name);
      in.fill(a->resolution);
      // Draws 0 to 18 against a limit of 16, so 17 and 18 must be refused.
      a->rg1Number = in.u8() % 19;
      a->rg2Number = in.u8() % 19;
      a->globalFade1Number = in.u8() % 19;
      a->globalFade2Number = in.u8() % 19;
      // Draws 0 to 8 against a limit of 6.
      a->fadeRegionNumber = in.u8() % 9;
      a->kFactor = in.u8();
      // The last field of the record, so a copy that stops short shows up.
      a->expPriorMiddle = in.u8();
      break;
    }
    case kIllumination: {
      auto *l = as<CamCalibDbIllumination_t>(c.record);
      in.fill(l->name);
      // Draws 0 to 6 against a limit of 4.
      l->satCtNumber = in.u8() % 7;
      l->vigCtNumber = in.u8() % 7;
      l->manualWb[3] = in.u8();
      in.fill(l->alscProfiles[9]);
      break;
    }
    case kLsc: {
      auto *p = as<CamCalibDbLscProfile_t>(c.record);
      in.fill(p->name);
      in.fill(p->resolution);
      in.fill(p->illumination);
      // Read as signed, so that zero and negative values occur and must be refused.
      p->vignetting = static_cast<int8_t>(in.u8());
      // The very last sample of the record, at its far end.
      p->sampleBlue[32][32] = in.u16();
      break;
    }
    case kCc: {
      auto *p = as<CamCalibDbCcProfile_t>(c.record);
      in.fill(p->name);
      const uint8_t s = in.u8();
      // The byte 8 gives 1.0 and 0x80 gives -16.0. The byte 0xff, which would be -0.125, stands
      // for not-a-number instead.
      p->saturation = s == 0xff ? NAN : static_cast<float>(static_cast<int8_t>(s)) / 8.0f;
      p->wb[3] = in.u8();
      break;
    }
    case kBls: {
      auto *p = as<CamCalibDbBlsProfile_t>(c.record);
      in.fill(p->name);
      in.fill(p->resolution);
      p->data[3] = in.u16();
      break;
    }
    case kKinds:
      break;
  }
  // Arrays of no more than their capacity: a store that read as far as a larger count asks
  // would run past them. Now and then a counted array is missing.
  for (const ArrayDesc &a : kArrays[kind]) {
    const uint32_t n = countOf(c.record.data(), a);
    const uint8_t b = in.u8();
    // Four of the 256 byte values leave the pointer null. With a count of zero that is valid; with
    // a count within the limit the add must answer RET_NULL_POINTER.
    if ((b & 63) == 63) continue;  // null
    // For a count of 18 and a limit of 16 only 16 elements exist, although the record claims 18.
    const uint32_t held = n < a.capacity ? n : a.capacity;
    auto bytes = std::make_unique<std::vector<uint8_t>>(held * a.elementSize);
    // Bytes count up from b and wrap at 256, so arrays with different b differ and a mix-up of two
    // of them is noticed.
    for (size_t i = 0; i < bytes->size(); ++i) (*bytes)[i] = static_cast<uint8_t>(b + i);
    // A zero-length array still gets a distinct pointer, which the store must not keep.
    if (bytes->empty()) bytes->reserve(1);
    setPointer(c.record.data(), a, bytes->data());
    // Moving the unique_ptr leaves the buffer where it is, so the pointer just written into the
    // record stays valid.
    c.arrays.push_back(std::move(bytes));
  }
  return c;
}

// The checks an add makes, in their order, before it allocates anything.
RESULT expectedChecks(Kind kind, const uint8_t *rec) {
  switch (kind) {
    case kResolution: {
      auto *r = reinterpret_cast<const CamCalibDbResolution_t *>(rec);
      if (!r->name[0] || !r->width || !r->height) return RET_INVALID_PARM;
      break;
    }
    case kAwbGlobal: {
      auto *a = reinterpret_cast<const CamCalibDbAwbGlobal_t *>(rec);
      if (!a->name[0] || !a->resolution[0]) return RET_INVALID_PARM;
      break;
    }
    case kIllumination:
      if (!reinterpret_cast<const CamCalibDbIllumination_t *>(rec)->name[0]) return RET_INVALID_PARM;
      break;
    case kLsc: {
      auto *p = reinterpret_cast<const CamCalibDbLscProfile_t *>(rec);
      // Texts are judged before the number: an empty name together with a negative vignetting is
      // RET_INVALID_PARM.
      if (!p->name[0] || !p->resolution[0] || !p->illumination[0]) return RET_INVALID_PARM;
      if (p->vignetting <= 0) return RET_OUT_OF_RANGE;
      break;
    }
    case kCc: {
      auto *p = reinterpret_cast<const CamCalibDbCcProfile_t *>(rec);
      if (!p->name[0]) return RET_INVALID_PARM;
      // Names the not-a-number case openly, since comparing it with zero is false and would let it
      // through.
      if (std::isnan(p->saturation) || p->saturation <= 0.0f) return RET_OUT_OF_RANGE;
      break;
    }
    case kBls: {
      auto *p = reinterpret_cast<const CamCalibDbBlsProfile_t *>(rec);
      if (!p->name[0] || !p->resolution[0]) return RET_INVALID_PARM;
      break;
    }
    case kKinds:
      break;
  }
  for (const ArrayDesc &a : kArrays[kind]) {
    const uint32_t n = countOf(rec, a);
    // The limit comes before the pointer, and one array is finished before the next begins, so
    // with several faults the earliest array decides the result.
    if (n > a.capacity) return RET_OUT_OF_RANGE;
    if (n && !pointerOf(rec, a)) return RET_NULL_POINTER;
  }
  return RET_SUCCESS;
}

// Resolutions, white balance and black level records may repeat a name.
bool isUnique(Kind kind) { return kind == kIllumination || kind == kLsc || kind == kCc; }

// The name of every record kind sits right after its link.
const char *nameOf(const uint8_t *rec) { return reinterpret_cast<const char *>(rec + sizeof(void *)); }

// rec may be null, which passes on as a typed null record.
RESULT callAdd(Kind kind, CamCalibDbHandle_t h, const void *rec) {
  switch (kind) {
    case kResolution: return CamCalibDbAddResolution(h, static_cast<const CamCalibDbResolution_t *>(rec));
    case kAwbGlobal: return CamCalibDbAddAwbGlobal(h, static_cast<const CamCalibDbAwbGlobal_t *>(rec));
    case kIllumination: return CamCalibDbAddIllumination(h, static_cast<const CamCalibDbIllumination_t *>(rec));
    case kLsc: return CamCalibDbAddLscProfile(h, static_cast<const CamCalibDbLscProfile_t *>(rec));
    case kCc: return CamCalibDbAddCcProfile(h, static_cast<const CamCalibDbCcProfile_t *>(rec));
    case kBls: return CamCalibDbAddBlsProfile(h, static_cast<const CamCalibDbBlsProfile_t *>(rec));
    case kKinds: break;
  }
  return RET_FAILURE;
}

// Must follow the order of Kind. The tests reach into the store's context directly, so these are
// the real list heads.
List CamCalibDbContext_t::*const kLists[kKinds] = {
    &CamCalibDbContext_t::resolutionList, &CamCalibDbContext_t::awbGlobalList, &CamCalibDbContext_t::illuminationList,
    &CamCalibDbContext_t::lscProfileList, &CamCalibDbContext_t::ccProfileList, &CamCalibDbContext_t::blsProfileList};

// Follows the links by hand, each being the first member of its record, so the result does not
// rely on the store's own list reads. The bound ends the walk should the links form a ring; a run
// has at most 200 steps with one add each, so a sound list never gets near it.
std::vector<const uint8_t *> itemsOf(CamCalibDbHandle_t h, Kind kind) {
  std::vector<const uint8_t *> v;
  for (const void *it = (h->*kLists[kind]).p_next; it && v.size() < 10000; it = *static_cast<void *const *>(it))
    v.push_back(static_cast<const uint8_t *>(it));
  return v;
}

// Applies each operation to the store and to the model, then compares the two. The first
// disagreement ends the run and becomes its result.
class Runner {
 public:
  Runner(Input in, CalibStoreFuzzStats &stats) : in_(in), stats_(stats) {}

  std::string run() {
    // Taken before the first create, so that after the last release any allocation still held
    // shows as a difference.
    const size_t heap = xPortGetFreeHeapSize();
    create();
    // Ends at 200 steps, at the end of the input or at the first error. The step bound also limits
    // the time, as the whole store is compared after every step.
    for (unsigned step = 0; step < 200 && !in_.done() && error_.empty(); ++step) {
      step_ = step;
      const uint8_t op = in_.u8();
      switch (op % 16) {
        case 0: case 1: case 2: case 3: case 4: case 5:
          // The operation is the byte modulo 16, so the bytes 0xF0 to 0xF5 add the same kinds as 0
          // to 5 but pass a null record.
          add(static_cast<Kind>(op % 16), op >= 0xF0);
          break;
        case 6: lookUpResolution(); break;
        case 7: lookUpText(kAwbGlobal, CAM_CALIBDB_RESOLUTION_NAME_SIZE); break;
        case 8: lookUpText(kLsc, CAM_CALIBDB_NAME_SIZE); break;
        case 9: lookUpText(kCc, CAM_CALIBDB_NAME_SIZE); break;
        case 10: lookUpText(kBls, CAM_CALIBDB_RESOLUTION_NAME_SIZE); break;
        case 11: lookUpIllumination(); break;
        case 12: release(); break;
        case 13: create(); break;
        case 14: {  // the next add or create runs out of memory there, mostly early
          const uint8_t b = in_.u8();
          // The number of allocations that still succeed: 0 fails the first. An odd byte gives 0
          // to 2, an even one 0 to 16. The largest add, a white balance record with 15 arrays,
          // makes 16 allocations, so 16 lets it through and tests that nothing fails too early.
          failAt_ = b & 1 ? (b >> 1) % 3 : (b >> 1) % 17;
          break;
        }
        default: setData(); break;
      }
      if (error_.empty()) compareStore();
    }
    // Also runs after an error, so that the store does not outlive the run.
    if (model_.exists) release();
    if (error_.empty() && xPortGetFreeHeapSize() != heap) fail("the heap is not back at its baseline");
    return error_;
  }

 private:
  void fail(const std::string &what) {
    // Later errors are often consequences of the first, so only the first is kept.
    if (!error_.empty()) return;
    std::ostringstream s;
    s << "step " << step_ << ": " << what;
    error_ = s.str();
  }
  void expect(RESULT got, RESULT want, const char *call) {
    if (got != want) fail(std::string(call) + " answered " + std::to_string(got) + ", expected " + std::to_string(want));
  }
  // Arms the heap failure an earlier step chose; disarmed by disarm().
  void arm() {
    if (failAt_ >= 0) rtos_host_heap_fail(static_cast<uint32_t>(failAt_), 1);
  }
  void disarm() {
    // Needed even if the call never reached the failing allocation, or the failure would strike a
    // later, unrelated call. The choice is used up either way.
    if (failAt_ >= 0) rtos_host_heap_fail(0, 0);
    failAt_ = -1;
  }

  void create() {
    // A create writes over the handle, so an existing store must go first or its memory would be
    // lost.
    if (model_.exists) release();
    // A create makes a single allocation, so any other value of failAt_ leaves it untouched.
    const bool runsOut = failAt_ == 0;
    // Armed only around the call itself, as in add().
    arm();
    const RESULT r = CamCalibDbCreate(&db_);
    disarm();
    expect(r, runsOut ? RET_OUT_OF_MEMORY : RET_SUCCESS, "create");
    if (r == RET_OUT_OF_MEMORY) ++stats_.outOfMemory;
    // The fresh model has zeroed metadata and system data, as a new store must have.
    if (r == RET_SUCCESS) model_ = Model{true, {}, {}, {}};
  }

  void release() {
    CamCalibDbHandle_t before = db_;
    const RESULT r = CamCalibDbRelease(&db_);
    // Also called without a store, where the null handle must be refused.
    expect(r, model_.exists ? RET_SUCCESS : RET_WRONG_HANDLE, "release");
    if (db_ != nullptr) fail("release left the handle set");
    // The handle should already have been null before the call if the model has no store.
    if (!model_.exists && before != nullptr) fail("a handle without a store");
    model_.exists = false;
    db_ = nullptr;
  }

  void add(Kind kind, bool nullRecord) {
    // Decoded even when the handle or the record will be refused, so the bytes an operation
    // consumes do not depend on the state of the store.
    CallerRecord c = makeRecord(kind, in_);
    RESULT want = RET_SUCCESS;
    // The record itself is one allocation.
    uint32_t allocations = 1;
    if (!model_.exists) {
      want = RET_WRONG_HANDLE;
    } else if (nullRecord) {
      want = RET_NULL_POINTER;
    } else {
      want = expectedChecks(kind, c.record.data());
      // Duplicates count only after all checks have passed, so a repeated name with too large a
      // count is still RET_OUT_OF_RANGE.
      if (want == RET_SUCCESS && isUnique(kind)) {
        for (const Stored &s : model_.lists[kind])
          if (boundedEqual(nameOf(s.record.data()), nameOf(c.record.data()), CAM_CALIBDB_NAME_SIZE))
            want = RET_INVALID_PARM;
      }
      // Empty arrays allocate nothing. An illumination with satCtNumber 3 and vigCtNumber 0 makes
      // 1 + 2 = 3 allocations: failAt_ of 2 hits the last one, and 3 hits none.
      for (const ArrayDesc &a : kArrays[kind]) allocations += countOf(c.record.data(), a) ? 1 : 0;
      if (want == RET_SUCCESS && failAt_ >= 0 && static_cast<uint32_t>(failAt_) < allocations)
        want = RET_OUT_OF_MEMORY;
    }
    arm();
    const RESULT r = callAdd(kind, db_, nullRecord ? nullptr : c.record.data());
    disarm();
    expect(r, want, "add");
    if (r == RET_OUT_OF_MEMORY) ++stats_.outOfMemory;
    if (r == RET_INVALID_PARM || r == RET_OUT_OF_RANGE || r == RET_NULL_POINTER) ++stats_.refused;
    // A wrong answer has been recorded by expect() already; the model takes up a record only if
    // both sides agree that it was added.
    if (r != RET_SUCCESS || want != RET_SUCCESS) return;
    ++stats_.added;

    Stored s{c.record, {}};
    for (const ArrayDesc &a : kArrays[kind]) {
      const auto *p = static_cast<const uint8_t *>(pointerOf(c.record.data(), a));
      // An empty array gives an empty vector, which compareStore reads as a demand for a null
      // pointer.
      s.arrays.emplace_back(p, p + countOf(c.record.data(), a) * a.elementSize);
    }
    // The caller's arrays go now, overwritten first: the store must not need them.
    for (auto &a : c.arrays) std::fill(a->begin(), a->end(), 0xEE);
    // Frees the buffers after the overwrite, so a store that kept a caller's pointer would fail
    // the next comparison.
    c.arrays.clear();
    model_.lists[kind].push_back(std::move(s));
  }

  void lookUpResolution() {
    const uint16_t w = in_.u8() % 3, h = in_.u8() % 3;
    char name[CAM_CALIBDB_RESOLUTION_NAME_SIZE + 1];
    // The buffer is one character longer than the contract allows the store to write, and the 'x'
    // in that last place must survive.
    memset(name, 'x', sizeof(name));
    const RESULT r = CamCalibDbGetResolutionNameByWidthHeight(db_, w, h, name);
    if (!model_.exists) return expect(r, RET_WRONG_HANDLE, "resolution look-up");
    const Stored *found = nullptr;
    // Sizes may repeat, so the first one added is the expected answer.
    for (const Stored &s : model_.lists[kResolution]) {
      auto *rec = reinterpret_cast<const CamCalibDbResolution_t *>(s.record.data());
      if (rec->width == w && rec->height == h) {
        found = &s;
        break;
      }
    }
    expect(r, found ? RET_SUCCESS : RET_NOT_SUPPORT, "resolution look-up");
    if (found) ++stats_.found;
    char want[CAM_CALIBDB_RESOLUTION_NAME_SIZE] = {};
    if (found) {
      const char *src = reinterpret_cast<const CamCalibDbResolution_t *>(found->record.data())->name;
      // What follows the terminator stays zero in want, so the comparison below also demands the
      // zero padding. On a miss the whole name must be zero.
      for (size_t i = 0; i < sizeof(want) && src[i]; ++i) want[i] = src[i];
    }
    if (memcmp(name, want, sizeof(want)) != 0 || name[CAM_CALIBDB_RESOLUTION_NAME_SIZE] != 'x')
      fail("resolution look-up wrote the wrong name");
  }

  // The key field of a look-up kind, from a stored record.
  static const char *keyOf(Kind kind, const uint8_t *rec) {
    // The white balance and black level look-ups go by resolution, the others by name.
    switch (kind) {
      case kAwbGlobal: return reinterpret_cast<const CamCalibDbAwbGlobal_t *>(rec)->resolution;
      case kBls: return reinterpret_cast<const CamCalibDbBlsProfile_t *>(rec)->resolution;
      default: return nameOf(rec);
    }
  }

  void lookUpText(Kind kind, size_t fieldSize) {
    // Mostly a key of a stored record (maybe longer than its field), else a random one.
    std::string key = in_.text(fieldSize);
    const uint8_t pick = in_.u8();
    // The bits of pick have separate uses: bit 0 asks for a stored key, bit 1 adds a tail, and the
    // bits from 1 up choose the record.
    if (model_.exists && !model_.lists[kind].empty() && (pick & 1)) {
      const Stored &s = model_.lists[kind][(pick >> 1) % model_.lists[kind].size()];
      const char *k = keyOf(kind, s.record.data());
      // The tail makes a short key miss its record, but a key that fills the field must still
      // match, because the comparison ends at the field's size.
      key = std::string(k, strnlen(k, fieldSize)) + ((pick & 2) ? "tail" : "");
    }
    // Starts as a non-null address that is no record, so a miss passes only if the store really
    // writes null.
    const void *out = &key;
    RESULT r = RET_FAILURE;
    switch (kind) {
      case kAwbGlobal:
        r = CamCalibDbGetAwbGlobalByResolution(db_, key.c_str(), reinterpret_cast<const CamCalibDbAwbGlobal_t **>(&out));
        break;
      case kLsc:
        r = CamCalibDbGetLscProfileByName(db_, key.c_str(), reinterpret_cast<const CamCalibDbLscProfile_t **>(&out));
        break;
      case kCc:
        r = CamCalibDbGetCcProfileByName(db_, key.c_str(), reinterpret_cast<const CamCalibDbCcProfile_t **>(&out));
        break;
      case kBls:
        r = CamCalibDbGetBlsProfileByResolution(db_, key.c_str(), reinterpret_cast<const CamCalibDbBlsProfile_t **>(&out));
        break;
      default:
        break;
    }
    if (!model_.exists) return expect(r, RET_WRONG_HANDLE, "look-up");
    expect(r, RET_SUCCESS, "look-up");
    const std::vector<const uint8_t *> stored = itemsOf(db_, kind);
    const void *want = nullptr;
    for (size_t i = 0; i < model_.lists[kind].size() && i < stored.size(); ++i) {
      // The model decides which position matches first, and the item at that position in the real
      // list is the pointer the store must have returned.
      if (boundedEqual(keyOf(kind, model_.lists[kind][i].record.data()), key.c_str(), fieldSize)) {
        want = stored[i];
        break;
      }
    }
    if (out != want) fail("look-up of \"" + key + "\" found the wrong record");
    if (want) ++stats_.found;
  }

  void lookUpIllumination() {
    // Covers -128 to 127, so negative indices and indices beyond the end are tried as well.
    const int32_t idx = static_cast<int8_t>(in_.u8());
    int32_t count = -1;
    // Again a non-null start value, so that an index out of range must be answered by writing
    // null.
    const CamCalibDbIllumination_t *out = reinterpret_cast<const CamCalibDbIllumination_t *>(&count);
    const RESULT rc = CamCalibDbGetNoOfIlluminations(db_, &count);
    const RESULT ri = CamCalibDbGetIlluminationByIdx(db_, idx, &out);
    if (!model_.exists) {
      expect(rc, RET_WRONG_HANDLE, "illumination count");
      return expect(ri, RET_WRONG_HANDLE, "illumination by index");
    }
    expect(rc, RET_SUCCESS, "illumination count");
    expect(ri, RET_SUCCESS, "illumination by index");
    const auto n = static_cast<int32_t>(model_.lists[kIllumination].size());
    if (count != n) fail("illumination count " + std::to_string(count));
    const std::vector<const uint8_t *> stored = itemsOf(db_, kIllumination);
    // An index outside the list is expected to give null together with a successful result.
    const void *want = idx >= 0 && idx < n && static_cast<size_t>(idx) < stored.size() ? stored[static_cast<size_t>(idx)] : nullptr;
    if (out != want) fail("illumination " + std::to_string(idx) + " is the wrong record");
    if (want) ++stats_.found;
  }

  void setData() {
    CamCalibDbMetaData_t meta{};
    in_.fill(meta.date);
    in_.fill(meta.creator);
    in_.fill(meta.generatorVersion);
    in_.fill(meta.sensorName);
    in_.fill(meta.sampleName);
    const CamCalibDbSystemData_t sys{in_.u8() & 1 ? BOOL_TRUE : BOOL_FALSE};
    const RESULT rm = CamCalibDbSetMetaData(db_, &meta);
    const RESULT rs = CamCalibDbSetSystemData(db_, &sys);
    const RESULT want = model_.exists ? RET_SUCCESS : RET_WRONG_HANDLE;
    expect(rm, want, "set metadata");
    expect(rs, want, "set system data");
    // Without a store both calls must be refused, and the model keeps its values for comparison
    // unchanged.
    if (model_.exists) {
      model_.meta = meta;
      model_.system = sys;
    }
  }

  // Every list item by item: the caller's record as given, links and array pointers aside,
  // and each array's bytes in the store's own memory.
  void compareStore() {
    if (!model_.exists) {
      if (db_) fail("a store the model does not have");
      return;
    }
    if (!db_) return fail("no store");
    // Both sides hold zero padding after short texts, so whole structures can be compared,
    // including fields filled to the end.
    if (memcmp(&db_->metaData, &model_.meta, sizeof(model_.meta)) != 0) return fail("metadata differ");
    if (db_->systemData.afpsDefault != model_.system.afpsDefault) return fail("system data differ");
    for (int k = 0; k < kKinds; ++k) {
      const Kind kind = static_cast<Kind>(k);
      const std::vector<const uint8_t *> stored = itemsOf(db_, kind);
      const std::vector<Stored> &want = model_.lists[kind];
      if (stored.size() != want.size())
        return fail("list " + std::to_string(k) + " holds " + std::to_string(stored.size()) + " records");
      for (size_t i = 0; i < stored.size(); ++i) {
        std::vector<uint8_t> got(stored[i], stored[i] + kSizes[kind]);
        std::vector<uint8_t> given = want[i].record;
        // Offset 0 is the list link, which differs by nature between the two sides, so it is
        // nulled in both copies.
        setPointer(got.data(), ArrayDesc{0, 0, 0, 0, 0}, nullptr);
        setPointer(given.data(), ArrayDesc{0, 0, 0, 0, 0}, nullptr);
        for (size_t j = 0; j < kArrays[kind].size(); ++j) {
          const ArrayDesc &a = kArrays[kind][j];
          const auto *p = static_cast<const uint8_t *>(pointerOf(got.data(), a));
          const std::vector<uint8_t> &bytes = want[i].arrays[j];
          // An empty array must be null in the store although the caller passed a real pointer;
          // any other must have its own memory with equal bytes.
          if (bytes.empty() ? p != nullptr : (p == nullptr || memcmp(p, bytes.data(), bytes.size()) != 0))
            return fail("array " + std::to_string(j) + " of record " + std::to_string(i) + " of list " +
                        std::to_string(k) + " differs");
          // Once the contents are checked, the addresses are nulled in both copies, as they
          // necessarily differ.
          setPointer(got.data(), a, nullptr);
          setPointer(given.data(), a, nullptr);
        }
        // With links and array pointers gone, every remaining byte must agree, so a field that is
        // not copied or is altered shows up here.
        if (got != given) return fail("record " + std::to_string(i) + " of list " + std::to_string(k) + " differs");
      }
    }
  }

  Input in_;
  CalibStoreFuzzStats &stats_;
  Model model_;
  CamCalibDbHandle_t db_ = nullptr;
  // A negative value means that no failure is planned; 0 is a real choice, the very first
  // allocation.
  int failAt_ = -1;
  unsigned step_ = 0;
  std::string error_;
};

}  // namespace

std::string calibStoreFuzzRun(const uint8_t *data, size_t size, CalibStoreFuzzStats *stats) {
  CalibStoreFuzzStats unused;
  // Runner keeps a reference to the counters, so without a caller's object they go to a local one
  // that lives as long as the runner.
  Runner runner(Input(data, size), stats ? *stats : unused);
  return runner.run();
}
