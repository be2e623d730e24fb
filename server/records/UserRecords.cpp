/*
 * Answers free-coin and item-count queries by walking short record lists from the front. The coin
 * methods hold no state of their own: they reread the list in ServerResCache, so their answers
 * follow the cache and, for expiry, the clock. Item counts live in the record's own optional list.
 */
#include "server/records/UserRecords.h"

#include "engine/core/Engine.h"
#include "server/ServerResCache.h"

namespace {

const FreeCoinData* firstLiveBatch() {
    const eng::LocalTime now = eng::Engine::current().wallClock().now();
    for (const FreeCoinData& batch : ServerResCache::FreeCoinData()) {
        if (batch.remain > 0 && batch.endTime > now) return &batch;
    }
    return nullptr;
}

}  // namespace

int ResGetUserData::freeCoin() const {
    int sum = 0;
    for (const FreeCoinData& batch : ServerResCache::FreeCoinData()) sum += batch.remain;
    return sum;
}

eng::LocalTime ResGetUserData::freeCoinExpireTime() const {
    const FreeCoinData* batch = firstLiveBatch();
    return batch ? batch->endTime : eng::LocalTime{};
}

// Describes one batch, not the total: with live batches of 30 and 50 left this gives 30, while
// freeCoin gives 80.
int ResGetUserData::freeCoinExpireCoin() const {
    const FreeCoinData* batch = firstLiveBatch();
    return batch ? batch->remain : 0;
}

int ResGetItemData::GetItemCount(int itemID) const {
    if (!itemData) return 0;
    for (const ItemData& item : *itemData) {
        if (item.itemID == itemID) return item.count;
    }
    return 0;
}

void ResGetItemData::SetItemCount(int itemID, int count) {
    if (!itemData) itemData.emplace();
    for (ItemData& item : *itemData) {
        if (item.itemID == itemID) {
            // A count of 0 is stored too; the entry stays in the list.
            item.count = count;
            return;
        }
    }
    itemData->push_back(ItemData{itemID, count});
}
