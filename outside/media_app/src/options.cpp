/*
 * Turns the command line into Options and works out which tuning database they mean. Parsing
 * starts from the defaults, takes arguments of the form --key=value and stops at the first bad
 * one, whose text goes into the error. Numbers and names are checked against fixed ranges and
 * lists here, before a backend is opened.
 */
#include <stdlib.h>
#include <string.h>

#include "media_app.h"

namespace media_app {

const char kUsage[] =
    "usage: media_app [--backend=host|v4l2] [--isp=N] [--vdev=N] [--core=N] [--sensor=NAME] [--frames=N]\n"
    "                 [--out=DIR] [--scene=PRESET] [--size=WxH] [--every=N]\n"
    "                 [--timeout-ms=N] [--tuning=FILE] [--help]\n"
    "  NAME: imx623, imx728, ox03f10, ox05b1s or ox08b40 (the sensor emulator has no camera model in a\n"
    "        core process yet)\n"
    "  --core: the firmware core (6..9) whose mailbox serves the ISP on the host (default 6)\n"
    "  PRESET: the camera's scene (grey, gradient, chart, dark, warm, dark-warm), for the header\n"
    "  FILE: the tuning database (calibration and tuning, written with tuning_app); by default\n"
    "        the one the build writes for the sensor (v4l2: NAME.json in the service's folder,\n"
    "        TALVERN_TUNING_DIR or /etc/kvo, where the guest carries the build's)\n";

namespace {

const char *const kSensors[] = {"imx623", "imx728", "ox03f10", "ox05b1s", "ox08b40"};
const char *const kScenes[] = {"grey", "gradient", "chart", "dark", "warm", "dark-warm"};

template <size_t N>
bool oneOf(const std::string &v, const char *const (&list)[N]) {
  for (const char *e : list)
    if (v == e) return true;
  return false;
}

// Takes plain decimal text within lo..hi and leaves out untouched otherwise. The minus sign is
// refused first because strtoul would accept it and wrap the value. Trailing characters fail too,
// so "12x" is no number, and an overflowing one comes back as the largest unsigned long, which is
// above hi.
bool number(const std::string &text, unsigned lo, unsigned hi, unsigned &out) {
  if (text.empty() || text[0] == '-') return false;
  char *end = nullptr;
  const unsigned long v = strtoul(text.c_str(), &end, 10);
  if (*end != '\0' || v < lo || v > hi) return false;
  out = static_cast<unsigned>(v);
  return true;
}

}  // namespace

// Returns 1 for help, 0 when every argument was good and -1 with the reason in error. After -1 the
// options may already hold the refused value, so they are not to be used.
int parse(int argc, char **argv, Options &o, std::string &error) {
  o = Options{};
  // Help wins over any other argument, good or bad.
  for (int i = 1; i < argc; i++)
    if (argv[i] && (strcmp(argv[i], "--help") == 0 || strcmp(argv[i], "-h") == 0)) return 1;
  for (int i = 1; i < argc; i++) {
    const std::string arg = argv[i] ? argv[i] : "";
    const size_t eq = arg.find('=');
    // Split at the first '=', so a file name given as the value may contain others.
    const std::string key = arg.substr(0, eq), value = eq == std::string::npos ? "" : arg.substr(eq + 1);
    bool ok = eq != std::string::npos;
    // An argument without '=' matches no key and goes straight to the common error below.
    if (!ok) {
    } else if (key == "--backend") {
      ok = value == "host" || value == "v4l2";
      o.backend = value;
    } else if (key == "--isp") {
      ok = number(value, 0, 5, o.isp);
    } else if (key == "--core") {
      ok = number(value, 6, 9, o.core);
    } else if (key == "--vdev") {
      ok = number(value, 0, 15, o.vdev);
    } else if (key == "--sensor") {
      // Refused here, before a core is asked: no core process makes the emulator's frames, so
      // a stream would show the board's camera under the emulator's name.
      if (value == "emulator") {
        error = "bad argument '" + arg + "': the sensor emulator has no camera model in a core process yet";
        return -1;
      }
      ok = oneOf(value, kSensors);
      o.sensor = value;
    } else if (key == "--frames") {
      ok = number(value, 1, 100000, o.frames);
    } else if (key == "--out") {
      ok = !value.empty();
      o.out = value;
    } else if (key == "--scene") {
      ok = oneOf(value, kScenes);
      o.scene = value;
    } else if (key == "--size") {
      // "640x360" splits at the x into 640 and 360. Both must be even and within 16..4096, so
      // "641x360" is refused.
      const size_t x = value.find('x');
      ok = x != std::string::npos && number(value.substr(0, x), 16, 4096, o.width) &&
           number(value.substr(x + 1), 16, 4096, o.height) && o.width % 2 == 0 && o.height % 2 == 0;
    } else if (key == "--every") {
      // 0 is allowed and turns the per-frame lines off.
      ok = number(value, 0, 100000, o.every);
    } else if (key == "--tuning") {
      ok = !value.empty();
      o.tuning = value;
    } else if (key == "--timeout-ms") {
      ok = number(value, 1, 600000, o.timeout_ms);
    } else {
      ok = false;
    }
    if (!ok) {
      error = "bad argument '" + arg + "'";
      return -1;
    }
  }
  return 0;
}

// A file named with --tuning wins for both backends. The environment variable counts only for
// v4l2, and an empty one is taken as unset: sensor imx623 then gives /etc/kvo/imx623.json.
std::string tuning_path(const Options &o) {
  if (!o.tuning.empty()) return o.tuning;
  const char *dir = getenv("TALVERN_TUNING_DIR");
  const std::string folder =
      o.backend != "v4l2" ? std::string(MEDIA_APP_TUNING_DIR) : dir && *dir ? std::string(dir) : std::string("/etc/kvo");
  return folder + "/" + o.sensor + ".json";
}

}  // namespace media_app
