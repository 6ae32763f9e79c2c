#include "plugins/contract/plugin.h"

const PluginDefinition ThisPlugin = {
    "[插件名称]UPC条码生成器[/插件名称]\r\n"
    "[插件版本]1[/插件版本]\r\n"
    "[是否嵌入]1[/是否嵌入]\r\n"
    "[是否自启]1[/是否自启]\r\n"
    "[插件说明]UPC生成器 批量生成UPC和EAN码，五秒一万条生成速度，自动去重复。[/插件说明]",
    /*keepsHostTexts=*/false,
};
