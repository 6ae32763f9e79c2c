#include "plugins/contract/plugin.h"

const PluginDefinition ThisPlugin = {
    "[插件名称]整句翻译[/插件名称]\r\n"
    "[插件版本]1[/插件版本]\r\n"
    "[是否嵌入]1[/是否嵌入]\r\n"
    "[是否自启]1[/是否自启]\r\n"
    "[插件说明]采用百度翻译引擎翻译文章，方便外贸[/插件说明]",
    /*keepsHostTexts=*/false,
};
