/*
 * Holds the Karnaugh map last set and shows it in a panel under a note. The note carries the usage
 * hint, the reason why there is no map, or how to read the one shown. A map that is not DONE is
 * stored too, though the panel gets none, because ResultText takes the reason from it.
 */
#include "kmap_pane.h"

#include <QBoxLayout>
#include <QLabel>

#include "ansi_text.h"
#include "karnaugh_map_panel.h"
#include "karnaugh_map_view.h"

TKarnaughMapPane::TKarnaughMapPane(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("KarnaughMapPane"));
  fNote = new QLabel(this);
  fNote->setObjectName(QStringLiteral("MapNote"));
  fNote->setWordWrap(true);
  // Keeps QLabel from guessing the format and reading a note as rich text.
  fNote->setTextFormat(Qt::PlainText);
  fNote->setTextInteractionFlags(Qt::TextSelectableByMouse);
  fPanel = new TKarnaughMapPanel(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(fNote);
  layout->addWidget(fPanel, 1);
  Clear();
}

void TKarnaughMapPane::Clear() {
  fMap.reset();
  fPanel->SetMap(nullptr);
  fNote->setText(
      QStringLiteral("Analyse > Karnaugh Map (Ctrl+Shift+K) draws the map of the expression, up to 6 "
                     "variables, with a loop around each group of its minimal sum of products, or of "
                     "its minimal product of sums on the zeros."));
}

void TKarnaughMapPane::SetMap(std::shared_ptr<const TKarnaughMap> map) {
  fMap = std::move(map);
  if (fMap->Status != TAnalysisStatus::DONE) {
    // Takes away an earlier map, which would otherwise stand under a note about this one.
    fPanel->SetMap(nullptr);
    fNote->setText(DecodeWindows1252(fMap->Note));
    return;
  }
  fPanel->SetMap(fMap);
  fNote->setText(
      QStringLiteral("Neighbouring cells, the first and the last of a row or column too, "
                     "differ in one variable."));
}

QString TKarnaughMapPane::ResultText() const {
  if (!fMap) return {};
  if (fMap->Status != TAnalysisStatus::DONE) return DecodeWindows1252(fMap->Note);
  // Asks the view which form is switched on, so the text follows the user's choice at the time of
  // the call.
  QString text =
      DecodeWindows1252(KarnaughMapText(*fMap, fPanel->View()->ProductOfSums(), TTableFormat::TEXT));
  while (text.endsWith(QLatin1Char('\n'))) text.chop(1);
  return text;
}
