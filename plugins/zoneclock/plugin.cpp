/*
 * Describes the world clock plugin as tagged text, one field per line.
 */
#include "plugins/contract/plugin.h"

const PluginDefinition ThisPlugin = {
    "[插件名称]世界时间[/插件名称]\r\n"
    "[插件版本]1[/插件版本]\r\n"
    "[是否嵌入]1[/是否嵌入]\r\n"
    "[是否自启]0[/是否自启]\r\n"
    "[插件说明]提供世界实时时间[/插件说明]",
    /*keepsHostTexts=*/false,
};
