// libFuzzer target: the INI profile of every setup.ini the program and its plug-ins read (and
// write one key of): a file of any bytes, sections and keys from the input.
#include "fuzz_support.h"
#include "platform/files.h"
#include "platform/gbk.h"
#include "platform/ini.h"

namespace {

// A name the program could give: no character that ends or splits a profile line, and no GBK
// lead byte left without its trail byte (which would take the "]" or "=" after it).
bool PlainName(std::string_view name, std::string_view forbidden) {
  if (name.empty() || name.find_first_of(forbidden) != std::string_view::npos) return false;
  for (std::size_t at = 0; at < name.size(); ++at)
    if (platform::IsGbkLeadByte(static_cast<unsigned char>(name[at])) && ++at == name.size()) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto pieces = fuzzing::Pieces(data, size, 3);
  const std::string &section = pieces[0], &key = pieces[1], &file = pieces[2];
  const std::string path = fuzzing::ScratchProgramFolder() + "\\setup.ini";
  platform::WriteWholeFile(path, file);

  platform::ReadSetting("TradelarkMain", "ConfigKey", "default");
  platform::ReadIni(path, section, key, "default");
  // A key written reads back, unless its names cannot stand in a profile line.
  const bool plain = PlainName(section, "[]\r\n\t ") && PlainName(key, "=[]\r\n\t ");
  if (platform::WriteIni(path, section, key, "value") && plain &&
      platform::ReadIni(path, section, key) != "value")
    __builtin_trap();
  return 0;
}
