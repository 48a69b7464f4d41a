// The start-up reference for both programs: a main window with a menu bar, a
// toolbar and one Japanese label, the least a window of their kind shows.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QToolBar>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("bare"));
  window.menuBar()->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"))->addAction(QStringLiteral("開く"));
  window.addToolBar(QStringLiteral("tools"))->addAction(QStringLiteral("開く"));
  window.setCentralWidget(new QLabel(QStringLiteral("全てよし")));
  window.resize(772, 480);
  window.show();
  return app.exec();
}
