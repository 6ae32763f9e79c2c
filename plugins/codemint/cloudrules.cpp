#include "plugins/codemint/cloudrules.h"

#include "platform/ini.h"
#include "plugins/codemint/codesequence.h"
#include "plugins/contract/plugin.h"
#include "plugins/textarray/textarray.h"

const std::string_view CountryPrefixList =
    "690|中国大陆1\r\n691|中国大陆2\r\n692|中国大陆3\r\n693|中国大陆4\r\n694|中国大陆5\r\n695|中国大陆6\r\n"
    "489|中国香港\r\n471|中国台湾\r\n"
    "001|美国/加拿大2\r\n003|美国/加拿大3\r\n004|美国/加拿大4\r\n"
    "380|保加利亚\r\n383|斯洛文尼亚\r\n385|克罗地亚\r\n387|波黑\r\n"
    "400|德国1\r\n401|德国2\r\n402|德国3\r\n403|德国4\r\n"
    "450|日本1\r\n451|日本2\r\n452|日本3\r\n453|日本4\r\n454|日本5\r\n455|日本6\r\n"
    "460|俄罗斯1\r\n461|俄罗斯2\r\n462|俄罗斯3\r\n463|俄罗斯4\r\n"
    "470|吉尔吉斯斯坦\r\n474|爱沙尼亚\r\n475|拉脱维亚\r\n476|阿塞拜疆\r\n477|立陶宛\r\n478|乌兹别克斯坦\r\n"
    "479|斯里兰卡\r\n480|菲律宾\r\n481|白俄罗斯\r\n482|乌克兰\r\n484|摩尔多瓦\r\n485|亚美尼亚\r\n"
    "486|格鲁吉亚\r\n487|哈萨克斯坦\r\n"
    "500|英国\r\n520|希腊\r\n528|黎巴嫩\r\n529|塞浦路斯\r\n530|阿尔巴尼亚\r\n531|马其顿\r\n535|马耳他\r\n"
    "539|爱尔兰\r\n"
    "540|比利时和卢森堡1\r\n541|比利时和卢森堡3\r\n542|比利时和卢森堡4\r\n"
    "560|葡萄牙\r\n569|冰岛\r\n"
    "570|丹麦1\r\n571|丹麦2\r\n572|丹麦3\r\n"
    "590|波兰\r\n594|罗马尼亚\r\n599|匈牙利\r\n"
    "600|南非1\r\n601|南非2\r\n603|加纳";

std::string RuleFileAddress(std::string_view path) {
  return platform::ReadIni(HostFolder + "\\setup.ini", "1CodeMint", "ProductServerAddress", "https://www.velmora.cn") +
         std::string(path);
}

CountryTable CountryEntries(const TextArray& countryLines) {
  const TextArray lines = countryLines.empty() ? CrLfLines(CountryPrefixList) : countryLines;
  CountryTable table;
  for (const std::string& line : lines) {
    if (FindText(line, "|") < 0) continue;
    std::string code = TextBefore(line, "|");
    if (code.empty() || code.size() > 3 || !IsDigitText(code, code.size())) continue;
    table.push_back({std::move(code), TextAfter(line, "|")});
  }
  return table;
}

TextArray OfferedNumberSystems(const TextArray& banLines) {
  TextArray digits;
  for (char d = '1'; d <= '9'; ++d) {
    const std::string digit(1, d);
    if (!FindInTexts(digit, banLines)) digits.push_back(digit);
  }
  return digits;
}
