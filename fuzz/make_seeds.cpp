// Writes each target's seed corpus, taken from the tests' fixtures, so the fuzzers start from
// inputs the routines accept and move on from there.
//   make_seeds corpus-folder      (one sub-folder per target)
#include "tests/common/pe_test_image.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>

#include <sys/stat.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

const std::string kSeparator = "\xFF";  // fuzzing::Pieces cuts the inputs here

std::string Joined(const std::vector<std::string>& pieces) {
  std::string joined;
  for (const std::string& piece : pieces) joined += (joined.empty() ? "" : kSeparator) + piece;
  return joined;
}

std::string Picture(const char* format) {
  QImage image(4, 3, QImage::Format_RGB32);
  image.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes.toStdString();
}

const std::string kConfig =
    "VelmoraTradelark程序统一配置文件\r\n<总开关>1</总开关><托管URL>0</托管URL><主配置>"
    "<最新版本代号>20163224.9</最新版本代号><强制更新>20163220\r\n20163223\r\n</强制更新>"
    "<更新地址列表>1,http://h/a,local:\\\\TradelarkMain\r\n0,http://h/b,local:\\\\plug\\b.so</更新地址列表>"
    "<更新说明>新版说明</更新说明><刷新配置时间>600000</刷新配置时间><是否开启本地缓存>0</是否开启本地缓存>"
    "</主配置><配置 支持软件=1 支持版本=20163223><是否采用主配置>0</是否采用主配置>"
    "<首页URL>LOCAL://home.html\t</首页URL><自动运行>local://temp\\a</自动运行></配置 支持软件=1 支持版本=20163223>"
    "<通用配置><软件标题>标题</软件标题><禁止提示>停用</禁止提示></通用配置>";

const std::string kWorldTimePage =
    "<li><p id=\"clock\" class=\"time\">2016年03月22日 星期二 08:30:05</p></li>"
    "<ul><li><b>和北京时差</b><p>当前时间比北京慢8小时</p></li>"
    "<li><b>所处时区</b><p>GMT+0<br>(夏令时 GMT+1)</p></li>"
    "<li><b>天气情况</b><p>今天天气：晴<br>15℃</p></li>"
    "<li><b>未来两天</b><p>多云<BR>小雨</p></li>"
    "<li><b>经纬度坐标</b><p>51°30'N 0°7'W</p></li>"
    "<li><b>日出日落</b><p>06:21 / 17:52</p></li></ul>";

const std::string kRegistryBlock =
    "<2TermHarvest.so>\r\n[插件名称]关键词[/插件名称]\r\n[插件版本]1[/插件版本]\r\n[是否嵌入]1[/是否嵌入]\r\n"
    "[是否自启]0[/是否自启]\r\n[插件说明]说明[/插件说明]\r\n</2TermHarvest.so>";

std::map<std::string, std::vector<std::string>> Seeds() {
  const std::uint32_t base = 0x10000000;
  return {
      {"memorydll",
       {PeTestImage(base).file, pe_test_images::WithRelocations(base).file,
        pe_test_images::WithImports(base).file, pe_test_images::WithExports(base).file}},
      {"text",
       {Joined({"\x01\x01", "<a>", "</a>", "x<a>值</a><A>y</A>"}), Joined({"\x03", "#引号", "|", "名称|\"http://a\"|b"})}},
      {"textarray",
       {Joined({"\x01\x03", "<li>", "</li>", "广告", "a", "<li> 甲a </li><li>乙</li><li>广告</li><li>甲a</li>"}),
        Joined({"\x01\x0C", "", ",", "", "", "a,b,,c"})}},
      {"codepage", {"中文 text", "\xE4\xB8\xAD\xE6\x96\x87 utf-8", std::string("\x2D\x4E\x87\x65\0\0", 6), "C:\\目录\\文件.txt"}},
      {"httpanswer",
       {Joined({"http://Example.COM:8080/a?b=1",
                "HTTP/1.1 301 Moved\r\nLocation: http://127.0.0.1/next\r\nSet-Cookie: b=3; path=/\r\n"
                "Set-Cookie: a=deleted; path=/\r\nContent-Type: text/html; charset=utf-8\r\n\r\n",
                "\xE4\xB8\xAD"}),
        Joined({"https://shop.example.com", "HTTP/1.1 301 Moved\nLocation: /login?back=http://x\n\n", ""}),
        Joined({"example.com/list", "HTTP/1.1 302 Found\r\nLocation: /next\r\n\r\nHTTP/1.1 200 OK\r\n\r\n",
                "<meta charset=utf-8>"})}},
      {"cookies",
       {Joined({"a=1; b=2", "b=3; c=4; "}), Joined({"a=1; flag", "flag=on; "}), Joined({"a = 1 ;　b=2", "x=1; x=1; "})}},
      {"worldtime", {kWorldTimePage, "2016-03-22 08:30", "2016/3/22"}},
      {"picture", {Picture("PNG"), Picture("JPG"), Picture("BMP"), Picture("ICO"), Picture("GIF")}},
      {"ini",
       {Joined({"TradelarkMain", "ConfigKey", "[TradelarkMain]\r\nConfigKey = \"k\"\r\n[5ZoneClock]\r\nA=1\r\n"}),
        Joined({"配置", "键", "[配置]\n键=值\n"})}},
      {"configtext", {kConfig}},
      {"localcopy", {"[t=1458606605][" + kConfig, "[t=9999999999][]["}},
      {"favorites", {"a|1\r\nb|2\nc\r\n\r\nd", "名称|中间|http://b.example/x\r\n店铺|https://Shop.Example/a/b?c=1\r\n名称|"}},
      {"pluginregistry",
       {Joined({"测试.so", kRegistryBlock}),
        Joined({"1.so", "<1.so>[插件名称]单行[/插件名称][插件版本]1[/插件版本][是否嵌入]1[/是否嵌入]"
                        "[是否自启]0[/是否自启][插件说明]单行说明[/插件说明]</1.so>"})}},
      {"updatelist",
       {"[OpenURL]http://site/done[/OpenURL][Explain]新版说明[/Explain][URL]1,http://h/a,local:\\\\TradelarkMain\r\n"
        "0,http://h/b,local:\\\\plug\\b.so\r\n1,http://h/a,local:\\\\a,ABCDEF,extra[/URL]",
        "[URL]0,u,local:\\\\..\\x\r\n0,u,/etc/passwd\r\n0,u,local:\\\\sub/../y[/URL]"}},
  };
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s corpus-folder\n", argv[0]);
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);  // Qt's image writers
  for (const auto& [target, seeds] : Seeds()) {
    const std::string folder = std::string(argv[1]) + "/" + target;
    mkdir(folder.c_str(), 0755);
    for (size_t i = 0; i < seeds.size(); ++i) {
      const std::string path = folder + "/seed-" + std::to_string(i + 1);
      FILE* file = std::fopen(path.c_str(), "wb");
      if (!file || std::fwrite(seeds[i].data(), 1, seeds[i].size(), file) != seeds[i].size()) {
        std::perror(path.c_str());
        return 1;
      }
      std::fclose(file);
    }
  }
  return 0;
}
