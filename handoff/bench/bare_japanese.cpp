// A second reference: the bare main window with one line of Japanese text, to
// show what loading the Japanese fonts alone costs.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("bare"));
  window.setCentralWidget(new QLabel(QStringLiteral("全てよし")));
  window.resize(772, 480);
  window.show();
  return app.exec();
}
