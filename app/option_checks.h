#pragma once

#include <string>

#include <CLI/CLI.hpp>

namespace sc {

// Checks for number options that hold on every command: the text must be a whole number (or
// a finite number) inside the range, so that "nan", "inf", "-1" for an unsigned value or a
// number too large for its field is refused with a line naming the option, never converted
// into something else.
class OptionChecks {
  public:
    static CLI::Validator Whole(long long lowest, long long highest);
    static CLI::Validator Finite(double lowest, double highest);
    // Above `lowest` (not equal to it), at most `highest`.
    static CLI::Validator FiniteAbove(double lowest, double highest);
    // A whole number from 0 to the largest 64-bit unsigned value.
    static CLI::Validator Unsigned();

    // The one line a bad command line gets: the option and what is wrong with it.
    static std::string ErrorLine(const CLI::ParseError& error);

    // The exit code of a command line that was refused.
    static constexpr int kBadCommandLine = 2;
    // The highest stage number a command accepts.
    static constexpr int kHighestStage = 100000;
};

}  // namespace sc
