// The start-up baseline: a bare Qt 6 main window, built like Sorvel3.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("bare"));
  window.resize(772, 480);
  window.show();
  return app.exec();
}
