#pragma once

// The shop opened on one of its tabs, as the shop's deep link asks for it.
// The economy layer implements it and the app installs it (eng::installRole);
// without one the link closes the open pages and opens nothing.
class ShopTabs {
public:
    virtual ~ShopTabs() = default;

    // Refreshes the shop list and opens the shop on the tab: 0 sale, 1 ticket, 2 coin, 3 motedo.
    virtual void popShopTab(int tab) = 0;
};
