// Controls through the handler, libsnapdev, libpostbox, the host bridge and one firmware core
// process (core 6): a field set (DG gain), a field get (DG gain) and a whole-record get (the
// 1228-byte 2DNR configuration), at three polling steps of the mailbox waits (1000 us, the
// default, then 100 and 10 us). The core holds camera instance 0 with a test-pattern camera
// connected: a field set is two round trips (the record read, then written), a get one; the
// share of the step is what the default step adds over the finest one.
//   build/host/mediacontrol/media_pipeline/media_isp/benchmark/control_roundtrip_benchmark
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "core_six.h"
#include "media_isp.h"
#include "ovra_tesk_uapi.h"
#include "snapdev_testing.h"

namespace {

alignas(8) uint8_t handle[64];
MediaIspPort_s port;

struct Kind {
    const char *name;
    uint32_t cid, size;
    int set;
};
constexpr Kind kKinds[] = {{"FieldSet", ISP_CID_DG_BASE + 0x05, 4, 1},
                           {"FieldGet", ISP_CID_DG_BASE + 0x05, 4, 0},
                           {"WholeGet", ISP_CID_2DNR_BASE + 0x30, sizeof(CamDevice2DnrConfig_t), 0}};
constexpr unsigned kSteps[] = {1000, 100, 10};

void Controls(benchmark::State &state, const Kind &k, unsigned stepUs)
{
    setenv("TALVERN_MAILBOX_WAIT_US", std::to_string(stepUs).c_str(), 1);
    auto attr = std::make_unique<MediaCtrlAttr_s>();
    std::vector<double> micros;
    micros.reserve(1 << 14);
    for (auto _ : state) {
        attr->Cid = k.cid;
        attr->DataSize = k.size;
        const auto start = std::chrono::steady_clock::now();
        const int ret = MediaIspCtrlDispatch(&port, attr.get(), k.set);
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        const auto log = snapdev::TakeCallLog();
        if (ret != 0 || log.size() != (k.set ? 2u : 1u)) {
            state.SkipWithError("the core's device did not serve the control");
            break;
        }
    }
    state.counters["p50_us"] = benchsupport::quantile(micros, 0.50);
    state.counters["p90_us"] = benchsupport::quantile(micros, 0.90);
}

std::string Name(const char *kind, unsigned step)
{
    return std::string(kind) + "/step_us:" + std::to_string(step);
}

void Summary(const benchsupport::MedianReporter &reporter)
{
    std::printf("\n%-10s %12s %12s %12s %15s   (median control in microseconds)\n", "", "step 1000", "step 100",
                "step 10", "share of step");
    for (const Kind &k : kKinds) {
        auto p50 = [&](unsigned step) {
            const std::string n = Name(k.name, step);
            return reporter.ran(n) ? reporter.counter(n, "p50_us") : 0.0;
        };
        const double coarse = p50(1000), fine = p50(10);
        std::printf("%-10s %12.1f %12.1f %12.1f %14.0f%%\n", k.name, coarse, p50(100), fine,
                    coarse > 0 ? 100.0 * (coarse - fine) / coarse : 0.0);
    }
}

// One device command of instance 0, acknowledged.
bool Command(uint32_t id, const void *after, uint32_t bytes)
{
    static uint32_t cookie = 10;
    auto p = std::make_unique<Payload_packet>();
    std::memset(p.get(), 0, sizeof *p);
    p->type = CMD;
    p->cookie = ++cookie;
    p->payload_size = 4 + bytes;
    std::memcpy(p->payload_data + 4, after, bytes);
    return Send_Command(0, static_cast<int>(id), p.get(), sizeof *p, 0, 0) == 0 && apu_wait_for_ACK(0, cookie) == 0;
}

// Instance 0 on ISP 0: a 64x64 test pattern, every block enabled.
bool ConnectCamera()
{
    CamDeviceCreateConfig k{};
    k.inputType = CAMDEV_INPUT_TYPE_TPG;
    k.workMode = 1, k.mcmPortId = 1, k.mcmOperation = 1, k.outputType = 1;
    struct {
        uint32_t path;
        CamDevicePipeInFmt_t format;
    } in{2, {64, 64, 0, 2, CAMDEV_RAW_RGB_PAT_RGGB, {}}};
    const uint32_t everyBlock = 0xFFFFFFFFu;
    return Command(APU_2_RPU_MB_CMD_CREATE_INSTANCE, &k, sizeof k) &&
           Command(APU_2_RPU_MB_CMD_SET_IN_FORMAT, &in, sizeof in) &&
           Command(APU_2_RPU_MB_CMD_CONNECT_CAMERA, &everyBlock, sizeof everyBlock);
}

}  // namespace

int main(int argc, char **argv)
{
    for (const Kind &k : kKinds) {
        for (unsigned step : kSteps) {
            benchmark::RegisterBenchmark(Name(k.name, step).c_str(),
                                         [&k, step](benchmark::State &st) { Controls(st, k, step); })
                ->UseRealTime();
        }
    }
    std::vector<char *> arguments = benchsupport::interleaved(argc, argv, 5, 0.2);
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    setenv("ISP_LOG_LEVEL", "0", 1);
    benchcore::CoreSix core("control_roundtrip_bench");
    if (!core.Start(POSTBOX_BRIDGE)) {
        return 1;
    }
    if (!ConnectCamera()) {
        std::fprintf(stderr, "control_roundtrip_benchmark: the camera was not connected\n");
        return 1;
    }
    const CamDeviceContext_t ctx = {0, 0, 0, 1000};
    std::memcpy(handle, &ctx, sizeof ctx);
    port.CamDeviceHandle = handle;
    benchsupport::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    Summary(reporter);
    benchmark::Shutdown();
    return 0;
}
