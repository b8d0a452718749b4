#pragma once

namespace difficulty {

// The model's pass chance of a stage against the share of a noisy bot's tries that passed it.
struct Agreement {
    double predicted = 0.0;
    double measured = 0.0;
    int tries = 0;
    double samplingError = 0.0;  // one standard error of the measured share
    double gap = 0.0;            // measured - predicted
    double score = 0.0;          // the gap in standard errors

    // Within three standard errors: a worse gap happens by chance in fewer than 3 of 1000.
    bool Agrees() const { return score <= 3.0 && score >= -3.0; }
};

// The standard error is the one the prediction implies, and never below that of one try in the
// sample, so a stage the model calls certain is not condemned by a single miss.
Agreement Compare(double predicted, int won, int tries);

}  // namespace difficulty
