#pragma once

#include "engine/core/Routine.h"

// The shop as the page switcher and the dialogs reach it: its landing page,
// the refresh of its item list and of its rows. The economy layer implements
// it and the app installs it (eng::installRole). Without one the landing page
// cannot open (the switcher logs and ends the overlay) and there is no list to
// refresh.
class ShopEntry {
public:
    virtual ~ShopEntry() = default;

    // Opens the landing page; it ends the loading overlay its caller showed.
    virtual void showShopSelect() = 0;
    // Starts the refresh of the item list from the server as a routine of the
    // shop's own object and gives its handle, for the caller to wait on: a
    // routine awaited inside another object's routine would outlive the shop.
    virtual eng::RoutineHandle startShopListRefresh() = 0;
    // Brings the shop pop-up's rows in line with the item list, when it is made.
    virtual void refreshShop() = 0;
};
