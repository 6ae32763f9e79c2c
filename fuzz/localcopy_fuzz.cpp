// libFuzzer target: the bytes of the one-day local copy "RunSetup.vmc" as the loader reads
// them: the expiry stamp, its comparison with now, the held payload, its validity and record.
#include "fuzz_support.h"
#include "main/config/configfile.h"
#include "main/config/configtext.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::ScratchProgramFolder();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  LocalCopyCurrent(LocalCopyStamp(bytes));
  const std::string held = LocalCopyPayload(bytes);
  if (IsConfigText(DecipherHeldConfig(held))) ReadRemoteConfig(held);
  return 0;
}
