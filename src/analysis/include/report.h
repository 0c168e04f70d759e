// The sentences that report the analyses' results, written once for every front end: the class of
// an expression, an equivalence with its witness, a minimal form with whether it is proven, the
// limit of a truth table and of a Karnaugh map, a map's cell, the lists of minterms and maxterms, and
// the word of a table's cells. Text is std::string of Windows-1252
// bytes, as the evaluator's ErrorMessage() gives it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis.h"
#include "kmap.h"

// "TRUE" or "FALSE": the word of a truth table's cells in every format, the language's own
// spelling of the constants.
std::string_view TableWord(bool value);

// "Satisfiable: True in 5 of 8 rows; True when A=TRUE; False when A=FALSE", "Tautology: True in all
// 8 rows" ("in its only row" for one), or, when the rows were not counted, "Satisfiable: True when
// ...; False when ..." and "Contradiction: False under every assignment". The witnesses name the
// variables not fixed; a tautology or a contradiction has none.
std::string ClassificationText(const TClassification& found);

// "Equivalent", or "Not equivalent: <left> is True and <right> is False when A=TRUE B=FALSE", with
// left and right naming the two expressions; the witness names the variables not fixed.
std::string EquivalenceText(const TEquivalence& found, std::string_view left, std::string_view right);

// "Minimal sum of products: A ^ C" when proven minimal, otherwise "Sum of products, not proven
// minimal: ..."; the product of sums alike. The reason it is not proven is the form's Note.
std::string MinimalFormText(const TMinimalForm& form, bool productOfSums);

// "Too many variables for a truth table: 25 (at most 24)": why a table over columns free
// variables cannot be read.
std::string TableLimitText(std::size_t columns);

// "Too many variables for a Karnaugh map: 7 (at most 6)": why a map over free variables cannot be
// drawn.
std::string KarnaughLimitText(std::size_t variables);

// "Row 5: A=TRUE B=FALSE C=TRUE, True (a, c)": a cell of a map, the truth-table row it stands for,
// the values of the free variables there, the function's value and the letters of the terms of
// the form (productOfSums or not) that cover it, when any do.
std::string KarnaughCellText(const TKarnaughMap& map, std::uint64_t row, bool productOfSums);

// The function of rows as its list of minterms and its list of maxterms, the truth-table rows where
// it is True and where it is False: "Minterms: Σm(1, 3, 5, 7)" and "Maxterms: ΠM(0, 2, 4, 6)"; an
// empty list is "Σm()". A list of more than kMostListedTerms rows gives the first of them and then
// the count: "Σm(0, 1, 2, …, 63, … 4032 more, 4096 in all)". Unlike the other sentences these are
// UTF-8, as the two signs have no Windows-1252 form (they hold no names). Nothing when control
// cancels, or when the table does not fit (TTruthTableRows::Note says why).
inline constexpr std::size_t kMostListedTerms = 64;
struct TTermLists {
  std::string Minterms;
  std::string Maxterms;
};
std::optional<TTermLists> TermListsText(const TTruthTableRows& rows, const TAnalysisControl& control = {});

// The names of expression's variables, in Variables() order, as first spelled in text, the text it
// was compiled from (its letters are ASCII in Windows-1252 and UTF-8 alike): "temperatureHigh" where
// Variables() has "TEMPERATUREHIGH". Variables() itself when text does not give them in that order.
std::vector<std::string> DisplayNames(std::string_view text, const TCompiledExpression& expression);

// text with each run of letters that is one of names replaced by the spelling of the same index:
// a result's line, form or variable name in the spellings of DisplayNames. An upper-cased name and
// its spelling have the same length.
std::string Respelled(std::string_view text, const std::vector<std::string>& names,
                      const std::vector<std::string>& spellings);

// found's variables (left's in order, then right's new ones) in the spellings of DisplayNames that
// each expression gave: leftSpellings for left's, rightSpellings for right's. One lookup per name
// of right's, as an expression may have tens of thousands.
void RespellVariables(TEquivalence& found, const std::vector<std::string>& leftSpellings,
                      const TCompiledExpression& right, const std::vector<std::string>& rightSpellings);
