// The modal question for a second expression.
#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>

class QFont;
class QLabel;
class TExpressionEdit;

// A prompt above an expression field and OK and Cancel below it, with an optional line of context
// above the prompt. The field is a TExpressionEdit, as the main window's is: of any length, and text
// pasted or dropped into it comes in as one line. The dialog widens with the text, up to the screen.
// It is modal to its parent's window only. Enter presses OK; Escape and closing the window cancel.
class TExpressionDialog : public QDialog {
  Q_OBJECT

 public:
  // Titled title, asks with prompt, and offers text wholly selected in a field with font; context,
  // when not empty, is shown above the prompt, cut to the screen, whole in its tooltip.
  TExpressionDialog(QWidget* parent, const QString& title, const QString& prompt, const QString& text,
                    const QFont& font, const QString& context = {});

  // The text of the field.
  QString Text() const;
  // Selects the character of the field's text at which the evaluator reported a failure at errorPos.
  void SelectFailure(std::int32_t errorPos);

 private:
  // Widens the field to show its text, up to the screen.
  void FitToText();

  TExpressionEdit* fField = nullptr;
  QLabel* fContext = nullptr;
  QString fContextText;
};
