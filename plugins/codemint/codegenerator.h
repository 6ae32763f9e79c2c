#pragma once
// The code generator's handlers: the cloud rules at start, the EAN and UPC runs, the random
// boxes, the code list's copy, export and drawing, the clearing of the used-start files and
// the availability check's start.
#include "common/text.h"
#include "platform/ui/session.h"
#include "plugins/codemint/availabilitycheck.h"
#include "plugins/codemint/cloudrules.h"

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <string>
#include <string_view>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSlider;
namespace platform {
class DrawingBoardWidget;
}
namespace platform::ui {
class Timer;
}

constexpr std::string_view kEanUsedStartFile = "已使用EAN.txt";
constexpr std::string_view kUpcUsedStartFile = "已使用UPC.txt";

// The controls the generator works with.
struct GeneratorControls {
  // One page's, the EAN page's or the UPC page's.
  struct Page {
    QWidget* frame;
    QComboBox* choice;
    QLineEdit* manufacturer;
    QLineEdit* product;
    QAbstractButton* random;
    QLineEdit* count;
    QSlider* slider;
    QLabel* total;
    QAbstractButton* run;
    QAbstractButton* allNew;
    QLabel* status;
  };
  QAbstractButton* showEan;
  QAbstractButton* showUpc;
  QCheckBox* blockUsed;
  QAbstractButton* clearBlocked;
  QWidget* waiting;
  QListWidget* codeList;
  QCheckBox* selectAll;
  QAbstractButton* exportPictures;
  QAbstractButton* exportTxt;
  QAbstractButton* copy;
  QAbstractButton* check;
  QAbstractButton* clearList;
  QLineEdit* drawnCode;
  QAbstractButton* draw;
  platform::DrawingBoardWidget* board;
  QWidget* overlay;
  QLabel* overlayText;
  platform::ui::Timer* rulesTimer;
  Page ean;
  Page upc;
};

class CodeGenerator : public QObject {
  Q_OBJECT
 public:
  CodeGenerator(platform::ui::Window* window, const GeneratorControls& controls);
  // The check window is a top-level window of its own: it goes with the generator.
  ~CodeGenerator() override;

  // Connects the handlers, hides the code list and starts the timer that loads the rules.
  void InitGeneratorWindow();
  // The start-up work, once: the overlay shows while a worker waits a second and reads both
  // rule files; the results fill the choice boxes on the window thread, the countries by batches.
  void LoadCloudRules();

  void GenerateEanCodes(bool allNew);
  void GenerateUpcCodes(bool allNew);
  void AllNewEanStart();
  void AllNewUpcStart();
  void RandomEanManufacturer();
  void RandomEanProduct();
  void RandomUpcManufacturer();
  void RandomUpcProduct();

  void DrawSelectedCode();
  void ExportCheckedCodes();
  void ClearBlockedRanges();
  void ConfirmAvailabilityCheck();

  const CountryTable& Countries() const { return countryTable_; }
  AvailabilityCheckWindow* CheckWindow() const { return checkWindow_; }

 private:
  struct Page;
  static const Page kEanPage;
  static const Page kUpcPage;

  void Generate(const Page& page, bool allNew);
  // False, after a notice, when the page's choice box holds nothing to start a run from.
  bool HasChoices(const Page& page);
  // False when there is nothing to start from.
  bool AllNewStart(const Page& page);
  void ApplyCloudRules(CountryTable countries, const TextArray& numberSystems);
  // Lists the country table's names from entry `first` on, a batch per call.
  void ListCountries(size_t first);
  std::int64_t LoadTotal(std::string_view section, QLabel* label);

  QWidget* window_;
  const GeneratorControls controls_;
  bool rulesLoaded_ = false;
  CountryTable countryTable_;
  std::int64_t eanTotal_ = 0;
  std::int64_t upcTotal_ = 0;
  TextArray checkList_;
  QPointer<AvailabilityCheckWindow> checkWindow_;
  platform::ui::Session session_;
  platform::Worker& rulesWorker_ = session_.NewWorker();
};
