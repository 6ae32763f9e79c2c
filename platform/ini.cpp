#include "platform/ini.h"

#include "platform/files.h"
#include "platform/gbk.h"
#include "platform/programfolder.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace platform {
namespace {

std::mutex iniMutex;  // one writer at a time keeps read-modify-write whole

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

// ASCII letters fold; a GBK character is compared whole, as its trail byte may look like one.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; };
  for (size_t i = 0; i < a.size(); ++i) {
    if (IsGbkLeadByte(static_cast<unsigned char>(a[i])) && i + 1 < a.size()) {
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
      ++i;
    } else if (fold(a[i]) != fold(b[i])) {
      return false;
    }
  }
  return true;
}

// One line of the file: its content and its line end ("\r\n", "\n" or none at the end).
struct Line {
  std::string_view content;
  std::string_view end;
};

std::vector<Line> Lines(std::string_view text) {
  std::vector<Line> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    const size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (end == std::string_view::npos) end = text.size();
    // A CR belongs to the line end only before its LF: a lone one at the end of the file is
    // content, or a line written after it would be no line of its own.
    const bool crLf = end < text.size() && end > start && text[end - 1] == '\r';
    const size_t contentEnd = crLf ? end - 1 : end;
    lines.push_back({text.substr(start, contentEnd - start), text.substr(contentEnd, next - contentEnd)});
    start = next;
  }
  return lines;
}

// "[name]" gives true and the name; a GBK trail byte may be "]" and closes nothing.
bool SectionName(std::string_view line, std::string_view& name) {
  line = Trim(line);
  if (line.size() < 2 || line.front() != '[') return false;
  for (size_t at = 1; at < line.size(); ++at) {
    if (line[at] == ']') {
      name = Trim(line.substr(1, at - 1));
      return true;
    }
    if (IsGbkLeadByte(static_cast<unsigned char>(line[at]))) ++at;
  }
  return false;
}

bool KeyOf(std::string_view line, std::string_view& key, std::string_view& value) {
  const size_t eq = line.find('=');
  if (eq == std::string_view::npos) return false;
  key = Trim(line.substr(0, eq));
  value = Trim(line.substr(eq + 1));
  return true;
}

}  // namespace

std::string ReadIni(std::string_view file, std::string_view section, std::string_view key,
                    std::string_view defaultValue) {
  std::lock_guard lock(iniMutex);
  const std::string text = ReadWholeFile(file);
  bool inSection = false;
  for (const Line& entry : Lines(text)) {
    const std::string_view line = entry.content;
    std::string_view name, lineKey, value;
    if (SectionName(line, name)) {
      inSection = SameName(name, section);
    } else if (inSection && KeyOf(line, lineKey, value) && SameName(lineKey, key)) {
      if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
      return std::string(value);
    }
  }
  return std::string(defaultValue);
}

bool WriteIni(std::string_view file, std::string_view section, std::string_view key,
              std::string_view value) {
  std::lock_guard lock(iniMutex);
  const std::string text = ReadWholeFile(file);
  std::vector<Line> lines = Lines(text);
  std::string_view eol = "\r\n";  // the file's own line end where it has one
  for (const Line& line : lines) {
    if (!line.end.empty()) {
      eol = line.end;
      break;
    }
  }
  // A line break in the value would start a line of its own: a key or a section of the value's
  // choosing.
  std::string oneLine(value);
  std::replace_if(oneLine.begin(), oneLine.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  const std::string entry = std::string(key) + "=" + oneLine;

  // Only the key's own line changes, or one line is added: every other byte stays.
  bool inSection = false;
  size_t insertAfter = std::string::npos;  // last non-blank line of the section
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string_view name, lineKey, lineValue;
    if (SectionName(lines[i].content, name)) {
      inSection = SameName(name, section);
    } else if (inSection && KeyOf(lines[i].content, lineKey, lineValue) && SameName(lineKey, key)) {
      lines[i].content = entry;
      std::string out;
      for (const Line& line : lines) out.append(line.content).append(line.end);
      return WriteWholeFile(file, out);
    }
    if (inSection && !Trim(lines[i].content).empty()) insertAfter = i;
  }

  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    out.append(lines[i].content).append(lines[i].end);
    if (i == insertAfter) {
      if (lines[i].end.empty()) out.append(eol);
      out.append(entry).append(eol);
    }
  }
  if (insertAfter == std::string::npos) {
    if (!lines.empty() && lines.back().end.empty()) out.append(eol);
    out.append("[").append(section).append("]").append(eol).append(entry).append(eol);
  }
  return WriteWholeFile(file, out);
}

std::string ReadSetting(std::string_view section, std::string_view key, std::string_view defaultValue) {
  return ReadIni(ProgramFolder() + "\\setup.ini", section, key, defaultValue);
}

}  // namespace platform
