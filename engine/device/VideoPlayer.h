#pragma once

#include <functional>
#include <string>

#include "engine/device/DeviceService.h"

namespace eng::device {

struct VideoEvent {
    enum class Type { Prepared, Ended, Error };

    Type type = Type::Prepared;
    std::string error;  // Error only

    friend bool operator==(const VideoEvent&, const VideoEvent&) = default;
};

// The full-screen film player: one film at a time, named by a file path, an
// address or the name of a clip built into the application.
class VideoPlayer : public DeviceService {
public:
    using Listener = std::function<void(const VideoEvent&)>;

    virtual void setListener(Listener listener) = 0;
    // Drops the current film and readies the new one; Prepared or Error follows.
    virtual void prepare(const std::string& pathOrBuiltinName) = 0;
    virtual bool isPrepared() const = 0;
    // Plays the prepared film; Ended follows when it has run to its end or the
    // player skipped it (when skippable).
    virtual void play() = 0;
    // Ends the film at once, without an Ended event.
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;
    virtual void setSkippable(bool skippable) = 0;
};

}  // namespace eng::device
