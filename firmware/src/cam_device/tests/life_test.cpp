// The instance table, create and destroy on the real engine over the ISP model.
#include <string.h>

#include <atomic>
#include <set>
#include <thread>

#include "aei.h"
#include "awbi.h"
#include "cam_device_fixture.h"
#include "cam_device_module_api.h"

namespace {

using camdevtest::createConfig;
using camdevtest::Device;
using camdevtest::inTask;

// ---- Instance table ----

struct TableCase {
  const char *name;
  // A plain function returning void, because the fatal ASSERT macros of GoogleTest can only be
  // used in such functions. They end the example but not the caller, which runs it inside a task.
  void (*run)();
};

void firstFreeAndReuse() {
  CamDeviceIspcoreInit();
  CamDeviceCtx_t *a = nullptr, *b = nullptr, *c = nullptr;
  // 99 is not a valid slot number, so a request that forgets to write its output is noticed.
  uint32_t va = 99, vb = 99, vc = 99, id = 0;
  ASSERT_EQ(CamDeviceRequestInstance(2, &a, &va), RET_SUCCESS);
  ASSERT_EQ(CamDeviceRequestInstance(2, &b, &vb), RET_SUCCESS);
  EXPECT_EQ(va, 0u);
  EXPECT_EQ(vb, 1u);
  ASSERT_EQ(CamDeviceInstanceIdMapping(2, va, &id), RET_SUCCESS);
  // The instance id is pipe * 16 + slot: pipe 2 with slot 0 gives 32, and slot 1 gives 33.
  EXPECT_EQ(id, 32u);
  ASSERT_EQ(CamDeviceInstanceIdMapping(2, vb, &id), RET_SUCCESS);
  EXPECT_EQ(id, 33u);
  ASSERT_EQ(CamDeviceFreeInstance(a, 2), RET_SUCCESS);
  ASSERT_EQ(CamDeviceRequestInstance(2, &c, &vc), RET_SUCCESS);
  // Slot 0 was freed while b still holds slot 1, so the request must return to the lowest free
  // slot and not move on to slot 2.
  EXPECT_EQ(vc, 0u);
  EXPECT_EQ(CamDeviceFreeInstance(b, 2), RET_SUCCESS);  // only its own slot: c stays
  EXPECT_EQ(CamDeviceFreeInstance(c, 2), RET_SUCCESS);
  EXPECT_EQ(CamDeviceFreeInstance(c, 2), RET_NOT_AVAILABLE);
}

void fullPipe() {
  CamDeviceCtx_t *ctx[16] = {};
  uint32_t vd = 0;
  // Taken by reference so that each context pointer is kept; the loop at the end needs all sixteen
  // to empty the pipe again for later tests.
  for (auto &c : ctx) ASSERT_EQ(CamDeviceRequestInstance(3, &c, &vd), RET_SUCCESS);
  CamDeviceCtx_t *extra = nullptr;
  EXPECT_EQ(CamDeviceRequestInstance(3, &extra, &vd), RET_NOT_AVAILABLE);
  for (auto *c : ctx) EXPECT_EQ(CamDeviceFreeInstance(c, 3), RET_SUCCESS);
}

void pipeOutOfRange() {
  CamDeviceCtx_t *c = nullptr;
  uint32_t vd = 0, id = 0;
  // There are six pipes, 0 to 5. Requesting and freeing report a bad pipe as RET_OUT_OF_RANGE,
  // while the id mapping reports it as RET_UNSUPPORTED_ID.
  EXPECT_EQ(CamDeviceRequestInstance(6, &c, &vd), RET_OUT_OF_RANGE);
  EXPECT_EQ(CamDeviceFreeInstance(c, 6), RET_OUT_OF_RANGE);
  EXPECT_EQ(CamDeviceInstanceIdMapping(6, 0, &id), RET_UNSUPPORTED_ID);
  EXPECT_EQ(CamDeviceInstanceIdMapping(0, 16, &id), RET_UNSUPPORTED_ID);
  EXPECT_EQ(CamDeviceInstanceIdMapping(0, 0, nullptr), RET_NULL_POINTER);
  ASSERT_EQ(CamDeviceInstanceIdMapping(5, 15, &id), RET_SUCCESS);
  // The highest id there is: 5 * 16 + 15 = 95.
  EXPECT_EQ(id, 95u);
}

void halHolderTwice() {
  // A bare context on the stack, not taken from the instance table, since only the holder is under
  // test.
  CamDeviceCtx_t c = {};
  EXPECT_EQ(CamDeviceHalHolderCreate(nullptr), RET_WRONG_HANDLE);
  ASSERT_EQ(CamDeviceHalHolderCreate(&c), RET_SUCCESS);
  EXPECT_EQ(CamDeviceHalHolderCreate(&c), RET_WRONG_STATE);
  // The refused second create must leave the first holder in place, so exactly one release
  // succeeds.
  EXPECT_EQ(CamDeviceHalHolderRelease(&c), RET_SUCCESS);
  EXPECT_EQ(CamDeviceHalHolderRelease(&c), RET_WRONG_STATE);
}

const TableCase kTableCases[] = {
    {"FirstFreeNumberingAndReuse", firstFreeAndReuse},
    {"SeventeenthOnAPipeFails", fullPipe},
    {"PipeOutOfRangeAndMapping", pipeOutOfRange},
    {"HalHolderTwice", halHolderTwice},
};

class InstanceTable : public Device, public testing::WithParamInterface<TableCase> {};

TEST_P(InstanceTable, Example) {
  // The example runs as a task. The lambda returns 0 only because inTask passes a result back;
  // failures are reported by the assertions inside.
  inTask([&] {
    GetParam().run();
    return 0;
  });
}

INSTANTIATE_TEST_SUITE_P(Examples, InstanceTable, testing::ValuesIn(kTableCases),
                         [](const auto &i) { return std::string(i.param.name); });

// Sixteen threads requesting and freeing on one pipe: no two ever hold the same slot.
TEST_F(Device, SixteenThreadsNeverShareASlot) {
  // One mark per slot: 0 means nobody holds it, otherwise it is the holder's thread number plus
  // one, so that thread 0 can be told from an empty slot.
  std::atomic<uint32_t> owner[16] = {};
  std::atomic<bool> shared{false};
  std::vector<std::thread> threads;
  for (uint32_t t = 0; t < 16; t++)
    threads.emplace_back([&, t] {
      // A plain std::thread is turned into an RTOS task for the duration of the loop, as the
      // device calls are made from tasks in the other tests too.
      rtosRunAsTask([&] {
        for (int i = 0; i < 50; i++) {
          CamDeviceCtx_t *c = nullptr;
          uint32_t vd = 0;
          if (CamDeviceRequestInstance(4, &c, &vd) != RET_SUCCESS) continue;
          // Exchanging sets the mark and returns the old one in a single step. A nonzero old value
          // means another thread was still between its request and its free on the same slot.
          if (owner[vd].exchange(t + 1) != 0) shared = true;
          // The mark must go before the slot does. If the slot were freed first, another thread
          // could take it and find the old mark, and the test would report sharing that never
          // happened.
          owner[vd].store(0);
          EXPECT_EQ(CamDeviceFreeInstance(c, 4), RET_SUCCESS);
        }
      });
    });
  for (auto &th : threads) th.join();
  EXPECT_FALSE(shared.load());
}

// ---- Create ----

struct Refusal {
  const char *name;
  // Changes a configuration that create accepts, so the refusal can be traced to the fields named
  // in the row.
  void (*edit)(CamDeviceCreateConfig &);
  RESULT result;
};

// The multi-camera rows also set work mode 2, because the operation, selection and register mode
// only count there; stream mode drops them without complaint. The last tile row sets tileNum 3
// with both piece counts nonzero, so it gets past create's own check and reaches the engine with
// the 5 pieces.
const Refusal kRefusals[] = {
    {"PipeSix", [](CamDeviceCreateConfig &k) { k.ispHwId = 6; }, RET_OUT_OF_RANGE},
    {"InputTypeZero", [](CamDeviceCreateConfig &k) { k.inputType = CAMDEV_INPUT_TYPE_INVALID; }, RET_WRONG_CONFIG},
    {"InputTypeFour", [](CamDeviceCreateConfig &k) { k.inputType = static_cast<CamDeviceInputType_t>(4); }, RET_WRONG_CONFIG},
    {"WorkModeZero", [](CamDeviceCreateConfig &k) { k.workMode = 0; }, RET_WRONG_CONFIG},
    {"WorkModeFour", [](CamDeviceCreateConfig &k) { k.workMode = 4; }, RET_WRONG_CONFIG},
    {"StreamPortZero", [](CamDeviceCreateConfig &k) { k.mcmPortId = 0; }, RET_WRONG_CONFIG},
    {"StreamPortFive", [](CamDeviceCreateConfig &k) { k.mcmPortId = 5; }, RET_WRONG_CONFIG},
    {"McmPortFive", [](CamDeviceCreateConfig &k) { k.workMode = 2, k.mcmPortId = 5; }, RET_WRONG_CONFIG},
    {"McmOperationThree", [](CamDeviceCreateConfig &k) { k.workMode = 2, k.mcmOperation = 3; }, RET_WRONG_CONFIG},
    {"McmOperationZero", [](CamDeviceCreateConfig &k) { k.workMode = 2, k.mcmOperation = 0; }, RET_WRONG_CONFIG},
    {"McmSelectionTwo", [](CamDeviceCreateConfig &k) { k.workMode = 2, k.mcmSelection = 2; }, RET_WRONG_CONFIG},
    {"McmRegCfgTwo", [](CamDeviceCreateConfig &k) { k.workMode = 2, k.mcmRegCfgMode = 2; }, RET_WRONG_CONFIG},
    {"TileThreeWithoutX", [](CamDeviceCreateConfig &k) { k.tileNum = 3, k.yPices = 1; }, RET_WRONG_CONFIG},
    {"TileThreeWithoutY", [](CamDeviceCreateConfig &k) { k.tileNum = 3, k.xPices = 1; }, RET_WRONG_CONFIG},
    {"OutputTypeZero", [](CamDeviceCreateConfig &k) { k.outputType = 0; }, RET_WRONG_CONFIG},
    {"OutputTypeFour", [](CamDeviceCreateConfig &k) { k.outputType = 4; }, RET_WRONG_CONFIG},
    {"PrioritySixteen", [](CamDeviceCreateConfig &k) { k.seqPriority = 16; }, RET_WRONG_CONFIG},
    // The create's own tile check passes these; the engine creation refuses them.
    {"TileOpFive", [](CamDeviceCreateConfig &k) { k.tileOp = 5; }, RET_WRONG_CONFIG},
    {"TileXFiveAtEngine", [](CamDeviceCreateConfig &k) { k.tileNum = 3, k.xPices = 5, k.yPices = 1; }, RET_WRONG_CONFIG},
};

class CreateRefusal : public Device, public testing::WithParamInterface<Refusal> {};

// Each refusal gives its result, leaves no heap behind and frees the slot it took.
TEST_P(CreateRefusal, GivesItsResultAndFreesTheSlot) {
  CamDeviceCreateConfig k = createConfig();
  GetParam().edit(k);
  CamDeviceHandle_t h = nullptr;
  EXPECT_EQ(create(k, &h), GetParam().result);
  EXPECT_EQ(h, nullptr);
  // heap_ is the free heap that the fixture recorded as its baseline, so a block left by a
  // half-finished create shows up as a difference.
  EXPECT_EQ(routingtest::freeHeap(), heap_);
  // Slots are given out lowest first, so getting 0 proves that the refused create no longer holds
  // one.
  EXPECT_EQ(make()->ispVtId, 0u);
}

INSTANTIATE_TEST_SUITE_P(Fields, CreateRefusal, testing::ValuesIn(kRefusals),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(Device, NullArgumentsGiveNine) {
  CamDeviceCreateConfig k = createConfig();
  CamDeviceHandle_t h = nullptr;
  EXPECT_EQ(inTask([&] { return KvoCamDeviceCreate(nullptr, &h); }), RET_NULL_POINTER);
  EXPECT_EQ(inTask([&] { return KvoCamDeviceCreate(&k, nullptr); }), RET_NULL_POINTER);
  // Destroy treats null as a bad handle, so its result differs from the two null arguments of
  // create.
  EXPECT_EQ(inTask([&] { return KvoCamDeviceDestroy(nullptr); }), RET_WRONG_HANDLE);
}

TEST_F(Device, NewDeviceStateWordsAndSettings) {
  CamDeviceCreateConfig k = createConfig();
  k.ispHwId = 1;
  k.workMode = 3;
  k.mcmPortId = 3, k.mcmOperation = 2, k.mcmSelection = 1, k.mcmRegCfgMode = 1;
  k.seqPriority = 15;
  // Nineteen characters, which the length check below expects back uncut and still terminated.
  memset(k.sensorName, 'x', 19);
  CamDeviceCtx_t *c = make(k);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->devState, 1u);
  EXPECT_EQ(c->engItf.engineState.load(), 1u);
  EXPECT_EQ(c->pipeState, 0u);
  EXPECT_EQ(c->inputState, 0u);
  // Pipe 1 and slot 0 give 1 * 16 + 0 = 16, and the sensor record must carry the same id.
  EXPECT_EQ(c->instanceId, 16u);
  // Memory-input mode keeps no MCM words.
  EXPECT_EQ(c->mcmPortId + c->mcmOperation + c->mcmSelection + c->mcmRegCfgMode, 0u);
  EXPECT_EQ(strlen(c->sensorName), 19u);
  EXPECT_EQ(c->sensor.instanceId, 16u);
  EXPECT_EQ(c->sensor.state, 1u);
  ASSERT_NE(c->hCamEngine, nullptr);
  EXPECT_EQ(CamEngineGetState(c->hCamEngine), CAM_ENGINE_STATE_INITIALIZED);
  // A new device's formats hold values that mean nothing has been set. Input format 17, for
  // instance, is one that KvoCamDeviceSetInFormat itself refuses.
  for (const auto &f : c->outFmt) EXPECT_EQ(f.format, 31u);
  for (const auto &f : c->inFmt) {
    EXPECT_EQ(f.inFormat, 17u);
    EXPECT_EQ(f.bayerPattern, 23u);
  }
  for (const auto &w : c->ispWindow) EXPECT_EQ(w.width, 8191u);
  for (const auto &m : c->inMiFmt) {
    EXPECT_EQ(m.dataFormat, 1u);
    EXPECT_EQ(m.miAlign, 5u);
  }
}

// Stream mode keeps only the port; the sensor's port index follows it on pipes 0 and 1.
TEST_F(Device, StreamModeKeepsThePortOnly) {
  CamDeviceCreateConfig k = createConfig();
  // Valid multi-camera words are given although the mode is stream, so the zeros below show that
  // create dropped them and not that they were never there.
  k.mcmPortId = 3, k.mcmOperation = 2, k.mcmSelection = 1;
  CamDeviceCtx_t *c = make(k);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->mcmPortId, 3u);
  EXPECT_EQ(c->mcmOperation + c->mcmSelection, 0u);
  // The sensor counts its ports from zero, so port 3 becomes index 2.
  EXPECT_EQ(c->sensor.portIndex, 2u);
}

// Heap failure at each allocation of create in turn: the create fails, the heap and the
// threads are given back, and the next create gets the same slot.
TEST_F(Device, HeapFailureAtEachAllocationUndoesTheCreate) {
  const CamDeviceCreateConfig k = createConfig();
  int failures = 0;
  // after is the number of allocations let through before one fails, so each round breaks create
  // one step later. 400 is only an upper bound that keeps the loop from running on.
  for (uint32_t after = 0; after < 400; after++) {
    CamDeviceHandle_t h = nullptr;
    const RESULT rc = inTask([&] {
      rtos_host_heap_fail(after, 1);
      const RESULT r = KvoCamDeviceCreate(&k, &h);
      // The failure is switched off inside the same task, right after create returns, so that
      // neither the checks nor the cleanup can run into it.
      rtos_host_heap_fail(0, 0);
      return r;
    });
    if (rc == RET_SUCCESS) {
      // Success means that after has passed the last allocation create makes. The device getting
      // slot 0 shows that none of the failed rounds kept a slot.
      EXPECT_EQ(static_cast<CamDeviceCtx_t *>(h)->ispVtId, 0u);
      EXPECT_EQ(destroy(h), RET_SUCCESS);
      break;
    }
    failures++;
    EXPECT_NE(rc, RET_SUCCESS);
    EXPECT_EQ(h, nullptr);
    // Fatal on purpose: a leak here would shift the free heap for the rounds that follow and hide
    // which allocation was the cause.
    ASSERT_EQ(routingtest::freeHeap(), heap_) << "allocation " << after;
  }
  // Guards against an empty success. If the failure switch had no effect, the first round would
  // succeed and the loop would prove nothing.
  EXPECT_GT(failures, 3);
  EXPECT_EQ(make()->ispVtId, 0u);
}

// The failing create on a pipe gives its slot back while another device keeps its own.
TEST_F(Device, FailedCreateKeepsTheFirstFreeOrder) {
  CamDeviceCtx_t *first = make();
  ASSERT_NE(first, nullptr);
  CamDeviceCreateConfig bad = createConfig();
  bad.outputType = 9;
  CamDeviceHandle_t h = nullptr;
  EXPECT_EQ(create(bad, &h), RET_WRONG_CONFIG);
  // The first device keeps slot 0. If the failed create had kept the slot it took, this device
  // would get 2 instead of 1.
  EXPECT_EQ(make()->ispVtId, 1u);
}

// A connected device is destroyed whole: engine, events, chains and slot.
TEST_F(Device, DestroyingAConnectedDeviceReleasesEverything) {
  CamDeviceCtx_t *c = connectedTpg();
  ASSERT_NE(c, nullptr);
  // A new device has state 1 and a connected one has 2, so this makes sure that destroy really
  // starts from a connected device.
  ASSERT_EQ(c->devState, 2u);
  const CamDeviceBufChainConfig_t chain = {0, 2, 0, 0, 0, 0};
  ASSERT_EQ(inTask([&] { return KvoCamDeviceInitBufChain(c, 0, &chain); }), RET_SUCCESS);
  CamDeviceBufPoolConfig_t pool = {2, 2, 0x1000, nullptr, 0, nullptr};
  // The order matters: the chain is initialised first, the pool is created on it, and only then is
  // buffer management set up for it.
  ASSERT_EQ(inTask([&] { return KvoCamDeviceCreateBufPool(c, 0, &pool); }), RET_SUCCESS);
  ASSERT_EQ(inTask([&] { return KvoCamDeviceSetupBufMgmt(c, 0); }), RET_SUCCESS);
  // Neither a disconnect nor any release of the pool or chain comes first, so destroy has to undo
  // these steps itself. The heap and the slot checked below show whether it did.
  EXPECT_EQ(destroy(c), RET_SUCCESS);
  EXPECT_EQ(routingtest::freeHeap(), heap_);
  EXPECT_EQ(make()->ispVtId, 0u);
}

// The 3A controllers Linux registered and never unregistered go with the device.
TEST_F(Device, DestroyingADeviceReleasesItsRegisteredControllers) {
  CamDeviceCtx_t *c = connectedTpg();
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(inTask([&] { return KvoCamDeviceRegisterAeLib(c, &Kvo3aAeLib); }), RET_SUCCESS);
  ASSERT_EQ(inTask([&] { return KvoCamDeviceRegisterAwbLib(c, &Kvo3aAwbLib); }), RET_SUCCESS);
  // Destroyed without unregistering either library, so the heap comparison catches whatever the
  // two controllers allocated and destroy did not give back.
  EXPECT_EQ(destroy(c), RET_SUCCESS);
  EXPECT_EQ(routingtest::freeHeap(), heap_);
}

}  // namespace
