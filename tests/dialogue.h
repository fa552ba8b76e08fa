// SPDX-License-Identifier: MIT
// The program's dialogue as a run with redirected output writes it, for the tests that
// compare it byte for byte.
#ifndef TESTS_DIALOGUE_H
#define TESTS_DIALOGUE_H

#include <string>

inline const std::string kBanner = "Tolvenbrik's SPRING CONSTANT CALCULATION\n\n";
inline const std::string kPrompt1 = "Outside diameter of spring [1.34 in] ? ";
inline const std::string kPrompt2 = "Wire diameter [0.157 in] ? ";
inline const std::string kPrompt3 = "Compressed length of spring [1.1 in] ? ";
inline const std::string kAllPrompts = kBanner + kPrompt1 + kPrompt2 + kPrompt3;

#endif
