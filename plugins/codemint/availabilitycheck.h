#pragma once
// The availability check: each ticked code searched on the US marketplace, one a second, on a
// worker that can be paused, resumed and stopped, in a window of its own.
#include "common/text.h"
#include "platform/ui/session.h"

#include <QWidget>

#include <string>
#include <string_view>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

constexpr std::string_view kUsableMark = "    √";
constexpr std::string_view kNotUsableMark = "    ×";

// The US marketplace's product search for the code ([1CodeMint] MarketplaceUsAddress).
std::string UsSearchAddress(std::string_view code);
// True when the search says it matched no product for the code; a code of another length than
// 12 or 13 bytes is not searched and gives false, as does a failed search.
bool QueryCodeUsable(std::string_view code);

// The controls the check works with.
struct CheckControls {
  QListWidget* list;
  QLabel* progressText;
  QProgressBar* progress;
  QPushButton* pause;
  QPushButton* stop;
};

// "批量检查是否可用": standard controls, one item per code. The check starts when the window is
// made and starts anew on the codes given to StartAvailabilityCheck; closing the window stops it
// (and deletes the window).
class AvailabilityCheckWindow : public QWidget {
 public:
  explicit AvailabilityCheckWindow(TextArray checkList);

  // Lists the codes and checks them; a check still running gives way to the new one.
  void StartAvailabilityCheck(TextArray codes);
  void PauseAvailabilityCheck();
  void StopAvailabilityCheck();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void CheckAvailability(const TextArray& codes, int run);

  const CheckControls controls_;
  // Closes as the window goes, before its controls do.
  platform::ui::Session session_;
  platform::Worker& worker_ = session_.NewWorker();
};
