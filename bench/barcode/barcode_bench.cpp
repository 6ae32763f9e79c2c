// Our symbols drawn and taken as bitmap bytes, as the batch export does, against libzint's
// encode-and-buffer of the same codes at the scale whose bitmap is closest to our board; then
// the editor's batch export against the zint command's batch mode. Each pair prints its ratio,
// ours / zint's time, the drawings per symbol and per pixel.
//   bench_barcode [benchmark flags] [--export_codes=10000] [--export_rounds=3]
#include "bench/barcode/batch_export.h"
#include "plugins/barcode/drawing.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#ifdef TL_HAVE_LIBZINT
#include <zint.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>

namespace {

const std::string kEan13 = "6901234567908";
const std::string kUpcA = "036000291452";
constexpr int kBoardWidth = 140, kBoardHeight = 80;

// The bitmap's size as counters, for the console and the ratios.
void CountPixels(benchmark::State& state, int width, int height) {
  state.counters["width"] = width;
  state.counters["height"] = height;
}

void DrawAndTakeBytes(benchmark::State& state, bool ean) {
  platform::DrawingBoard board(kBoardWidth, kBoardHeight);
  size_t bytes = 0;
  for (auto _ : state) {
    if (ean) {
      DrawEan13(kEan13, 50, board, 10, 5);
    } else {
      DrawUpcA(kUpcA, 50, board, 10, 5);
    }
    bytes += board.PictureBytes().size();
  }
  benchmark::DoNotOptimize(bytes);
  state.counters["symbols_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  CountPixels(state, board.width(), board.height());
}

void BM_Ean13ToBitmap(benchmark::State& state) { DrawAndTakeBytes(state, true); }
void BM_UpcAToBitmap(benchmark::State& state) { DrawAndTakeBytes(state, false); }
BENCHMARK(BM_Ean13ToBitmap);
BENCHMARK(BM_UpcAToBitmap);

#ifdef TL_HAVE_LIBZINT
// libzint's defaults with its text below the bars, at our bar height and the given scale;
// false when it fails (the reason in symbol->errtxt).
bool ZintDraw(zint_symbol* symbol, int symbology, const std::string& code, float scale) {
  ZBarcode_Clear(symbol);
  symbol->symbology = symbology;
  symbol->height = 50;
  symbol->scale = scale;
  return ZBarcode_Encode_and_Buffer(symbol, reinterpret_cast<const unsigned char*>(code.data()),
                                    static_cast<int>(code.size()), 0) < ZINT_ERROR;
}

// Of the scales that give whole pixels per module (steps of 0.5), the one whose bitmap holds the
// number of pixels closest to our board's. libzint's default scale, 1, draws two pixels per
// module, a bitmap of more than twice our board's pixels.
float ZintScaleNearestBoard(int symbology, const std::string& code) {
  zint_symbol* symbol = ZBarcode_Create();
  float nearest = 1;
  long long nearestDistance = -1;
  for (float scale = 0.5f; scale <= 4; scale += 0.5f) {
    if (!ZintDraw(symbol, symbology, code, scale)) continue;
    const long long distance =
        std::llabs(static_cast<long long>(symbol->bitmap_width) * symbol->bitmap_height - kBoardWidth * kBoardHeight);
    if (nearestDistance < 0 || distance < nearestDistance) {
      nearest = scale;
      nearestDistance = distance;
    }
  }
  ZBarcode_Delete(symbol);
  return nearest;
}

void ZintEncodeAndBuffer(benchmark::State& state, int symbology, const std::string& code) {
  const float scale = ZintScaleNearestBoard(symbology, code);
  zint_symbol* symbol = ZBarcode_Create();
  size_t bytes = 0;
  for (auto _ : state) {
    if (!ZintDraw(symbol, symbology, code, scale)) {
      state.SkipWithError(symbol->errtxt);
      break;
    }
    bytes += static_cast<size_t>(symbol->bitmap_width) * symbol->bitmap_height * 3;
  }
  benchmark::DoNotOptimize(bytes);
  state.counters["symbols_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["scale"] = scale;
  CountPixels(state, symbol->bitmap_width, symbol->bitmap_height);
  ZBarcode_Delete(symbol);
}

void BM_ZintEan13ToBuffer(benchmark::State& state) { ZintEncodeAndBuffer(state, BARCODE_EANX, kEan13); }
void BM_ZintUpcAToBuffer(benchmark::State& state) { ZintEncodeAndBuffer(state, BARCODE_UPCA, kUpcA); }
BENCHMARK(BM_ZintEan13ToBuffer);
BENCHMARK(BM_ZintUpcAToBuffer);
#endif

// The console output, plus the best time per iteration of each benchmark and its bitmap's size
// for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  struct Figures {
    double seconds = 0;  // per symbol
    int width = 0, height = 0;
    double scale = 0;  // libzint's only
    double pixels() const { return static_cast<double>(width) * height; }
  };
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
      auto [at, added] = best_.try_emplace(run.benchmark_name());
      if (added || seconds < at->second.seconds) {
        const auto counter = [&](const char* name) {
          const auto found = run.counters.find(name);
          return found == run.counters.end() ? 0.0 : found->second.value;
        };
        at->second = {seconds, static_cast<int>(counter("width")), static_cast<int>(counter("height")),
                      counter("scale")};
      }
    }
  }
  const Figures* Best(const std::string& name) const {
    const auto found = best_.find(name);
    return found == best_.end() ? nullptr : &found->second;
  }

 private:
  std::map<std::string, Figures> best_;
};

void PrintDrawingRatio(const RatioReporter& reporter, const char* what, const char* ours, const char* zint) {
  const RatioReporter::Figures* o = reporter.Best(ours);
  const RatioReporter::Figures* z = reporter.Best(zint);
  if (!o || !z || o->pixels() == 0 || z->pixels() == 0) return;
  std::printf("%s drawing: ours %d x %d = %.0f px, %.2f us; libzint at scale %.1f %d x %d = %.0f px, %.2f us; "
              "ratio (ours / zint) per symbol %.2f, per pixel %.2f\n",
              what, o->width, o->height, o->pixels(), o->seconds * 1e6, z->scale, z->width, z->height, z->pixels(),
              z->seconds * 1e6, o->seconds / z->seconds, (o->seconds / o->pixels()) / (z->seconds / z->pixels()));
}

// Removes "--name=value" from the arguments; the value, or the fallback.
int TakeIntFlag(int& argc, char** argv, const char* name, int fallback) {
  const std::string prefix = std::string("--") + name + "=";
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], prefix.c_str(), prefix.size()) != 0) continue;
    const int value = std::atoi(argv[i] + prefix.size());
    std::copy(argv + i + 1, argv + argc, argv + i);
    --argc;
    return value;
  }
  return fallback;
}

void PrintExportFigures(const std::string& label, int codeCount, double ours, std::optional<double> zint) {
  std::printf("batch export of %d codes, %s: ours %.3f s", codeCount, label.c_str(), ours);
  if (zint) std::printf(", zint %.3f s, ratio (ours / zint) %.2f", *zint, ours / *zint);
  std::printf("\n");
}

// Rounds of the editor's export and zint's batch, alternating so that both see the same load.
void CompareBatchExport(int codeCount, int rounds) {
  if (rounds <= 0) return;
  const bool withZint = HaveZintCommand();
  if (!withZint) std::printf("zint command not found (Debian zint): our batch export alone\n");
  const std::vector<std::string> codes = Ean13Codes(codeCount);
  EditorExport editor;
  std::optional<double> bestOurs, bestZint;
  for (int round = 1; round <= rounds; ++round) {
    const std::optional<double> ours = editor.Run(codes);
    if (!ours) {
      std::printf("batch export round %d: the editor did not write %d files\n", round, codeCount);
      return;
    }
    std::optional<double> zint;
    if (withZint && !(zint = RunZintBatch(codes))) std::printf("batch export round %d: zint failed\n", round);
    bestOurs = std::min(bestOurs.value_or(*ours), *ours);
    if (zint) bestZint = std::min(bestZint.value_or(*zint), *zint);
    PrintExportFigures("round " + std::to_string(round), codeCount, *ours, zint);
  }
  PrintExportFigures("best of " + std::to_string(rounds), codeCount, *bestOurs, bestZint);
}

}  // namespace

int main(int argc, char** argv) {
  // Text needs the font database of a GUI application and the export a real window; both
  // work without a display.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const int exportCodes = TakeIntFlag(argc, argv, "export_codes", 10000);
  const int exportRounds = TakeIntFlag(argc, argv, "export_rounds", 3);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
#ifndef TL_HAVE_LIBZINT
  std::printf("built without libzint (Debian libzint-dev): our drawing alone\n");
#endif
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::fflush(stdout);
  PrintDrawingRatio(reporter, "EAN-13", "BM_Ean13ToBitmap", "BM_ZintEan13ToBuffer");
  PrintDrawingRatio(reporter, "UPC-A", "BM_UpcAToBitmap", "BM_ZintUpcAToBuffer");
  CompareBatchExport(exportCodes, exportRounds);
  benchmark::Shutdown();
  return 0;
}
