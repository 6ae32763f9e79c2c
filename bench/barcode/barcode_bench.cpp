// Our symbols drawn and taken as bitmap bytes, as the batch export does, against libzint's
// encode-and-buffer of the same codes; then the editor's batch export against the zint
// command's batch mode. Each pair prints its ratio, ours / zint's time.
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

void DrawAndTakeBytes(benchmark::State& state, bool ean) {
  platform::DrawingBoard board(140, 80);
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
}

void BM_Ean13ToBitmap(benchmark::State& state) { DrawAndTakeBytes(state, true); }
void BM_UpcAToBitmap(benchmark::State& state) { DrawAndTakeBytes(state, false); }
BENCHMARK(BM_Ean13ToBitmap);
BENCHMARK(BM_UpcAToBitmap);

#ifdef TL_HAVE_LIBZINT
// libzint's defaults with its text below the bars, at our bar height.
void ZintEncodeAndBuffer(benchmark::State& state, int symbology, const std::string& code) {
  zint_symbol* symbol = ZBarcode_Create();
  size_t bytes = 0;
  for (auto _ : state) {
    ZBarcode_Clear(symbol);
    symbol->symbology = symbology;
    symbol->height = 50;
    if (ZBarcode_Encode_and_Buffer(symbol, reinterpret_cast<const unsigned char*>(code.data()),
                                   static_cast<int>(code.size()), 0) >= ZINT_ERROR) {
      state.SkipWithError(symbol->errtxt);
      break;
    }
    bytes += static_cast<size_t>(symbol->bitmap_width) * symbol->bitmap_height * 3;
  }
  ZBarcode_Delete(symbol);
  benchmark::DoNotOptimize(bytes);
  state.counters["symbols_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_ZintEan13ToBuffer(benchmark::State& state) { ZintEncodeAndBuffer(state, BARCODE_EANX, kEan13); }
void BM_ZintUpcAToBuffer(benchmark::State& state) { ZintEncodeAndBuffer(state, BARCODE_UPCA, kUpcA); }
BENCHMARK(BM_ZintEan13ToBuffer);
BENCHMARK(BM_ZintUpcAToBuffer);
#endif

// The console output, plus the best time per iteration of each benchmark for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const std::string name = run.benchmark_name();
      const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
      auto [at, added] = best_.emplace(name, seconds);
      if (!added) at->second = std::min(at->second, seconds);
    }
  }
  const double* Best(const std::string& name) const {
    const auto found = best_.find(name);
    return found == best_.end() ? nullptr : &found->second;
  }

 private:
  std::map<std::string, double> best_;
};

void PrintDrawingRatio(const RatioReporter& reporter, const char* what, const char* ours, const char* zint) {
  const double* oursTime = reporter.Best(ours);
  const double* zintTime = reporter.Best(zint);
  if (!oursTime || !zintTime) return;
  std::printf("%s drawing: ours %.2f us, libzint %.2f us, ratio (ours / zint) %.2f\n", what, *oursTime * 1e6,
              *zintTime * 1e6, *oursTime / *zintTime);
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
