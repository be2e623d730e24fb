/*
 * Finds client data under the engine's data directory, reads one file by polling a request until
 * it ends, and turns a failed load into a notice that leads back to the title scene. The caller
 * and readFile share the FileText, so the outcome outlives the routine that filled it.
 */
#include "shell/ClientDataFiles.h"

#include "engine/core/Engine.h"
#include "engine/net/HttpClient.h"
#include "shell/SceneBase.h"
#include "shell/SceneChange.h"
#include "shell/loading_manager.h"
#include "shell/popUP_manager.h"

namespace client_data {
namespace {

void backToTitle(eng::Object*) { SceneChange::LoadScene(SceneBase::kTitleScene); }

}  // namespace

std::filesystem::path folder() { return eng::Engine::current().dataDir() / "data" / "clientData"; }

eng::Routine readFile(std::filesystem::path path, std::shared_ptr<FileText> out) {
    eng::Engine& engine = eng::Engine::current();
    const std::shared_ptr<eng::HttpRequest> read = engine.service<eng::HttpClient>().get(eng::HttpClient::fileUrl(path));
    // The lambda holds its own reference to the request, so the request lives as long as the wait
    // that polls it.
    auto reading = [read] { return !read->done(); };
    co_await eng::waitWhile(reading);
    out->error = read->error();
    if (out->error.empty()) out->text = read->text();
    // Set last, and on failure too: code that sees done finds error or text already filled in.
    out->done = true;
}

eng::Routine failToTitle() {
    if (loading_manager* loading = loading_manager::instance()) loading->DoneLoading();
    // Refused only while the kept maintenance notice is up, whose OK goes to
    // the title scene as this one's does.
    if (popUP_manager* dialogs = popUP_manager::GetInstance())
        (void)dialogs->show_small_popUp_super(kFailText, popUP_setting::buttonType::onlyOK, &backToTitle, false);
    auto forever = [] { return true; };
    co_await eng::waitWhile(forever);
}

}  // namespace client_data
