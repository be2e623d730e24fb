#pragma once

#include <optional>
#include <string_view>

// The shop page; only its tabs are built yet.
class shop_controller {
public:
    enum class shopType { sale = 0, ticket = 1, coin = 2, motedo = 3 };

    // A tab by its member name, as deep links and banner commands give it;
    // nothing for any other text.
    static std::optional<shopType> shopTypeFromName(std::string_view name) {
        if (name == "sale") return shopType::sale;
        if (name == "ticket") return shopType::ticket;
        if (name == "coin") return shopType::coin;
        if (name == "motedo") return shopType::motedo;
        return std::nullopt;
    }
};
