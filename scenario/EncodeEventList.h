#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

// Only holds a list of file names; it does nothing.
class EncodeEventList final : public eng::Component {
public:
    ENG_COMPONENT(EncodeEventList)

    EncodeEventList() = default;
    EncodeEventList(const EncodeEventList& o) : eng::Component(o), files(o.files) {}

    std::vector<std::string> files;
};
