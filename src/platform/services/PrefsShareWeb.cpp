#include <emscripten.h>

#include <string>

#include "platform/services/Prefs.hpp"
#include "platform/services/PrefsShare.hpp"

namespace engine {
namespace {

Prefs* joined = nullptr;

// One BroadcastChannel per origin, which every tab of the game opens. A message is either a
// saved file's text or a new tab's request for the others' files. The text waits in
// Module.sharedPrefsText while the game reads it.
EM_JS(void, OpenSharedSaves, (), {
    if (typeof BroadcastChannel == "undefined" || Module.sharedPrefs) {
        return;
    }
    Module.sharedPrefs = new BroadcastChannel("pan-dash-prefs");
    Module.sharedPrefs.onmessage = function(event) {
        var message = event.data || {};
        if (message.hello) {
            Module["_game_announce_prefs"]();
        } else if (typeof message.text == "string") {
            Module.sharedPrefsText = message.text;
            Module["_game_take_shared_prefs"](lengthBytesUTF8(message.text) + 1);
            Module.sharedPrefsText = null;
        }
    };
    Module.sharedPrefs.postMessage({hello : true});
});

EM_JS(void, CloseSharedSaves, (), {
    if (Module.sharedPrefs) {
        Module.sharedPrefs.close();
        Module.sharedPrefs = null;
    }
});

EM_JS(void, PostSave, (const char* text), {
    if (Module.sharedPrefs) {
        Module.sharedPrefs.postMessage({text : UTF8ToString(text)});
    }
});

EM_JS(void, CopySharedText, (char* buffer, int size),
      { stringToUTF8(Module.sharedPrefsText || "", buffer, size); });

}  // namespace

void JoinSharedSaves(Prefs& prefs) {
    joined = &prefs;
    OpenSharedSaves();
}

void LeaveSharedSaves(Prefs& prefs) {
    if (joined == &prefs) {
        joined = nullptr;
        CloseSharedSaves();
    }
}

void AnnounceSave(std::string_view text) {
    PostSave(std::string(text).c_str());
}

}  // namespace engine

extern "C" EMSCRIPTEN_KEEPALIVE void game_take_shared_prefs(int size) {
    std::string text(static_cast<std::size_t>(size), '\0');
    engine::CopySharedText(text.data(), size);
    text.resize(text.find('\0'));
    if (engine::joined != nullptr) {
        engine::joined->TakeSharedSave(text);
    }
}

extern "C" EMSCRIPTEN_KEEPALIVE void game_announce_prefs() {
    if (engine::joined != nullptr) {
        engine::joined->AnnounceCurrentFile();
    }
}
