// frame_png frame INFO BUFFER OUT.png   the buffer as its picture description (a file of the
//                                        PicBufInfo_t bytes, the metadata's first bytes) says
// frame_png plot VALUES.csv OUT.png     a header line of names, then one line of numbers per
//                                        frame; the first column is the frame, every other a line
// frame_png patches IN.png COLS ROWS     the mean R G B of each patch of a COLS x ROWS grid over
//                                        the picture, a line each: "ROW COL R G B"
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "frame_png.h"

namespace {

bool slurp(const char *path, std::vector<uint8_t> &out) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  return true;
}

int frame(const char *infoPath, const char *bufPath, const char *out) {
  std::vector<uint8_t> info, buf;
  if (!slurp(infoPath, info) || !slurp(bufPath, buf)) return fprintf(stderr, "frame_png: cannot read input\n"), 1;
  if (info.size() < sizeof(PicBufInfo_t)) return fprintf(stderr, "frame_png: %s is too short\n", infoPath), 1;
  PicBufInfo_t pi;
  memcpy(&pi, info.data(), sizeof pi);
  frame_png::Rgb8 rgb;
  if (frame_png::decode(pi, buf.data(), buf.size(), rgb) != 0)
    return fprintf(stderr, "frame_png: the buffer does not hold the picture described\n"), 1;
  if (frame_png::writePng(rgb, out) != 0) return fprintf(stderr, "frame_png: cannot write %s\n", out), 1;
  return 0;
}

std::vector<std::string> split(const std::string &line) {
  std::vector<std::string> out;
  std::stringstream s(line);
  for (std::string f; std::getline(s, f, ',');) out.push_back(f);
  return out;
}

int plot(const char *csv, const char *out) {
  std::ifstream f(csv);
  std::string line;
  if (!f || !std::getline(f, line)) return fprintf(stderr, "frame_png: cannot read %s\n", csv), 1;
  const std::vector<std::string> names = split(line);
  std::vector<frame_png::Series> series;
  for (size_t i = 1; i < names.size(); i++) series.push_back({names[i], {}});
  while (std::getline(f, line)) {
    const std::vector<std::string> v = split(line);
    for (size_t i = 1; i < names.size(); i++) series[i - 1].values.push_back(i < v.size() ? strtod(v[i].c_str(), nullptr) : 0);
  }
  if (frame_png::writePng(frame_png::plot(series, 800, 400), out) != 0)
    return fprintf(stderr, "frame_png: cannot write %s\n", out), 1;
  for (size_t i = 0; i < series.size(); i++) {
    const uint8_t *c = frame_png::kPlotColours[i % 6];
    printf("%s: #%02x%02x%02x\n", series[i].name.c_str(), c[0], c[1], c[2]);
  }
  return 0;
}

int patches(const char *png, const char *colsText, const char *rowsText) {
  const unsigned long cols = strtoul(colsText, nullptr, 10), rows = strtoul(rowsText, nullptr, 10);
  if (cols == 0 || rows == 0 || cols > 64 || rows > 64) return fprintf(stderr, "frame_png: a grid of 1..64 each way\n"), 2;
  frame_png::Rgb8 rgb;
  if (frame_png::readPng(png, rgb) != 0) return fprintf(stderr, "frame_png: cannot read %s\n", png), 1;
  for (uint32_t r = 0; r < rows; r++)
    for (uint32_t c = 0; c < cols; c++) {
      double m[3];
      if (!frame_png::patchMean(rgb, static_cast<uint32_t>(cols), static_cast<uint32_t>(rows), c, r, m))
        return fprintf(stderr, "frame_png: %s is too small for the grid\n", png), 1;
      printf("%u %u %.1f %.1f %.1f\n", r, c, m[0], m[1], m[2]);
    }
  return 0;
}

const char kUsage[] =
    "usage: frame_png frame INFO BUFFER OUT.png | frame_png plot VALUES.csv OUT.png |\n"
    "       frame_png patches IN.png COLS ROWS\n";

}  // namespace

int main(int argc, char **argv) {
  if (argc == 2 && (strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "-h") == 0)) {
    fputs(kUsage, stdout);
    return 0;
  }
  if (argc == 5 && strcmp(argv[1], "frame") == 0) return frame(argv[2], argv[3], argv[4]);
  if (argc == 4 && strcmp(argv[1], "plot") == 0) return plot(argv[2], argv[3]);
  if (argc == 5 && strcmp(argv[1], "patches") == 0) return patches(argv[2], argv[3], argv[4]);
  fputs(kUsage, stderr);
  return 2;
}
