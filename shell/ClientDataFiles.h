#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Routine.h"

// The client-data files that the content download unpacks (the client text
// table, the story and card tables): where they are, how one is read whole,
// and the way back to the title scene that every failure to load them takes.
namespace client_data {

// "<persistent data folder>/data/clientData".
std::filesystem::path folder();

// What a whole-file read gave: the text, or the read's error.
struct FileText {
    std::string error;  // empty when the read succeeded
    std::string text;
    bool done = false;
};

// Reads the file through the HTTP client's file address and waits for it;
// `out` holds the outcome once the routine ends.
eng::Routine readFile(std::filesystem::path path, std::shared_ptr<FileText> out);

// The failure of a client-data load: the loading overlay ends, the top-most
// notice "伺服器資料有更動\n\n即將返回Title 頁面" shows, and its OK changes
// to the title scene. The routine never ends, so the load that awaits it
// goes no further; the scene change takes it away.
inline constexpr const char* kFailText = "伺服器資料有更動\n\n即將返回Title 頁面";
eng::Routine failToTitle();

}  // namespace client_data
