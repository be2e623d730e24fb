#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "shell/ClientDataFiles.h"

// One entry of the client text table.
struct TC_data {
    std::string key;
    std::string value;

    template <class V>
    void fields(V& v) {
        v("key", key);
        v("value", value);
    }
};

// The client text table: the player-facing names of coins, tickets,
// stamina, items and rewards, read from the client data that the content
// download unpacked. One instance, kept across scene changes.
//
// A table that is missing, empty, not deciphered or not a list of entries
// is never taken as an empty table: the player is sent back to the title
// scene, which fetches the client data again.
class TC_manager final : public eng::Component {
public:
    ENG_COMPONENT(TC_manager)

    static constexpr const char* kObjectName = "TC_manager";
    static constexpr const char* kFileName = "clientTC.json";
    static constexpr const char* kFailText = client_data::kFailText;

    TC_manager() = default;
    TC_manager(const TC_manager& o) : eng::Component(o), TC_datas(o.TC_datas) {}

    // The manager, made on a persistent object on first use.
    static TC_manager* GetInstance();

    // The entries in file order; absent until the first successful load.
    std::optional<std::vector<TC_data>> TC_datas;

    // Loads the table. Run by the home page inside its own load sequence with
    // the loading overlay shown; on success it ends with the table replaced.
    // On a failure it ends the overlay, shows the top-most notice whose OK
    // goes back to the title scene, and never ends, so that the home page's
    // sequence does not go on.
    eng::Routine updateClient_data();

    // The value of the first entry with exactly this key; "" when none has it
    // or the table is not loaded.
    std::string GetTC_value(const std::string& key) const;

private:
    // Reaches the manager through GetInstance() after each wait, since it runs
    // inside the caller's routine.
    static eng::Routine loadTable();
};
