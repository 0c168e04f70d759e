// The NOT sign as a string, for building expressions in the tests: kNot + "A".
#pragma once

#include <string>

#include "booleval.h"

inline const std::string kNot(1, kNotSign);
