/*
 * Holds the client configuration as a plain record and keeps the offset between the device's clock
 * and the server's. A visitor passed to fields fills or reads the members under their JSON keys.
 * Once timeTicks has been decoded, TakeServerTimeOffset must run to store the difference in
 * diffTimeWithServer. GetServerTime subtracts that difference from the engine's wall clock on each
 * call, so server time keeps advancing without another request. Until the offset is taken it is
 * zero, and GetServerTime simply returns the device's local time.
 */
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "engine/core/Clock.h"

// The client configuration the title scene asks for first: content server,
// versions, store and web addresses, advertising unit ids and the server's clock.
struct ResGetClientInfo {
    // 100-nanosecond ticks, the resolution the server-time offset is kept in.
    using TimeSpan = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

    std::string server_id;
    // Versions are kept as text for both platforms, but the accessors game_version and
    // min_game_version return the Android pair.
    std::string game_version_ios;
    std::string min_game_version_ios;
    std::string game_version_android;
    std::string min_game_version_android;
    std::string terms_of_service_url;
    std::string cdn_url;
    bool check_clientData_md5 = false;
    // Despite the name, this is in milliseconds and not in the 100-nanosecond ticks of TimeSpan.
    // It must hold the decoded value before TakeServerTimeOffset runs, since the offset is worked
    // out from it.
    int64_t timeTicks = 0;  // the server's clock: milliseconds since 1970-01-01 UTC
    std::string app_store_url;
    std::string google_play_url;
    // Advertising unit ids: prefix, network, platform, placement.
    std::string ad_fb_android_double_login_bonus;
    // The names combine two formats (plain and interstitial), two networks, two platforms and five
    // placements, which makes 40 ids. For example, ad_admob_ios_ticket_gacha is the plain format
    // on admob for iOS at the ticket_gacha placement.
    std::string ad_fb_android_ad_login_bonus;
    std::string ad_fb_android_ticket_gacha;
    std::string ad_fb_android_additional_ticket_gacha;
    std::string ad_fb_android_appeal_time_bonus;
    // The iOS ids repeat the five placements of the Android block above in the same order.
    std::string ad_fb_ios_double_login_bonus;
    std::string ad_fb_ios_ad_login_bonus;
    std::string ad_fb_ios_ticket_gacha;
    std::string ad_fb_ios_additional_ticket_gacha;
    std::string ad_fb_ios_appeal_time_bonus;
    // The second network follows the same layout, Android first and then iOS.
    std::string ad_admob_android_double_login_bonus;
    std::string ad_admob_android_ad_login_bonus;
    std::string ad_admob_android_ticket_gacha;
    std::string ad_admob_android_additional_ticket_gacha;
    std::string ad_admob_android_appeal_time_bonus;
    std::string ad_admob_ios_double_login_bonus;
    std::string ad_admob_ios_ad_login_bonus;
    std::string ad_admob_ios_ticket_gacha;
    std::string ad_admob_ios_additional_ticket_gacha;
    std::string ad_admob_ios_appeal_time_bonus;
    // The interstitial ids mirror the twenty above name for name with a longer prefix, so a new
    // placement needs a member in each of the eight network and platform groups, plus its line in
    // fields.
    std::string interstitial_ad_fb_android_double_login_bonus;
    std::string interstitial_ad_fb_android_ad_login_bonus;
    std::string interstitial_ad_fb_android_ticket_gacha;
    std::string interstitial_ad_fb_android_additional_ticket_gacha;
    std::string interstitial_ad_fb_android_appeal_time_bonus;
    std::string interstitial_ad_fb_ios_double_login_bonus;
    std::string interstitial_ad_fb_ios_ad_login_bonus;
    std::string interstitial_ad_fb_ios_ticket_gacha;
    std::string interstitial_ad_fb_ios_additional_ticket_gacha;
    std::string interstitial_ad_fb_ios_appeal_time_bonus;
    std::string interstitial_ad_admob_android_double_login_bonus;
    std::string interstitial_ad_admob_android_ad_login_bonus;
    std::string interstitial_ad_admob_android_ticket_gacha;
    std::string interstitial_ad_admob_android_additional_ticket_gacha;
    std::string interstitial_ad_admob_android_appeal_time_bonus;
    std::string interstitial_ad_admob_ios_double_login_bonus;
    std::string interstitial_ad_admob_ios_ad_login_bonus;
    std::string interstitial_ad_admob_ios_ticket_gacha;
    std::string interstitial_ad_admob_ios_additional_ticket_gacha;
    std::string interstitial_ad_admob_ios_appeal_time_bonus;
    std::string news_url;
    std::string how_to_play_in_game_url;
    std::string how_to_play_main_menu_url;
    std::string consumer_support_email;

    // Client-side only, never read from or written to JSON: the device's UTC
    // clock minus the server's, taken when the answer was decoded.
    TimeSpan diffTimeWithServer{0};

    // Returns a reference into this record, so a caller that outlives the record, or the next
    // change to it, must take a copy.
    const std::string& game_version() const { return game_version_android; }
    // Reads the Android minimum, to match game_version; the two accessors have to stay on the same
    // platform or a comparison would mix version numbers.
    const std::string& min_game_version() const { return min_game_version_android; }
    // The server's clock in the device's local time: local now minus the offset.
    eng::LocalTime GetServerTime() const;
    // Sets diffTimeWithServer from timeTicks against the device's UTC clock now.
    void TakeServerTimeOffset();

    // Hands the visitor each JSON key together with a reference to its member, so one list can
    // serve both directions and the visitor decides which. The string is the protocol's key:
    // renaming a C++ member is harmless, while changing the string changes what is exchanged. A
    // member without a line here is never visited and keeps its default, which is how
    // diffTimeWithServer stays out of the JSON.
    template <class V>
    void fields(V& v) {
        v("server_id", server_id);
        v("game_version_ios", game_version_ios);
        v("min_game_version_ios", min_game_version_ios);
        v("game_version_android", game_version_android);
        v("min_game_version_android", min_game_version_android);
        v("terms_of_service_url", terms_of_service_url);
        v("cdn_url", cdn_url);
        v("check_clientData_md5", check_clientData_md5);
        // The visit stores only the raw server time; the offset is a separate step. If the device
        // reads 1,000,000 ms when timeTicks is 940,000, TakeServerTimeOffset keeps 60,000 ms, or
        // 600,000,000 ticks of TimeSpan, and GetServerTime then runs one minute behind the device.
        v("timeTicks", timeTicks);
        v("app_store_url", app_store_url);
        v("google_play_url", google_play_url);
        // Key and member are spelled alike throughout the advertising block. A line that paired a
        // key with another placement's member would still compile, as these are all strings.
        v("ad_fb_android_double_login_bonus", ad_fb_android_double_login_bonus);
        v("ad_fb_android_ad_login_bonus", ad_fb_android_ad_login_bonus);
        v("ad_fb_android_ticket_gacha", ad_fb_android_ticket_gacha);
        v("ad_fb_android_additional_ticket_gacha", ad_fb_android_additional_ticket_gacha);
        v("ad_fb_android_appeal_time_bonus", ad_fb_android_appeal_time_bonus);
        v("ad_fb_ios_double_login_bonus", ad_fb_ios_double_login_bonus);
        v("ad_fb_ios_ad_login_bonus", ad_fb_ios_ad_login_bonus);
        v("ad_fb_ios_ticket_gacha", ad_fb_ios_ticket_gacha);
        v("ad_fb_ios_additional_ticket_gacha", ad_fb_ios_additional_ticket_gacha);
        v("ad_fb_ios_appeal_time_bonus", ad_fb_ios_appeal_time_bonus);
        v("ad_admob_android_double_login_bonus", ad_admob_android_double_login_bonus);
        v("ad_admob_android_ad_login_bonus", ad_admob_android_ad_login_bonus);
        v("ad_admob_android_ticket_gacha", ad_admob_android_ticket_gacha);
        v("ad_admob_android_additional_ticket_gacha", ad_admob_android_additional_ticket_gacha);
        v("ad_admob_android_appeal_time_bonus", ad_admob_android_appeal_time_bonus);
        v("ad_admob_ios_double_login_bonus", ad_admob_ios_double_login_bonus);
        v("ad_admob_ios_ad_login_bonus", ad_admob_ios_ad_login_bonus);
        v("ad_admob_ios_ticket_gacha", ad_admob_ios_ticket_gacha);
        v("ad_admob_ios_additional_ticket_gacha", ad_admob_ios_additional_ticket_gacha);
        v("ad_admob_ios_appeal_time_bonus", ad_admob_ios_appeal_time_bonus);
        // The interstitial keys differ from the plain ones by their prefix alone, so take care not
        // to drop it when copying a line.
        v("interstitial_ad_fb_android_double_login_bonus", interstitial_ad_fb_android_double_login_bonus);
        v("interstitial_ad_fb_android_ad_login_bonus", interstitial_ad_fb_android_ad_login_bonus);
        v("interstitial_ad_fb_android_ticket_gacha", interstitial_ad_fb_android_ticket_gacha);
        v("interstitial_ad_fb_android_additional_ticket_gacha", interstitial_ad_fb_android_additional_ticket_gacha);
        v("interstitial_ad_fb_android_appeal_time_bonus", interstitial_ad_fb_android_appeal_time_bonus);
        v("interstitial_ad_fb_ios_double_login_bonus", interstitial_ad_fb_ios_double_login_bonus);
        v("interstitial_ad_fb_ios_ad_login_bonus", interstitial_ad_fb_ios_ad_login_bonus);
        v("interstitial_ad_fb_ios_ticket_gacha", interstitial_ad_fb_ios_ticket_gacha);
        v("interstitial_ad_fb_ios_additional_ticket_gacha", interstitial_ad_fb_ios_additional_ticket_gacha);
        v("interstitial_ad_fb_ios_appeal_time_bonus", interstitial_ad_fb_ios_appeal_time_bonus);
        v("interstitial_ad_admob_android_double_login_bonus", interstitial_ad_admob_android_double_login_bonus);
        v("interstitial_ad_admob_android_ad_login_bonus", interstitial_ad_admob_android_ad_login_bonus);
        v("interstitial_ad_admob_android_ticket_gacha", interstitial_ad_admob_android_ticket_gacha);
        v("interstitial_ad_admob_android_additional_ticket_gacha", interstitial_ad_admob_android_additional_ticket_gacha);
        v("interstitial_ad_admob_android_appeal_time_bonus", interstitial_ad_admob_android_appeal_time_bonus);
        v("interstitial_ad_admob_ios_double_login_bonus", interstitial_ad_admob_ios_double_login_bonus);
        v("interstitial_ad_admob_ios_ad_login_bonus", interstitial_ad_admob_ios_ad_login_bonus);
        v("interstitial_ad_admob_ios_ticket_gacha", interstitial_ad_admob_ios_ticket_gacha);
        v("interstitial_ad_admob_ios_additional_ticket_gacha", interstitial_ad_admob_ios_additional_ticket_gacha);
        v("interstitial_ad_admob_ios_appeal_time_bonus", interstitial_ad_admob_ios_appeal_time_bonus);
        v("news_url", news_url);
        v("how_to_play_in_game_url", how_to_play_in_game_url);
        v("how_to_play_main_menu_url", how_to_play_main_menu_url);
        v("consumer_support_email", consumer_support_email);
    }
};

// The device's clock in UTC milliseconds since 1970-01-01, from the engine's
// local wall clock and the device's zone rules.
int64_t deviceUtcMillisNow();
