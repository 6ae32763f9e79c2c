// libFuzzer target: the plug-in registry "plug\setup.ini" read for the listed libraries, and the
// descriptor tests done on a plug-in's text.
#include "common/text.h"
#include "fuzz_support.h"
#include "main/host/pluginhost.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto pieces = fuzzing::Pieces(data, size, 2);
  const std::vector<std::string> files = {"2TermHarvest.so", "1CodeMint.so", "2aLabelSmith.so",
                                          "5ZoneClock.so", pieces[0]};
  const std::string& registry = pieces[1];
  for (const PluginRecord& record : ReadPluginRegistry(registry, files, "/tmp/plug")) {
    if (record.digest.size() != 32) __builtin_trap();
  }
  ContainsText(registry, "[是否嵌入]1[/是否嵌入]");
  DescriptorDigest(registry);
  return 0;
}
