// Sorvel3, the hand-off edition: the application and its composition root
// (handoff/program.h).
#include <QApplication>

#include "desktop/qtdesktop.h"
#include "handoff/program.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Sorvel3"));
  QApplication::setApplicationVersion(QStringLiteral("3.0.0"));
  sorvel::ui::InstallJapaneseQtTexts(app);

  sorvel::handoff::Program program;
  program.window.show();
  return app.exec();
}
