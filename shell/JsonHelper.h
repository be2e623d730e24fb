#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/util/Json.h"

// A list of records as JSON text wrapped in an object under "Items":
// {"Items": [...]}. Nothing in the client uses it yet.
class JsonHelper {
public:
    // The records of the text; nothing when it is not such an object or an
    // item is not a record of T.
    template <eng::json::Record T>
    static std::optional<std::vector<T>> FromJson(std::string_view json) {
        Wrapper<T> wrapper;
        if (!eng::json::decodeText(json, wrapper)) return std::nullopt;
        return std::move(wrapper.Items);
    }

    template <eng::json::Record T>
    static std::string ToJson(const std::vector<T>& array, bool prettyPrint = false) {
        Wrapper<T> wrapper{array};
        const nlohmann::ordered_json json = eng::json::encode(wrapper);
        return prettyPrint ? json.dump(4) : json.dump();
    }

private:
    template <class T>
    struct Wrapper {
        std::vector<T> Items;
        template <class V>
        void fields(V& v) {
            v("Items", Items);
        }
    };
};
