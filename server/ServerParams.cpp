/*
 * Keeps the parameters in a plain list searched from the front, so a key stays unique and holds
 * the place of its first add().
 */
#include "server/ServerParams.h"

ServerParams& ServerParams::add(std::string key, Value value) {
    for (auto& [k, v] : m_entries) {
        if (k == key) {
            v = std::move(value);
            return *this;
        }
    }
    m_entries.emplace_back(std::move(key), std::move(value));
    return *this;
}

bool ServerParams::has(std::string_view key) const { return find(key) != nullptr; }

// The pointer leads into m_entries, so a later add() can make it invalid.
const ServerParams::Value* ServerParams::find(std::string_view key) const {
    for (const auto& [k, v] : m_entries) {
        if (k == key) return &v;
    }
    return nullptr;
}
