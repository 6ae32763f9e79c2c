/*
 * Reads addresses and chat contacts from the host's setup.ini, builds links from them and hands
 * these to the system shell. ConnectHelpPage ties the buttons to these actions directly and makes
 * the two picture labels clickable through an event filter. No setting is cached, as each handler
 * reads what it needs when it runs. ShowAbout stands apart from the handlers and fills in the
 * texts.
 */
#include "plugins/assist/helppage.h"

#include "common/text.h"
#include "platform/ini.h"
#include "platform/process.h"
#include "platform/programfolder.h"
#include "platform/ui/controls.h"
#include "plugins/contract/plugin.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMouseEvent>

#include <functional>

namespace {

constexpr std::string_view kSettingsSection = "9zAssist";

std::string Setting(std::string_view key, std::string_view defaultValue) {
  return platform::ReadIni(HostFolder + "\\setup.ini", kSettingsSection, key, defaultValue);
}

// Strips blanks alone; tabs and line breaks at the ends stay.
std::string TrimSpaces(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return std::string(text);
}

// A click on a picture: the left button pressed and released on it.
class PictureClick : public QObject {
 public:
  // The picture is the parent, so the filter is deleted along with it and callers can drop the
  // pointer that new returns.
  PictureClick(QWidget* picture, std::function<void()> handler) : QObject(picture), handler_(std::move(handler)) {
    picture->installEventFilter(this);
    picture->setCursor(Qt::PointingHandCursor);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      const auto* picture = static_cast<QWidget*>(watched);
      // Qt sends the release to the widget that was pressed even when the cursor has left it, so
      // the position is checked: dragging off the picture before letting go cancels the click.
      if (mouse->button() == Qt::LeftButton && picture->rect().contains(mouse->position().toPoint())) handler_();
    }
    // The event is only observed, and the label still gets it.
    return false;
  }

 private:
  std::function<void()> handler_;
};

}  // namespace

std::string ProductSiteAddress() { return Setting("ProductSiteAddress", "https://www.velmora.cn"); }

std::string ChatServiceAddress() { return Setting("ChatServiceAddress", "http://wpa.qq.com"); }

std::array<std::string, 2> ServiceChatContacts() {
  const std::string contacts = Setting("ServiceChatContacts", "");
  const int comma = FindText(contacts, ",");
  // Without a comma the whole setting is the first contact and the second picture has none.
  if (comma < 0) return {TrimSpaces(contacts), ""};
  // The position from FindText is used as counted from 1. In "111, 222" the comma is at 4, so the
  // first part is the 3 bytes before it and the second starts at offset 4, where the blank is then
  // trimmed.
  return {TrimSpaces(std::string_view(contacts).substr(0, static_cast<size_t>(comma - 1))),
          TrimSpaces(std::string_view(contacts).substr(static_cast<size_t>(comma)))};
}

std::string ServiceChatLink(std::string_view contact) {
  return ChatServiceAddress() + "/msgrd?v=3&uin=" + std::string(contact) + "&site=qq&menu=yes";
}

void ShowAbout(QWidget* window, const HelpControls& controls) {
  const std::string name = PluginName();
  // The name is set twice because the window's caption and the title drawn by the skin frame are
  // separate texts.
  platform::ui::SetText(window, name);
  platform::ui::SetText(controls.frame, name);
  platform::ui::SetText(controls.about, "程序名称：" + HostTitle + "\r\n\r\n" + "程序版本：" + HostVersion + "\r\n\r\n");
}

void VisitOfficialSite() { platform::OpenWithShell(ProductSiteAddress()); }

void RunUpdater() { platform::StartProgram(HostFolder + "\\Update" + std::string(platform::kProgramSuffix)); }

void ShowServiceChat(std::string_view contact) {
  if (contact.empty()) return;
  platform::OpenWithShell(ServiceChatLink(contact));
}

void ConnectHelpPage(QWidget* window, const HelpControls& controls) {
  // With the window as context, Qt drops these connections when the window is destroyed.
  QObject::connect(controls.visitSite, &QAbstractButton::clicked, window, &VisitOfficialSite);
  QObject::connect(controls.update, &QAbstractButton::clicked, window, &RunUpdater);
  // The contacts are read at the click, so a changed setting takes effect at once.
  new PictureClick(controls.firstChat, [] { ShowServiceChat(ServiceChatContacts()[0]); });
  new PictureClick(controls.secondChat, [] { ShowServiceChat(ServiceChatContacts()[1]); });
}
