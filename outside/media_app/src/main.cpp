#include <stdio.h>

#include "host_tuning.h"
#include "media_app.h"

int main(int argc, char **argv) {
  setvbuf(stdout, nullptr, _IOLBF, 0);
  media_app::Options options;
  std::string error;
  const int parsed = media_app::parse(argc, argv, options, error);
  if (parsed == 1) {
    fputs(media_app::kUsage, stdout);
    return 0;
  }
  if (parsed != 0) {
    fprintf(stderr, "media_app: %s\n%s", error.c_str(), media_app::kUsage);
    return 2;
  }
  // A tuning file the database would read otherwise than it says is a bad argument, refused
  // before any command reaches a core.
  if (media_app::checkTuning(options, error) != 0) {
    fprintf(stderr, "media_app: %s\n", error.c_str());
    return 2;
  }
  media_app::Summary summary;
  if (media_app::run(options, summary, error) != 0) {
    fprintf(stderr, "media_app: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
