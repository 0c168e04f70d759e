// The integer programs of a covering table, solved by CBC's branch and cut over CLP's relaxations:
// x_j in {0, 1} per column, every row's columns summing to at least 1, and where asked for, exactly
// so many columns. Built as the module that cover_program.cpp loads when a table first needs it.
#include <CbcEventHandler.hpp>
#include <CbcModel.hpp>
#include <CoinPackedMatrix.hpp>
#include <OsiClpSolverInterface.hpp>
#include <algorithm>

#include "program_run.h"

namespace {

using analysis::TLocalTable;
using analysis::TRun;
using analysis::TRunRequest;

// Stops the branch and cut, at its next node, once the caller asks it to or it has taken more
// pivots than it may.
class TStopHandler : public CbcEventHandler {
 public:
  explicit TStopHandler(const TRunRequest& request) : fRequest(&request) {}
  CbcEventHandler* clone() const override { return new TStopHandler(*this); }
  CbcAction event(CbcEvent) override {
    if (fRequest->Stop != nullptr && fRequest->Stop(fRequest->Context)) return stop;
    return model_ != nullptr && model_->getIterationCount() > fRequest->Pivots ? stop : noAction;
  }

 private:
  const TRunRequest* fRequest;
};

TRun Run(const TRunRequest& request) {
  const TLocalTable& table = *request.Table;
  const std::vector<double>& objective = *request.Objective;
  const std::size_t maxColumns = request.MaxColumns;
  const int columns = static_cast<int>(table.Columns);
  // The rows one after another, packed at once: appended one by one, each would copy the matrix.
  std::vector<int> indexes, starts, lengths;
  indexes.reserve(table.Entries + (maxColumns > 0 ? table.Columns : 0));
  for (const auto& row : table.Rows) {
    starts.push_back(static_cast<int>(indexes.size()));
    lengths.push_back(static_cast<int>(row.size()));
    indexes.insert(indexes.end(), row.begin(), row.end());
  }
  std::vector<double> rowLower(table.Rows.size(), 1.0), rowUpper(table.Rows.size(), COIN_DBL_MAX);
  if (maxColumns > 0) {
    starts.push_back(static_cast<int>(indexes.size()));
    lengths.push_back(columns);
    for (int j = 0; j < columns; ++j) indexes.push_back(j);
    // As many columns as that: no cover has fewer, and the relaxation, which would take fewer, is
    // much tighter held to as many.
    rowLower.push_back(static_cast<double>(maxColumns));
    rowUpper.push_back(static_cast<double>(maxColumns));
  }
  const std::vector<double> ones(indexes.size(), 1.0);
  const CoinPackedMatrix matrix(false, columns, static_cast<int>(starts.size()),
                                static_cast<CoinBigIndex>(indexes.size()), ones.data(), indexes.data(),
                                starts.data(), lengths.data());
  const std::vector<double> columnLower(table.Columns, 0.0), columnUpper(table.Columns, 1.0);
  OsiClpSolverInterface solver;
  solver.messageHandler()->setLogLevel(0);
  solver.loadProblem(matrix, columnLower.data(), columnUpper.data(), objective.data(), rowLower.data(),
                     rowUpper.data());
  for (int j = 0; j < columns; ++j) solver.setInteger(j);

  CbcModel model(solver);
  model.setLogLevel(0);
  model.messageHandler()->setLogLevel(0);
  // Strong branching costs more than it saves on covering tables, and so do cuts: none are added.
  // The branches go by pseudo-costs from the first node on (trusted at once), which on tables of
  // eight variables halves the time of the slowest proofs, taking the fractional columns of the
  // lowest priority first (the caller's order, when given).
  model.setNumberStrong(0);
  model.setNumberBeforeTrust(0);
  if (request.Priorities != nullptr) model.passInPriorities(request.Priorities->data(), false);
  const TStopHandler handler(request);
  model.passInEventHandler(&handler);
  std::vector<double> x(request.Start->begin(), request.Start->end());
  double value = 0;
  for (std::size_t j = 0; j < table.Columns; ++j) value += objective[j] * x[j];
  model.setBestSolution(x.data(), columns, value, true);
  model.branchAndBound();

  TRun run;
  run.Pivots = static_cast<std::uint64_t>(std::max(model.getIterationCount(), 0));
  run.Proven = model.isProvenOptimal();
  if (const double* best = model.bestSolution()) {
    run.Solution.resize(table.Columns);
    for (std::size_t j = 0; j < table.Columns; ++j) run.Solution[j] = best[j] > 0.5;
  }
  return run;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void tarnivel_run_cover_program(const TRunRequest* request,
                                                                                  TRun* run) {
  *run = Run(*request);
}
