/*
 * Runs the base step, then publishes the manifest once m_Request is set; a result of another type
 * leaves the store without one.
 */
#include "boot/AssetBundleLoadManifestOperation.h"

#include "boot/AssetBundleManager.h"
#include "engine/assets/AssetManifest.h"

bool AssetBundleLoadManifestOperation::Update() {
    AssetBundleLoadAssetOperationFull::Update();
    if (m_Request) {
        AssetBundleManager::GetInstance().m_AssetBundleManifest = eng::assetAs<eng::AssetManifest>(*m_Request);
        return false;
    }
    return true;
}
