// O7090: the program for the LA-7050/LA-7090 logic analyzers. Loading the
// main window runs the whole start-up.

#include "forms/form.h"
#include "forms/instance.h"
#include "shell/qvd83.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("O7090"));
  forms::Instance<Qvd83>::get();
  const int code = QApplication::exec();
  forms::unloadAll();  // windows go before the application object
  return code;
}
