#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "boot/DownLoad_manager.h"
#include "engine/core/Component.h"
#include "engine/core/Result.h"
#include "engine/core/Routine.h"

namespace eng {
class HttpRequest;
}

struct FetchedFile;

// One worker of a download pass, on a scene object of its own: it takes the
// downloader's next entry, loads a package that needs no fetch, or fetches
// the file (again while its MD5 differs, up to four times), stores it and
// loads or unpacks it, records its MD5 and takes the next, until the queue
// is handed out.
class downLoad_worker final : public eng::Component {
public:
    ENG_COMPONENT(downLoad_worker)

    static constexpr const char* kObjectName = "downLoad_worker";

    downLoad_worker() = default;
    // A copy has no request or routine of its own.
    downLoad_worker(const downLoad_worker& o) : eng::Component(o) {}

    // The progress of the request in flight, 0 when there is none; refreshed every frame.
    float loadPersent = 0;
    // The request in flight; dropping it stops it.
    std::shared_ptr<eng::HttpRequest> uwr;

    void startWork();
    // Unpacks the archive at path into path_root, one entry per frame. Its
    // outcome is in unzipped() once it ends.
    eng::Routine UnzipWithPath(std::string path, std::string path_root);
    const eng::Status& unzipped() const { return m_unzipped; }

protected:
    void update() override;

private:
    using Entry = DownLoad_manager::downLoad_obj;
    eng::Routine working();
    // Each step reports a failure to the downloader, which ends the pass;
    // the caller then looks at stopped() and goes no further.
    // Fetches the entry into a temporary file beside `target`, hashed as it arrives.
    eng::Routine fetch(Entry entry, std::string key, std::filesystem::path target);
    eng::Routine storeArchive(std::string fileName, std::string key);
    [[nodiscard]] bool storePackage(const std::string& key);
    // Loads a stored package and hands it to the entry's callback.
    [[nodiscard]] bool loadPackage(const Entry& entry, const std::string& key);
    bool stopped() const;

    // The finished fetch whose file is being stored.
    std::shared_ptr<FetchedFile> m_fetched;
    std::string m_md5;
    eng::Status m_unzipped = eng::Status::success();
};
