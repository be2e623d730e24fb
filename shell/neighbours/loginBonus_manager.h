#pragma once

#include <string>
#include <utility>

// Stand-in for the economy layer's login-bonus service, which fills it in.
class loginBonus_manager {
public:
    // One cell of a login-bonus calendar.
    struct loginBonus_object {
        loginBonus_object(std::string title_, std::string type_name_, int bonus_number_)
            : title(std::move(title_)), type_name(std::move(type_name_)), bonus_number(bonus_number_) {}

        std::string title;
        std::string type_name;
        int bonus_number = 0;
    };
};
