// The translator's window: languages and options on top, source and result side by side, the
// buttons below and the credentials panel, hidden until asked for.
#include "plugins/contract/plugin.h"
#include "plugins/lingo/translator.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

using platform::ui::Kind;
using platform::ui::Require;

QWidget* CreatePluginWindow() {
  platform::ui::Window* window = NewPluginWindow({
      {"标签EX_名称", Kind::Label, {30, 18, 300, 36}, PluginName(), {}, "title"},
      {"超级按钮EX1", Kind::SuperButton, {736, 22, 100, 30}, "翻译设置"},
      {"标签1", Kind::Label, {30, 70, 30, 24}, "从"},
      {"组合框1", Kind::ComboBox, {60, 66, 140, 30}},
      {"标签2", Kind::Label, {214, 70, 50, 24}, "翻译为"},
      {"组合框2", Kind::ComboBox, {266, 66, 140, 30}},
      {"选择框2", Kind::CheckBox, {441, 68, 140, 26}, "原文译文对照显示"},
      {"选择框1", Kind::CheckBox, {591, 68, 140, 26}, "自动复制翻译结果"},
      {"编辑框_原文", Kind::MultiLineEdit, {30, 108, 395, 384}},
      {"编辑框_结果", Kind::MultiLineEdit, {441, 108, 395, 384}},
      {"按钮3", Kind::Button, {30, 508, 100, 34}, "翻译", {}, "primary"},
      {"按钮5", Kind::Button, {140, 508, 100, 34}, "导入TXT"},
      {"按钮1", Kind::Button, {250, 508, 100, 34}, "翻译网站"},
      {"透明标签2", Kind::TransparentLabel, {441, 512, 395, 26}, "", {}, "status"},
      {"外形框EX1", Kind::Panel, {486, 60, 350, 150}, "", {}, "card"},
      {"标签3", Kind::Label, {16, 18, 60, 24}, "APPID：", "外形框EX1"},
      {"编辑框_APPID", Kind::EditBox, {80, 14, 254, 30}, "", "外形框EX1"},
      {"标签4", Kind::Label, {16, 56, 60, 24}, "密钥：", "外形框EX1"},
      {"编辑框_密钥", Kind::EditBox, {80, 52, 254, 30}, "", "外形框EX1"},
      {"按钮2", Kind::Button, {234, 102, 100, 32}, "确定", "外形框EX1", "primary"},
  });
  const TranslatorControls controls = {
      .source = Require<QPlainTextEdit>(window, "编辑框_原文"),
      .result = Require<QPlainTextEdit>(window, "编辑框_结果"),
      .sourceLanguage = Require<QComboBox>(window, "组合框1"),
      .targetLanguage = Require<QComboBox>(window, "组合框2"),
      .sideBySide = Require<QCheckBox>(window, "选择框2"),
      .autoCopy = Require<QCheckBox>(window, "选择框1"),
      .busyText = Require<QLabel>(window, "透明标签2"),
      .translate = Require<QAbstractButton>(window, "按钮3"),
      .translateSite = Require<QAbstractButton>(window, "按钮1"),
      .importTxt = Require<QAbstractButton>(window, "按钮5"),
      .showCredentials = Require<QAbstractButton>(window, "超级按钮EX1"),
      .credentials = Require<QWidget>(window, "外形框EX1"),
      .appId = Require<QLineEdit>(window, "编辑框_APPID"),
      .secretKey = Require<QLineEdit>(window, "编辑框_密钥"),
      .saveCredentials = Require<QAbstractButton>(window, "按钮2"),
  };
  controls.secretKey->setEchoMode(QLineEdit::Password);
  controls.credentials->hide();
  (new Translator(window, controls))->InitTranslatorWindow();
  return window;
}
