// The tool's window; its contents come with the tool itself.
#include "plugins/contract/plugin.h"

using platform::ui::Kind;

QWidget* CreatePluginWindow() {
  return NewPluginWindow({
      {"标签EX_名称", Kind::Label, {32, 28, 802, 36}, PluginName(), {}, "title"},
      {"标签EX_说明", Kind::Label, {32, 72, 802, 48}, PluginDescription(), {}, "hint"},
  });
}
