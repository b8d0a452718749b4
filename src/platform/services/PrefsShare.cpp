/*
 * Gives save sharing empty bodies that retain no Prefs, so call order doesn't matter.
 */
#include "platform/services/PrefsShare.hpp"

namespace engine {

void JoinSharedSaves(Prefs&) {}

void LeaveSharedSaves(Prefs&) {}

void AnnounceSave(std::string_view) {}

}  // namespace engine
