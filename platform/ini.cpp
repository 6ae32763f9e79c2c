#include "platform/ini.h"

#include "platform/files.h"
#include "platform/programfolder.h"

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

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// "[name]" gives name; anything else gives nullopt-like empty with false.
bool SectionName(std::string_view line, std::string_view& name) {
  line = Trim(line);
  if (line.size() < 2 || line.front() != '[') return false;
  const size_t close = line.find(']');
  if (close == std::string_view::npos) return false;
  name = Trim(line.substr(1, close - 1));
  return true;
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
  for (std::string_view line : Lines(text)) {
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
  const std::string eol = text.find("\r\n") != std::string::npos || text.empty() ? "\r\n" : "\n";
  const std::string entry = std::string(key) + "=" + std::string(value);
  std::vector<std::string_view> lines = Lines(text);
  std::string out;
  bool inSection = false, sectionSeen = false, written = false;
  size_t lastLineOfSection = std::string::npos;
  std::vector<std::string> outLines;
  for (std::string_view raw : lines) {
    std::string_view line = raw;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string_view name, lineKey, lineValue;
    if (SectionName(line, name)) {
      inSection = SameName(name, section);
      if (inSection) sectionSeen = true;
    } else if (inSection && !written && KeyOf(line, lineKey, lineValue) && SameName(lineKey, key)) {
      outLines.push_back(entry);
      written = true;
      lastLineOfSection = outLines.size() - 1;
      continue;
    }
    outLines.emplace_back(line);
    if (inSection && !Trim(line).empty()) lastLineOfSection = outLines.size() - 1;
  }
  if (!written) {
    if (sectionSeen) {
      outLines.insert(outLines.begin() + static_cast<long>(lastLineOfSection) + 1, entry);
    } else {
      outLines.push_back("[" + std::string(section) + "]");
      outLines.push_back(entry);
    }
  }
  for (const std::string& line : outLines) out += line + eol;
  return WriteWholeFile(file, out);
}

std::string ReadSetting(std::string_view section, std::string_view key, std::string_view defaultValue) {
  return ReadIni(ProgramFolder() + "\\setup.ini", section, key, defaultValue);
}

}  // namespace platform
