#include "platform/services/StorageSync.hpp"

#include <emscripten.h>

namespace engine {
namespace {

// The data folder is an IndexedDB-backed file system (mounted before main() by the web build's
// start-up script). One copy to IndexedDB runs at a time; writes made while it runs start one
// more copy when it ends, so the last change always reaches storage.
EM_JS(void, CopyDataFolderToStorage, (), {
    if (!Module.dataFolderCopy) {
        Module.dataFolderCopy = {running : false, again : false};
        Module.dataFolderCopy.start = function() {
            var copy = Module.dataFolderCopy;
            if (copy.running) {
                copy.again = true;
                return;
            }
            copy.running = true;
            FS.syncfs(
                false, function(error) {
                    copy.running = false;
                    if (error) {
                        console.warn("Pan Dash: saving to the browser's storage failed: " + error);
                    } else if (Module.savedProgress) {
                        Module.savedProgress.saved();
                    }
                    if (copy.again) {
                        copy.again = false;
                        copy.start();
                    }
                });
        };
    }
    Module.dataFolderCopy.start();
});

}  // namespace

void PersistDataWrites() {
    CopyDataFolderToStorage();
}

}  // namespace engine
