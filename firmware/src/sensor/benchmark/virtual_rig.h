// Core 9's mailbox threads, run in this process, with libsnapsens on the Linux end beside them
// (its postbox transport) and one virtual sensor registered and opened on them: what the
// benchmarks that drive the virtual sensor share. Made once; it lives with the process, as the
// mailbox threads do.
#pragma once

#include <stdio.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "isi.h"
#include "mbox_interface.h"
#include "postbox_host.h"
#include "rtos_host.h"
#include "snapsens.h"
#include "snapsens_postbox.h"
#include "soc/gic.h"
#include "soc/ipi.h"
#include "soc/timestamp.h"
#include "soc/ttc.h"
#include "soc_cpu.h"
#include "soc_host.h"
#include "soc_memory.h"
#include "soc_testing.h"
#include "virtual_sensor.h"

namespace bench {

// Brings up, in a fixed order, what a round trip needs: scratch memory, the core's devices, its
// mailbox threads, a postbox client, the library with its server, and last the opened sensor.
// virtualRig() builds the one instance on first use and hands each caller the same reference, so
// callers share its sensor handle and server. A checked step that fails aborts the process instead
// of returning a half-built rig.
struct VirtualRig {
  static constexpr unsigned kCore = 9;
  static constexpr uint32_t kInstance = 17, kPipe = 3, kDriver = 0x00831101;
  soc_testing::ScratchMemoryFile memory;
  std::unique_ptr<postbox::Mailbox> box;
  snapsens *lib = nullptr;
  std::unique_ptr<snapsens_host::PostboxServer> server;
  IsiSensorHandle_t sensor = nullptr;
};

inline int virtualRigNoCommands(uint32_t, payload_template *, uint32_t, uint32_t, uint32_t) { return 0; }

inline VirtualRig &virtualRig() {
  // The initialiser of a local static runs once even when first callers race, and the raw pointer
  // is never deleted, so no destructor takes the server or mailbox away from running threads at
  // exit.
  static VirtualRig *r = [] {
    auto *rig = new VirtualRig;
    if (soc_memory_attach(rig->memory.path().c_str(), SOC_MEM_MASK(SOC_MEM_MBOX)) != 0) abort();
    cpu_id = VirtualRig::kCore;
    uint32_t cluster, cpu;
    soc_cpu_default_affinity(VirtualRig::kCore, &cluster, &cpu);
    soc_cpu_set_affinity(cluster, cpu);
    if (soc_uart_attach() != 0 || soc_gic_attach() != 0 || soc_ttc_attach() != 0 || soc_timestamp_attach() != 0 ||
        soc_ipi_attach(VirtualRig::kCore) != 0)
      abort();
    // Stays -1 unless the task stores a result, so a start that did not run fails the check below.
    int rc = -1;
    rtosRunAsTask([&] { rc = mbox_interface_init(VirtualRig::kCore - 6, virtualRigNoCommands); });
    std::string error;
    rig->box = postbox::Mailbox::open(VirtualRig::kCore, &error);
    postbox::Message reply;
    if (rc != 0 || !rig->box ||
        rig->box->call(postbox::Message::command(APU_2_RPU_MB_CMB_INIT_FIRMWARE, 0, 1), &reply, 20000) !=
            postbox::Status::Ok) {
      fprintf(stderr, "virtual rig: core %u's mailbox did not start (%d) %s\n", VirtualRig::kCore, rc, error.c_str());
      abort();
    }
    rig->lib = snapsens_open();
    snapsens_map_pipe(rig->lib, VirtualRig::kPipe, VirtualRig::kDriver);
    rig->server = std::make_unique<snapsens_host::PostboxServer>(rig->lib, *rig->box);
    // A copy, so that the driver's global record keeps its own pipe and instance values.
    IsiCamDrvConfig_t cfg = virtualSensor_IsiCamDrvConfig;
    cfg.sensorDevId = VirtualRig::kPipe;
    cfg.instanceId = VirtualRig::kInstance;
    RESULT res = RET_FAILURE;
    rtosRunAsTask([&] {
      res = IsiSensorDrvHandleRegisterIss(&cfg, &rig->sensor);
      if (res == RET_SUCCESS) res = IsiOpenIss(rig->sensor, 0);
    });
    if (res != RET_SUCCESS) {
      fprintf(stderr, "virtual rig: the virtual sensor did not open (%d)\n", static_cast<int>(res));
      abort();
    }
    return rig;
  }();
  return *r;
}

}  // namespace bench
