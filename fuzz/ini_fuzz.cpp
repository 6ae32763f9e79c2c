// libFuzzer target: the INI profile of every setup.ini the program and its plug-ins read (and
// write one key of): a file of any bytes, sections and keys from the input.
#include "fuzz_support.h"
#include "platform/files.h"
#include "platform/ini.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto pieces = fuzzing::Pieces(data, size, 3);
  const std::string &section = pieces[0], &key = pieces[1], &file = pieces[2];
  const std::string path = fuzzing::ScratchProgramFolder() + "\\setup.ini";
  platform::WriteWholeFile(path, file);

  platform::ReadSetting("TradelarkMain", "ConfigKey", "default");
  platform::ReadIni(path, section, key, "default");
  // A key written reads back, unless its names cannot stand in a profile line.
  const bool plain = !section.empty() && key.find_first_of("=[]\r\n\t ") == std::string::npos && !key.empty() &&
                     section.find_first_of("[]\r\n\t ") == std::string::npos;
  if (platform::WriteIni(path, section, key, "value") && plain &&
      platform::ReadIni(path, section, key) != "value")
    __builtin_trap();
  return 0;
}
