// The safety mechanisms' upper half: the sub-context with its interrupt, the event callback,
// and the settings, each a row of one setter table (what it stores, where, the bound it
// checks, the command it sends) or of one getter table, behind one-line entry points.
#include <string.h>

#include <atomic>

#include "isp_block.h"
#include "isp_fields.h"
#include "lumic_fusa_api.h"
#include "lumic_mi_internal.h"
#include "trace.h"

// Settings live as 32-bit words in ic_dev.fusa. An entry point names a row of kSetters or
// kGetters, and set or read does the work: set collects the value, checks it, stores it and sends
// the row's command with the whole block, while read copies stored words out without asking the
// hardware. Interrupts take a separate path, in which LumicFusaStart connects FuSaIrqHandler,
// which records each source's status in the context and calls the registered callback. Init must
// come first, as it creates that context and fills in the defaults. Stop belongs before Release,
// because the interrupt's record lies inside the context.
CREATE_TRACER(LUMIC_ISP_FUSA_INFO, "LUMIC_ISP_FUSA_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(LUMIC_ISP_FUSA_WARN, "LUMIC_ISP_FUSA_WARN: ", TRACE_LEVEL_WARN, 1);
CREATE_TRACER(LUMIC_ISP_FUSA_ERROR, "LUMIC_ISP_FUSA_ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace {

using isp_block::get;
using isp_block::put;
using Block = LumicIspFuSaConfig_t;

constexpr uint32_t kSafetySource = HAL_ISR_SRC_SAFETY, kStatusReg = 0x5b5c, kClearReg = 0x5b64;
constexpr uint16_t kCmdTimeOut = 0x3102, kCmdBist = 0x3111;

// The built-in self test: three stages of the test pattern and the signatures the hardware
// must produce for them. The signature words are placeholders until the ISP core's
// reference run supplies its known answers; they live only in this table.
constexpr CamDeviceFusaBistConfig_t kBuiltInBist = {
    {{48, 4, 352, 64, 0x1a2b3c4d}, {48, 18, 352, 40, 0x1a2b3c4d}, {48, 6, 352, 48, 0x1a2b3c4d}},
    {0x5e1f0001, 0x5e1f0002, 0x5e1f0003},
    {0x5e2f0001, 0x5e2f0002, 0x5e2f0003},
    {{0x5e3a0011, 0x5e3a0012, 0x5e3a0013}, {0x5e3a0021, 0x5e3a0022, 0x5e3a0023}, {0x5e3a0031, 0x5e3a0032, 0x5e3a0033}},
    {{0x5e3b0011, 0x5e3b0012, 0x5e3b0013}, {0x5e3b0021, 0x5e3b0022, 0x5e3b0023}, {0x5e3b0031, 0x5e3b0032, 0x5e3b0033}},
    {{0x5e3c0011, 0x5e3c0012, 0x5e3c0013}, {0x5e3c0021, 0x5e3c0022, 0x5e3c0023}, {0x5e3c0031, 0x5e3c0032, 0x5e3c0033}},
};

// Null for a null handle as well as for a handle without a context, so callers need a single test.
LumicFuSaContext_t *fusa(LumicDrvHandle_t h) { return h ? static_cast<LumicFuSaContext_t *>(h->fusaCtx) : nullptr; }

// The block as words, written by the setters' threads and read by the lower half.
uint32_t *words(LumicDrvHandle_t h) { return reinterpret_cast<uint32_t *>(&h->ic_dev.fusa); }
void store(LumicDrvHandle_t h, size_t offset, const uint32_t *from, size_t n) {
  // Offsets are in bytes while the block is addressed in words, so offset 8 becomes word 2. A
  // field stored this way must start on a multiple of 4.
  isp_block::putAll(words(h) + offset / 4, from, n);
}

// The sub-context is not asked for: settings live in ic_dev and work without it, whereas the
// interrupt and callback calls need it.
RESULT refused(LumicDrvHandle_t h) { return !h || !h->hBinder ? RET_WRONG_HANDLE : RET_SUCCESS; }

RESULT send(LumicDrvHandle_t h, uint16_t cmd, const char *who) {
  // The whole block goes with every command, so the value must be stored before this call. A
  // failure is traced and returned, and the stored value stays.
  const RESULT rc = lumic_ioctl(h, cmd, &h->ic_dev.fusa);
  if (rc != RET_SUCCESS) trace(0, LUMIC_ISP_FUSA_ERROR, "%s: failed to  call lumic_ioctrl %d\n", who, rc);
  return rc;
}

// ---- The setters ----

enum class From : uint8_t {
  Value,          // the row's value
  Word,           // the caller's word
  Record,         // the caller's four words (fault injection)
  Region,         // the caller's region, at most the output size of path `value`
  PathSize,       // the memory interface's output size of path `value`
  FormatterSize,  // the output formatter's size
};
// Offset 0 is a valid field, so the absence of a second one needs a value that no field can have.
constexpr uint16_t kNone = 0xffff;
struct Setter {
  const char *name;
  uint16_t field;  // byte offset of the first word stored
  uint16_t also;   // a second word given the same value, or kNone
  From from;
  uint32_t value;
  uint16_t cmd;  // 0: stored only
};
#define AT(member) static_cast<uint16_t>(offsetof(Block, member))

// The names index kSetters, so both must keep the same order. A row too many does not compile, but
// two swapped rows would, and each call would then change the other's field.
enum SetterId : uint8_t {
  kEccOn, kEccOff, kPixelCountOn, kPixelCountOff, kTimeOutOff, kBistOn, kBistOff, kBistPowerUpOn,
  kBistPowerUpOff, kCrcOn, kCrcOff, kCrcInReverse, kCrcOutReverse, kCrcXor, kFaultInject, kCrcLevel,
  kMpRoi, kSp1Roi, kSp2Roi, kMrszSize, kSrsz1Size, kSrsz2Size, kFiltSize, kSetterCount
};
// The two BIST enable rows have command 0 and only store their flag, while the matching disable
// rows also send. The power-up rows write bistEnable and bistPowerUpEnable together, so the two
// flags move as a pair.
constexpr Setter kSetters[kSetterCount] = {
    {"LumicIspFuSaEccEnable", AT(eccEnable), kNone, From::Value, 1, 0x3100},
    {"LumicIspFuSaEccDisable", AT(eccEnable), kNone, From::Value, 0, 0x3100},
    {"LumicIspFuSaPixelCountEnable", AT(pixelCountEnable), kNone, From::Value, 1, 0x3101},
    {"LumicIspFuSaPixelCountDisable", AT(pixelCountEnable), kNone, From::Value, 0, 0x3101},
    {"LumicIspFuSaTimeOutDisable", AT(timeOutEnable), kNone, From::Value, 0, kCmdTimeOut},
    {"LumicIspFuSaBistEnable", AT(bistEnable), kNone, From::Value, 1, 0},
    {"LumicIspFuSaBistDisable", AT(bistEnable), kNone, From::Value, 0, 0x3103},
    {"LumicIspFuSaBistPowerUpEnable", AT(bistEnable), AT(bistPowerUpEnable), From::Value, 1, 0},
    {"LumicIspFuSaBistPowerUpDisable", AT(bistEnable), AT(bistPowerUpEnable), From::Value, 0, 0x3114},
    {"LumicIspFuSaCrcEnable", AT(crcEnable), kNone, From::Value, 1, 0x3104},
    {"LumicIspFuSaCrcDisable", AT(crcEnable), kNone, From::Value, 0, 0x3104},
    {"LumicIspFuSaCrcSetInReverse", AT(crcInRevEnMode), kNone, From::Word, 0, 0x3105},
    {"LumicIspFuSaCrcSetOutReverse", AT(crcOutRevEn), kNone, From::Word, 0, 0x3106},
    {"LumicIspFuSaCrcSetXor", AT(crcXorEn), kNone, From::Word, 0, 0x3107},
    {"LumicIspFuSaFaultInjectEnable", AT(ahbTimeOutEn), kNone, From::Record, 0, 0x3108},
    {"LumicIspFuSaCrcSetLevel", AT(crcLevel), kNone, From::Word, 0, 0x3109},
    {"LumicIspFuSaCrcSetMpRoi", AT(crcMpRoi), kNone, From::Region, LUMIC_MI_PATH_MAIN, 0x310a},
    {"LumicIspFuSaCrcSetSp1Roi", AT(crcSp1Roi), kNone, From::Region, LUMIC_MI_PATH_SELF1, 0x310b},
    {"LumicIspFuSaCrcSetSp2Roi", AT(crcSp2Roi), kNone, From::Region, LUMIC_MI_PATH_SELF2, 0x310c},
    {"LumicIspFuSaPixelCountSetMrszSize", AT(mrszSize), kNone, From::PathSize, LUMIC_MI_PATH_MAIN, 0x310d},
    {"LumicIspFuSaPixelCountSetSrsz1Size", AT(srsz1Size), kNone, From::PathSize, LUMIC_MI_PATH_SELF1, 0x310e},
    {"LumicIspFuSaPixelCountSetSrsz2Size", AT(srsz2Size), kNone, From::PathSize, LUMIC_MI_PATH_SELF2, 0x310f},
    {"LumicIspFuSaPixelCountSetFiltSize", AT(filtSize), kNone, From::FormatterSize, 0, 0x3110},
};
// set copies these records as four and two plain words; a change in either size would make memcpy
// read too much or too little.
static_assert(sizeof(CamDeviceFaultInjectConfig_t) == 16 && sizeof(CamDeviceFusaCrcRoiConfig_t) == 8);

// The output size a region is bounded by, or a pixel count expects.
bool pathSize(LumicDrvHandle_t h, uint32_t path, uint32_t out[2]) {
  // The sizes come from the memory interface's context, so without one there is no bound, and the
  // caller reports RET_WRONG_HANDLE.
  LumicMiContext_t *mc = mi::context(h);
  if (!mc) return false;
  out[0] = get(mc->path[path].outWidth);
  out[1] = get(mc->path[path].outHeight);
  return true;
}

RESULT set(LumicDrvHandle_t h, SetterId id, const void *arg) {
  const Setter &s = kSetters[id];
  // Every refusal below returns before store, so a rejected call leaves the block as it was and
  // sends nothing.
  if (const RESULT rc = refused(h)) return rc;
  // The row's value is the default first word. For regions and path sizes the same member is the
  // path number, and v is overwritten before it is stored.
  uint32_t v[4] = {s.value};
  size_t n = 1;
  switch (s.from) {
    case From::Value: break;
    // No null test is needed because the entry points pass the address of their own parameter.
    case From::Word: v[0] = *static_cast<const uint32_t *>(arg); break;
    case From::Record:
    case From::Region:
      if (!arg) return RET_NULL_POINTER;
      n = s.from == From::Record ? 4 : 2;
      memcpy(v, arg, n * 4);
      if (s.from == From::Region) {
        uint32_t size[2];
        if (!pathSize(h, s.value, size)) return RET_WRONG_HANDLE;
        // Width and height are compared separately, and equality passes: on a 1920 x 1080 path a
        // region of 1920 x 1080 is taken and 1921 x 1080 refused. While a path's output size is
        // still 0 x 0, only an empty region fits.
        if (v[0] > size[0] || v[1] > size[1]) return RET_OUT_OF_RANGE;
      }
      break;
    case From::PathSize:
      n = 2;
      if (!pathSize(h, s.value, v)) return RET_WRONG_HANDLE;
      break;
    case From::FormatterSize:
      // The formatter's window belongs to the ISP context, which therefore has to exist before
      // this size can be taken.
      if (!h->ispCtx) return RET_WRONG_HANDLE;
      n = 2;
      v[0] = get(h->ispCtx->outWindow.width);
      v[1] = get(h->ispCtx->outWindow.height);
      break;
  }
  store(h, s.field, v, n);
  // The second field receives the first word only, which suits the one-word rows that use it.
  if (s.also != kNone) store(h, s.also, v, 1);
  return s.cmd ? send(h, s.cmd, s.name) : RET_SUCCESS;
}

// ---- The getters ----

enum class Read : uint8_t {
  Copy,
  Level,      // 0, 1, or 2 for any other stored level
  InReverse,  // 0..2; another stored mode leaves the output as it was
};
struct Getter {
  // field is a byte offset, words a count of 32-bit words. The count is 8 bits wide, and brace
  // initialisation refuses a constant that does not fit, so a record of more than 255 words would
  // not compile.
  uint16_t field;
  uint8_t words;
  Read how;
};
// These names index kGetters and must keep its order, as with the setters.
enum GetterId : uint8_t { kBistState, kInReverse, kOutReverse, kXor, kLevel, kMpRegion, kSp1Region, kSp2Region,
                          kMrszCount, kSrsz1Count, kSrsz2Count, kFiltCount, kBistRecord, kGetterCount };
constexpr Getter kGetters[kGetterCount] = {
    {AT(bistEnable), 1, Read::Copy},    {AT(crcInRevEnMode), 1, Read::InReverse}, {AT(crcOutRevEn), 1, Read::Copy},
    {AT(crcXorEn), 1, Read::Copy},      {AT(crcLevel), 1, Read::Level},           {AT(crcMpRoi), 2, Read::Copy},
    {AT(crcSp1Roi), 2, Read::Copy},     {AT(crcSp2Roi), 2, Read::Copy},           {AT(mrszSize), 2, Read::Copy},
    {AT(srsz1Size), 2, Read::Copy},     {AT(srsz2Size), 2, Read::Copy},           {AT(filtSize), 2, Read::Copy},
    {AT(bist), sizeof(CamDeviceFusaBistConfig_t) / 4, Read::Copy},
};
#undef AT

RESULT read(LumicDrvHandle_t h, GetterId id, void *out, const char *who) {
  const Getter &g = kGetters[id];
  if (const RESULT rc = refused(h)) return rc;
  if (!out) return RET_NULL_POINTER;
  auto *to = static_cast<uint32_t *>(out);
  uint32_t *from = words(h) + g.field / 4;
  // Read once, so that the test and the value handed out agree even if a setter changes the word
  // in between.
  const uint32_t first = get(*from);
  switch (g.how) {
    case Read::Copy: isp_block::getAll(to, from, g.words); break;
    // Any stored level above 1 reads as 2, so 7 comes back as 2; the stored word is not corrected.
    case Read::Level: *to = first <= 1 ? first : 2; break;
    case Read::InReverse:
      // An unknown mode is traced but still ends in RET_SUCCESS with the output untouched, so a
      // caller that must notice it has to preset its variable.
      if (first > CAMDEV_FUSA_CRC_BYTE_REVERSE) {
        trace(0, LUMIC_ISP_FUSA_ERROR, "%s: not supported fusa crcInRevMode !\n", who);
        break;
      }
      *to = first;
      break;
  }
  return RET_SUCCESS;
}

// ---- The time-out sequence: each path's command with its mask bit, then the global one ----

struct TimeOutStep {
  // Signed, so that -1 can mark the global step, which takes no bit from the mask.
  int8_t maskBit;  // -1: the flag is 1
  uint16_t cmd;
  const char *message;
};
// The order matters: the paths are set one by one and the global command comes last, so the
// time-out as a whole is switched on only after each path has its flag.
constexpr TimeOutStep kTimeOutSteps[] = {
    {0, 0x3116, "%s: failed to enable mp path timeout %d\n"},
    {1, 0x3117, "%s: failed to enable sp1 path timeout %d\n"},
    {2, 0x3118, "%s: failed to enable sp2 path timeout %d\n"},
    {3, 0x3119, "%s: failed to enable raw path timeout %d\n"},
    {4, 0x311a, "%s: failed to enable hdr raw path timeout %d\n"},
    {-1, kCmdTimeOut, "%s: failed to enable timeout %d\n"},
};

// The safety sources in the HAL's delivery order and their messages.
constexpr const char *kSourceMessages[] = {
    "%s: fusa ecc 1 mis 0x%08x\n",       "%s: fusa ecc 2 mis 0x%08x\n",     "%s: fusa ecc 3 mis 0x%08x\n",
    "%s: fusa ecc 4 mis 0x%08x\n",       "%s: fusa ecc 5 mis 0x%08x\n",     "%s: fusa ecc 6 mis 0x%08x\n",
    "%s: fusa duplication mis 0x%08x\n", "%s: fusa parity mis 0x%08x\n",    "%s: fusa level1 mis 0x%08x\n",
};
// The handler uses one index for the message and for the status word. This ties the number of
// messages to the range of sources and to the size of the status record, so a new source without
// its message or word does not compile.
static_assert(sizeof kSourceMessages / sizeof kSourceMessages[0] == HAL_ISR_SRC_SAFETY_LAST - HAL_ISR_SRC_SAFETY + 1 &&
              sizeof(CamDeviceFuSaMisVal_t) == sizeof kSourceMessages / sizeof kSourceMessages[0] * 4);

}  // namespace

extern "C" {

RESULT LumicIspFuSaMechanismInit(LumicDrvHandle_t h) {
  // Done before the handle is tested, so the trace modules are set even when Init is refused.
  for (Tracer *t : {LUMIC_ISP_FUSA_INFO, LUMIC_ISP_FUSA_WARN, LUMIC_ISP_FUSA_ERROR})
    setTraceModule(t, isp_block::kFusaRows.traceModule);
  if (!h) return RET_WRONG_HANDLE;
  auto *c = static_cast<LumicFuSaContext_t *>(osMalloc(sizeof(LumicFuSaContext_t)));
  if (!c) {
    trace(0, LUMIC_ISP_FUSA_ERROR, "%s:failed to allocate memory for event data\n", __func__);
    return RET_OUT_OF_MEMORY;
  }
  // Zeroed memory means no callback and no recorded status.
  memset(c, 0, sizeof *c);
  h->fusaCtx = c;
  // Starting from zero leaves every mechanism off. Only the three regions, at 1920 x 1080, and the
  // self-test record get other values. The block is stored here but no command is sent.
  Block defaults = {};
  defaults.crcMpRoi = defaults.crcSp1Roi = defaults.crcSp2Roi = {1920, 1080};
  defaults.bist = kBuiltInBist;
  isp_fields::store(h->ic_dev.fusa, defaults);
  return RET_SUCCESS;
}

RESULT LumicIspFuSaMechanismRelease(LumicDrvHandle_t h) {
  LumicFuSaContext_t *c = fusa(h);
  if (!c) return RET_WRONG_HANDLE;
  memset(c, 0, sizeof *c);
  // The handle lets go of the context only after a successful free. On failure it stays attached,
  // already zeroed.
  if (osFree(c) != OSLAYER_OK) return RET_FAILURE;
  h->fusaCtx = nullptr;
  return RET_SUCCESS;
}

RESULT LumicFusaStart(LumicDrvHandle_t h) {
  LumicFuSaContext_t *c = fusa(h);
  if (!c) return RET_WRONG_HANDLE;
  HalIrqCtx_t &d = c->irqCtx;
  // Clearing the record first also supplies the terminating zero of the name, as strncpy is
  // limited to one character less than the size.
  memset(&d, 0, sizeof d);
  d.isrSrc = kSafetySource;
  // Both registers are given relative to this ISP's base offset, so each instance watches its own
  // status and clear registers.
  d.misReg = h->regBaseOffset + kStatusReg;
  d.icrReg = h->regBaseOffset + kClearReg;
  strncpy(d.name, "FuSaIrq", HAL_IRQ_NAME_SIZE - 1);
  // The handle travels as the user context, from which FuSaIrqHandler finds its way back to the
  // sub-context.
  return BinderHalConnectIrq(h->hBinder, &d, 0, 0, FuSaIrqHandler, h);
}

RESULT LumicFusaStop(LumicDrvHandle_t h) {
  LumicFuSaContext_t *c = fusa(h);
  if (!c) return RET_WRONG_HANDLE;
  if (BinderHalDisconnectIrq(h->hBinder, &c->irqCtx) != RET_SUCCESS) {
    trace(0, LUMIC_ISP_FUSA_ERROR, "%s: (BinderHalDisconnectIrq failed!)\n", __func__);
    return RET_FAILURE;
  }
  return RET_SUCCESS;
}

// Every safety source arrives in the thread of source 19. A source it does not know is
// traced and its status dropped, but the thread goes on serving the others.
int FuSaIrqHandler(HalIrqCtx_t *pIrqCtx) {
  // Without an interrupt context there is nowhere to clear the status, so only that case returns
  // an error.
  auto *h = pIrqCtx ? static_cast<LumicDrvHandle_t>(pIrqCtx->isrThread.userCtx) : nullptr;
  LumicFuSaContext_t *c = fusa(h);
  if (!c) {
    trace(0, LUMIC_ISP_FUSA_ERROR, "%s: (null pointer!)\n", __func__);
    if (!pIrqCtx) return RET_NULL_POINTER;
    pIrqCtx->misValue = 0;  // 0, so that the source's thread serves on
    return RET_SUCCESS;
  }
  const uint32_t source = pIrqCtx->lastMsg.eventId, value = pIrqCtx->misValue;
  if (source < HAL_ISR_SRC_SAFETY || source > HAL_ISR_SRC_SAFETY_LAST) {
    trace(0, LUMIC_ISP_FUSA_ERROR, "%s: the irq source %d is not supported\n", __func__, source);
    pIrqCtx->misValue = 0;
    return RET_SUCCESS;
  }
  // Sources are numbered without gaps from HAL_ISR_SRC_SAFETY, so the first one has index 0. The
  // range test above must come first, as the index goes straight into the message table and the
  // status record.
  const uint32_t i = source - HAL_ISR_SRC_SAFETY;
  trace(0, LUMIC_ISP_FUSA_WARN, kSourceMessages[i], __func__, value);
  // Only this source's word is replaced. The callback gets the whole record, in which the other
  // words still show the last value each source delivered.
  put(reinterpret_cast<uint32_t *>(&c->status)[i], value);
  if (LumicFuSaEventCb_t cb = get(c->eventCb)) cb(LUMIC_ISP_EVENT_FUSA, &c->status, get(c->eventUserContext));
  pIrqCtx->misValue = 0;
  return RET_SUCCESS;
}

RESULT LumicFuSaRegisterEventCb(LumicDrvHandle_t h, LumicFuSaEventCb_t func, void *pUserContext) {
  LumicFuSaContext_t *c = fusa(h);
  if (!c) return RET_WRONG_HANDLE;
  const LumicDrvState_t s = get(h->state);
  // Registration is limited to these two states, so a callback is not put in place while the
  // driver runs.
  if (s != LUMIC_DRV_STATE_INIT && s != LUMIC_DRV_STATE_STOPPED) return RET_WRONG_STATE;
  // One callback at a time: a new one is refused until the old one is deregistered. This is tested
  // before func, so a null func also gets RET_BUSY while one is registered.
  if (get(c->eventCb)) return RET_BUSY;
  if (!func) return RET_INVALID_PARM;
  // The user context goes in before the function, because the handler reads the function first and
  // would otherwise call it with a context not yet set. Deregistering clears them the other way
  // round for the same reason.
  put(c->eventUserContext, pUserContext);
  put(c->eventCb, func);
  return RET_SUCCESS;
}

RESULT LumicFuSaDeRegisterEventCb(LumicDrvHandle_t h) {
  LumicFuSaContext_t *c = fusa(h);
  if (!c) return RET_WRONG_HANDLE;
  put(c->eventCb, static_cast<LumicFuSaEventCb_t>(nullptr));
  put(c->eventUserContext, static_cast<void *>(nullptr));
  return RET_SUCCESS;
}

RESULT LumicIspFuSaTimeOutEnable(LumicDrvHandle_t h, uint32_t pathMask) {
  if (const RESULT rc = refused(h)) return rc;
  for (const TimeOutStep &s : kTimeOutSteps) {
    // One word, timeOutEnable, carries the flag for each command in turn. A mask of 5 sends 1, 0,
    // 1, 0, 0 to the five paths and then 1 for the global step, which is also the value left in
    // the block. A mask of 0 still sends the global 1.
    put(h->ic_dev.fusa.timeOutEnable, s.maskBit < 0 ? 1u : (pathMask >> s.maskBit) & 1u);
    if (const RESULT rc = lumic_ioctl(h, s.cmd, &h->ic_dev.fusa); rc != RET_SUCCESS) {
      trace(0, LUMIC_ISP_FUSA_ERROR, s.message, __func__, rc);
      // The sequence stops at the first failure; commands already sent are not taken back.
      return rc;
    }
  }
  return RET_SUCCESS;
}

RESULT LumicIspFuSaBistSetConfig(LumicDrvHandle_t h, uint32_t mode, uint32_t outReverse, uint32_t xorOut) {
  if (const RESULT rc = refused(h)) return rc;
  // With both flags 0 or 1, the index runs from 0 to 11: mode 2 with reverse and XOR gives 8 + 2 +
  // 1 = 11, and mode 3 starts at 12, which is refused.
  const uint8_t index = static_cast<uint8_t>(mode << 2 | outReverse << 1 | xorOut);
  if (index >= 12) {
    trace(0, LUMIC_ISP_FUSA_ERROR, "%s: the value %d is not supported, should be [0,11]\n", __func__, index);
    return RET_NOT_SUPPORT;
  }
  if (index == 0) {
    // No reverse and no XOR: the built-in signatures again; the stages stay as they are.
    constexpr size_t kFirst = offsetof(CamDeviceFusaBistConfig_t, bistCrcStage1Frm);
    // The record is copied as words from bistCrcStage1Frm to its end. Both offsets count from the
    // same member, so source and target stay in step if the record grows.
    const auto *builtIn = reinterpret_cast<const uint32_t *>(&kBuiltInBist);
    store(h, offsetof(Block, bist) + kFirst, builtIn + kFirst / 4, (sizeof kBuiltInBist - kFirst) / 4);
  }
  return send(h, kCmdBist, __func__);
}

// One line each over the tables.
RESULT LumicIspFuSaEccEnable(LumicDrvHandle_t h) { return set(h, kEccOn, nullptr); }
RESULT LumicIspFuSaEccDisable(LumicDrvHandle_t h) { return set(h, kEccOff, nullptr); }
RESULT LumicIspFuSaPixelCountEnable(LumicDrvHandle_t h) { return set(h, kPixelCountOn, nullptr); }
RESULT LumicIspFuSaPixelCountDisable(LumicDrvHandle_t h) { return set(h, kPixelCountOff, nullptr); }
RESULT LumicIspFuSaTimeOutDisable(LumicDrvHandle_t h) { return set(h, kTimeOutOff, nullptr); }
RESULT LumicIspFuSaBistEnable(LumicDrvHandle_t h) { return set(h, kBistOn, nullptr); }
RESULT LumicIspFuSaBistDisable(LumicDrvHandle_t h) { return set(h, kBistOff, nullptr); }
RESULT LumicIspFuSaBistPowerUpEnable(LumicDrvHandle_t h) { return set(h, kBistPowerUpOn, nullptr); }
RESULT LumicIspFuSaBistPowerUpDisable(LumicDrvHandle_t h) { return set(h, kBistPowerUpOff, nullptr); }
RESULT LumicIspFuSaCrcEnable(LumicDrvHandle_t h) { return set(h, kCrcOn, nullptr); }
RESULT LumicIspFuSaCrcDisable(LumicDrvHandle_t h) { return set(h, kCrcOff, nullptr); }
// The address of the parameter is good for the whole call, and set copies the word into the block
// before it returns.
RESULT LumicIspFuSaCrcSetInReverse(LumicDrvHandle_t h, uint32_t mode) { return set(h, kCrcInReverse, &mode); }
RESULT LumicIspFuSaCrcSetOutReverse(LumicDrvHandle_t h, uint32_t flag) { return set(h, kCrcOutReverse, &flag); }
RESULT LumicIspFuSaCrcSetXor(LumicDrvHandle_t h, uint32_t flag) { return set(h, kCrcXor, &flag); }
RESULT LumicIspFuSaCrcSetLevel(LumicDrvHandle_t h, uint32_t level) { return set(h, kCrcLevel, &level); }
// The record's four words are stored from ahbTimeOutEn onwards, so the block must keep its
// matching fields together and in the same order.
RESULT LumicIspFuSaFaultInjectEnable(LumicDrvHandle_t h, const CamDeviceFaultInjectConfig_t *pConfig) {
  return set(h, kFaultInject, pConfig);
}
// For the three region setters a null pointer gives RET_NULL_POINTER, and a region larger than the
// path's output gives RET_OUT_OF_RANGE.
RESULT LumicIspFuSaCrcSetMpRoi(LumicDrvHandle_t h, const CamDeviceFusaCrcRoiConfig_t *p) { return set(h, kMpRoi, p); }
RESULT LumicIspFuSaCrcSetSp1Roi(LumicDrvHandle_t h, const CamDeviceFusaCrcRoiConfig_t *p) { return set(h, kSp1Roi, p); }
RESULT LumicIspFuSaCrcSetSp2Roi(LumicDrvHandle_t h, const CamDeviceFusaCrcRoiConfig_t *p) { return set(h, kSp2Roi, p); }
// The size setters take no size from the caller. They copy the one in force at the time of the
// call, so they have to be called again after the output size changes.
RESULT LumicIspFuSaPixelCountSetMrszSize(LumicDrvHandle_t h) { return set(h, kMrszSize, nullptr); }
RESULT LumicIspFuSaPixelCountSetSrsz1Size(LumicDrvHandle_t h) { return set(h, kSrsz1Size, nullptr); }
RESULT LumicIspFuSaPixelCountSetSrsz2Size(LumicDrvHandle_t h) { return set(h, kSrsz2Size, nullptr); }
RESULT LumicIspFuSaPixelCountSetFiltSize(LumicDrvHandle_t h) { return set(h, kFiltSize, nullptr); }

RESULT LumicIspFuSaBistIsEnabled(LumicDrvHandle_t h, uint32_t *p) { return read(h, kBistState, p, __func__); }
// The output is the stored mode, 0 to 2, and not merely a yes or no.
RESULT LumicIspFuSaCrcInReverseIsEnabled(LumicDrvHandle_t h, uint32_t *p) { return read(h, kInReverse, p, __func__); }
RESULT LumicIspFuSaCrcOutReverseIsEnabled(LumicDrvHandle_t h, uint32_t *p) { return read(h, kOutReverse, p, __func__); }
RESULT LumicIspFuSaCrcXorIsEnabled(LumicDrvHandle_t h, uint32_t *p) { return read(h, kXor, p, __func__); }
RESULT LumicIspFuSaCrcGetLevel(LumicDrvHandle_t h, uint32_t *p) { return read(h, kLevel, p, __func__); }
RESULT LumicIspFuSaCrcGetMpRoi(LumicDrvHandle_t h, CamDeviceFusaCrcRoiConfig_t *p) {
  return read(h, kMpRegion, p, __func__);
}
RESULT LumicIspFuSaCrcGetSp1Roi(LumicDrvHandle_t h, CamDeviceFusaCrcRoiConfig_t *p) {
  return read(h, kSp1Region, p, __func__);
}
RESULT LumicIspFuSaCrcGetSp2Roi(LumicDrvHandle_t h, CamDeviceFusaCrcRoiConfig_t *p) {
  return read(h, kSp2Region, p, __func__);
}
// The result is the size last stored by the matching setter, 0 x 0 before that, and not a count
// measured by the hardware.
RESULT LumicIspFuSaPixelCountGetMrszSize(LumicDrvHandle_t h, CamDeviceFusaPixelCountSize_t *p) {
  return read(h, kMrszCount, p, __func__);
}
RESULT LumicIspFuSaPixelCountGetSrsz1Size(LumicDrvHandle_t h, CamDeviceFusaPixelCountSize_t *p) {
  return read(h, kSrsz1Count, p, __func__);
}
RESULT LumicIspFuSaPixelCountGetSrsz2Size(LumicDrvHandle_t h, CamDeviceFusaPixelCountSize_t *p) {
  return read(h, kSrsz2Count, p, __func__);
}
RESULT LumicIspFuSaPixelCountGetFiltSize(LumicDrvHandle_t h, CamDeviceFusaPixelCountSize_t *p) {
  return read(h, kFiltCount, p, __func__);
}
// Copies the whole self-test record, stages and signatures, so the output must have room for all
// of it.
RESULT LumicIspFuSaBistGetConfig(LumicDrvHandle_t h, CamDeviceFusaBistConfig_t *p) {
  return read(h, kBistRecord, p, __func__);
}

}  // extern "C"
