#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

// The parameters of one server call: keys in the order they were added, each
// with a text (possibly null), a 32-bit integer or a boolean. The transport
// sends them as one JSON object in that order.
class ServerParams {
public:
    using Value = std::variant<std::nullptr_t, std::string, int32_t, bool>;
    using Entry = std::pair<std::string, Value>;

    ServerParams() = default;

    // Adds a key at the end; a key already present takes the new value in its place.
    ServerParams& add(std::string key, Value value);
    ServerParams& add(std::string key, const char* text) { return add(std::move(key), Value(std::string(text))); }
    ServerParams& add(std::string key, std::nullptr_t) { return add(std::move(key), Value(nullptr)); }
    bool has(std::string_view key) const;
    const Value* find(std::string_view key) const;
    const std::vector<Entry>& entries() const { return m_entries; }
    bool empty() const { return m_entries.empty(); }
    size_t size() const { return m_entries.size(); }

private:
    std::vector<Entry> m_entries;
};
