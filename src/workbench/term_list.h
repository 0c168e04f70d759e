// The minterm and maxterm lists of a truth table, as written beside the minimal forms.
#pragma once

#include <cstddef>
#include <string>

class TRowValues;

// "Σm(1, 2, 3)": the numbers of the rows whose value is value, under sign ("Σm" or "ΠM", UTF-8),
// at most most of them; a longer list ends "… 65,520 more, 65,536 in all)". "Σm()" for none.
std::string TermList(const char* sign, const TRowValues& rows, bool value, std::size_t most);
