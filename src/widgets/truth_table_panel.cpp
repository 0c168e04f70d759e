/*
 * Shows a truth table under a row filter, with copying and export, and keeps the slow work on one
 * background job. SetTable builds a model for the view; choosing a filter may first read the value
 * of every row, and then ApplyFilter changes which rows the model shows. Each job is started in
 * the same way: the controls go off, a work step fills a result shared by pointer, and a finishing
 * step turns the controls on, reports an exception, uses the result and emits JobFinished. The
 * table, its model and its row values belong together and are dropped together by Clear; a null
 * model means that there is no table.
 */
#include "truth_table_panel.h"

#include <QBoxLayout>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>

#include "ansi_text.h"
#include "background_job.h"
#include "exception_display.h"
#include "table_file.h"
#include "truth_table_model.h"
#include "truth_table_view.h"

namespace {

// The filters in the order of the combo box.
constexpr TRowFilter kFilters[] = {TRowFilter::ALL, TRowFilter::TRUE_ROWS, TRowFilter::FALSE_ROWS};

QString RowsText(std::uint64_t rows) { return CountText(rows, "row"); }

QString ExportTitle(TTableFormat format) {
  return format == TTableFormat::CSV ? QStringLiteral("Export CSV") : QStringLiteral("Export Markdown");
}

void SetAccessibleName(QWidget* widget, const QString& name) {
  if (!name.isEmpty()) widget->setAccessibleName(name);
}

}  // namespace

TTruthTablePanel::TTruthTablePanel(const TTruthTablePanelLook& look, QWidget* parent)
    : QWidget(parent), fLook(look) {
  fFilter = new QComboBox(this);
  fFilter->setObjectName(QStringLiteral("Filter"));
  SetAccessibleName(fFilter, fLook.FilterAccessibleName);
  fFilter->addItems({QStringLiteral("All rows"), QStringLiteral("True rows"), QStringLiteral("False rows")});
  auto* filterLabel = new QLabel(fLook.FilterLabel, this);
  filterLabel->setBuddy(fFilter);
  fRowCount = new QLabel(this);
  fRowCount->setObjectName(QStringLiteral("RowCount"));
  // Without a text there is no button, so uses of fCopy test it first. Copying still works through
  // the view's CopyRequested.
  if (!fLook.CopyText.isEmpty()) {
    fCopy = new QPushButton(fLook.CopyText, this);
    fCopy->setObjectName(QStringLiteral("CopyCells"));
    SetAccessibleName(fCopy, fLook.CopyAccessibleName);
  }
  fExport = new QPushButton(fLook.ExportText, this);
  fExport->setObjectName(fLook.ExportObjectName);
  SetAccessibleName(fExport, fLook.ExportAccessibleName);
  // In a dialog push buttons are auto-default, and Enter pressed elsewhere in it could start an
  // export.
  fExport->setAutoDefault(false);
  fView = new TTruthTableView(this);
  fView->setObjectName(QStringLiteral("Table"));
  SetAccessibleName(fView, fLook.TableAccessibleName);
  fStatus = new QLabel(this);
  fStatus->setObjectName(fLook.StatusObjectName);
  fStatus->setWordWrap(fLook.StatusWraps);

  auto* controls = new QHBoxLayout;
  controls->addWidget(filterLabel);
  controls->addWidget(fFilter);
  controls->addSpacing(12);
  controls->addWidget(fRowCount);
  controls->addStretch();
  if (fCopy) controls->addWidget(fCopy);
  controls->addWidget(fExport);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(controls);
  layout->addWidget(fView, 1);
  layout->addWidget(fStatus);

  fJob = new TBackgroundJob(this, QStringLiteral("Truth Table"));
  // Connected only after the items are in: adding the first item makes it current, which would
  // call FilterChosen while the panel is half built.
  connect(fFilter, &QComboBox::currentIndexChanged, this, &TTruthTablePanel::FilterChosen);
  if (fCopy) connect(fCopy, &QPushButton::clicked, this, &TTruthTablePanel::Copy);
  connect(fExport, &QPushButton::clicked, this, [this] { ExportInteractively(TTableFormat::CSV); });
  connect(fView, &TTruthTableView::CopyRequested, this, &TTruthTablePanel::Copy);
  // Comes last because it uses the job, the view and the labels made above.
  Clear();
}

// The work stops before anything it might be told about goes.
TTruthTablePanel::~TTruthTablePanel() { delete fJob; }

bool TTruthTablePanel::Busy() const { return fJob->Running(); }

void TTruthTablePanel::Clear() {
  if (Busy()) fJob->Cancel();
  // The view lets go of the model before it is deleted, so that it is not left with a dangling
  // pointer.
  fView->SetModel(nullptr);
  delete fModel;
  fModel = nullptr;
  // Work that still runs holds its own share of the table, so this does not take the table away
  // from under it.
  fTable.reset();
  fRowValues.reset();
  fRowCount->clear();
  fStatus->setText(fLook.NoTableText);
  SetBusy(false);
}

void TTruthTablePanel::SetTable(std::shared_ptr<const TTruthTableRows> table,
                                std::vector<std::string> spellings) {
  Clear();
  // A table that does not fit leaves the panel as Clear left it, with the controls off and the
  // table's note as the status.
  if (!table->Fits()) {
    fStatus->setText(QString::fromStdString(table->Note()));
    return;
  }
  fTable = std::move(table);
  fSpellings = std::move(spellings);
  fModel = new TTruthTableModel(fTable, fSpellings, this);
  fModel->SetDigits(fDigits);
  fView->SetModel(fModel);
  {
    // The new model already shows every row, so the combo box is set back without calling
    // FilterChosen.
    const QSignalBlocker blocker(fFilter);
    fFilter->setCurrentIndex(0);
  }
  fStatus->setText(fLook.TableText);
  ShowRowCount();
  // Clear ran this while there was no model, which left the controls off; now that there is one
  // they come on.
  SetBusy(false);
}

void TTruthTablePanel::SetDigits(bool digits) {
  // Kept in the panel as well as in the model, so that the next table's model starts with the same
  // choice.
  fDigits = digits;
  if (fModel) fModel->SetDigits(digits);
  fView->viewport()->update();
}

void TTruthTablePanel::SetBusy(bool busy) {
  // Being idle is not enough: without a model the filter and the buttons stay off.
  const bool ready = fModel != nullptr && !busy;
  fFilter->setEnabled(ready);
  if (fCopy) fCopy->setEnabled(ready);
  fExport->setEnabled(ready);
}

void TTruthTablePanel::ShowRowCount() {
  if (!fModel) return;
  const TShownRows& shown = fModel->ShownRows();
  // Reads "8 rows" for all of them and "3 of 8 rows" under a filter; the noun follows the table's
  // total there.
  fRowCount->setText(shown.Filter() == TRowFilter::ALL
                         ? RowsText(shown.Count())
                         : GroupedNumber(shown.Count()) + QStringLiteral(" of ") +
                               RowsText(fTable->RowCount()));
}

// Goes through the combo box, so that its index and the rows shown change together. Setting the
// index it already has emits no signal and does nothing.
void TTruthTablePanel::SetFilter(int index) { fFilter->setCurrentIndex(index); }

void TTruthTablePanel::FilterChosen(int index) {
  if (!fModel) return;
  // All rows need no row values, and once read the values serve both other filters until Clear
  // drops them.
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
          // The first dereference is the shared pointer's, the second the optional's. The values
          // are moved, as they may take megabytes.
          fRowValues = std::make_shared<const TRowValues>(std::move(**values));
        } else {
          // The read was cancelled or failed, so the combo box returns to all rows. Its signal is
          // blocked because ApplyFilter follows in any case and reads the index set here.
          const QSignalBlocker blocker(fFilter);
          fFilter->setCurrentIndex(0);
        }
        ApplyFilter();
        emit JobFinished();
      });
}

void TTruthTablePanel::ApplyFilter() {
  // A combo box with nothing chosen has the index -1, which would reach before the start of
  // kFilters; it counts as all rows.
  const int index = std::max(fFilter->currentIndex(), 0);
  // The names are taken over from the rows shown so far, so the user's spellings survive a change
  // of filter. The row values may still be null here, which is fine for ALL.
  fModel->SetShownRows(TShownRows(fTable, kFilters[index], fRowValues, fModel->ShownRows().Names()));
  ShowRowCount();
}

void TTruthTablePanel::ShowRow(std::uint64_t row) {
  if (!fModel || row >= fTable->RowCount()) return;
  // The row is numbered in the whole table, and MarkRow does nothing under a filter, so the filter
  // has to go first. The combo box's signal applies it before MarkRow runs.
  SetFilter(0);
  MarkRow(row);
}

void TTruthTablePanel::MarkRow(std::uint64_t row) {
  // Only with every row shown is a row's number in the table also its position in the view.
  if (!fModel || row >= fTable->RowCount() || fModel->ShownRows().Filter() != TRowFilter::ALL) return;
  // The whole row selected, the Result cell current.
  fView->SetCurrentCell(static_cast<int>(row), 0);
  // The column after the variables is the result: with three variables, in columns 0 to 2, it is
  // column 3.
  fView->SetCurrentCell(static_cast<int>(row), static_cast<int>(fTable->Columns().size()), true);
}

void TTruthTablePanel::Copy() {
  if (!fModel || Busy()) return;
  const QRect cells = fView->Selection();
  if (cells.isEmpty()) return;
  // Widened before multiplying, since the product of two ints could overflow before it is compared
  // with the limit.
  const auto count = static_cast<std::uint64_t>(cells.width()) * static_cast<std::uint64_t>(cells.height());
  if (count > kMaxCopiedCells) {
    QMessageBox::information(this, QStringLiteral("Copy"),
                             QStringLiteral("Too many cells to copy: %1 (at most %2). %3 writes the whole "
                                            "table to a file.")
                                 .arg(GroupedNumber(count), GroupedNumber(kMaxCopiedCells),
                                      QString(fLook.ExportText).remove(QLatin1Char('&'))));
    return;
  }
  // The names of the columns head the cells, as in the CSV file.
  QStringList names;
  // A QRect's right() is its last column, not the one after it, hence the <= here.
  for (int column = cells.left(); column <= cells.right(); ++column)
    names << fModel->headerData(column, Qt::Horizontal).toString();
  const QString header = names.join(QLatin1Char('\t')) + QLatin1Char('\n');
  auto text = std::make_shared<std::optional<QString>>();
  SetBusy(true);
  // The work gets copies of the rows shown and of the selection, so it touches neither the model
  // nor the view. The digits setting is copied as well, so a switch made meanwhile does not alter
  // this copy.
  fJob->Start(
      QStringLiteral("Copying the cells..."),
      [shown = fModel->ShownRows(), cells, text](const TAnalysisControl& control) {
        *text = CellsText(shown, cells, control);
      },
      [this, header, text, digits = fDigits] {
        SetBusy(false);
        if (fJob->Error()) ShowException(this, *fJob->Error());
        // Cancelled work leaves no text, and the clipboard then keeps what it held.
        if (*text) {
          QString cellsText = std::move(**text);
          // Every cell is one of the two words, so they are replaced whole.
          if (digits) {
            cellsText.replace(QStringLiteral("FALSE"), QStringLiteral("0"));
            cellsText.replace(QStringLiteral("TRUE"), QStringLiteral("1"));
          }
          QGuiApplication::clipboard()->setText(header + cellsText);
        }
        emit JobFinished();
      });
}

void TTruthTablePanel::ExportInteractively(TTableFormat format) {
  if (!fModel || Busy()) return;
  const bool csv = format == TTableFormat::CSV;
  const QString title = ExportTitle(format);
  const TShownRows& shown = fModel->ShownRows();
  bool shownOnly = false;
  // Only CSV can hold the filtered rows alone, as WriteTableFile refuses them in another format. A
  // Markdown export therefore takes the whole table without asking.
  if (shown.Filter() != TRowFilter::ALL && csv) {
    QMessageBox ask(QMessageBox::Question, title,
                    QStringLiteral("Export the %1 shown, or all %2 of the table?")
                        .arg(RowsText(shown.Count()), RowsText(fTable->RowCount())),
                    QMessageBox::Cancel, this);
    ask.setObjectName(QStringLiteral("ExportRows"));
    QPushButton* shownRows = ask.addButton(QStringLiteral("&Shown rows"), QMessageBox::AcceptRole);
    QPushButton* allRows = ask.addButton(QStringLiteral("&All rows"), QMessageBox::AcceptRole);
    ask.setDefaultButton(shownRows);
    ask.exec();
    // Cancel and closing the box both end here, as neither is one of the two row buttons.
    if (ask.clickedButton() != shownRows && ask.clickedButton() != allRows) return;
    shownOnly = ask.clickedButton() == shownRows;
  }
  const std::uint64_t rows = shownOnly ? shown.Count() : fTable->RowCount();
  // A Markdown cell takes some three characters more than a CSV cell: about half as much again.
  const double bytes = CsvBytes(*fTable, rows) * (csv ? 1.0 : 1.5);
  // The estimate is rounded to the nearest million bytes for the question: 12,600,000 bytes read
  // as 13 MB. No is the default, so Enter alone does not start a large write.
  if (bytes > kAskAboveBytes) {
    const QString question =
        QStringLiteral("The file of %1 will take about %2 MB. Write it?")
            .arg(RowsText(rows), GroupedNumber(static_cast<std::uint64_t>(bytes / 1e6 + 0.5)));
    if (QMessageBox::question(this, title, question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) !=
        QMessageBox::Yes)
      return;
  }
  QFileDialog dialog(this, title);
  dialog.setObjectName(QStringLiteral("ExportDialog"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilters({csv ? QStringLiteral("CSV files (*.csv)") : QStringLiteral("Markdown files (*.md)"),
                         QStringLiteral("All files (*)")});
  dialog.setDefaultSuffix(csv ? QStringLiteral("csv") : QStringLiteral("md"));
  dialog.selectFile(csv ? QStringLiteral("truth-table.csv") : QStringLiteral("truth-table.md"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  Export(dialog.selectedFiles().constFirst(), format, shownOnly);
}

void TTruthTablePanel::Export(const QString& fileName, TTableFormat format, bool shownOnly) {
  // Checked again although ExportInteractively has done so, because this can also be called
  // without it.
  if (!fModel || Busy()) return;
  auto outcome = std::make_shared<TTableFileOutcome>();
  const QString shownName = QFileInfo(fileName).fileName();
  // Counted at the start from the same rows that the work is given, so the closing message tells
  // what was written.
  const std::uint64_t rows = shownOnly ? fModel->ShownRows().Count() : fTable->RowCount();
  SetBusy(true);
  fStatus->clear();
  fJob->Start(
      QStringLiteral("Exporting the truth table to ") + shownName + QStringLiteral("..."),
      [shown = fModel->ShownRows(), shownOnly, fileName, format, outcome](const TAnalysisControl& control) {
        *outcome = WriteTableFile(fileName, shown, shownOnly, format, control);
      },
      [this, outcome, fileName, format, shownName, rows, shownOnly] {
        SetBusy(false);
        // The order of these tests matters. After an exception the outcome may still be the
        // default, REFUSED with no error text, which the last branch would report as a
        // cancellation. An error text comes next, then DONE; a cancelled write sets no text and
        // falls through to the end.
        if (fJob->Error()) {
          fStatus->setText(QStringLiteral("Export failed"));
          ShowException(this, *fJob->Error());
        } else if (!outcome->Error.isEmpty()) {
          const QString why = fileName + QStringLiteral(": ") + outcome->Error;
          // The look decides where the reason appears: in full in the status line, or in a message
          // box with only a short note in the status.
          if (fLook.WriteErrorInStatus) {
            fStatus->setText(QStringLiteral("Export failed: cannot write ") + why);
          } else {
            fStatus->setText(QStringLiteral("Export failed"));
            QMessageBox::warning(this, ExportTitle(format), QStringLiteral("Cannot write ") + why);
          }
        } else if (outcome->Status == TAnalysisStatus::DONE) {
          fStatus->setText((shownOnly ? QStringLiteral("Exported ") : QStringLiteral("Exported all ")) +
                           RowsText(rows) + QStringLiteral(" to ") + shownName);
        } else {
          fStatus->setText(QStringLiteral("Export cancelled"));
        }
        emit JobFinished();
      });
}
