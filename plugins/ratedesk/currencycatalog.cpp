/*
 * Builds one long text of currency lines from constant tables and looks codes up in it.
 * CurrencyCatalog makes the text once, and CurrencyLineForCode cuts out the line around the first
 * place a code occurs. Order therefore carries meaning: a code in both blocks is answered from the
 * first, so HKD gives the marked line of the first head and RUB the unmarked shared line. USD has
 * no line in the first block and is answered from the second head.
 */
#include "plugins/ratedesk/currencycatalog.h"

#include "common/text.h"

#include <array>
#include <string_view>

namespace {

// The marked head of each block.
constexpr std::array<std::string_view, 9> kFirstBlockHead = {
    "●人民币(CNY)", "●港元(HKD)", "●澳门元(MOP)", "●台币(TWD)", "●欧元(EUR)",
    "●英镑(GBP)", "●澳元(AUD)", "●韩元(KRW)", "●日元(JPY)",
};
// The array size is written out, so it must change with the entries: a size larger than the list
// still compiles and adds empty lines to the catalogue. The marks here differ from the first head
// for MOP and EUR.
constexpr std::array<std::string_view, 9> kSecondBlockHead = {
    "●港元(HKD)", "澳门元(MOP)", "●台币(TWD)", "欧元(EUR)", "●美元(USD)",
    "●英镑(GBP)", "●澳元(AUD)", "●韩元(KRW)", "●日元(JPY)",
};

// The lines both blocks share, in catalogue order.
constexpr std::array<std::string_view, 138> kSharedLines = {
    "阿尔巴尼亚列克(ALL)", "阿根廷比索(ARS)", "阿鲁巴弗罗林(AWG)", "阿联酋迪拉姆(AED)",
    "荷属安的列斯盾(ANG)", "巴哈马元(BSD)", "巴林第纳尔(BHD)", "巴巴多斯元(BBD)", "白俄罗斯卢布(BYR)",
    "伯利兹元(BZD)", "百慕大元(BMD)", "不丹努扎姆(BTN)", "玻利维亚诺(BOB)", "博茨瓦纳普拉(BWP)",
    "巴西雷亚尔(BRL)", "保加利亚列弗(BGN)", "布隆迪法郎(BIF)", "孟加拉塔卡(BDT)", "文莱元(BND)",
    "佛得角埃斯库多(CVE)", "哥伦比亚比索(COP)", "哥斯达黎加科朗(CRC)", "古巴比索(CUP)", "加拿大元(CAD)",
    "捷克克朗(CZK)", "瑞士法郎(CHF)", "塞浦路斯镑(CYP)", "智利比索(CLP)", "阿尔及利亚第纳尔(DZD)",
    "丹麦克朗(DKK)", "多米尼加比索(DOP)", "吉布提法郎(DJF)", "埃及镑(EGP)", "爱沙尼亚克朗(EEK)",
    "埃塞俄比亚比尔(ETB)", "厄瓜多尔苏克雷(ECS)", "厄立特里亚纳克法(ERN)", "福克兰群岛镑(FKP)",
    "斐济元(FJD)", "冈比亚达拉西(GMD)", "圭亚那元(GYD)", "加纳塞地(GHC)", "几内亚法郎(GNF)",
    "危地马拉格查尔(GTQ)", "直布罗陀镑(GIP)", "海地古德(HTG)", "洪都拉斯伦皮拉(HNL)",
    "克罗地亚库纳(HRK)", "匈牙利福林(HUF)", "冰岛克朗(ISK)", "印度卢比(INR)", "印度尼西亚卢比(盾)(IDR)",
    "伊朗里亚尔(IRR)", "伊拉克第纳尔(IQD)", "以色列新谢克尔(ILS)", "牙买加元(JMD)", "约旦第纳尔(JOD)",
    "朝鲜元(KPW)", "哈萨克斯坦坚戈(KZT)", "柬埔寨瑞尔(KHR)", "开曼群岛元(KYD)", "科摩罗法郎(KMF)",
    "肯尼亚先令(KES)", "科威特第纳尔(KWD)", "老挝基普(LAK)", "拉脱维亚拉特(LVL)", "黎巴嫩镑(LBP)",
    "莱索托洛蒂(LSL)", "利比里亚元(LRD)", "利比亚第纳尔(LYD)", "立陶宛立特(LTL)", "斯里兰卡卢比(LKR)",
    "马其顿第纳尔(MKD)", "马拉维克瓦查(MWK)", "马来西亚林吉特(MYR)", "马尔代夫卢菲亚(MVR)",
    "马耳他里拉(MTL)", "毛里塔尼亚乌吉亚(MRO)", "毛里求斯卢比(MUR)", "墨西哥比索(MXN)",
    "摩尔多瓦列伊(MDL)", "蒙古图格里克(MNT)", "摩洛哥迪拉姆(MAD)", "缅甸元(MMK)", "纳米比亚元(NAD)",
    "尼泊尔卢比(NPR)", "尼加拉瓜科多巴(NIO)", "尼日利亚奈拉(NGN)", "挪威克朗(NOK)", "新西兰元(NZD)",
    "阿曼里亚尔(OMR)", "巴基斯坦卢比(PKR)", "巴拿马巴波亚(PAB)", "巴布亚新几内亚基那(PGK)",
    "巴拉圭瓜拉尼(PYG)", "波兰兹罗提(PLN)", "菲律宾比索(PHP)", "秘鲁新索尔(PEN)", "卡塔尔里亚尔(QAR)",
    "俄罗斯卢布(RUB)", "罗马尼亚列伊(RON)", "卢旺达法郎(RWF)", "瑞典克朗(SEK)", "萨尔瓦多科朗(SVC)",
    "圣多美和普林西比多布拉(STD)", "沙特里亚尔(SAR)", "塞舌尔卢比(SCR)", "塞拉利昂利昂(SLL)",
    "斯洛伐克克朗(SKK)", "斯洛文尼亚托拉尔(SIT)", "所罗门群岛元(SBD)", "索马里先令(SOS)",
    "圣赫勒拿镑(SHP)", "苏丹第纳尔(SDD)", "斯威士兰里兰吉尼(SZL)", "新加坡元(SGD)", "叙利亚镑(SYP)",
    "土耳其里拉(TRY)", "坦桑尼亚先令(TZS)", "泰国铢(THB)", "汤加潘加(TOP)", "特立尼达和多巴哥元(TTD)",
    "突尼斯第纳尔(TND)", "乌克兰格里夫纳(UAH)", "乌拉圭比索(UYU)", "乌干达先令(UGX)",
    "瓦努阿图瓦图(VUV)", "委内瑞拉玻利瓦尔(VEB)", "越南盾(VND)", "萨摩亚塔拉(WST)", "西非法郎(XOF)",
    "中非法郎(XAF)", "东加勒比元(XCD)", "太平洋法郎(XPF)", "也门里亚尔(YER)", "津巴布韦元(ZWD)",
    "南非兰特(ZAR)", "赞比亚克瓦查(ZMK)",
};

// Lines of the shared part that the second block marks as common.
constexpr std::array<std::string_view, 2> kMarkedInSecondBlock = {"俄罗斯卢布(RUB)", "泰国铢(THB)"};

std::string BuildCatalog() {
  std::string catalog;
  auto addLine = [&catalog](std::string_view mark, std::string_view line) {
    // The break goes before a line, not after it, so the text neither starts nor ends with an
    // empty line.
    if (!catalog.empty()) catalog += "\r\n";
    catalog.append(mark).append(line);
  };
  for (std::string_view line : kFirstBlockHead) addLine("", line);
  for (std::string_view line : kSharedLines) addLine("", line);
  for (std::string_view line : kSecondBlockHead) addLine("", line);
  for (std::string_view line : kSharedLines) {
    // Compares with exactly two entries; a third one in kMarkedInSecondBlock would need its own
    // comparison here.
    const bool marked = line == kMarkedInSecondBlock[0] || line == kMarkedInSecondBlock[1];
    addLine(marked ? "●" : "", line);
  }
  return catalog;
}

}  // namespace

// Built on the first call and kept until the program ends, so the reference stays valid. The
// language makes this first call safe from several threads at once.
const std::string& CurrencyCatalog() {
  static const std::string catalog = BuildCatalog();
  return catalog;
}

std::string CurrencyLineForCode(std::string_view code) {
  if (code.empty()) return {};
  const std::string& catalog = CurrencyCatalog();
  // FindText counts from 1 and is negative without a match, hence the at - 1 wherever a
  // std::string position is needed. In "ab(X)\r\ncd(Y)" the code Y is found at 11, which is index
  // 10; the break before it is at 5, so the line starts at 7 and runs to the end.
  const int at = FindText(catalog, code);
  if (at < 0) return {};
  // The line around the match.
  const size_t begin = catalog.rfind("\r\n", at - 1);
  // With no break before the match it lies in the first line, which starts at 0; otherwise the two
  // characters of the break are skipped.
  const size_t from = begin == std::string::npos ? 0 : begin + 2;
  const size_t end = catalog.find("\r\n", at - 1);
  return catalog.substr(from, end == std::string::npos ? std::string::npos : end - from);
}
