#include "app/ComponentRegistration.hpp"

void RegisterGameComponents() {}
