// Symbols drawn per second, each taken as bitmap bytes, as the batch export does.
#include "plugins/barcode/drawing.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

void DrawAndTakeBytes(benchmark::State& state, bool ean) {
  platform::DrawingBoard board(140, 80);
  const std::string code = ean ? "6901234567908" : "036000291452";
  size_t bytes = 0;
  for (auto _ : state) {
    if (ean) {
      DrawEan13(code, 50, board, 10, 5);
    } else {
      DrawUpcA(code, 50, board, 10, 5);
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

}  // namespace

int main(int argc, char** argv) {
  // Text needs the font database of a GUI application; no display is used.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
