// A small plug-in for the host's tests; TEST_EMBEDDED and TEST_ONE_LINE pick its descriptor.
#include "plugins/contract/plugin.h"

#define TEST_STR2(x) #x
#define TEST_STR(x) TEST_STR2(x)

const PluginDefinition ThisPlugin = {
#if TEST_ONE_LINE
    "[插件名称]单行[/插件名称][插件版本]1[/插件版本][是否嵌入]1[/是否嵌入][是否自启]0[/是否自启][插件说明]单行说明[/插件说明]",
#else
    "[插件名称]测试插件[/插件名称]\r\n[插件版本]1[/插件版本]\r\n[是否嵌入]" TEST_STR(TEST_EMBEDDED)
    "[/是否嵌入]\r\n[是否自启]0[/是否自启]\r\n[插件说明]测试[/插件说明]",
#endif
    false,
};

QWidget* CreatePluginWindow() { return NewPluginWindow({}); }
