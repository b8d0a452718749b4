/*
 * Does nothing, since files written here need no further copying.
 */
#include "platform/services/StorageSync.hpp"

namespace engine {

void PersistDataWrites() {}

}  // namespace engine
