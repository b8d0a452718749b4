/*
 * Scores how far a measured pass share lies from its prediction, in standard errors.
 */
#include "Agreement.hpp"

#include <algorithm>
#include <cmath>

namespace difficulty {

Agreement Compare(double predicted, int won, int tries) {
    Agreement agreement;
    agreement.predicted = predicted;
    agreement.tries = tries;
    if (tries <= 0) {
        return agreement;
    }
    const double n = tries;
    agreement.measured = won / n;
    // With predicted 1.0 and 100 tries the floor gives sqrt(0.0099 / 100), about 0.00995, instead
    // of zero.
    agreement.samplingError =
        std::sqrt(std::max(predicted * (1.0 - predicted), (1.0 / n) * (1.0 - 1.0 / n)) / n);
    agreement.gap = agreement.measured - predicted;
    agreement.score = agreement.gap / agreement.samplingError;
    return agreement;
}

}  // namespace difficulty
