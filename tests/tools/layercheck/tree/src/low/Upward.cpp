#include "low/Low.hpp"
#include "high/High.hpp"
