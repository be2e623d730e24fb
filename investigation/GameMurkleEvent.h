#pragma once

#include <deque>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

class ModeMurkleBase;

// One scripted event of the chat or the timeline, played by the mode that
// runs its list.
class GameMurkleEvent {
public:
    static constexpr int kNote = 1;
    static constexpr int kOS = 2;
    static constexpr int kEvidence = 3;

    virtual ~GameMurkleEvent() = default;

    int type = 0;

    virtual void Play(ModeMurkleBase& mode) = 0;
};

// A note banner.
class GameMurkleEventNote final : public GameMurkleEvent {
public:
    std::string note;

    // Started on the routine host, so that the banner's wait outlives a page change.
    void Play(ModeMurkleBase& mode) override;
};

// An inner monologue of the heroine, in the story markup.
class GameMurkleEventOS final : public GameMurkleEvent {
public:
    std::string os;

    void Play(ModeMurkleBase& mode) override;
};

// An evidence capture: the mode shows its capture button for the picture.
class GameMurkleEventEvidence final : public GameMurkleEvent {
public:
    std::string itemName;
    std::string itemImgName;
    std::string itemIconName;
    int itemType = 0;
    bool autoflag = false;

    void Play(ModeMurkleBase& mode) override;
};

// An event list, played from the front.
using MurkleEventSet = std::deque<std::unique_ptr<GameMurkleEvent>>;

// Appends the events of a JSON event array to `set`, in array order: the
// text of each element's "type" (2 and "2" alike) picks the kind, "4" is
// only logged and any other kind is skipped. An array that cannot be built
// (an element that is not an object, a built kind that lacks one of its
// keys, a "type", "itemType" or "autoflag" that does not parse) appends
// nothing and returns why; null is an empty array. Empty on success.
std::string AppendEventSet(MurkleEventSet& set, const nlohmann::json& events);
