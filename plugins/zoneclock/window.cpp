// The world clock's window: one panel per city, left to right, on a background picture each.
#include "platform/ui/timer.h"
#include "plugins/contract/plugin.h"
#include "plugins/zoneclock/worldclock.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPainter>

using platform::ui::Kind;
using platform::ui::Require;

namespace {

// The parts of a city's panel that ClockCity does not supply. Entries are matched by position:
// entry i is used with ClockCities[i], so the two tables must keep the same order, and this one
// needs an entry for every city.
struct CityPanel {
  // Serves both as the control's name in the table and as the key for finding it again.
  const char* captionLabel;
  const char* caption;
  const char* accent;
};
constexpr CityPanel kCityPanels[] = {
    {"透明标签_美国时间3", "中国北京时间", "#e0483e"},
    {"透明标签_美国时间2", "美国太平洋时间", "#2f6fc4"},
    {"透明标签_美国时间4", "英国伦敦时间", "#7a4fc4"},
    {"透明标签_美国时间5", "日本东京时间", "#d9467a"},
};
// The labels inside a panel repeat the width of 191 as a number, so a new width has to be carried
// over to them.
constexpr QSize kPanelSize(191, 400);

// Draws a rounded card whose shade runs from a light tint of the accent at the top to white at 45%
// of the height, 180 of 400 pixels, and stays white below. A 6-pixel bar in the full accent is
// drawn last, over the card's top edge.
QImage PanelPicture(const QColor& accent) {
  QImage image(kPanelSize, QImage::Format_ARGB32);
  // A new QImage holds undefined pixels. Clearing it also leaves the corners outside the rounded
  // card transparent.
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // The half-pixel inset centres the one-pixel outline on whole pixels, so the straight edges come
  // out sharp and none of the line is cut off at the border.
  const QRectF card(0.5, 0.5, kPanelSize.width() - 1, kPanelSize.height() - 1);
  QLinearGradient shade(0, 0, 0, kPanelSize.height());
  shade.setColorAt(0, accent.lighter(185));
  shade.setColorAt(0.45, Qt::white);
  p.setPen(QColor("#dfe4ea"));
  p.setBrush(shade);
  p.drawRoundedRect(card, 8, 8);
  // Without this the bar would get the card's grey outline too.
  p.setPen(Qt::NoPen);
  p.setBrush(accent);
  p.drawRoundedRect(QRectF(0, 0, kPanelSize.width(), 6), 3, 3);
  return image;
}

}  // namespace

// Collects all controls in one table, creates the window from it, and only then looks the controls
// up by name to fill the clock's set and draw the panels.
QWidget* CreatePluginWindow() {
  std::vector<platform::ui::ControlSpec> controls = {
      {"标签EX累计生成3", Kind::Label, {30, 30, 400, 36}, "世界时间", {}, "title"},
  };
  for (size_t i = 0; i < ClockCities.size(); ++i) {
    const ClockCity& city = ClockCities[i];
    const std::string picture = "图片框EX" + std::to_string(i + 1);
    // Panels start at x 30, 235, 440 and 645, which leaves 14 pixels between them. The other
    // controls name the picture as their parent, so their coordinates count from the panel's
    // corner and are the same for each city.
    const std::vector<platform::ui::ControlSpec> panel = {
        {picture, Kind::PictureBox, {30 + static_cast<int>(i) * 205, 88, kPanelSize.width(), kPanelSize.height()}},
        {kCityPanels[i].captionLabel, Kind::TransparentLabel, {0, 24, 191, 28}, kCityPanels[i].caption, picture, "status"},
        {std::string(city.dateLabel), Kind::TransparentLabel, {0, 88, 191, 26}, {}, picture},
        {std::string(city.timeLabel), Kind::TransparentLabel, {0, 118, 191, 50}, {}, picture, "clock"},
        {std::string(city.zoneLabel), Kind::TransparentLabel, {12, 186, 167, 96}, {}, picture, "hint"},
        {std::string(city.button), Kind::Button, {16, 336, 159, 36}, "设置系统时间为此时间", picture, "primary"},
    };
    controls.insert(controls.end(), panel.begin(), panel.end());
  }
  controls.push_back({"透明标签_美国时间6", Kind::TransparentLabel, {30, 512, 806, 26},
                      "中国时间采用国家授时中心时间，所有时间均为Amazon官方时间", {}, "hint"});
  // A timer shows nothing, so it has no rectangle; it is in the table so that it can be found by
  // name like the rest.
  controls.push_back({"时钟1", Kind::Timer});
  platform::ui::Window* window = NewPluginWindow(controls);

  // The cities start out empty and are filled in the loop below, which has to finish before the
  // clock receives the set.
  ClockControls clock = {.cities = {}, .ticker = Require<platform::ui::Timer>(window, "时钟1")};
  for (size_t i = 0; i < ClockCities.size(); ++i) {
    const ClockCity& city = ClockCities[i];
    clock.cities[i] = {
        .date = Require<QLabel>(window, city.dateLabel),
        .time = Require<QLabel>(window, city.timeLabel),
        .zone = Require<QLabel>(window, city.zoneLabel),
        .button = Require<QAbstractButton>(window, city.button),
    };
    // The name is put together just as in the first loop, counting from 1, and both places must
    // agree for the picture to be found.
    platform::ui::SetPicture(Require<QLabel>(window, "图片框EX" + std::to_string(i + 1)),
                             PanelPicture(QColor(kCityPanels[i].accent)));
    for (QLabel* label : {Require<QLabel>(window, kCityPanels[i].captionLabel), clock.cities[i].date,
                          clock.cities[i].time, clock.cities[i].zone}) {
      label->setAlignment(Qt::AlignCenter);
    }
  }
  (new WorldClock(window, clock))->InitClockWindow();
  return window;
}
