// The modal question for a second expression.
#pragma once

#include <QDialog>
#include <QString>

class QFont;
class TExpressionEdit;

// A prompt above an expression field and OK and Cancel below it. The field is a TExpressionEdit,
// as the main window's is: of any length, and text pasted or dropped into it comes in as one line.
// Enter presses OK; Escape and closing the window cancel.
class TExpressionDialog : public QDialog {
  Q_OBJECT

 public:
  // Titled title, asks with prompt, and offers text wholly selected in a field with font.
  TExpressionDialog(QWidget* parent, const QString& title, const QString& prompt, const QString& text,
                    const QFont& font);

  // The text of the field.
  QString Text() const;

 private:
  TExpressionEdit* fField = nullptr;
};
