/*
 * Binds the two reflex options to floats owned by the caller, then checks the values in a separate
 * step once the command line is parsed. Registration itself refuses no range, so a command has to
 * call the check before it uses either number.
 */
#include "app/person_reflex_options.h"

#include <cmath>
#include <cstdio>

#include <CLI/CLI.hpp>

namespace sc {

namespace {

constexpr float kSlowestReactionMs = 2000.0f;
constexpr float kFastestReactionMs = 50.0f;
constexpr float kWidestJitterMs = 500.0f;

}  // namespace

void AddPersonReflexOptions(CLI::App& command, float& reactionMs, float& jitterMs) {
    // CLI11 writes here only when the option is given, so the caller must preset the default and
    // keep the float alive until parsing ends.
    command.add_option("--reaction-ms", reactionMs,
                       "the person model's mean reaction time in milliseconds (default 250)");
    command.add_option("--jitter-ms", jitterMs,
                       "the spread of its reaction time, one standard deviation, in milliseconds "
                       "(default 50); each event draws its own from the seed");
}

bool PersonReflexesValid(const char* command, float reactionMs, float jitterMs) {
    // NaN compares false with both limits, so the range tests alone would let it pass. The limits
    // themselves are accepted.
    if (!std::isfinite(reactionMs) || reactionMs < kFastestReactionMs ||
        reactionMs > kSlowestReactionMs) {
        std::fprintf(stderr, "%s: --reaction-ms must be from %.0f to %.0f, not %g\n", command,
                     kFastestReactionMs, kSlowestReactionMs, static_cast<double>(reactionMs));
        return false;
    }
    if (!std::isfinite(jitterMs) || jitterMs < 0.0f || jitterMs > kWidestJitterMs) {
        std::fprintf(stderr, "%s: --jitter-ms must be from 0 to %.0f, not %g\n", command,
                     kWidestJitterMs, static_cast<double>(jitterMs));
        return false;
    }
    return true;
}

}  // namespace sc
