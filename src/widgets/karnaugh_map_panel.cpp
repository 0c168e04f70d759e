/*
 * Arranges the form switch, the export buttons, a scrolling map and a line of cell text around one
 * TKarnaughMapView, which holds the map and does the drawing. SetMap hands a map to the view,
 * adapts its size and enables or greys out the controls. The switch and outside callers both
 * change the form through ShowProductOfSums, so button and view agree. The exports draw with the
 * view's own Paint at its size hint, so a saved picture has the form and the marked cells of the
 * screen.
 */
#include "karnaugh_map_panel.h"

#include <QBoxLayout>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSvgGenerator>

#include "karnaugh_map_view.h"

namespace {

const QString kPointAtACell = QStringLiteral("Point at a cell for its row and values.");

}  // namespace

TKarnaughMapPanel::TKarnaughMapPanel(QWidget* parent) : QWidget(parent) {
  fSum = new QRadioButton(QStringLiteral("&Sum of products (ones)"), this);
  fSum->setObjectName(QStringLiteral("SumOfProducts"));
  fProduct = new QRadioButton(QStringLiteral("&Product of sums (zeros)"), this);
  fProduct->setObjectName(QStringLiteral("ProductOfSums"));
  fSum->setChecked(true);
  fExportPng = new QPushButton(QStringLiteral("Export P&NG..."), this);
  fExportPng->setObjectName(QStringLiteral("ExportPng"));
  fExportSvg = new QPushButton(QStringLiteral("Export S&VG..."), this);
  fExportSvg->setObjectName(QStringLiteral("ExportSvg"));
  // In a dialog an auto-default button could answer Enter and open a file dialog.
  for (QPushButton* button : {fExportPng, fExportSvg}) button->setAutoDefault(false);

  fView = new TKarnaughMapView;
  fView->setObjectName(QStringLiteral("Map"));
  fView->setAccessibleName(QStringLiteral("Karnaugh map"));
  fScroll = new QScrollArea(this);
  fScroll->setObjectName(QStringLiteral("MapArea"));
  fScroll->setAccessibleName(QStringLiteral("Karnaugh map"));
  // The scroll area takes ownership of the view, which was made without a parent.
  fScroll->setWidget(fView);
  fScroll->setWidgetResizable(true);
  fScroll->setBackgroundRole(QPalette::Base);
  fScroll->setAlignment(Qt::AlignCenter);

  fCell = new QLabel(this);
  fCell->setObjectName(QStringLiteral("Cell"));
  fCell->setTextFormat(Qt::PlainText);
  fCell->setAccessibleName(QStringLiteral("The cell pointed at"));

  auto* controls = new QHBoxLayout;
  controls->addWidget(fSum);
  controls->addWidget(fProduct);
  controls->addStretch();
  controls->addWidget(fExportPng);
  controls->addWidget(fExportSvg);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(controls);
  layout->addWidget(fScroll, 1);
  layout->addWidget(fCell);

  // The two buttons share a parent and so exclude each other: fProduct's signal alone reports a
  // switch either way.
  connect(fProduct, &QRadioButton::toggled, this, &TKarnaughMapPanel::ShowProductOfSums);
  connect(fView, &TKarnaughMapView::CellHovered, this, [this](const QString& text) {
    // An empty text means no cell; the last cell's line then stays readable.
    if (!text.isEmpty()) fCell->setText(text);
  });
  connect(fExportPng, &QPushButton::clicked, this, [this] { ExportClicked(false); });
  connect(fExportSvg, &QPushButton::clicked, this, [this] { ExportClicked(true); });
  SetMap(nullptr);
}

void TKarnaughMapPanel::SetMap(std::shared_ptr<const TKarnaughMap> map) {
  // Noted before the move below, which leaves map null.
  const bool shown = map != nullptr;
  fView->SetMap(std::move(map));
  // The scroll area stretches the view but respects its minimum size, so a map larger than the
  // area scrolls instead of being squeezed.
  fView->setMinimumSize(fView->sizeHint());
  fCell->setText(shown ? kPointAtACell : QString());
  for (QWidget* control : {static_cast<QWidget*>(fSum), static_cast<QWidget*>(fProduct),
                           static_cast<QWidget*>(fExportPng), static_cast<QWidget*>(fExportSvg)})
    control->setEnabled(shown);
}

const TKarnaughMap* TKarnaughMapPanel::Map() const { return fView->Map(); }

void TKarnaughMapPanel::ShowProductOfSums(bool productOfSums) {
  // Checking a button fires fProduct's toggled signal, which calls this method again. By then the
  // button matches, so the nested call goes on to the view, and the outer one finds the form
  // already set.
  if (fProduct->isChecked() != productOfSums) (productOfSums ? fProduct : fSum)->setChecked(true);
  fView->SetProductOfSums(productOfSums);
  fView->setMinimumSize(fView->sizeHint());
}

QSize TKarnaughMapPanel::WholeMapSize() const {
  // The legends of the two forms differ in length: the larger of the two drawings.
  const bool shown = fView->ProductOfSums();
  // sizeHint answers for the current form only, so the view is switched for a moment and put back.
  // Sizes of 500 by 300 and 420 by 340 give 500 by 340.
  fView->SetProductOfSums(!shown);
  const QSize other = fView->sizeHint();
  fView->SetProductOfSums(shown);
  return fView->sizeHint().expandedTo(other);
}

void TKarnaughMapPanel::CouldNotWrite(const QString& fileName) {
  QMessageBox::warning(this, window()->windowTitle(), QStringLiteral("Could not write ") + fileName);
}

bool TKarnaughMapPanel::ExportPng(const QString& fileName, bool quiet) {
  QImage image(fView->sizeHint(), QImage::Format_ARGB32);
  image.fill(Qt::white);
  {
    // The block ends the painter before the image is saved.
    QPainter painter(&image);
    fView->Paint(painter);
  }
  if (image.save(fileName, "PNG")) return true;
  if (!quiet) CouldNotWrite(fileName);
  return false;
}

bool TKarnaughMapPanel::ExportSvg(const QString& fileName, bool quiet) {
  QSvgGenerator generator;
  generator.setFileName(fileName);
  generator.setSize(fView->sizeHint());
  generator.setViewBox(QRect(QPoint(0, 0), fView->sizeHint()));
  generator.setTitle(QStringLiteral("Karnaugh map"));
  QPainter painter;
  if (painter.begin(&generator)) {
    fView->Paint(painter);
    if (painter.end()) return true;
  }
  if (!quiet) CouldNotWrite(fileName);
  return false;
}

void TKarnaughMapPanel::ExportClicked(bool svg) {
  const QString fileName = QFileDialog::getSaveFileName(
      this, svg ? QStringLiteral("Export SVG") : QStringLiteral("Export PNG"),
      svg ? QStringLiteral("karnaugh-map.svg") : QStringLiteral("karnaugh-map.png"),
      svg ? QStringLiteral("SVG images (*.svg)") : QStringLiteral("PNG images (*.png)"));
  // An empty name means the dialog was cancelled.
  if (fileName.isEmpty()) return;
  if (svg)
    ExportSvg(fileName);
  else
    ExportPng(fileName);
}
