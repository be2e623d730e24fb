#pragma once

#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"

// The player-status facade: the values the screens show, read from the
// server cache at the moment of the call (coins, stamina, tickets, names,
// charm points, item counts, the current episode), and the free-ticket and
// free-stamina clocks.
//
// One component, placed in the first scene and kept across scene changes.
// The cache readers are static, so they also work before the component
// exists; a slot that has not been fetched reads as 0 (or an empty name, or
// -1 for nowPlay) rather than failing.
//
// The clocks are recomputed at the end of every frame while the player record
// is cached, from the server's last-update times against the device's local
// clock. A screen may lower `ticket` or `heart` during a frame (the mini-game
// spends stamina that way); the next recomputation puts the clock's value back.
class fake_player final : public eng::Component {
public:
    ENG_COMPONENT(fake_player)

    static constexpr int kMaxFreeTicket = 5;
    static constexpr int kHoursPerFreeTicket = 4;
    static constexpr int kMaxFreeStamina = 5;
    static constexpr int kHoursPerFreeStamina = 1;

    fake_player() = default;
    fake_player(const fake_player& o)
        : eng::Component(o), ticket(o.ticket), heart(o.heart), EndrevcoverTime(o.EndrevcoverTime),
          EndHeartRevcoverTime(o.EndHeartRevcoverTime) {}

    // The placed instance, or nullptr; never makes one.
    static fake_player* instanse();
    static fake_player* getInstance() { return instanse(); }

    // Free story tickets available now, 0 to 5.
    int ticket = 0;
    // Free mini-game stamina available now, 0 to 5.
    int heart = 0;

    // Free coins (the sum of the batches) plus bought coins.
    static int coin();
    // Bought stamina; the write changes only the cached record.
    static int heart_extra();
    static void set_heart_extra(int value);
    // Bought story tickets.
    static int ticket_extra();
    static std::string firstname();
    static std::string lastname();
    // These change only the cached record.
    static void set_firstname(const std::string& value);
    static void set_lastname(const std::string& value);
    // Charm points.
    static int motedo();
    // Counts of the items 1 (time stop), 2 (choice removal) and 3 (fever).
    static int time_item();
    static int choice_item();
    static int fever_item();
    // The episode being played in the base story of the player's season; -1
    // when the player record or that series' record is missing.
    static int nowPlay();

    // A caption of the episode being played: the episode's name from the
    // story tables while a love-story chapter was started, nothing in seasons
    // after the first, otherwise "Murkle Prologue" or "1st Murkle", "2nd
    // Murkle"... by nowPlay. The header builds its title the same way.
    static std::string getChapter();

    // [time-stop items, choice-removal items, fever items].
    static std::vector<int> getAppealTime_ItemData();
    // Minutes until the next free ticket (the minutes until all are back,
    // modulo one ticket's 240); 0 when the tickets are full or nothing was
    // computed yet.
    double getNextRecoverTime() const;
    // Seconds until the mini-game's fever ends; 0 once it has, or without the record.
    static double getFeverOverTime();
    // Add this frame's free stamina or tickets to the bought ones, in the cache only.
    void RecoverHeart();
    void RecoverTicket();

    // The two clocks; run at the end of every frame while the player record is cached.
    void setTicket();
    void setHeart();

protected:
    void onEnable() override;
    void start() override;

private:
    // When the free tickets (stamina) will be full again.
    eng::LocalTime EndrevcoverTime;
    eng::LocalTime EndHeartRevcoverTime;
    eng::ManagerPlacement m_placement;
};
