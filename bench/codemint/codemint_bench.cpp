// A 10,000-code EAN run on the code generator's real window (offscreen): from the click on
// "生成" until the status line reports the run, with the list filled.
#include "platform/ini.h"
#include "platform/ui/controls.h"
#include "plugins/contract/plugin.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int kCodes = 10000;

std::string Text(QWidget* window, std::string_view name) {
  return platform::ui::Text(platform::ui::Find(window, name));
}

void BM_EanRun10000(benchmark::State& state) {
  char folder[] = "/tmp/codemint-bench-XXXXXX";
  if (!mkdtemp(folder)) {
    state.SkipWithError("no temporary folder");
    return;
  }
  HostFolder = folder;
  // Nothing answers there: the built-in country list, without waiting on a connection.
  platform::WriteIni(HostFolder + "\\setup.ini", "1CodeMint", "ProductServerAddress", "http://127.0.0.1:1");
  std::unique_ptr<QWidget> window(CreatePluginWindow());
  PluginWindow = window.get();
  window->show();
  auto* list = platform::ui::Find<QListWidget>(window.get(), "选择列表框1");
  QElapsedTimer loading;
  loading.start();
  while (list->isHidden() && loading.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  if (list->isHidden()) {
    state.SkipWithError("the cloud rules did not load");
    return;
  }
  platform::ui::SetText(platform::ui::Find(window.get(), "编辑框_EAN_生成数量"), std::to_string(kCodes));
  auto* run = platform::ui::Find<QAbstractButton>(window.get(), "按钮8");
  const std::string done = "生成" + std::to_string(kCodes) + "条共耗时：";

  for (auto _ : state) {
    run->click();  // the run is synchronous, up to its status line
    if (list->count() != kCodes || Text(window.get(), "标签EX提示信息1").rfind(done, 0) != 0) {
      state.SkipWithError("the run did not list its codes");
      break;
    }
  }
  state.counters["codes_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kCodes, benchmark::Counter::kIsRate);
  window.reset();
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_EanRun10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
