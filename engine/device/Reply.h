#pragma once

#include <string>
#include <vector>

namespace eng::device {

// How a scripted fake answers one call: with a payload after some frames, with
// an error text after some frames, or not at all. Answers never arrive inside
// the call; "after N frames" means at the start of the N-th frame after the
// frame of the call (0 counts as 1).
struct Reply {
    enum class Kind { Answer, Failure, Never };

    Kind kind = Kind::Never;
    int frames = 1;
    std::string payload;  // what an answer carries
    std::string error;    // what a failure carries
    // For services whose answers are named (the publisher SDK's messages):
    // the name the answer goes out under; empty means the call's own name.
    std::string message;

    static Reply answer(int frames, std::string payload = {}) {
        Reply r;
        r.kind = Kind::Answer;
        r.frames = frames;
        r.payload = std::move(payload);
        return r;
    }
    static Reply fail(int frames, std::string error) {
        Reply r;
        r.kind = Kind::Failure;
        r.frames = frames;
        r.error = std::move(error);
        return r;
    }
    static Reply never() { return {}; }

    Reply named(std::string messageName) && {
        message = std::move(messageName);
        return std::move(*this);
    }
};

// One call a fake received: the interface method's name and its arguments as text.
struct DeviceCall {
    std::string name;
    std::vector<std::string> args;

    friend bool operator==(const DeviceCall&, const DeviceCall&) = default;
};

}  // namespace eng::device
