#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/assets/AssetTypes.h"
#include "engine/device/DeviceService.h"
#include "engine/image/Texture.h"

namespace eng::device {

struct VideoEvent {
    enum class Type { Prepared, Ended, Error };

    Type type = Type::Prepared;
    std::string error;  // Error only

    friend bool operator==(const VideoEvent&, const VideoEvent&) = default;
};

// The full-screen film player: one film at a time, named by a file path or an
// address, or handed over whole as a clip built into the application.
class VideoPlayer : public DeviceService {
public:
    using Listener = std::function<void(const VideoEvent&)>;

    virtual void setListener(Listener listener) = 0;
    // Drops the current film and readies the new one; Prepared or Error follows.
    virtual void prepare(const std::string& pathOrAddress) = 0;
    // The same for a film held in memory (a built-in clip, a packaged film).
    virtual void prepareClip(const VideoClipPtr& clip) = 0;
    virtual bool isPrepared() const = 0;
    // Plays the prepared film; Ended follows when it has run to its end or the
    // player skipped it (when skippable); Error when it breaks off.
    virtual void play() = 0;
    // Ends the film at once, without an Ended event.
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;
    virtual void setSkippable(bool skippable) = 0;
    // How many frames of the current film have been shown: 0 until play()
    // shows the first, and again after prepare() or stop().
    virtual int64_t frameIndex() const = 0;
    // The picture shown now, to be drawn on screen; nullptr when the player
    // has none (or draws the film by itself).
    virtual TexturePtr picture() const = 0;
};

}  // namespace eng::device
