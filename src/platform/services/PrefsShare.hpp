#pragma once

#include <string_view>

namespace engine {

class Prefs;

// In the browser every tab of the game holds its own copy of the data folder and copies it to
// the one storage they share. A tab's save is announced to the other tabs, which merge it into
// their copies, and a new tab asks the open ones for theirs, so no tab's copy takes away
// another's progress. On the desktop the file itself is shared, under a lock: these do nothing.
void JoinSharedSaves(Prefs& prefs);
void LeaveSharedSaves(Prefs& prefs);
// The preference file as a save just wrote it.
void AnnounceSave(std::string_view text);

}  // namespace engine
