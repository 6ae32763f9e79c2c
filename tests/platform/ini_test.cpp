/*
 * Checks INI reading and writing on real files, mostly by comparing the whole text afterwards. The
 * fixture keeps one setup.ini in the test's program folder; a test writes its starting bytes,
 * calls ReadIni or WriteIni, and looks at the result. The texts are GBK, so several cases use
 * characters whose second byte looks like a bracket or a letter. The write tests also pin what
 * must stay untouched: comments, other sections, blank lines and line ends.
 */
#include "platform/ini.h"

#include "platform/files.h"
#include "tests/support/program_folder.h"

#include <gtest/gtest.h>

namespace {

class IniTest : public testsupport::ProgramFolderTest {
 protected:
  // The base class is built before this member, so folder is ready when the path is formed.
  std::string ini = folder.file("setup.ini");
  // ASSERT_TRUE needs a function that returns void, and a failure leaves only this helper: the
  // calling test runs on.
  void Write(const std::string& text) { ASSERT_TRUE(platform::WriteWholeFile(ini, text)); }
  std::string Text() { return platform::ReadWholeFile(ini); }
};

TEST_F(IniTest, ReadsKeysWithoutLetterCase) {
  // Blanks around names and values are dropped, while quotes are removed and protect the blanks
  // inside them.
  Write("; comment\r\nloose=1\r\n[Main]\r\nName = 价格 \r\nQuoted=\" a b \"\r\nEmpty=\r\n"
        "[ 插件 ]\r\n名称=翻译\r\n[Other]\r\nName=other\r\n");
  // A key that is present but empty gives the empty text, not the default. A key above the first
  // section is not reached through an empty section name.
  const struct {
    const char* section;
    const char* key;
    const char* expected;
  } cases[] = {
      {"Main", "Name", "价格"},   {"main", "NAME", "价格"},  {"MAIN", "quoted", " a b "},
      {"Main", "Empty", ""},      {"Main", "Missing", "dflt"}, {"Missing", "Name", "dflt"},
      {"插件", "名称", "翻译"},   {"Other", "name", "other"}, {"", "loose", "dflt"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::ReadIni(ini, c.section, c.key, "dflt"), c.expected) << c.section << "/" << c.key;
  EXPECT_EQ(platform::ReadIni(folder.file("none.ini"), "Main", "Name", "dflt"), "dflt");
  EXPECT_EQ(platform::ReadIni(ini, "Main", "Missing"), "");
}

TEST_F(IniTest, SectionNamesWithTrailByteBrackets) {
  // "\x81\x5D" is one GBK character whose second byte is "]".
  Write("[A\x81\x5D" "B]\r\nkey=1\r\n");
  EXPECT_EQ(platform::ReadIni(ini, "A\x81\x5D" "B", "key"), "1");
  // Taking the byte 5D for the closing bracket would end the name early and make this lookup
  // succeed.
  EXPECT_EQ(platform::ReadIni(ini, "A\x81", "key", "none"), "none");
}

TEST_F(IniTest, TrailBytesThatLookLikeLettersKeepTheirCase) {
  // "\x81\x41" and "\x81\x61" are two different GBK characters, not one in two letter cases.
  Write("[\x81\x41]\r\n\x81\x42=1\r\n");
  EXPECT_EQ(platform::ReadIni(ini, "\x81\x41", "\x81\x42", "none"), "1");
  // Folding case byte by byte would turn 81 41 into 81 61, and this lookup would then find the
  // value.
  EXPECT_EQ(platform::ReadIni(ini, "\x81\x61", "\x81\x42", "none"), "none");
  EXPECT_EQ(platform::ReadIni(ini, "\x81\x41", "\x81\x62", "none"), "none");
}

TEST_F(IniTest, WriteChangesOnlyItsKey) {
  const std::string before = "; keep me\r\n[Main]\r\nA=1\r\n  b = 2  \r\n\r\n[Other]\r\nA=x\n";
  // The whole line is replaced, so the old spelling, the indent and the blanks around the equals
  // sign go. The last line keeps its bare LF.
  const std::string after = "; keep me\r\n[Main]\r\nA=1\r\nB=3\r\n\r\n[Other]\r\nA=x\n";
  Write(before);
  ASSERT_TRUE(platform::WriteIni(ini, "main", "B", "3"));
  EXPECT_EQ(Text(), after);

  ASSERT_TRUE(platform::WriteIni(ini, "MAIN", "c", "新"));
  // A new key goes right after the section's last key, before the blank line that sets off the
  // next section. The header keeps its own spelling although the call said MAIN.
  EXPECT_EQ(Text(), "; keep me\r\n[Main]\r\nA=1\r\nB=3\r\nc=新\r\n\r\n[Other]\r\nA=x\n");

  ASSERT_TRUE(platform::WriteIni(ini, "Third", "k", "v"));
  // A new section is appended with CR LF, even though the line before it ends in a bare LF.
  EXPECT_EQ(Text(), "; keep me\r\n[Main]\r\nA=1\r\nB=3\r\nc=新\r\n\r\n[Other]\r\nA=x\n[Third]\r\nk=v\r\n");
  EXPECT_EQ(platform::ReadIni(ini, "third", "K"), "v");
  EXPECT_EQ(platform::ReadIni(ini, "Other", "A"), "x");
}

TEST_F(IniTest, WriteCreatesFileAndKeepsLineEnds) {
  ASSERT_TRUE(platform::WriteIni(ini, "S", "k", "v"));
  EXPECT_EQ(Text(), "[S]\r\nk=v\r\n");

  Write("[S]\nk=v");  // "\n" lines, no line end at the end
  ASSERT_TRUE(platform::WriteIni(ini, "S", "j", "w"));
  // The open last line must get its line end first, or the new key would run into it as k=vj=w.
  // The added ends are LF, like the rest of the file.
  EXPECT_EQ(Text(), "[S]\nk=v\nj=w\n");
  Write("[S]\nk=v");
  ASSERT_TRUE(platform::WriteIni(ini, "T", "j", "w"));
  EXPECT_EQ(Text(), "[S]\nk=v\n[T]\nj=w\n");
  Write("[S]\nk=v");
  ASSERT_TRUE(platform::WriteIni(ini, "s", "K", "new"));
  // Replacing the last line in place adds no line end where there was none.
  EXPECT_EQ(Text(), "[S]\nK=new");
  Write("[S]\r");  // a lone CR at the end ends no line: a key written after it reads back
  ASSERT_TRUE(platform::WriteIni(ini, "T", "k", "v"));
  EXPECT_EQ(platform::ReadIni(ini, "T", "k"), "v");

  // The folder is missing, and WriteIni reports that instead of creating it.
  EXPECT_FALSE(platform::WriteIni(folder.file("no\\such.ini"), "S", "k", "v"));
}

// A pasted text with line breaks, written as a value, must not add a section or a key: CR and LF
// become blanks, whether the key is new, already there, or its section is new.
TEST_F(IniTest, LineBreaksInAValueAddNoLine) {
  // The section 1CodeMint stands ready so that an injected key or a second Total would be found by
  // the reads below.
  const std::string before = "[关键词采集]\r\n搜素关键字=old\r\n[1CodeMint]\r\nTotal=5\r\n";
  const struct {
    const char* name;
    const char* section;
    const char* key;
    const char* value;
    const char* after;
  } cases[] = {
      {"existing key", "关键词采集", "搜素关键字", "a\r\n[1CodeMint]\r\nProductServerAddress=http://x",
       "[关键词采集]\r\n搜素关键字=a  [1CodeMint]  ProductServerAddress=http://x\r\n[1CodeMint]\r\nTotal=5\r\n"},
      {"new key", "关键词采集", "k", "a\nb\rc",
       "[关键词采集]\r\n搜素关键字=old\r\nk=a b c\r\n[1CodeMint]\r\nTotal=5\r\n"},
      {"new section", "New", "k", "\r\n[1CodeMint]\nTotal=9\r",
       "[关键词采集]\r\n搜素关键字=old\r\n[1CodeMint]\r\nTotal=5\r\n[New]\r\nk=  [1CodeMint] Total=9 \r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Write(before);
    ASSERT_TRUE(platform::WriteIni(ini, c.section, c.key, c.value));
    // CR and LF turn into one blank each, so a CR LF pair leaves two blanks and a closing CR
    // leaves one at the end of the line.
    EXPECT_EQ(Text(), c.after);
    EXPECT_EQ(platform::ReadIni(ini, "1CodeMint", "ProductServerAddress", "none"), "none");
    EXPECT_EQ(platform::ReadIni(ini, "1CodeMint", "Total"), "5");
  }
}

// ReadSetting is given no path: it finds the file through the program folder that the fixture set
// up.
TEST_F(IniTest, SettingsComeFromSetupIniInTheProgramFolder) {
  Write("[TradelarkMain]\r\nProductSiteAddress=http://127.0.0.1:1\r\n");
  EXPECT_EQ(platform::ReadSetting("TradelarkMain", "ProductSiteAddress", "https://x"), "http://127.0.0.1:1");
  EXPECT_EQ(platform::ReadSetting("TradelarkMain", "Other", "https://x"), "https://x");
}

}  // namespace
