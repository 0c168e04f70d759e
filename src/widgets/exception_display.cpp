#include "exception_display.h"

#include <QCoreApplication>
#include <QMessageBox>

#include "ansi_text.h"

void ShowException(QWidget* parent, std::string_view message) {
  QString text = DecodeWindows1252(message);
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') text += QLatin1Char('.');
  // The program sets no title of its own, so the box carries the default one: the program's name.
  QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), text, QMessageBox::Ok, parent);
  box.exec();
  // Back to the window that the box blocked, whether or not a window manager does it.
  if (parent && parent->isVisible()) parent->activateWindow();
}
