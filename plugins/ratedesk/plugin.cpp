/*
 * Defines the plugin's descriptor: tagged text lines plus one flag.
 */
#include "plugins/contract/plugin.h"

const PluginDefinition ThisPlugin = {
    "[插件名称]汇率换算[/插件名称]\r\n"
    "[插件版本]1[/插件版本]\r\n"
    "[是否嵌入]1[/是否嵌入]\r\n"
    "[是否自启]0[/是否自启]\r\n"
    "[插件说明]强大的实时汇率换算工具[/插件说明]",
    /*keepsHostTexts=*/false,
};
