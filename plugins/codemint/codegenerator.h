#pragma once
// The code generator's handlers: the cloud rules at start, the EAN and UPC runs, the random
// boxes, the code list's copy, export and drawing, the clearing of the used-start files and
// the availability check's start.
#include "common/text.h"
#include "platform/worker.h"
#include "plugins/codemint/availabilitycheck.h"
#include "plugins/codemint/cloudrules.h"

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <string>
#include <string_view>

class QListWidget;

constexpr std::string_view kEanUsedStartFile = "已使用EAN.txt";
constexpr std::string_view kUpcUsedStartFile = "已使用UPC.txt";

class CodeGenerator : public QObject {
 public:
  // Create it before the window's controls, so that it goes first when the window is destroyed.
  explicit CodeGenerator(QWidget* window);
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
  std::int64_t LoadTotal(std::string_view section, std::string_view label);
  QWidget* Control(std::string_view name) const;
  std::string Text(std::string_view name) const;
  void SetText(std::string_view name, std::string_view text);

  QWidget* window_;
  QListWidget* codeList_ = nullptr;
  bool rulesLoaded_ = false;
  CountryTable countryTable_;
  std::int64_t eanTotal_ = 0;
  std::int64_t upcTotal_ = 0;
  TextArray checkList_;
  QPointer<AvailabilityCheckWindow> checkWindow_;
  platform::Worker rulesWorker_;
};
