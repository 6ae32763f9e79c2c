// libFuzzer target: a deciphered remote configuration text, held as the loader holds it, read
// as the loader and the update check read it: validity, the loader's own keys, the record with
// its placeholders and numbers, the update decisions and the download list written from it,
// which the updater parses in turn.
#include "common/numbers.h"
#include "fuzz_support.h"
#include "main/config/configcipher.h"
#include "main/config/configtext.h"
#include "main/update/update.h"
#include "updater/updatelist.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string machineKey = MachineKey();
  fuzzing::ScratchProgramFolder();
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string held = Rc4(text, machineKey);
  if (DecipherHeldConfig(held) != text) __builtin_trap();

  IsConfigText(text);
  ReadConfigKeyFrom(held, "是否开启本地缓存", kMainSection);
  ReadConfigKeyFrom(held, "托管URL");
  const RemoteConfig config = ReadRemoteConfig(held);
  HasNewerVersion(config);
  IsForcedUpdate(config);
  TruncatedRealInt32(config.refreshPeriod);
  ParseUpdateList(UpdateListBytes(config), "/tmp/tl-fuzz-updater");
  return 0;
}
