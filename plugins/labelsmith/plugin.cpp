#include "plugins/contract/plugin.h"

const PluginDefinition ThisPlugin = {
    "[插件名称]条形码编辑器[/插件名称]\r\n"
    "[插件版本]1[/插件版本]\r\n"
    "[是否嵌入]1[/是否嵌入] 嵌入式不支持自启\r\n"
    "[是否自启]1[/是否自启]\r\n"
    "[插件说明]条形码编辑插件[/插件说明]",
    /*keepsHostTexts=*/true,
};
