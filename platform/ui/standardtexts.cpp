/*
 * Loads Qt's own Chinese catalogue from its translations directory and installs it for the whole
 * application if loading succeeds.
 */
#include "platform/ui/standardtexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace platform::ui {

void InstallStandardTexts() {
  // The application object owns the translator, since installTranslator does not.
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(translator);
}

}  // namespace platform::ui
