/*
 * Hands packages to the content downloader and chains its two passes, the download pass starting
 * from the check's completion callback and only if the downloader still exists by then.
 */
#include "boot/DownLoadPackageFetcher.h"

#include "boot/DownLoad_manager.h"

void DownLoadPackageFetcher::queuePackage(const std::string& name, bool prologue, OnLoaded onLoaded) {
    DownLoad_manager* d = DownLoad_manager::GetInstance();
    d->AddDownLoad(d->rootURL_bundle + name, true, DownLoad_manager::data_Type::bundle, std::move(onLoaded), prologue);
}

void DownLoadPackageFetcher::startManifestPass() {
    DownLoad_manager::GetInstance()->start_checkHash([] {
        if (DownLoad_manager* d = DownLoad_manager::instance()) d->start_download(nullptr, false, 1);
    });
}
