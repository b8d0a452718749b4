#pragma once

namespace engine {

// Called after every write to the data folder (preferences, log, analytics). On the desktop the
// files are on disk once written; in the browser they live in memory and are copied to the
// page's persistent storage, so progress survives a reload or a closed tab.
void PersistDataWrites();

}  // namespace engine
