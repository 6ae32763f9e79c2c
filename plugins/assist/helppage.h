#pragma once
// The help page: the program's name and version, the product's web site, the updater and the
// two customer-service chats.
#include <array>
#include <string>
#include <string_view>

class QAbstractButton;
class QLabel;
class QWidget;

// The controls the help page works with.
struct HelpControls {
  QWidget* frame;
  QLabel* about;
  QAbstractButton* visitSite;
  QAbstractButton* update;
  QLabel* firstChat;
  QLabel* secondChat;
};

// Settings of [9zAssist] in the host's setup.ini.
std::string ProductSiteAddress();
std::string ChatServiceAddress();
// The two customer-service contacts (of the first and the second chat picture); a missing one is
// empty.
std::array<std::string, 2> ServiceChatContacts();
// The messaging service's chat link of a contact.
std::string ServiceChatLink(std::string_view contact);

// The window's creation: caption and the program-information text.
void ShowAbout(QWidget* window, const HelpControls& controls);
void VisitOfficialSite();
// Starts the program folder's updater without arguments and does not wait for it.
void RunUpdater();
// Opens the chat with a contact; an empty contact opens nothing.
void ShowServiceChat(std::string_view contact);

// Binds the handlers to the window's controls.
void ConnectHelpPage(QWidget* window, const HelpControls& controls);
