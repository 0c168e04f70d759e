#include "truth_table_window.h"

#include <QBoxLayout>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <algorithm>
#include <string_view>

#include "ansi_text.h"
#include "background_job.h"
#include "exception_display.h"
#include "table_file.h"
#include "truth_table_model.h"
#include "truth_table_view.h"
#include "windows1252.h"

namespace {

// Of a longer expression the title and the label consider only this many characters: no window
// is wide enough for more, and eliding a text of megabytes would take long.
constexpr std::size_t kMostShownChars = 2000;
// A clipboard of more would run to hundreds of megabytes; Export CSV... takes any size.
constexpr qint64 kMaxCopiedCells = qint64{1} << 22;
// An export larger than this asks first.
constexpr double kAskAboveBytes = 100.0 * 1000 * 1000;

QString RowsText(std::uint64_t rows) { return CountText(rows, "row"); }

// The filters in the order of the combo box.
constexpr TRowFilter kFilters[] = {TRowFilter::ALL, TRowFilter::TRUE_ROWS, TRowFilter::FALSE_ROWS};

}  // namespace

TTruthTableWindow::TTruthTableWindow(QWidget* parent, const QString& expression,
                                     std::shared_ptr<const TTruthTableRows> table,
                                     std::vector<std::string> spellings)
    : QWidget(parent, Qt::Window), fTable(std::move(table)) {
  setObjectName(QStringLiteral("TruthTable"));
  setAttribute(Qt::WA_DeleteOnClose);
  fExpression = Shown(expression);
  const std::u16string_view units = Utf16(fExpression);
  if (Utf16IndexOfChar(units, kMostShownChars) < units.size()) {
    fExpression = fExpression.left(static_cast<qsizetype>(Utf16IndexOfChar(units, kMostShownChars))) +
                  QStringLiteral("...");
  }
  fExpressionLabel = new QLabel(this);
  fExpressionLabel->setObjectName(QStringLiteral("Expression"));
  fExpressionLabel->setTextFormat(Qt::PlainText);
  fExpressionLabel->setMinimumWidth(1);  // it is cut to the window, never the window to it
  fExpressionLabel->setToolTip(fExpression);
  setToolTip(fExpression);

  fModel = new TTruthTableModel(fTable, std::move(spellings), this);

  fFilter = new QComboBox(this);
  fFilter->setObjectName(QStringLiteral("Filter"));
  fFilter->addItems({QStringLiteral("All rows"), QStringLiteral("True rows"), QStringLiteral("False rows")});
  auto* filterLabel = new QLabel(QStringLiteral("&Show:"), this);
  filterLabel->setBuddy(fFilter);
  fRowCount = new QLabel(this);
  fRowCount->setObjectName(QStringLiteral("RowCount"));
  fExport = new QPushButton(QStringLiteral("&Export CSV..."), this);
  fExport->setObjectName(QStringLiteral("ExportCsv"));
  fExport->setAutoDefault(false);

  fView = new TTruthTableView(this);
  fView->setObjectName(QStringLiteral("Table"));
  fView->SetModel(fModel);
  fView->setContextMenuPolicy(Qt::CustomContextMenu);

  fStatus = new QLabel(this);
  fStatus->setObjectName(QStringLiteral("Status"));

  auto* controls = new QHBoxLayout;
  controls->addWidget(filterLabel);
  controls->addWidget(fFilter);
  controls->addSpacing(12);
  controls->addWidget(fRowCount);
  controls->addStretch();
  controls->addWidget(fExport);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(fExpressionLabel);
  layout->addLayout(controls);
  layout->addWidget(fView);
  layout->addWidget(fStatus);

  fJob = new TBackgroundJob(this, QStringLiteral("Truth Table"));

  connect(fFilter, &QComboBox::currentIndexChanged, this, &TTruthTableWindow::FilterChosen);
  connect(fExport, &QPushButton::clicked, this, &TTruthTableWindow::ExportClicked);
  connect(fView, &TTruthTableView::CopyRequested, this, &TTruthTableWindow::CopySelection);
  connect(fView, &QWidget::customContextMenuRequested, this, &TTruthTableWindow::ShowViewMenu);
  // Escape and Ctrl+W close the window, as they close a dialog and a document.
  for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(QStringLiteral("Ctrl+W"))})
    connect(new QShortcut(keys, this), &QShortcut::activated, this, &QWidget::close);

  ShowRowCount();
  // Wide enough to show every column where the screen has room for them.
  const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
  const QMargins margins = layout->contentsMargins();
  const int wanted = fView->FullWidth() + margins.left() + margins.right();
  const int widest = screen ? screen->availableGeometry().width() * 9 / 10 : wanted;
  resize(std::clamp(wanted, 480, std::max(480, widest)), 420);
  ShowExpression();
  fView->setFocus();
}

// The work stops before anything it might be told about goes.
TTruthTableWindow::~TTruthTableWindow() { delete fJob; }

bool TTruthTableWindow::Busy() const { return fJob->Running(); }

void TTruthTableWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  ShowExpression();
}

void TTruthTableWindow::ShowExpression() {
  const QString prefix = QStringLiteral("Truth Table: ");
  // The title bar's font is the window manager's; the window's own is near enough to cut by.
  const QFontMetrics metrics(font());
  const int room = std::max(width() - metrics.horizontalAdvance(prefix) - 120, 40);
  setWindowTitle(prefix + metrics.elidedText(fExpression, Qt::ElideRight, room));
  const QFontMetrics labelMetrics(fExpressionLabel->font());
  fExpressionLabel->setText(
      labelMetrics.elidedText(fExpression, Qt::ElideRight, std::max(fExpressionLabel->width(), 40)));
}

void TTruthTableWindow::SetBusy(bool busy) {
  fFilter->setEnabled(!busy);
  fExport->setEnabled(!busy);
}

void TTruthTableWindow::ShowRowCount() {
  const TShownRows& shown = fModel->ShownRows();
  fRowCount->setText(shown.Filter() == TRowFilter::ALL
                         ? RowsText(shown.Count())
                         : GroupedNumber(shown.Count()) + QStringLiteral(" of ") +
                               RowsText(fTable->RowCount()));
}

void TTruthTableWindow::FilterChosen(int index) {
  if (index == 0 || fRowValues) {
    ApplyFilter();
    return;
  }
  // The True and False rows are found from the value of every row, read once.
  auto values = std::make_shared<std::optional<TRowValues>>();
  SetBusy(true);
  fJob->Start(
      QStringLiteral("Reading every row of the table..."),
      [table = fTable, values](const TAnalysisControl& control) {
        *values = TRowValues::Read(*table, control);
      },
      [this, values] {
        SetBusy(false);
        if (fJob->Error()) ShowException(this, *fJob->Error());
        if (*values) {
          fRowValues = std::make_shared<const TRowValues>(std::move(**values));
        } else {
          const QSignalBlocker blocker(fFilter);
          fFilter->setCurrentIndex(0);
        }
        ApplyFilter();
      });
}

void TTruthTableWindow::ApplyFilter() {
  const int index = std::max(fFilter->currentIndex(), 0);
  fModel->SetShownRows(TShownRows(fTable, kFilters[index], fRowValues, fModel->ShownRows().Names()));
  ShowRowCount();
}

void TTruthTableWindow::ExportClicked() {
  const QString title = QStringLiteral("Export CSV");
  const TShownRows& shown = fModel->ShownRows();
  bool shownOnly = false;
  if (shown.Filter() != TRowFilter::ALL) {
    QMessageBox ask(QMessageBox::Question, title,
                    QStringLiteral("Export the %1 shown, or all %2 of the table?")
                        .arg(CountText(shown.Count(), "row"), CountText(fTable->RowCount(), "row")),
                    QMessageBox::Cancel, this);
    ask.setObjectName(QStringLiteral("ExportRows"));
    QPushButton* shownRows = ask.addButton(QStringLiteral("&Shown rows"), QMessageBox::AcceptRole);
    QPushButton* allRows = ask.addButton(QStringLiteral("&All rows"), QMessageBox::AcceptRole);
    ask.setDefaultButton(shownRows);
    ask.exec();
    if (ask.clickedButton() != shownRows && ask.clickedButton() != allRows) return;
    shownOnly = ask.clickedButton() == shownRows;
  }
  const std::uint64_t rows = shownOnly ? shown.Count() : fTable->RowCount();
  const double bytes = CsvBytes(*fTable, rows);
  if (bytes > kAskAboveBytes) {
    const QString question =
        QStringLiteral("The file of %1 will take about %2 MB. Write it?")
            .arg(CountText(rows, "row"), GroupedNumber(static_cast<std::uint64_t>(bytes / 1e6 + 0.5)));
    if (QMessageBox::question(this, title, question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) !=
        QMessageBox::Yes)
      return;
  }
  QFileDialog dialog(this, title);
  dialog.setObjectName(QStringLiteral("ExportDialog"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilters({QStringLiteral("CSV files (*.csv)"), QStringLiteral("All files (*)")});
  dialog.setDefaultSuffix(QStringLiteral("csv"));
  dialog.selectFile(QStringLiteral("truth-table.csv"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  ExportCsv(dialog.selectedFiles().constFirst(), shownOnly);
}

void TTruthTableWindow::ExportCsv(const QString& fileName, bool shownOnly) {
  if (Busy()) return;
  auto outcome = std::make_shared<TTableFileOutcome>();
  const QString shownName = QFileInfo(fileName).fileName();
  SetBusy(true);
  fStatus->clear();
  fJob->Start(
      QStringLiteral("Exporting the truth table to ") + shownName + QStringLiteral("..."),
      [shown = fModel->ShownRows(), shownOnly, fileName, outcome](const TAnalysisControl& control) {
        *outcome = WriteTableFile(fileName, shown, shownOnly, TTableFormat::CSV, control);
      },
      [this, outcome, fileName, shownName,
       rows = shownOnly ? fModel->ShownRows().Count() : fTable->RowCount(), shownOnly] {
        SetBusy(false);
        if (fJob->Error()) {
          fStatus->setText(QStringLiteral("Export failed"));
          ShowException(this, *fJob->Error());
        } else if (!outcome->Error.isEmpty()) {
          fStatus->setText(QStringLiteral("Export failed"));
          QMessageBox::warning(
              this, QStringLiteral("Export CSV"),
              QStringLiteral("Cannot write ") + fileName + QStringLiteral(": ") + outcome->Error);
        } else if (outcome->Status == TAnalysisStatus::DONE) {
          fStatus->setText((shownOnly ? QStringLiteral("Exported ") : QStringLiteral("Exported all ")) +
                           RowsText(rows) + QStringLiteral(" to ") + shownName);
        } else {
          fStatus->setText(QStringLiteral("Export cancelled"));
        }
      });
}

void TTruthTableWindow::CopySelection() {
  const QRect cells = fView->Selection();
  if (cells.isEmpty() || Busy()) return;
  const qint64 count = qint64{cells.width()} * cells.height();
  if (count > kMaxCopiedCells) {
    QMessageBox::information(
        this, QStringLiteral("Copy"),
        QStringLiteral("Too many cells to copy: %1 (at most %2). Export CSV... writes the whole "
                       "table to a file.")
            .arg(GroupedNumber(static_cast<std::uint64_t>(count)))
            .arg(GroupedNumber(static_cast<std::uint64_t>(kMaxCopiedCells))));
    return;
  }
  // The names of the columns head the cells, as in the CSV file.
  QStringList names;
  for (int column = cells.left(); column <= cells.right(); ++column)
    names << fModel->headerData(column, Qt::Horizontal).toString();
  const QString header = names.join(QLatin1Char('\t')) + QLatin1Char('\n');
  auto text = std::make_shared<std::optional<QString>>();
  SetBusy(true);
  fJob->Start(
      QStringLiteral("Copying the cells..."),
      [shown = fModel->ShownRows(), cells, text](const TAnalysisControl& control) {
        *text = CellsText(shown, cells, control);
      },
      [this, header, text] {
        SetBusy(false);
        if (fJob->Error()) ShowException(this, *fJob->Error());
        if (*text) QGuiApplication::clipboard()->setText(header + **text);
      });
}

void TTruthTableWindow::ShowViewMenu(const QPoint& at) {
  QMenu menu(this);
  QAction* copy = menu.addAction(QStringLiteral("&Copy"), this, &TTruthTableWindow::CopySelection);
  copy->setShortcut(QKeySequence::Copy);
  copy->setEnabled(!fView->Selection().isEmpty() && !Busy());
  QAction* selectAll = menu.addAction(QStringLiteral("Select &All"), fView, &TTruthTableView::SelectAll);
  selectAll->setShortcut(QKeySequence::SelectAll);
  menu.exec(fView->viewport()->mapToGlobal(at));
}
