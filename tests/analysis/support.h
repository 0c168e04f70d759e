// What the analysis tests share: compiling, generated expressions, and truth tables by name.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "booleval.h"

inline const std::string kNot = "\xAC";

// The text with each UTF-8 NOT sign (as the tests' sources spell it) turned into the byte 0xAC.
std::string Bytes(std::string text);

// The compiled form of an expression that passes the checks (the test fails otherwise); a UTF-8
// NOT sign in it is taken for the byte.
TCompiledExpression CompileChecked(const std::string& expression);

// A random expression over the variables A, B, ... (count of them), of about `operands` operands,
// with NOT, brackets, chains that lean on precedence, and now and then a constant.
std::string RandomExpression(std::mt19937& random, int variables, int operands);

// The values of expression under every assignment of names (which hold all its variables): entry m
// is the value when names[j] takes bit j of m.
std::vector<bool> TruthTable(const TCompiledExpression& expression, const std::vector<std::string>& names);

// The variable names A, B, ... of a count of them.
std::vector<std::string> Names(int count);

// The function over A, B, ... (count of them) whose minterms m are those with included(m), written
// out minterm by minterm: "¬A & B ^ A & B" (variable j takes bit j of m). It starts with
// "A & B & ... & FALSE", which names every variable in order even when no minterm is included.
std::string SumOfMinterms(int count, const std::function<bool(std::uint32_t)>& included);
