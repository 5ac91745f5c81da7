// The game in a browser page. The page's animation frames drive it: one callback a frame steps the
// same GameSession the desktop's loop steps. The query string stands in for the command line, the
// data folder lives in the browser's IndexedDB, and a hidden tab pauses the game.

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/AnimationFramePacing.h"
#include "app/App.h"
#include "app/PageOptions.h"
#include "engine/Settings.h"

namespace {

constexpr const char* kDataDir = "/isle-rush-data";

// The data folder is a copy in memory of what IndexedDB keeps; it is filled before the game starts
// and carried back after every write. IDBFS writes the whole difference in one transaction, so the
// stored folder holds the old settings file or the new one, never half of either (the .tmp file
// and the rename land together).
EM_JS(void, MountStorage, (const char* dir), {
    var path = UTF8ToString(dir);
    Module.isleStorageReady = false;
    Module.isleSyncing = false;
    Module.isleSyncAgain = false;
    try {
        FS.mkdir(path);
        FS.mount(IDBFS, {}, path);
    } catch (e) {
        console.warn("warning: the browser's storage could not be opened (" + e + "); settings last until the page closes");
        Module.isleStorageReady = true;
        return;
    }
    FS.syncfs(true, function(err) {
        if (err) console.warn("warning: the stored settings could not be read (" + err + "); the game starts from its defaults");
        Module.isleStorageReady = true;
    });
});

EM_JS(int, StorageReady, (), { return Module.isleStorageReady ? 1 : 0; });

// One carry at a time; a write during a carry is carried by a second one after it.
EM_JS(void, PersistStorage, (), {
    if (!Module.isleStorageReady) return;
    if (Module.isleSyncing) {
        Module.isleSyncAgain = true;
        return;
    }
    Module.isleSyncing = true;
    var done = function(err) {
        if (err) console.warn("warning: the settings could not be kept in the browser's storage (" + err + ")");
        if (Module.isleSyncAgain) {
            Module.isleSyncAgain = false;
            FS.syncfs(false, done);
            return;
        }
        Module.isleSyncing = false;
        if (Module.isleOnStored) Module.isleOnStored();
    };
    FS.syncfs(false, done);
});

EM_JS(char*, PageQuery, (), {
    var q = window.location.search || "";
    var n = lengthBytesUTF8(q) + 1;
    var p = _malloc(n);
    stringToUTF8(q, p, n);
    return p;
});

// The page shows what stopped the game (a bad query, a missing feature) where a player sees it.
EM_JS(void, ShowStop, (const char* text), {
    if (Module.isleShowStop) Module.isleShowStop(UTF8ToString(text));
});

EM_JS(void, RunEnded, (int status), {
    Module.isleExitStatus = status;
    if (Module.isleRunEnded) Module.isleRunEnded(status);
});

// What the frames cost, for the page's own figures: the time spent in the game's frame, not the wait
// for the next animation frame.
EM_JS(void, NoteFrameWork, (double ms), {
    if (!Module.isleFirstFrameAt) Module.isleFirstFrameAt = performance.now();
    Module.isleFrames = (Module.isleFrames || 0) + 1;
    Module.isleFrameWorkMs = (Module.isleFrameWorkMs || 0) + ms;
});

// The longest frame of a scene switch: the frames while the next scene is prepared, the one that
// lets it in, and a second after it while the old scene's memory is given back.
EM_JS(void, NoteSwitchFrame, (double ms), {
    Module.isleLongestSwitchFrameMs = Math.max(Module.isleLongestSwitchFrameMs || 0, ms);
});

struct Page {
    std::vector<std::string> args;
    std::unique_ptr<isle::GameSession> session;
    bool started = false;
    isle::AnimationFramePacing pacing;
    int afterSwitch = 0;  // frames still counted as part of the last switch
};
Page g_page;

void EndRun(int status) {
    emscripten_cancel_main_loop();
    std::cout.flush();
    RunEnded(status);
}

void Frame() {
    if (!g_page.started) {
        if (!StorageReady()) return;
        g_page.started = true;
        std::vector<std::string_view> words(g_page.args.begin(), g_page.args.end());
        int status = 0;
        g_page.session = isle::GameSession::Start(words, std::cout, std::cerr, status);
        if (!g_page.session) {
            if (status != 0) ShowStop("The game could not start: see the browser's console.");
            EndRun(status);
        }
        return;
    }
    double began = emscripten_get_now();
    if (!g_page.pacing.StepNow(began)) return;
    const std::string scene = g_page.session->CurrentScene();
    const bool loading = g_page.session->LoadingScene();
    bool more = g_page.session->Frame();
    const double ms = emscripten_get_now() - began;
    NoteFrameWork(ms);
    if (more && g_page.session->CurrentScene() != scene) g_page.afterSwitch = 60;
    if (loading || g_page.afterSwitch > 0) NoteSwitchFrame(ms);
    if (g_page.afterSwitch > 0) --g_page.afterSwitch;
    if (more) return;
    int status = g_page.session->Finish();
    g_page.session.reset();
    EndRun(status);
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    // Hidden, the game stands still: no frames, no game time. Back, it goes on where it was.
    if (e->hidden) {
        emscripten_pause_main_loop();
    } else {
        g_page.pacing = isle::AnimationFramePacing();
        emscripten_resume_main_loop();
    }
    return EM_FALSE;
}

}  // namespace

int main() {
    char* query = PageQuery();
    isle::PageArgs page = isle::ArgsFromQuery(query);
    std::free(query);
    if (page.error) {
        std::cerr << "isle-rush: " << *page.error << '\n';
        ShowStop(("This address cannot be played: " + *page.error).c_str());
        RunEnded(2);
        return 0;
    }
    g_page.args = std::move(page.args);
    g_page.args.push_back("--data-dir");
    g_page.args.push_back(kDataDir);
    MountStorage(kDataDir);
    isle::SettingsStore::SetAfterWrite([] { PersistStorage(); });
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    // 0 frames a second: the browser's own animation frames.
    emscripten_set_main_loop(Frame, 0, false);
    return 0;
}
