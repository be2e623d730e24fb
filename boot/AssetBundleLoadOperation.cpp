/*
 * Waits a frame, then polls IsDone() once per frame; a null operation ends after the first wait.
 */
#include "boot/AssetBundleLoadOperation.h"

eng::Routine AssetBundleLoadOperation::Run(std::shared_ptr<AssetBundleLoadOperation> operation) {
    do {
        co_await eng::nextFrame();
    } while (operation && !operation->IsDone());
}
