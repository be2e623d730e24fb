/*
 * Checks the values the header shows beside its title: the ticket gauge, the coin and ticket
 * plates, the player's name and the pop-up with the time to the next free ticket. The tests write
 * to the server cache, let the stage step and read the texts, colours and sprites back from the
 * header's objects. The header polls the cache, so a step has to pass between a change and its
 * check. Times are set relative to the harness's wall clock, which keeps the results independent
 * of the real time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/FrameAnimation.h"
#include "engine/ui/Image.h"
#include "shell/FileManager.h"
#include "shell/header_timeDialog.h"
#include "tests/shell/PageFixture.h"

using namespace page_test;

namespace {

// A plate carries its value in a Text on its first child, so a template that puts another child
// first breaks this helper.
std::string plateValue(eng::Object* plate) { return plate->child(0)->getComponent<eng::Text>()->text; }

// Reads the gauge pip by pip in child order. The result has one entry per child, so comparing it
// with a list of five also checks the number of pips.
std::vector<bool> gaugeOn(const header_controller& header) {
    std::vector<bool> on;
    eng::Object* gauge = header.tickets.get();
    for (size_t i = 0; i < gauge->childCount(); ++i)
        on.push_back(gauge->child(i)->getComponent<eng::Image>()->color == header.gaugeOnColor);
    return on;
}

}  // namespace

TEST(HeaderValues, GaugeShowsOneOnPipPerFreeTicketOfTheRecord) {
    struct Case {
        int freeTicket;
        std::vector<bool> on;
    };
    // More tickets than pips, as with 7, light all five and add none.
    const std::vector<Case> cases = {
        {0, {false, false, false, false, false}},
        {3, {true, true, true, false, false}},
        {5, {true, true, true, true, true}},
        {7, {true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.freeTicket);
        PageStage s;
        PageStage::setUser(2, 1).freeTicket = c.freeTicket;
        auto bars = s.bars();
        s.step();
        EXPECT_EQ(gaugeOn(*bars.header), c.on);
    }
}

TEST(HeaderValues, GaugeUsesTheAtlasPicturesWhenTheAtlasHasThem) {
    PageStage s;
    auto lookup = std::make_shared<shell_test::FakeLookup>();
    lookup->add(shell_test::PackageBuilder("spriteatlas")
                    .atlas("header", {{"object_header_gage_on", 0, 0, 8, 8}, {"object_header_gage_off", 8, 0, 8, 8},
                                      {"bg_header_slice", 0, 8, 8, 8}}));
    FileManager::SetAssetLookup(lookup);
    PageStage::setUser(2, 1).freeTicket = 2;
    auto bars = s.bars();
    s.step();
    eng::Object* gauge = bars.header->tickets.get();
    for (size_t i = 0; i < gauge->childCount(); ++i) {
        SCOPED_TRACE(i);
        const eng::SpritePtr& sprite = gauge->child(i)->getComponent<eng::Image>()->sprite;
        ASSERT_TRUE(sprite);
        // With 2 free tickets the pips 0 and 1 are on and the pips 2 to 4 are off.
        EXPECT_EQ(sprite->name, i < 2 ? "object_header_gage_on" : "object_header_gage_off");
    }
    ASSERT_TRUE(bars.header->bg->sprite);
    EXPECT_EQ(bars.header->bg->sprite->name, "bg_header_slice");
    // The atlas above has no coin picture. Both no sprite at all and the template's own sprite
    // pass; only a sprite of the atlas name fails.
    EXPECT_FALSE(bars.header->coin_icon->sprite && bars.header->coin_icon->sprite->name == "object_header_coin")
        << "a picture the atlas lacks keeps the template's look";
}

TEST(HeaderValues, CoinsNameAndBoughtTicketsFollowTheCacheEveryFrame) {
    PageStage s;
    ResGetUserData& user = PageStage::setUser(2, 1);
    user.lastName = "林";
    user.firstName = "小美";
    user.chargeCoin_Android = 30;
    user.commonTicket = 4;
    const eng::LocalTime now = s.h.wallClock().now();
    // One batch ran out an hour ago and the other is good for another day. The plate shows 30 +
    // 100 + 20 = 150; leaving out the expired batch would give 50.
    ServerResCache::FreeCoinData() = {{100, 100, now.plusSeconds(-3600)}, {20, 20, now.plusSeconds(86400)}};
    auto bars = s.bars();
    s.step();
    EXPECT_EQ(plateValue(bars.header->coin_base.get()), "150") << "expired batches still count";
    EXPECT_EQ(plateValue(bars.header->ticket_extra.get()), "4");
    EXPECT_EQ(bars.header->name_->text, "林小美");

    // Nothing tells the header about this change. It has to find the new value by itself in the
    // next frame.
    ServerResCache::UserData()->commonTicket = 9;
    s.step();
    EXPECT_EQ(plateValue(bars.header->ticket_extra.get()), "9");
}

TEST(HeaderValues, WithoutAPlayerRecordTheTemplateKeepsItsValues) {
    PageStage s;
    ServerResCache::UserData().reset();
    auto bars = s.bars();
    s.step(2);
    EXPECT_EQ(plateValue(bars.header->coin_base.get()), "0");
    EXPECT_EQ(bars.header->name_->text, "");
}

TEST(HeaderTimePopUp, TwoPressesShowAndHideAndOnePressHidesAfterFiveSeconds) {
    PageStage s;
    auto bars = s.bars();
    auto* timeDialog = bars.header->timePOPUP_obj->getComponent<header_timeDialog>();
    auto* animation = bars.header->timePOPUP_obj->child(0)->getComponent<eng::FrameAnimation>();

    ASSERT_TRUE(s.tap("header_ticket"));
    EXPECT_TRUE(timeDialog->pop_type);
    EXPECT_EQ(animation->currentClip(), header_timeDialog::kShowClip);
    // 64 steps make one second here, so the second press falls well inside the five seconds.
    s.step(64);
    ASSERT_TRUE(s.tap("header_ticket"));
    EXPECT_FALSE(timeDialog->pop_type) << "the second press within 5 s hides it";
    EXPECT_EQ(animation->currentClip(), header_timeDialog::kHideClip);

    ASSERT_TRUE(s.tap("header_ticket"));
    // After the third press 319 steps leave the pop-up shown, and step 320 completes the five
    // seconds. The time counts from this press and not from the first one.
    s.step(5 * 64 - 1);
    EXPECT_TRUE(timeDialog->pop_type);
    s.step();
    EXPECT_FALSE(timeDialog->pop_type) << "hidden again 5 s after it was shown";
    EXPECT_EQ(animation->currentClip(), header_timeDialog::kHideClip);
}

TEST(HeaderTimePopUp, ShowsTheMinutesToTheNextFreeTicketRoundedUp) {
    struct Case {
        int freeTicket;
        double minutesAgo;  // of the server's last update
        const char* text;
    };
    // With 4 tickets the last one is due 240 minutes after the update.
    const std::vector<Case> cases = {
        {4, 240 - 125.2, "2:06"},
        {4, 239.5, "0:01"},
        {5, 30, "0:00"},
        {2, 90, "2:30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PageStage s;
        ResGetUserData& user = PageStage::setUser(2, 1);
        user.freeTicket = c.freeTicket;
        // The minus sign puts the update in the past: 114.8 minutes become 6888 seconds before
        // now.
        user.freeTicketLastUpdateTime = s.h.wallClock().now().plusSeconds(-c.minutesAgo * 60);
        auto bars = s.bars();
        s.step(2);
        EXPECT_EQ(bars.header->time->text, c.text);
    }
}
