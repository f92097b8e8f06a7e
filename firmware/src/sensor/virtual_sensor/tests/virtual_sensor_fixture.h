// The virtual sensor in core 9's mailbox threads, run in this process, with libsnapsens on the
// Linux end beside them: one sensor registered as the camera device registers it. The threads
// live on, so every case runs in a process of its own.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>

#include "isi.h"
#include "mbox_interface.h"
#include "oslayer.h"
#include "postbox_host.h"
#include "rtos_host.h"
#include "snapsens.h"
#include "snapsens_postbox.h"
#include "soc/gic.h"
#include "soc/ipi.h"
#include "soc/timestamp.h"
#include "soc/ttc.h"
#include "soc_cpu.h"
#include "soc_memory.h"
#include "soc_testing.h"
#include "virtual_sensor.h"

namespace vsenstest {

constexpr unsigned kCore = 9;
constexpr uint32_t kInstance = 17, kPipe = 3, kDriver = 0x00831101;
constexpr int kAnswerMs = 20000;  // failure guard
inline int no_commands(uint32_t, payload_template *, uint32_t, uint32_t, uint32_t) { return 0; }

class VirtualSensor : public testing::Test {
 protected:
  void SetUp() override {
    setenv("TALVERN_TICK_US", "1000", 1);  // the 5000-ms wait in half a second
    ASSERT_EQ(soc_memory_attach(memory_.path().c_str(), SOC_MEM_MASK(SOC_MEM_MBOX)), 0);
    cpu_id = kCore;
    uint32_t cluster, cpu;
    soc_cpu_default_affinity(kCore, &cluster, &cpu);
    soc_cpu_set_affinity(cluster, cpu);
    ASSERT_EQ(soc_gic_attach(), 0);
    ASSERT_EQ(soc_ttc_attach(), 0);
    ASSERT_EQ(soc_timestamp_attach(), 0);
    ASSERT_EQ(soc_ipi_attach(kCore), 0);
    int rc = -1;
    rtosRunAsTask([&] { rc = mbox_interface_init(kCore - 6, no_commands); });
    ASSERT_EQ(rc, 0);
    std::string error;
    box_ = postbox::Mailbox::open(kCore, &error);
    ASSERT_TRUE(box_) << error;
    postbox::Message reply;
    ASSERT_EQ(box_->call(postbox::Message::command(APU_2_RPU_MB_CMB_INIT_FIRMWARE, 0, 1), &reply, kAnswerMs),
              postbox::Status::Ok);
    ASSERT_EQ(snapsens_map_pipe(lib_.get(), kPipe, kDriver), 0);
    server_ = std::make_unique<snapsens_host::PostboxServer>(lib_.get(), *box_);
  }
  void TearDown() override {
    server_.reset();
    box_.reset();
  }

  // Registers the virtual record for the instance, as the camera device does.
  RESULT register_sensor(IsiSensorHandle_t *h, uint8_t configByte = 0) {
    IsiCamDrvConfig_t cfg = virtualSensor_IsiCamDrvConfig;
    cfg.cameraDriverID = kDriver;
    cfg.sensorDevId = kPipe;
    cfg.instanceId = kInstance;
    cfg.drvConfigByte = configByte;
    RESULT r = RET_FAILURE;
    rtosRunAsTask([&] { r = IsiSensorDrvHandleRegisterIss(&cfg, h); });
    return r;
  }
  template <class F>
  RESULT in_task(F f) {
    RESULT r = RET_FAILURE;
    rtosRunAsTask([&] { r = f(); });
    return r;
  }
  snapsens_host::PostboxServer::Exchange last() {
    const auto all = server_->exchanges();
    EXPECT_FALSE(all.empty());
    return all.empty() ? snapsens_host::PostboxServer::Exchange{} : all.back();
  }

  soc_testing::ScratchMemoryFile memory_;
  std::unique_ptr<postbox::Mailbox> box_;
  std::unique_ptr<snapsens, void (*)(snapsens *)> lib_{snapsens_open(), snapsens_close};
  std::unique_ptr<snapsens_host::PostboxServer> server_;
};

}  // namespace vsenstest
