// Field controls through the handler, libsnapdev, libpostbox, the host bridge and core 6 with a
// connected test-pattern camera: a WDR field set (its whole 13,800-byte record read and written
// back, two firmware round trips) against the whole-record control (one), and a HIST256
// statistic get (1,024 bytes) with ISP_LOG_LEVEL 4 (its information lines written to a log
// file, as the service's standard output would be) and 1 (error lines only).
//   build/host/mediacontrol/media_pipeline/media_isp/benchmark/control_field_benchmark
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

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

constexpr uint32_t kInstance = 1;
alignas(8) uint8_t handle[64];
MediaIspPort_s port;
std::string logFile;

struct Kind {
    const char *name;
    uint32_t cid, size;
    int set;
    const char *level;
    size_t calls;  // camera-device calls of one control
};
const Kind kKinds[] = {
    {"WdrFieldSet", ISP_CID_WDR_BASE + 0x25, 1, 1, "1", 2},
    {"WdrWholeSet", ISP_CID_WDR_BASE + 0xb0, sizeof(CamDeviceWdrConfig_t), 1, "1", 1},
    {"Hist256StatisticGet/level:4", ISP_CID_HIST256_BASE + 0x05, sizeof(CamDeviceHist256Bins_t), 0, "4", 1},
    {"Hist256StatisticGet/level:1", ISP_CID_HIST256_BASE + 0x05, sizeof(CamDeviceHist256Bins_t), 0, "1", 1},
};

// Standard output goes to the log file while a control runs, and back for the report.
class LogToFile {
public:
    LogToFile() : saved_(dup(STDOUT_FILENO))
    {
        std::fflush(stdout);
        const int fd = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, STDOUT_FILENO);
        close(fd);
    }
    ~LogToFile()
    {
        std::fflush(stdout);
        dup2(saved_, STDOUT_FILENO);
        close(saved_);
    }

private:
    int saved_;
};

void Controls(benchmark::State &state, const Kind &k, const std::vector<uint8_t> &record)
{
    setenv("ISP_LOG_LEVEL", k.level, 1);
    auto attr = std::make_unique<MediaCtrlAttr_s>();
    std::vector<double> micros;
    micros.reserve(1 << 14);
    LogToFile log;
    for (auto _ : state) {
        attr->Cid = k.cid;
        attr->DataSize = k.size;
        if (k.set != 0) {
            std::memcpy(attr->CtrlData, record.data(), k.size);
        }
        const auto start = std::chrono::steady_clock::now();
        const int ret = MediaIspCtrlDispatch(&port, attr.get(), k.set);
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        const auto calls = snapdev::TakeCallLog();
        if (ret != 0 || calls.size() != k.calls) {
            const std::string why = "the control answered " + std::to_string(ret) + " after " +
                                    std::to_string(calls.size()) + " calls" +
                                    (calls.empty() ? "" : ", the last " + std::to_string(calls.back().result));
            state.SkipWithError(why.c_str());
            break;
        }
    }
    state.counters["p50_us"] = benchsupport::quantile(micros, 0.50);
    state.counters["p90_us"] = benchsupport::quantile(micros, 0.90);
}

void Summary(const benchsupport::MedianReporter &reporter)
{
    std::printf("\n%-30s %12s   (median control in microseconds)\n", "", "p50");
    for (const Kind &k : kKinds) {
        std::printf("%-30s %12.1f\n", k.name, reporter.ran(k.name) ? reporter.counter(k.name, "p50_us") : 0.0);
    }
}

}  // namespace

int main(int argc, char **argv)
{
    static std::vector<uint8_t> wdrRecord(sizeof(CamDeviceWdrConfig_t));
    for (const Kind &k : kKinds) {
        benchmark::RegisterBenchmark(k.name, [&k](benchmark::State &st) { Controls(st, k, wdrRecord); })
            ->UseRealTime();
    }
    std::vector<char *> arguments = benchsupport::interleaved(argc, argv, 5, 0.2);
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    setenv("ISP_LOG_LEVEL", "0", 1);
    benchcore::CoreSix core("control_field_bench");
    if (!core.Start(POSTBOX_BRIDGE) || !core.ConnectTestPattern(kInstance)) {
        return 1;
    }
    logFile = core.Folder() + "/service.log";
    const CamDeviceContext_t ctx = {0, 0, kInstance, 1000};
    std::memcpy(handle, &ctx, sizeof ctx);
    port.CamDeviceHandle = handle;
    // The whole-record set writes back what the core holds after the block's reset.
    auto attr = std::make_unique<MediaCtrlAttr_s>();
    attr->Cid = ISP_CID_WDR_BASE + 0x01;
    attr->DataSize = 4;
    const int reset = MediaIspCtrlDispatch(&port, attr.get(), 1);
    attr->Cid = ISP_CID_WDR_BASE + 0xb0;
    attr->DataSize = sizeof(CamDeviceWdrConfig_t);
    if (reset != 0 || MediaIspCtrlDispatch(&port, attr.get(), 0) != 0) {
        std::fprintf(stderr, "control_field_benchmark: the WDR block was not reset and read (%d)\n", reset);
        return 1;
    }
    std::memcpy(wdrRecord.data(), attr->CtrlData, wdrRecord.size());
    snapdev::TakeCallLog();
    benchsupport::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    Summary(reporter);
    benchmark::Shutdown();
    return 0;
}
