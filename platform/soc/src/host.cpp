// Set-up of a firmware core process.
#include "soc_host.h"

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "soc/gic.h"
#include "soc/i2c.h"
#include "soc/ipi.h"
#include "soc/timestamp.h"
#include "soc/ttc.h"
#include "soc_buffer_adapter.h"
#include "soc_camera.h"
#include "soc_cpu.h"
#include "soc_isp.h"
#include "soc_memory.h"
#include "soc_semu.h"
#include "soc_sysctl.h"

namespace {

const char kUsage[] =
    "usage: %s [--mpidr-cluster=C] [--mpidr-core=K] [--boot-status=B]\n"
    "  C, K: affinity the processor reports (0..255); B: boot-status word\n";

// Base 0 lets the prefix choose the radix, so "0x10" is 16 and "010" is 8. Trailing characters are
// refused, and so is a leading minus, which strtoull would accept and wrap. A number too large for
// 64 bits comes back as ULLONG_MAX and fails the max test. *out is written on success only, so a
// refused text leaves the earlier value in place.
bool parse_number(const char *text, uint32_t max, uint32_t *out) {
  if (!text || !*text) return false;
  char *end = nullptr;
  unsigned long long v = strtoull(text, &end, 0);
  if (*end != '\0' || text[0] == '-' || v > max) return false;
  *out = static_cast<uint32_t>(v);
  return true;
}

struct Setting {
  const char *option;  // "--name="
  const char *env;
  uint32_t max;
  uint32_t SocHostConfig::*field;
};

constexpr Setting kSettings[] = {
    {"--mpidr-cluster=", "SOC_MPIDR_CLUSTER", 0xFF, &SocHostConfig::cluster},
    {"--mpidr-core=", "SOC_MPIDR_CORE", 0xFF, &SocHostConfig::cpu},
    {"--boot-status=", "SOC_BOOT_STATUS", 0xFFFFFFFF, &SocHostConfig::boot_status},
};

const char *dump_path = nullptr;
// Written in the signal handler and read by ordinary code, hence volatile sig_atomic_t.
volatile sig_atomic_t stop_requested = 0;
void (*volatile stop_hook)(void) = nullptr;

void on_stop_signal(int) {
  stop_requested = 1;
  if (stop_hook) stop_hook();
}

void dump_at_exit() {
  if (dump_path && soc_cpu_dump(dump_path) != 0) fprintf(stderr, "soc: cannot write %s\n", dump_path);
}

}  // namespace

// Later sources override earlier ones: the default affinity of the core, then the environment,
// then the arguments. Returns 0 to go on, 1 after printing the help and -1 after a message on
// stderr. An empty environment variable counts as unset, but an option with nothing after its = is
// an error.
extern "C" int soc_host_parse(int argc, char **argv, unsigned core, SocHostConfig *config) {
  const char *prog = argc > 0 && argv[0] ? argv[0] : "corefirm";
  *config = SocHostConfig{};
  config->core = core;
  soc_cpu_default_affinity(core, &config->cluster, &config->cpu);
  for (const Setting &s : kSettings) {
    const char *text = getenv(s.env);
    if (text && *text && !parse_number(text, s.max, &(config->*s.field))) {
      fprintf(stderr, "%s: bad %s value '%s'\n", prog, s.env, text);
      return -1;
    }
  }
  // Help is looked for before any option is parsed, so a bad argument next to --help still prints
  // the usage and returns 1.
  for (int i = 1; i < argc; i++)
    if (strcmp(argv[i], "--help") == 0 || strcmp(argv[i], "-h") == 0) {
      printf(kUsage, prog);
      return 1;
    }
  for (int i = 1; i < argc; i++) {
    const Setting *match = nullptr;
    for (const Setting &s : kSettings)
      if (strncmp(argv[i], s.option, strlen(s.option)) == 0) match = &s;
    if (!match || !parse_number(argv[i] + strlen(match->option), match->max, &(config->*match->field))) {
      fprintf(stderr, "%s: bad argument '%s'\n", prog, argv[i]);
      fprintf(stderr, kUsage, prog);
      return -1;
    }
  }
  return 0;
}

extern "C" int soc_host_setup(const SocHostConfig *config) {
  setvbuf(stdout, nullptr, _IOLBF, 0);
  int rc = soc_memory_attach(nullptr, soc_memory_regions_of_core(config->core));
  if (rc != 0) return rc;
  soc_cpu_set_affinity(config->cluster, config->cpu);
  // The chain stops at the first failure, with rc holding that negative errno value; what was
  // attached before it stays attached.
  if ((rc = soc_uart_attach()) != 0 || (rc = soc_boot_status_attach()) != 0 || (rc = soc_buffer_adapter_attach()) != 0 ||
      (rc = soc_isp_attach()) != 0 || (rc = soc_sysctl_attach()) != 0 ||
      (rc = soc_gic_attach()) != 0 || (rc = soc_ttc_attach()) != 0 || (rc = soc_timestamp_attach()) != 0 ||
      (rc = soc_ipi_attach(config->core)) != 0 || (rc = soc_i2c_attach_controllers()) != 0 ||
      (rc = soc_semu_attach()) != 0) {
    fprintf(stderr, "soc: cannot attach the device models: %s\n", strerror(-rc));
    return rc;
  }
  soc_boot_status_set(config->cluster, config->cpu, config->boot_status);
  SocCameraConfig camera;
  if ((rc = soc_camera_from_env(&camera)) != 0) return rc;
  if ((rc = soc_camera_start(&camera, config->core)) != 0) {
    fprintf(stderr, "soc: cannot set up the camera: %s\n", strerror(-rc));
    return rc;
  }
  // The flags stay zero, without SA_RESTART, so a blocking system call that a signal interrupts
  // can return with EINTR.
  struct sigaction sa = {};
  sa.sa_handler = on_stop_signal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
  dump_path = getenv("SOC_CPU_DUMP");
  // An atexit handler runs on exit() or a return from main, not when a signal kills the process.
  if (dump_path && *dump_path) atexit(dump_at_exit);
  return 0;
}

// The hook is called from inside the signal handler, so it may use async-signal-safe functions
// only. Null removes it.
extern "C" void soc_host_set_stop_hook(void (*hook)(void)) { stop_hook = hook; }

extern "C" int soc_host_stop_requested(void) { return stop_requested; }
