#include "main/config/configcipher.h"
#include "main/config/configtext.h"
#include "tests/support/program_folder.h"

#include <gtest/gtest.h>

using testsupport::Readable;

namespace {

std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string hex;
  for (const unsigned char byte : bytes) hex += {digits[byte >> 4], digits[byte & 15]};
  return hex;
}

std::string Held(const std::string& text) { return Rc4(text, MachineKey()); }

TEST(Rc4, MatchesPublishedTestVectors) {
  struct Case { const char* key; const char* plain; const char* cipher; };
  const Case cases[] = {
      {"Key", "Plaintext", "BBF316E8D940AF0AD3"},
      {"Wiki", "pedia", "1021BF0420"},
      {"Secret", "Attack at dawn", "45A01F645FC35B383552544B9BF5"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Hex(Rc4(c.plain, c.key)), c.cipher) << c.key;
    EXPECT_EQ(Rc4(Rc4(c.plain, c.key), c.key), c.plain);
  }
  EXPECT_EQ(Rc4("", "Key"), "");
}

TEST(MachineKey, IsTheSameDecimalNumberEveryTime) {
  const std::string key = MachineKey();
  ASSERT_FALSE(key.empty());
  EXPECT_EQ(key.find_first_not_of("0123456789"), std::string::npos);
  EXPECT_LE(std::stoull(key), 0xFFFFFFFFull);
  EXPECT_EQ(MachineKey(), key);
}

class ConfigKeys : public testsupport::ProgramFolderTest {};

TEST_F(ConfigKeys, ReadingRules) {
  const std::string text =
      "VelmoraTradelark程序统一配置文件\r\n"
      "<主配置><最新版本代号>20163223.9</最新版本代号><更新说明>先</更新说明><更新说明>后</更新说明>"
      "<总开关>1</总开关><更新地址列表>1,LOCAL://a.bin,Local://b\t.bin</更新地址列表></主配置>"
      "<通用配置><禁止提示>\t\t</禁止提示><首页URL>local://home.html</首页URL></通用配置>"
      "<托管URL>0</托管URL><软件标题>外面</软件标题>";
  const std::string held = Held(text);
  const std::string base = folder.path() + "\\";
  struct Case { const char* key; const char* section; std::string value; };
  const Case cases[] = {
      {"最新版本代号", "主配置", "20163223.9"},
      {"更新说明", "主配置", "先"},  // first occurrence wins
      {"总开关", "", "1"},          // read from the whole text, also inside a section
      {"托管URL", "", "0"},
      {"更新地址列表", "主配置", "1," + base + "a.bin," + base + "b.bin"},
      {"禁止提示", "通用配置", ""},  // only TABs
      {"首页URL", "通用配置", base + "home.html"},
      {"软件标题", "通用配置", ""},  // outside its section
      {"软件标题", "", "外面"},
      {"首页URL", "没有的配置", ""},
      {"没有的键", "", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Readable(ReadConfigKeyFrom(held, c.key, c.section)), Readable(c.value)) << Readable(c.key);
  EXPECT_EQ(ReadConfigKeyFrom(Rc4(text, "another machine"), "总开关"), "");
  EXPECT_EQ(ReadConfigKeyFrom("", "总开关"), "");
}

TEST_F(ConfigKeys, RecordTakesTheVersionNotesFromTheChosenSection) {
  const std::string start = "VelmoraTradelark程序统一配置文件<主配置><更新说明>主说明</更新说明>"
                            "<最新版本代号>20163224.9</最新版本代号></主配置>"
                            "<通用配置><更新说明>通用</更新说明><禁止提示>通用提示</禁止提示></通用配置>";
  struct Case { const char* versionSection; const char* notes; const char* notice; };
  const Case cases[] = {
      {"<配置 支持软件=1 支持版本=20163223><是否采用主配置>0</是否采用主配置><更新说明>0</更新说明>"
       "<禁止提示>版本提示</禁止提示></配置 支持软件=1 支持版本=20163223>", "0", "版本提示"},
      {"<配置 支持软件=1 支持版本=20163223><是否采用主配置>1</是否采用主配置><更新说明>0</更新说明>"
       "</配置 支持软件=1 支持版本=20163223>", "通用", "通用提示"},
      {"<配置 支持软件=1 支持版本=20163223><是否采用主配置></是否采用主配置><更新说明>0</更新说明>"
       "</配置 支持软件=1 支持版本=20163223>", "通用", "通用提示"},
      {"", "通用", "通用提示"},
  };
  for (const Case& c : cases) {
    const RemoteConfig config = ReadRemoteConfig(Held(start + c.versionSection));
    EXPECT_EQ(Readable(config.updateNotes), Readable("主说明"));
    EXPECT_EQ(Readable(config.versionNotes), Readable(c.notes)) << Readable(c.versionSection);
    EXPECT_EQ(Readable(config.switchOffNotice), Readable(c.notice));
    EXPECT_EQ(config.newestVersion, 20163224);
  }
}

TEST(ConfigNumbers, VersionCodeIsTruncatedTowardZero) {
  struct Case { const char* text; int version; };
  const Case cases[] = {{"20163223.9", 20163223}, {"abc", 0}, {"", 0}, {"-3.7", -3}, {" 42", 42}, {"0x10", 0}};
  for (const Case& c : cases) {
    const std::string text = std::string("VelmoraTradelark程序统一配置文件<主配置><最新版本代号>") + c.text +
                             "</最新版本代号></主配置>";
    EXPECT_EQ(ReadRemoteConfig(Held(text)).newestVersion, c.version) << c.text;
  }
}

TEST(ConfigText, ValidOnlyWithTheSignature) {
  EXPECT_TRUE(IsConfigText("x VelmoraTradelark程序统一配置文件 y"));
  EXPECT_FALSE(IsConfigText(""));
  EXPECT_FALSE(IsConfigText("velmoratradelark程序统一配置文件"));
  EXPECT_EQ(DecipherHeldConfig(""), "");
}

}  // namespace
