// A read-only text of any length: shown cut when long, whole in Copy All and Save....
#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// Shows a result's lines. Text of more than kMostShown characters is shown cut, with a note of how
// much more there is; Copy All puts the whole text on the clipboard and Save... writes it to a file.
class TLongTextView : public QWidget {
  Q_OBJECT

 public:
  static constexpr qsizetype kMostShown = 10'000;

  // name is the accessible name of the text, and the start of the buttons' names.
  TLongTextView(const QString& name, QWidget* parent = nullptr);

  void SetText(const QString& text);
  const QString& Text() const { return fText; }
  // Whether the text is shown cut.
  bool Shortened() const { return fText.size() > kMostShown; }
  QPlainTextEdit* Shown() const { return fShown; }
  QPushButton* CopyButton() const { return fCopy; }

  void CopyAll() const;
  // Asks for a file and writes the whole text to it, in UTF-8.
  void Save();

 private:
  QString fText;
  QPlainTextEdit* fShown = nullptr;
  QLabel* fNote = nullptr;
  QPushButton* fCopy = nullptr;
  QPushButton* fSave = nullptr;
};

// Writes text to fileName in UTF-8, under a temporary name until complete; an empty string when it
// worked, otherwise why not.
QString WriteTextFile(const QString& fileName, const QString& text);
