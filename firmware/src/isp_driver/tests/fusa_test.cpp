// The safety mechanisms: the setters, getters and refusals over the safety block, the
// group-0x31 register programming, and each monitor's fault on the ISP model reaching the
// registered callback through the real interrupt path.
#include <string.h>

#include <functional>
#include <map>

#include "isp_drv_priv.h"
#include "lumic_fusa_api.h"
#include "lumic_mi_internal.h"
#include "mi_fixture.h"
#include "rtos_host.h"

namespace drvtest {
namespace {

using haltest::eventually;
using haltest::inTask;
using routingtest::Traces;
using routingtest::Write;

using drvtest::peek;
using drvtest::poke;

// Records the private commands the driver sends and fails the one it is told to.
class IoctlSpy {
 public:
  // Copies the binder's whole operation table and replaces just Ioctl, so the other operations
  // keep working. self_ is set before the table is swapped in, because the hook dereferences it on
  // the first command that arrives. As self_ is static, one spy may exist at a time.
  explicit IoctlSpy(LumicDrvHandle_t h) : binder_(h->hBinder), saved_(binder_->ops) {
    ops_ = *saved_;
    ops_.Ioctl = ioctl;
    self_ = this;
    binder_->ops = &ops_;
  }
  ~IoctlSpy() {
    // The reverse order of the constructor: the hook is unhooked first, so no new command can
    // enter it once self_ is null.
    binder_->ops = saved_;
    self_ = nullptr;
  }
  // A copy's destructor would restore the table and clear self_ while the first spy was still in
  // use.
  IoctlSpy(const IoctlSpy &) = delete;
  IoctlSpy &operator=(const IoctlSpy &) = delete;
  std::vector<uint16_t> sent;
  std::vector<uint32_t> timeOutFlags;  // the block's time-out flag as each command left
  // The initial 0 matches none of the 0x31xx commands, so the spy forwards them all until a test
  // names one to refuse.
  uint16_t fail = 0;

 private:
  // The operation table holds plain function pointers and priv belongs to the binder, so the hook
  // finds its spy through the static self_.
  static RESULT ioctl(void *priv, uint16_t cmd, void *arg) {
    // Recorded before the refusal is decided, so a refused command is still the last entry of the
    // list.
    self_->sent.push_back(cmd);
    // The argument is read as the safety block whatever the command is, so a spy should be alive
    // only around calls that pass that block or null. A null argument adds no flag, which can make
    // this list shorter than the list of commands. The flag is sampled now because the driver
    // rewrites the same field between commands.
    if (arg) self_->timeOutFlags.push_back(static_cast<LumicIspFuSaConfig_t *>(arg)->timeOutEnable);
    if (cmd == self_->fail) return RET_FAILURE;
    // Forwards through the saved table with the binder's own priv, so an accepted command still
    // programs the model's registers.
    return self_->saved_->Ioctl(priv, cmd, arg);
  }
  static inline IoctlSpy *self_ = nullptr;
  BinderHalContext_t *binder_;
  const BinderHalApiOps_t *saved_;
  BinderHalApiOps_t ops_;
};

// What the safety callback was handed, copied before it returned.
struct SafetyEvents {
  // Guards both lists: the callback fills them from the driver's side while the test reads them
  // from its own thread.
  std::mutex m;
  std::vector<uint32_t> ids;
  std::vector<CamDeviceFuSaMisVal_t> status;
  static void cb(uint32_t id, CamDeviceFuSaMisVal_t *s, void *user) {
    auto *e = static_cast<SafetyEvents *>(user);
    std::lock_guard g(e->m);
    // Both entries are added under one lock, so the lists stay equally long and count() can speak
    // for either of them.
    e->ids.push_back(id);
    e->status.push_back(*s);
  }
  size_t count() {
    std::lock_guard g(m);
    return ids.size();
  }
  // Returns a copy, which stays valid when a later callback makes the list grow. The list must not
  // be empty, so callers first wait until count() shows a callback.
  CamDeviceFuSaMisVal_t last() {
    std::lock_guard g(m);
    return status.back();
  }
};
// Reads the status record as consecutive 32-bit words. Word 0 is fusaEcc1MisVal and word 8 is
// fusaLv1MisVal, in the same order as kMonitorStatus below, so one index serves for both.
uint32_t wordOf(const CamDeviceFuSaMisVal_t &s, unsigned i) { return reinterpret_cast<const uint32_t *>(&s)[i]; }

// The nine monitors' masked status registers, in source order (19..27).
constexpr uint32_t kMonitorStatus[] = {0x5b5c, 0x5b70, 0x5b84, 0x5b98, 0x5bac, 0x5c4c, 0x5bc0, 0x5bd4, 0x5b48};

class Fusa : public MiDriver {
 protected:
  // A reference to the live block in the driver's context: tests use it to see what a setter
  // stored and also to preset values without sending a command. It needs a created driver, as h_
  // is null before that.
  LumicIspFuSaConfig_t &block() { return h_->ic_dev.fusa; }
  RESULT call(const std::function<RESULT()> &f) { return inTask(f); }
  // A member and not a local of the tests, so it still exists if a callback arrives while the
  // driver is being torn down.
  SafetyEvents safety_;
};

TEST_F(Fusa, DefaultsAfterInit) {
  ASSERT_EQ(create(), RET_SUCCESS);
  CamDeviceFusaCrcRoiConfig_t roi = {};
  // Starts at 7 x 7, so the zeros expected below can only come from the getter having written
  // them.
  CamDeviceFusaPixelCountSize_t size = {7, 7};
  EXPECT_EQ(LumicIspFuSaCrcGetMpRoi(h_, &roi), RET_SUCCESS);
  EXPECT_EQ(roi.crcRoiH, 1920u);
  EXPECT_EQ(roi.crcRoiV, 1080u);
  EXPECT_EQ(LumicIspFuSaPixelCountGetFiltSize(h_, &size), RET_SUCCESS);
  EXPECT_EQ(size.outH, 0u);
  EXPECT_EQ(size.outV, 0u);
  CamDeviceFusaBistConfig_t bist = {};
  EXPECT_EQ(LumicIspFuSaBistGetConfig(h_, &bist), RET_SUCCESS);
  // One row per stage: horizontal blank, vertical blank, width and height.
  const uint32_t stages[3][4] = {{48, 4, 352, 64}, {48, 18, 352, 40}, {48, 6, 352, 48}};
  for (int i = 0; i < 3; i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(bist.tpgBistStage[i].tpgBistImgHblank, stages[i][0]);
    EXPECT_EQ(bist.tpgBistStage[i].tpgBistImgVblank, stages[i][1]);
    EXPECT_EQ(bist.tpgBistStage[i].tpgBistImgHsize, stages[i][2]);
    EXPECT_EQ(bist.tpgBistStage[i].tpgBistImgVsize, stages[i][3]);
    EXPECT_EQ(bist.tpgBistStage[i].tpgBistSeed, bist.tpgBistStage[0].tpgBistSeed);  // one seed
  }
  // The getter must hand over the whole configuration, signatures included, so it is compared byte
  // by byte with the block.
  EXPECT_EQ(memcmp(&bist, &block().bist, sizeof bist), 0);
  // Goes through the members by pointer-to-member, so one loop checks that the level, the ECC and
  // BIST switches and the memory-read CRC all start at 0.
  for (uint32_t LumicIspFuSaConfig_t::*f : {&LumicIspFuSaConfig_t::crcLevel, &LumicIspFuSaConfig_t::eccEnable,
                                             &LumicIspFuSaConfig_t::bistEnable, &LumicIspFuSaConfig_t::mcmReadCrc})
    EXPECT_EQ(block().*f, 0u);
  EXPECT_NE(h_->fusaCtx, nullptr);
}

// Every setter stores its value, sends its command (or none) and the hardware follows.
TEST_F(Fusa, SettersStoreSendAndProgram) {
  createWith({{LUMIC_MI_PATH_MAIN, LUMIC_MI_DATAMODE_YUV420, LUMIC_MI_LAYOUT_SEMIPLANAR, 640, 480},
              {LUMIC_MI_PATH_SELF1, LUMIC_MI_DATAMODE_YUV420, LUMIC_MI_LAYOUT_SEMIPLANAR, 320, 240}});
  // The formatter gets a size different from both paths, 800 x 600 against 640 x 480 and 320 x
  // 240, so a counter that takes its size from the wrong source shows up in the table below.
  ASSERT_EQ(call([&] { return LumicIspSetOutputFormatterResolution(h_, 0, 0, 800, 600); }), RET_SUCCESS);
  // The four flags are on, off, on, on and come out as 0xb, binary 1011.
  const CamDeviceFaultInjectConfig_t inject = {BOOL_TRUE, BOOL_FALSE, BOOL_TRUE, BOOL_TRUE};
  const CamDeviceFusaCrcRoiConfig_t roi = {640, 480};
  // The cases run in order on one driver, and the CRC rows build on each other. In 0x5c58, for
  // example, enabling gives 0x155555, input reverse 2 adds 2 << 22, output reverse 1 adds 1 << 24,
  // and the frame level then fills the low part up to 0x3fffff. Moving a row changes what the
  // later ones must expect.
  struct Case {
    const char *name;
    std::function<RESULT()> set;
    // An empty list is a check as well: the rows that only store must send nothing.
    std::vector<uint16_t> sent;
    std::function<bool(LumicIspFuSaConfig_t &)> stored;
    std::vector<Write> regs;  // what the hardware holds afterwards
  };
  LumicDrvHandle_t h = h_;
  const Case cases[] = {
      {"ecc on", [&] { return LumicIspFuSaEccEnable(h); }, {0x3100}, [](auto &b) { return b.eccEnable == 1; },
       {{0x5b00, ~0u}, {0x5b04, ~0u}, {0x5b08, ~0u}}},
      {"ecc off", [&] { return LumicIspFuSaEccDisable(h); }, {0x3100}, [](auto &b) { return b.eccEnable == 0; },
       {{0x5b00, 0}, {0x5b08, 0}}},
      {"bist on stores only", [&] { return LumicIspFuSaBistEnable(h); }, {}, [](auto &b) { return b.bistEnable == 1; }, {}},
      {"bist off", [&] { return LumicIspFuSaBistDisable(h); }, {0x3103}, [](auto &b) { return b.bistEnable == 0; },
       {{0x5bf4, 0}}},
      {"bist at power-up on stores only", [&] { return LumicIspFuSaBistPowerUpEnable(h); }, {},
       [](auto &b) { return b.bistEnable == 1 && b.bistPowerUpEnable == 1; }, {}},
      {"bist at power-up off", [&] { return LumicIspFuSaBistPowerUpDisable(h); }, {0x3114},
       [](auto &b) { return b.bistEnable == 0 && b.bistPowerUpEnable == 0; }, {{0x5bf4, 0}}},
      {"crc on", [&] { return LumicIspFuSaCrcEnable(h); }, {0x3104}, [](auto &b) { return b.crcEnable == 1; },
       {{0x5b0c, 0x2aa300ff}, {0x5c58, 0x155555}}},
      {"crc input reverse", [&] { return LumicIspFuSaCrcSetInReverse(h, 2); }, {0x3105},
       [](auto &b) { return b.crcInRevEnMode == 2; }, {{0x5c58, 0x155555 | 2u << 22}}},
      {"crc output reverse", [&] { return LumicIspFuSaCrcSetOutReverse(h, 1); }, {0x3106},
       [](auto &b) { return b.crcOutRevEn == 1; }, {{0x5c58, 0x155555 | 2u << 22 | 1u << 24}}},
      {"crc xor", [&] { return LumicIspFuSaCrcSetXor(h, 3); }, {0x3107}, [](auto &b) { return b.crcXorEn == 3; },
       {{0x5b0c, 0xaaa300ff}}},
      {"crc frame level", [&] { return LumicIspFuSaCrcSetLevel(h, 1); }, {0x3109},
       [](auto &b) { return b.crcLevel == 1; }, {{0x5b0c, 0xfffbffff}, {0x5c58, 0x3fffff | 2u << 22 | 1u << 24}}},
      {"fault injection", [&] { return LumicIspFuSaFaultInjectEnable(h, &inject); }, {0x3108},
       [](auto &b) { return b.ahbTimeOutEn == 1 && b.dupEn == 0 && b.ecc2bitEn == 1 && b.ecc1bitEn == 1; },
       {{0x5b2c, 0xb}}},
      {"main-path region at its output size", [&] { return LumicIspFuSaCrcSetMpRoi(h, &roi); }, {0x310a},
       [](auto &b) { return b.crcMpRoi.crcRoiH == 640 && b.crcMpRoi.crcRoiV == 480; },
       {{0xb48, 640u << 16}, {0xb4c, 480u << 16}}},
      {"main resizer count from path 0", [&] { return LumicIspFuSaPixelCountSetMrszSize(h); }, {0x310d},
       [](auto &b) { return b.mrszSize.outH == 640 && b.mrszSize.outV == 480; }, {{0x5b10, 640}, {0x5b14, 480}}},
      {"self resizer 1 count from path 1", [&] { return LumicIspFuSaPixelCountSetSrsz1Size(h); }, {0x310e},
       [](auto &b) { return b.srsz1Size.outH == 320 && b.srsz1Size.outV == 240; }, {{0x5bec, 320}, {0x5bf0, 240}}},
      {"filter count from the output formatter", [&] { return LumicIspFuSaPixelCountSetFiltSize(h); }, {0x3110},
       [](auto &b) { return b.filtSize.outH == 800 && b.filtSize.outV == 600; }, {{0xba8, 800}, {0xbac, 600}}},
      {"pixel counters on", [&] { return LumicIspFuSaPixelCountEnable(h); }, {0x3101},
       [](auto &b) { return b.pixelCountEnable == 1; }, {{0xbb0, 0x201 | 0x44 | 0x88 | 0x22}}},
      {"time-out off leaves the paths", [&] { return LumicIspFuSaTimeOutDisable(h); }, {0x3102},
       [](auto &b) { return b.timeOutEnable == 0; }, {{0x5b20, 0}}},
  };
  // The CRC rows keep the bits they do not own, so both registers have to start from 0 for the
  // accumulated values in the table to come out.
  poke(0x5b0c, 0);
  poke(0x5c58, 0);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // A new spy for each case, so its list holds the commands of that one setter, and the binder
    // is restored before the next case begins.
    IoctlSpy spy(h_);
    EXPECT_EQ(call(c.set), RET_SUCCESS);
    EXPECT_EQ(spy.sent, c.sent);
    EXPECT_TRUE(c.stored(block()));
    // Read back from the model, which shows that the command was not just sent but carried out.
    for (const Write &w : c.regs) EXPECT_EQ(peek(w.offset), w.value) << w;
  }
}

// The getters read the block back; a level or reverse mode the hardware does not know is
// reported as the table says.
TEST_F(Fusa, GettersReadTheBlock) {
  ASSERT_EQ(create(), RET_SUCCESS);
  uint32_t v = 77;
  // Written straight into the block to reach a value outside the known levels. 5 is reported as 2,
  // while 1 below comes back as itself.
  block().crcLevel = 5;
  EXPECT_EQ(LumicIspFuSaCrcGetLevel(h_, &v), RET_SUCCESS);
  EXPECT_EQ(v, 2u);
  block().crcLevel = 1;
  EXPECT_EQ(LumicIspFuSaCrcGetLevel(h_, &v), RET_SUCCESS);
  EXPECT_EQ(v, 1u);
  {
    Traces t;
    // A marker value: for an unknown reverse mode the getter traces and returns success without
    // writing its output, so a caller cannot tell from the result that the value is old.
    v = 77;
    block().crcInRevEnMode = 3;
    EXPECT_EQ(LumicIspFuSaCrcInReverseIsEnabled(h_, &v), RET_SUCCESS);
    EXPECT_EQ(v, 77u);  // left as it was
    EXPECT_TRUE(t.has("LumicIspFuSaCrcInReverseIsEnabled: not supported fusa crcInRevMode !\n"));
  }
  block().crcInRevEnMode = 2;
  EXPECT_EQ(LumicIspFuSaCrcInReverseIsEnabled(h_, &v), RET_SUCCESS);
  EXPECT_EQ(v, 2u);
  block().crcXorEn = 1;
  // Unlike the level, this value is handed back as stored: 4 stays 4 and is not reduced to 0 or 1.
  block().crcOutRevEn = 4;
  block().bistEnable = 1;
  EXPECT_EQ(LumicIspFuSaCrcXorIsEnabled(h_, &v), RET_SUCCESS);
  EXPECT_EQ(v, 1u);
  EXPECT_EQ(LumicIspFuSaCrcOutReverseIsEnabled(h_, &v), RET_SUCCESS);
  EXPECT_EQ(v, 4u);
  EXPECT_EQ(LumicIspFuSaBistIsEnabled(h_, &v), RET_SUCCESS);
  EXPECT_EQ(v, 1u);
  block().srsz2Size = {12, 34};
  CamDeviceFusaPixelCountSize_t size = {};
  EXPECT_EQ(LumicIspFuSaPixelCountGetSrsz2Size(h_, &size), RET_SUCCESS);
  EXPECT_EQ(size.outH, 12u);
  EXPECT_EQ(size.outV, 34u);
}

// Refusals: handle, binder and outputs; a region beyond its path; a BIST index past 11;
// registration states. Nothing refused is stored or sent.
TEST_F(Fusa, RefusalsChangeNothing) {
  // The main path and self path 2 get sizes and self path 1 gets none. That is why a region of 320
  // x 240 is too large for self path 1 although it would fit self path 2.
  createWith({{LUMIC_MI_PATH_MAIN, LUMIC_MI_DATAMODE_YUV420, LUMIC_MI_LAYOUT_SEMIPLANAR, 640, 480},
              {LUMIC_MI_PATH_SELF2, LUMIC_MI_DATAMODE_YUV420, LUMIC_MI_LAYOUT_SEMIPLANAR, 320, 240}});
  // Borrows the real safety context but has no binder, so the refusal can only come from the
  // missing binder.
  LumicDrvContext_t noBinder = {};
  noBinder.fusaCtx = h_->fusaCtx;
  // Each of the first two exceeds its path by a single pixel in one dimension, 641 against 640 and
  // 241 against 240, while the other dimension fits exactly.
  const CamDeviceFusaCrcRoiConfig_t wide = {641, 480}, high = {320, 241}, fits = {320, 240};
  uint32_t out = 0;
  struct Case {
    const char *name;
    std::function<RESULT()> call;
    RESULT result;
  };
  LumicDrvHandle_t h = h_;
  // The BIST index is built from the three arguments, the first counting 4 and the other two
  // adding up to 3 when both are set. So 3, 0, 0 gives 12 and 3, 1, 1 gives 15, both past the
  // limit, while 2, 1, 1 gives 11 and is the highest one accepted.
  const Case cases[] = {
      {"null handle", [] { return LumicIspFuSaEccEnable(nullptr); }, RET_WRONG_HANDLE},
      {"no binder", [&] { return LumicIspFuSaCrcEnable(&noBinder); }, RET_WRONG_HANDLE},
      {"no binder, getter", [&] { return LumicIspFuSaCrcGetLevel(&noBinder, &out); }, RET_WRONG_HANDLE},
      {"null output", [&] { return LumicIspFuSaCrcGetLevel(h, nullptr); }, RET_NULL_POINTER},
      {"null region", [&] { return LumicIspFuSaCrcSetMpRoi(h, nullptr); }, RET_NULL_POINTER},
      {"null fault record", [&] { return LumicIspFuSaFaultInjectEnable(h, nullptr); }, RET_NULL_POINTER},
      {"main region one wider", [&] { return LumicIspFuSaCrcSetMpRoi(h, &wide); }, RET_OUT_OF_RANGE},
      {"self 2 region one higher", [&] { return LumicIspFuSaCrcSetSp2Roi(h, &high); }, RET_OUT_OF_RANGE},
      {"self 1 region beyond an unset path", [&] { return LumicIspFuSaCrcSetSp1Roi(h, &fits); }, RET_OUT_OF_RANGE},
      {"bist index 12", [&] { return LumicIspFuSaBistSetConfig(h, 3, 0, 0); }, RET_NOT_SUPPORT},
      {"bist index 15", [&] { return LumicIspFuSaBistSetConfig(h, 3, 1, 1); }, RET_NOT_SUPPORT},
      {"register null", [&] { return LumicFuSaRegisterEventCb(h, nullptr, nullptr); }, RET_INVALID_PARM},
      {"register without context", [] { return LumicFuSaRegisterEventCb(nullptr, SafetyEvents::cb, nullptr); },
       RET_WRONG_HANDLE},
      {"release null", [] { return LumicIspFuSaMechanismRelease(nullptr); }, RET_WRONG_HANDLE},
  };
  // Taken once, before the loop, so a byte changed by any refused call makes the comparison fail
  // from that row on.
  const LumicIspFuSaConfig_t before = block();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Traces t;
    IoctlSpy spy(h_);
    EXPECT_EQ(call(c.call), c.result);
    EXPECT_TRUE(spy.sent.empty());
    EXPECT_EQ(memcmp(&before, &block(), sizeof before), 0);
    // The text searched for stops after the 1, the first digit of both 12 and 15, so one string
    // fits both rows.
    if (strncmp(c.name, "bist index", 10) == 0) {
      EXPECT_TRUE(t.has("LumicIspFuSaBistSetConfig: the value 1")) << t.take();
    }
  }
  ASSERT_EQ(LumicFuSaRegisterEventCb(h_, SafetyEvents::cb, &safety_), RET_SUCCESS);
  // A second registration is refused even with the same callback and user pointer: the first one
  // has to be removed before another is accepted.
  EXPECT_EQ(LumicFuSaRegisterEventCb(h_, SafetyEvents::cb, &safety_), RET_BUSY);
  run();
  EXPECT_EQ(LumicFuSaDeRegisterEventCb(h_), RET_SUCCESS);  // in any state
  // The callback has just been removed, so here it is the running state that refuses the
  // registration. Once the driver is stopped, the same call succeeds.
  EXPECT_EQ(LumicFuSaRegisterEventCb(h_, SafetyEvents::cb, &safety_), RET_WRONG_STATE);
  stop();
  EXPECT_EQ(LumicFuSaRegisterEventCb(h_, SafetyEvents::cb, &safety_), RET_SUCCESS);
}

// The BIST configuration index: 0 reloads the built-in signatures, 1..11 program the ones
// stored; every accepted index programs the stages and all signatures.
TEST_F(Fusa, BistConfigurationIndex) {
  ASSERT_EQ(create(), RET_SUCCESS);
  // A copy by value, taken before the block is edited, since it is the reference for the reload
  // with index 0 further down.
  const CamDeviceFusaBistConfig_t builtIn = block().bist;
  // Three marks, in the first signature, in a signature of the last stage and in a stage setting.
  // They show that a nonzero index programs what is stored and does not reload it.
  block().bist.bistCrcStage1Frm[0] = 0x11111111;
  block().bist.bistSp2CrcStage3Frm[2].crCrc = 0x22222222;
  block().bist.tpgBistStage[1].tpgBistImgVblank = 19;
  {
    IoctlSpy spy(h_);
    // Cleared just before the call, so the writes counted below belong to this one configuration.
    soc_isp_log_clear();
    EXPECT_EQ(call([&] { return LumicIspFuSaBistSetConfig(h_, 2, 1, 1); }), RET_SUCCESS);  // index 11
    EXPECT_EQ(spy.sent, std::vector<uint16_t>{0x3111});
  }
  size_t n = 0;
  for (const Write &w : routingtest::writes(kIsp))
    if (w.offset != 0x400) n++;
  // 42 writes in all, with those to 0x400 left out of the count. A stage or signature register
  // that is skipped or written twice changes the sum.
  EXPECT_EQ(n, 3u + 3 + 3 + 6 + 9 + 9 + 9);
  EXPECT_EQ(peek(0x5cb4), 0x11111111u);
  EXPECT_EQ(peek(0xb44), 0x22222222u);
  // Stage 1 above stage 2 in the map.
  EXPECT_EQ(peek(0x5c20), 48u << 8 | 19u);
  EXPECT_EQ(peek(0x5c24), 352u << 16 | 40u);
  EXPECT_EQ(peek(0x5c0c), 48u << 8 | 6u);
  EXPECT_EQ(peek(0x5c10), 352u << 16 | 48u);
  EXPECT_EQ(peek(0x5c00), builtIn.tpgBistStage[0].tpgBistSeed);
  // Index 0 brings back the signatures in the block and in the registers but leaves the stage
  // settings alone, so the edited 19 survives.
  EXPECT_EQ(call([&] { return LumicIspFuSaBistSetConfig(h_, 0, 0, 0); }), RET_SUCCESS);
  EXPECT_EQ(block().bist.bistCrcStage1Frm[0], builtIn.bistCrcStage1Frm[0]);
  EXPECT_EQ(block().bist.bistSp2CrcStage3Frm[2].crCrc, builtIn.bistSp2CrcStage3Frm[2].crCrc);
  EXPECT_EQ(block().bist.tpgBistStage[1].tpgBistImgVblank, 19u);  // stages untouched
  EXPECT_EQ(peek(0x5cb4), builtIn.bistCrcStage1Frm[0]);
  EXPECT_EQ(peek(0x5cec), builtIn.bistMpCrcStage3Frm[2].crCrc);
}

// The time-out sequence: each path with its mask bit, then the global time-out; the first
// failure ends it with its message.
TEST_F(Fusa, TimeOutSequenceStopsAtTheFirstFailure) {
  ASSERT_EQ(create(), RET_SUCCESS);
  {
    IoctlSpy spy(h_);
    // 0x1f sets the bits of all five paths. Their commands go out in order from 0x3116 to 0x311a,
    // and the global 0x3102 comes last.
    EXPECT_EQ(call([&] { return LumicIspFuSaTimeOutEnable(h_, 0x1f); }), RET_SUCCESS);
    EXPECT_EQ(spy.sent, (std::vector<uint16_t>{0x3116, 0x3117, 0x3118, 0x3119, 0x311a, 0x3102}));
    // All six commands read the same timeOutEnable field, which the driver rewrites before each of
    // them. The spy's samples are what shows the value each command was sent with.
    EXPECT_EQ(spy.timeOutFlags, (std::vector<uint32_t>{1, 1, 1, 1, 1, 1}));
  }
  for (uint32_t reg : {0x1320u, 0x143cu, 0x14f4u}) EXPECT_EQ(peek(reg), 0xfffffffeu);
  EXPECT_EQ(peek(0x5b20), 0x800fffffu);
  {
    IoctlSpy spy(h_);
    // 0x24 is binary 100100: bit 2 switches on the third path. A clear bit does not skip its path
    // but sends the command with flag 0, so the main path, switched on above, is switched off
    // again, as its register shows below.
    EXPECT_EQ(call([&] { return LumicIspFuSaTimeOutEnable(h_, 0x24); }), RET_SUCCESS);  // bit 5 ignored
    EXPECT_EQ(spy.timeOutFlags, (std::vector<uint32_t>{0, 0, 1, 0, 0, 1}));
  }
  EXPECT_EQ(peek(0x1320), 0x7fffffffu);
  {
    Traces t;
    IoctlSpy spy(h_);
    spy.fail = 0x3118;
    // 0x1b is binary 11011, so the third path is to be switched off and its command is the one
    // refused. The two later paths are requested but never reached, and neither is the global
    // time-out.
    EXPECT_EQ(call([&] { return LumicIspFuSaTimeOutEnable(h_, 0x1b); }), RET_FAILURE);
    EXPECT_EQ(spy.sent, (std::vector<uint16_t>{0x3116, 0x3117, 0x3118}));
    // The field holds the last step's flag and not a summary: it reads 0 although the first two
    // paths were just switched on.
    EXPECT_EQ(block().timeOutEnable, 0u);  // the failing step's flag
    EXPECT_TRUE(t.has("LumicIspFuSaTimeOutEnable: failed to enable sp2 path timeout 1\n"));
  }
  {
    // A refused command keeps the stored value for the next one.
    Traces t;
    IoctlSpy spy(h_);
    spy.fail = 0x3100;
    EXPECT_EQ(call([&] { return LumicIspFuSaEccEnable(h_); }), RET_FAILURE);
    EXPECT_EQ(block().eccEnable, 1u);
    EXPECT_TRUE(t.has("LumicIspFuSaEccEnable: failed to  call lumic_ioctrl 1\n"));
  }
}

// Group 0x31's register programming, each case from a given block and register state.
TEST_F(Fusa, RegisterProgramming) {
  ASSERT_EQ(create(), RET_SUCCESS);
  // The table drives the commands directly, without the setters, so it can give the block values
  // that a setter would not store and start each register from a chosen content.
  struct Case {
    const char *name;
    // Edits the live block, which is not reset between rows: what a row does not set is left from
    // the rows before it. The third row clears the whole block first, because the filter size from
    // the first row would otherwise still be counted.
    std::function<void(LumicIspFuSaConfig_t &)> setUp;
    // Preset contents show which bits a command keeps. Switching CRC off on all ones clears just
    // the bits that switching it on sets: 0xffffffff without 0x2aa300ff is 0xd55cff00, so the
    // level bits survive.
    std::vector<Write> before;
    uint16_t cmd;
    // Some values are cut to their field. Reverse mode 5 is binary 101 and keeps 01 in bits 23:22,
    // which gives 0xff7fffff. A count of 0x4005 cut to 14 bits is 5. A region width of 0x12345
    // keeps 0x2345 in the upper half. In the time-out registers of the paths bit 31 and bit 0
    // change together and in opposite directions: on is 1 and 0, off is 0 and 1.
    std::vector<Write> after;
  };
  const Case cases[] = {
      {"pixel counters: only the filter size set", [](auto &b) { b.pixelCountEnable = 1, b.filtSize = {1920, 1080}; },
       {{0xbb0, 0xfffff800}}, 0x3101, {{0xbb0, 0xfffff800 | 0x223}}},
      {"pixel counters off whatever the sizes", [](auto &b) { b.pixelCountEnable = 0, b.mrszSize = {1, 1}; },
       {{0xbb0, 0x7ff}}, 0x3101, {{0xbb0, 0}}},
      {"pixel counters need both values", [](auto &b) { b = {}, b.pixelCountEnable = 1, b.srsz2Size = {5, 0}; },
       {{0xbb0, 0}}, 0x3101, {{0xbb0, 0x201}}},
      {"main-path time-out on, written whole", [](auto &b) { b.timeOutEnable = 1; }, {{0x1320, 0x12345}}, 0x3116,
       {{0x1320, 0xfffffffe}}},
      {"self-path-2 time-out off", [](auto &b) { b.timeOutEnable = 0; }, {{0x14f4, 0}}, 0x3118, {{0x14f4, 0x7fffffff}}},
      {"raw time-out off keeps bits 30:1", [](auto &b) { b.timeOutEnable = 0; }, {{0x1610, 0x80000aa2}}, 0x3119,
       {{0x1610, 0x00000aa3}}},
      {"HDR raw time-out on keeps bits 30:1", [](auto &b) { b.timeOutEnable = 1; }, {{0x5714, 0x00000aa3}}, 0x311a,
       {{0x5714, 0x80000aa2}}},
      {"global time-out on", [](auto &b) { b.timeOutEnable = 1; }, {}, 0x3102, {{0x5b20, 0x800fffff}}},
      {"global time-out: only 1 is on", [](auto &b) { b.timeOutEnable = 3; }, {{0x5b20, 5}}, 0x3102, {{0x5b20, 0}}},
      {"ecc: only 1 is on", [](auto &b) { b.eccEnable = 2; }, {{0x5b04, 5}}, 0x3100, {{0x5b04, 0}}},
      {"crc level 1 then the line level", [](auto &b) { b.crcLevel = 1; }, {{0x5b0c, 0x2aa300ff}, {0x5c58, 0x155555}},
       0x3109, {{0x5b0c, 0x7ffbffff}, {0x5c58, 0x3fffff}}},
      {"crc level 2 clears like 0", [](auto &b) { b.crcLevel = 2; }, {{0x5b0c, 0x7ffbffff}, {0x5c58, 0x3fffff}},
       0x3109, {{0x5b0c, 0x2aa300ff}, {0x5c58, 0x155555}}},
      {"crc off keeps the level", [](auto &b) { b.crcEnable = 0; }, {{0x5b0c, 0xffffffff}, {0x5c58, 0xffffffff}},
       0x3104, {{0x5b0c, 0xd55cff00}, {0x5c58, 0xffeaaaaa}}},
      {"input reverse mode cut to two bits", [](auto &b) { b.crcInRevEnMode = 5; }, {{0x5c58, 0xffffffff}}, 0x3105,
       {{0x5c58, 0xff7fffff}}},
      {"output reverse takes bit 0", [](auto &b) { b.crcOutRevEn = 2; }, {{0x5c58, 0xffffffff}}, 0x3106,
       {{0x5c58, 0xfeffffff}}},
      {"fault injection keeps bits 31:4", [](auto &b) { b.ahbTimeOutEn = 1, b.dupEn = 1, b.ecc2bitEn = 0, b.ecc1bitEn = 3; },
       {{0x5b2c, 0xf0}}, 0x3108, {{0x5b2c, 0xfd}}},
      {"self-path-1 region keeps bits 15:0", [](auto &b) { b.crcSp1Roi = {0x12345, 200}; },
       {{0xb50, 0xffff}, {0xb54, 0x1234}}, 0x310b, {{0xb50, 0x2345ffff}, {0xb54, 0x00c81234}}},
      {"filter count cut to 14 bits", [](auto &b) { b.filtSize = {0x4005, 0x3fff}; }, {{0xba8, 0xffffc000}}, 0x3110,
       {{0xba8, 0xffffc005}, {0xbac, 0x3fff}}},
      {"bist enable is bit 31", [](auto &b) { b.bistEnable = 1; }, {{0x5bf4, 0x1234}}, 0x3103, {{0x5bf4, 0x80001234}}},
      {"bist at power-up", [](auto &b) { b.bistEnable = 1, b.bistPowerUpEnable = 1; }, {{0x5bf4, 0x1234}}, 0x3114,
       {{0x5bf4, 0xc0001234}}},
      {"memory-read crc", [](auto &b) { b.mcmReadCrc = 0xdeadbeef; }, {}, 0x3115, {{0xb60, 0xdeadbeef}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The registers are preset before the command, since many of the handlers read the old content
    // and change part of it.
    for (const Write &w : c.before) poke(w.offset, w.value);
    c.setUp(block());
    // Passes the same block the row has just edited, as the setters do, so the handler sees the
    // row's values.
    EXPECT_EQ(call([&] { return lumic_ioctl(h_, c.cmd, &h_->ic_dev.fusa); }), RET_SUCCESS);
    for (const Write &w : c.after) EXPECT_EQ(peek(w.offset), w.value) << w;
  }
  // The power-up test the hardware reports done is not configured again.
  ASSERT_EQ(soc_isp_fault_stuck(kIsp, 0x5bf4, 1u << 30, 1u << 30), 0);
  soc_isp_log_clear();
  EXPECT_EQ(call([&] { return lumic_ioctl(h_, 0x3114, &h_->ic_dev.fusa); }), RET_SUCCESS);
  for (const Write &w : routingtest::writes(kIsp)) EXPECT_NE(w.offset, 0x5bf4u);
  // Numbers without a handler.
  for (uint16_t cmd : {0x3112, 0x3113, 0x311b, 0x31ff}) {
    Traces t;
    EXPECT_EQ(call([&] { return lumic_ioctl(h_, cmd, &h_->ic_dev.fusa); }), -1);
    char text[64];
    snprintf(text, sizeof text, "isp_drv_fusa_priv_cmd: Command is wrong, 0x%04X\n", cmd);  // the board formatter prints capitals
    EXPECT_TRUE(t.has(text));
  }
  EXPECT_EQ(isp_drv_fusa_priv_cmd(nullptr, 0x3100, nullptr), -1);
}

// No memory for the safety context: 5 and the message; release frees it.
TEST_F(Fusa, ContextAllocation) {
  // A bare zeroed context with no driver behind it, as the safety context can be created and
  // released on its own.
  LumicDrvContext_t ctx = {};
  const size_t heap = routingtest::freeHeap();
  Traces t;
  EXPECT_EQ(inTask([&] {
              // Armed inside the task, so the allocation that fails is the one for the safety
              // context and not one made to create the task.
              rtos_host_heap_fail(0, 1);
              const RESULT rc = LumicIspFuSaMechanismInit(&ctx);
              rtos_host_heap_fail(0, 0);
              return rc;
            }),
            RET_OUT_OF_MEMORY);
  EXPECT_TRUE(t.has("LumicIspFuSaMechanismInit:failed to allocate memory for event data\n"));
  EXPECT_EQ(ctx.fusaCtx, nullptr);
  EXPECT_EQ(LumicIspFuSaMechanismInit(nullptr), RET_WRONG_HANDLE);
  EXPECT_EQ(LumicFusaStart(nullptr), RET_WRONG_HANDLE);
  // The context exists, but the failed initialisation left it without a safety context, and that
  // alone makes the stop refuse it.
  EXPECT_EQ(LumicFusaStop(&ctx), RET_WRONG_HANDLE);
  EXPECT_EQ(inTask([&] { return LumicIspFuSaMechanismInit(&ctx); }), RET_SUCCESS);
  // The initialisation also fills the default configuration in the device record, in addition to
  // allocating the context.
  EXPECT_EQ(ctx.ic_dev.fusa.crcSp2Roi.crcRoiV, 1080u);
  EXPECT_EQ(inTask([&] { return LumicIspFuSaMechanismRelease(&ctx); }), RET_SUCCESS);
  EXPECT_EQ(ctx.fusaCtx, nullptr);
  EXPECT_EQ(routingtest::freeHeap(), heap);
}

// ---- On the model, through the interrupt path ----

class FusaOnModel : public Fusa {
 protected:
  // A driver streaming the main path, its safety callback registered and the ECC monitors on.
  void stream() {
    createWith({{LUMIC_MI_PATH_MAIN, LUMIC_MI_DATAMODE_YUV420, LUMIC_MI_LAYOUT_SEMIPLANAR, 64, 32}});
    // Has to come before run(): a running driver refuses the registration with RET_WRONG_STATE.
    ASSERT_EQ(LumicFuSaRegisterEventCb(h_, SafetyEvents::cb, &safety_), RET_SUCCESS);
    ASSERT_EQ(call([&] { return LumicIspFuSaEccEnable(h_); }), RET_SUCCESS);
    // Mask 0x1 arms the time-out of the main path, the one path that is configured here.
    ASSERT_EQ(call([&] { return LumicIspFuSaTimeOutEnable(h_, 0x1); }), RET_SUCCESS);
    ASSERT_EQ(call([&] { return LumicMiPathEnable(h_, 0x1); }), RET_SUCCESS);
    run();
  }
  // Arms a monitor's fault for the next frame, runs it and waits for the callback.
  void fault(unsigned monitor, uint32_t bits) {
    // Taken before the fault is armed, so the wait below is for exactly one more callback, however
    // many came earlier.
    const size_t before = safety_.count();
    // The fault is bound to a frame number: with 4 frames run so far it is armed for frame 5, the
    // one stepped next.
    ASSERT_EQ(soc_isp_fault_safety(kIsp, kMonitorStatus[monitor], soc_isp_frame_count(kIsp) + 1, bits), 0);
    frame(ev_);
    settle();
    ASSERT_TRUE(eventually([&] { return safety_.count() == before + 1; })) << "monitor " << monitor;
  }
};

// Each monitor's fault gives 0x1011 with its status in its own word; the others keep the
// last status of their monitor.
TEST_F(FusaOnModel, EachMonitorsFaultReachesTheCallback) {
  stream();
  // Bits each monitor's mask lets through (duplication: not 1, 2, 4; level 1: 0x3c and ECC's 0x3).
  const uint32_t bits[] = {0x1, 0x80000000, 0x10, 0x100, 0x3, 0x8000, 0x9, 0x40000000, 0x4};
  // Builds up over the loop. After monitor 0 it holds 0x1 in word 0, after monitor 1 also
  // 0x80000000 in word 1, so each callback is checked for its new word and for all the older ones.
  uint32_t expect[9] = {};
  for (unsigned m = 0; m < 9; m++) {
    SCOPED_TRACE(m);
    fault(m, bits[m]);
    expect[m] = bits[m];
    const CamDeviceFuSaMisVal_t s = safety_.last();
    for (unsigned w = 0; w < 9; w++) EXPECT_EQ(wordOf(s, w), expect[w]) << "word " << w;
  }
  // A second ECC-2 fault: the first word still holds ECC 1's last status.
  fault(1, 0x2);
  EXPECT_EQ(safety_.last().fusaEcc1MisVal, 0x1u);
  EXPECT_EQ(safety_.last().fusaEcc2MisVal, 0x2u);
  for (uint32_t id : safety_.ids) EXPECT_EQ(id, static_cast<uint32_t>(LUMIC_ISP_EVENT_FUSA));
  for (uint32_t status : kMonitorStatus) EXPECT_EQ(peek(status), 0u);  // the HAL cleared each
  stop();
}

// A source the safety handler does not know is traced and dropped; its thread serves on.
TEST_F(FusaOnModel, AnUnknownSourceLeavesTheThreadServing) {
  stream();
  Traces t;
  HalIrqNotifierCtx_t *n = h_->hHal->pIrqNotifier;
  const HalIrqRawMsg_t odd = {29, 0x5};  // delivered to source 19's thread
  // Put straight into the notifier's queue, past the interrupt, because the model raises no source
  // with this number in these tests.
  ASSERT_EQ(inTask([&] { return osQueueWrite(&n->irqQueue, &odd); }), OSLAYER_OK);
  ASSERT_TRUE(eventually([&] { return t.has("FuSaIrqHandler: the irq source 0 is not supported\n"); }));
  EXPECT_EQ(safety_.count(), 0u);
  // A real fault afterwards shows that the thread dropped the odd message and went on reading its
  // queue.
  fault(0, 0x1);
  EXPECT_EQ(safety_.last().fusaEcc1MisVal, 0x1u);
  stop();
  // A descriptor without a driver: traced, cleared, 0.
  HalIrqCtx_t orphan = {};
  orphan.lastMsg.eventId = 19;
  orphan.misValue = 0x1;
  EXPECT_EQ(FuSaIrqHandler(&orphan), 0);
  EXPECT_EQ(orphan.misValue, 0u);
  EXPECT_EQ(FuSaIrqHandler(nullptr), RET_NULL_POINTER);
}

// A stalled path: its time-out reaches the callback as a level-1 status, nothing hangs, and
// stop returns every buffer.
TEST_F(FusaOnModel, AStalledPathRaisesItsTimeOut) {
  stream();
  // One normal frame first, so the missing completion below is due to the stall and not to a path
  // that never ran.
  frameAndWait(1);
  ASSERT_EQ(soc_isp_fault_mi_stall(kIsp, 0x1, 1), 0);
  const size_t done = count(LUMIC_MI_EVENT_FRAME_DONE);
  // Steps the model directly, because a helper that waits for a completed frame would wait in vain
  // for this one.
  ASSERT_EQ(soc_isp_frame(kIsp, 1), 0);
  ASSERT_TRUE(eventually([&] { return safety_.count() == 1; }));
  EXPECT_EQ(safety_.last().fusaLv1MisVal, SOC_ISP_LEVEL1_TIMEOUT(0));
  settle();
  EXPECT_EQ(count(LUMIC_MI_EVENT_FRAME_DONE), done);  // the stalled frame completed nothing
  // Waits for one event more than has been recorded so far, whatever the earlier count is.
  frameAndWait(events().size() + 1);                   // the path runs again
  EXPECT_EQ(count(LUMIC_MI_EVENT_FRAME_DONE), done + 1);
  stop();
}

// A level-1 fault raised while its interrupt is masked survives a masked write of a path
// register and reaches the callback once the mask opens.
TEST_F(FusaOnModel, AFaultBeforeAMaskedWriteSurvivesIt) {
  stream();
  // Kept to reopen the interrupt later. Bit 0x20 must be open in it, or restoring it could never
  // deliver the fault.
  const uint32_t mask = peek(0x5b40);
  ASSERT_NE(mask & 0x20, 0u);
  // The mask is closed before the fault is raised; in the other order the callback would come at
  // once and nothing would be pending during the write.
  ASSERT_EQ(call([&] { return LumicIspWriteReg(h_, 0x5b40, 0); }), RET_SUCCESS);
  ASSERT_EQ(soc_isp_set_raw(kIsp, 0x5b48, 0x20), 0);
  // Writes the register's own value back, so the path's set-up stays the same and only the act of
  // writing is tested.
  ASSERT_EQ(call([&] { return LumicIspWriteReg(h_, 0x1314, peek(0x1314)); }), RET_SUCCESS);
  EXPECT_EQ(safety_.count(), 0u);
  // Opening the mask is the sole change here, so the callback that follows must come from the
  // fault raised earlier.
  ASSERT_EQ(call([&] { return LumicIspWriteReg(h_, 0x5b40, mask); }), RET_SUCCESS);
  ASSERT_TRUE(eventually([&] { return safety_.count() == 1; }));
  EXPECT_EQ(safety_.last().fusaLv1MisVal, 0x20u);
  stop();
}

// The interrupt is connected from start to stop; a memory-interface start that fails leaves
// it disconnected, so the next start connects it again.
TEST_F(FusaOnModel, TheInterruptFollowsStartAndStop) {
  createWith({});
  ASSERT_EQ(LumicFuSaRegisterEventCb(h_, SafetyEvents::cb, &safety_), RET_SUCCESS);
  // An enabled path together with the request callback removed below makes the memory interface
  // fail to start. Disabling the path again is enough for the next start to succeed.
  ASSERT_EQ(call([&] { return LumicMiSetDataMode(h_, LUMIC_MI_PATH_HDR_RAW, LUMIC_MI_DATAMODE_RAW12); }),
            RET_SUCCESS);
  ASSERT_EQ(LumicMiDeRegisterRequestCb(h_), RET_SUCCESS);
  EXPECT_NE(call([&] { return LumicDriverStart(h_); }), RET_SUCCESS);
  // A null queue in the slot means that the safety interrupt is not connected, so the failed start
  // has undone its own connection.
  EXPECT_EQ(h_->hHal->pIrqNotifier->slots[HAL_ISR_SRC_SAFETY].irqQueue, nullptr);
  ASSERT_EQ(call([&] { return LumicMiSetDataMode(h_, LUMIC_MI_PATH_HDR_RAW, LUMIC_MI_DATAMODE_DISABLED); }),
            RET_SUCCESS);
  run();
  auto *c = static_cast<LumicFuSaContext_t *>(h_->fusaCtx);
  // The descriptor is set up for the first monitor: source 19 and the first address of
  // kMonitorStatus.
  EXPECT_EQ(c->irqCtx.isrSrc, 19u);
  EXPECT_EQ(c->irqCtx.misReg, 0x5b5cu);
  EXPECT_EQ(c->irqCtx.icrReg, 0x5b64u);
  EXPECT_STREQ(c->irqCtx.name, "FuSaIrq");
  // Opened by hand on the model, as this test does not switch on ECC through the driver.
  soc_isp_set_mask(kIsp, 0x5b5c, 1);
  ASSERT_EQ(soc_isp_set_raw(kIsp, 0x5b5c, 1), 0);
  ASSERT_TRUE(eventually([&] { return safety_.count() == 1; }));
  stop();
  ASSERT_EQ(soc_isp_set_raw(kIsp, 0x5b5c, 1), 0);  // disconnected: stored nowhere, no callback
  // Two more frames give a wrongly connected interrupt the chance to show itself before the count
  // is checked.
  ASSERT_EQ(soc_isp_frame(kIsp, 2), 0);
  EXPECT_EQ(safety_.count(), 1u);
}

}  // namespace
}  // namespace drvtest
