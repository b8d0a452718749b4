#include "presentation/Salut.hpp"

namespace presentation {

void Salut::ActivateSalut() {}

}  // namespace presentation
