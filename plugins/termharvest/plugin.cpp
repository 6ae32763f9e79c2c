/*
 * Describes the plugin as tagged text, one field to a line, plus one flag.
 */
#include "plugins/contract/plugin.h"

const PluginDefinition ThisPlugin = {
    "[插件名称]关键字推荐[/插件名称]\r\n"
    "[插件版本]1[/插件版本]\r\n"
    "[是否嵌入]1[/是否嵌入]\r\n"
    "[是否自启]1[/是否自启]\r\n"
    "[插件说明]支持谷歌、百度、淘宝、美国亚马逊、中国亚马逊、日本亚马逊、英国亚马逊、速卖通等电商关键字查询，支持导出亚马逊格式[/插件说明]",
    /*keepsHostTexts=*/false,
};
