// What saving and the first search cost on a large document in the main
// window: the time and the peak resident size against the file's size,
// for the save that writes the rows block by block and the first find of a
// pattern across lines (which reads the loaded bytes in place), each beside
// the way it was done before: the whole text joined into one string first.
// "save" is the window's whole save (its checks of the file included),
// "save-rows" and "save-joined" the writing alone.
// One step per process, so that each peak is its own.
// Usage: save_bench --step save|save-rows|save-joined|find|find-joined FILE
#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "app/document_bytes.h"
#include "app/main_window.h"
#include "resident_size.h"
#include "editor/model/editor_model.h"
#include "os/files/safe_save.h"
#include "platform/error_handler.h"
#include "platform/scripted_prompts.h"
#include "search/engine/paced_search.h"
#include "search/window/editor_search.h"

namespace {

// A pattern across lines that is nowhere in the text: the whole text is searched.
const std::string kAcrossLines = "\\r\\nZQZQ";

}  // namespace

int main(int argc, char** argv) {
    tabulo::platform::TabuloApplication app(argc, argv);
    tabulo::platform::ScriptedPrompts prompts;
    tabulo::platform::installPrompts(&prompts);
    std::string step;
    std::string path;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--step") == 0 && i + 1 < argc) {
            step = argv[++i];
        } else {
            path = argv[i];
        }
    }
    if (path.empty() || step.empty()) {
        std::fprintf(stderr, "usage: save_bench --step save|save-rows|save-joined|find|find-joined FILE\n");
        return 2;
    }
    struct stat info {};
    ::stat(path.c_str(), &info);
    const double fileMiB = static_cast<double>(info.st_size) / (1024.0 * 1024.0);

    tabulo::app::TfmTabulo window({});
    window.openFile(QString::fromStdString(path));
    tabulo::editor::EditorModel& document = window.document();
    const double peakOpen = tabulo::bench::statusMiB("VmHWM:");
    const std::string out = path + ".saved";

    QElapsedTimer t;
    t.start();
    bool found = false;
    if (step == "save") {
        window.saveFile(QString::fromStdString(out), false);
    } else if (step == "save-rows") {
        tabulo::os::saveFileWith(out, [&](int fd) { tabulo::app::writeDocumentBytes(document, std::nullopt, fd, out); });
    } else if (step == "save-joined") {
        tabulo::os::saveFileBytes(out, document.fileText());
    } else if (step == "find") {
        found = window.editorSearch().findFrom(kAcrossLines, 0, {.soRegexp = true}).has_value();
    } else if (step == "find-joined") {
        const tabulo::search::TextMatcher matcher(kAcrossLines, {.soRegexp = true});
        const std::string text = document.GetTextStr();
        found = tabulo::search::PacedSearch(matcher, text, {}).find(0).has_value();
    } else {
        std::fprintf(stderr, "unknown step %s\n", step.c_str());
        return 2;
    }
    const double ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
    const double peak = tabulo::bench::statusMiB("VmHWM:");
    std::printf("%-12s %7.0f MiB  %9.1f ms  peak %6.0f MiB (%.2fx the file; %.0f MiB after the open)%s\n", step.c_str(),
                fileMiB, ms, peak, peak / fileMiB, peakOpen, found ? "  found?!" : "");
    if (step.starts_with("save")) {
        struct stat saved {};
        ::stat(out.c_str(), &saved);
        if (saved.st_size != info.st_size) std::printf("  saved %lld bytes of %lld\n", static_cast<long long>(saved.st_size), static_cast<long long>(info.st_size));
        ::unlink(out.c_str());
    }
    document.SetModified(false);
    return 0;
}
