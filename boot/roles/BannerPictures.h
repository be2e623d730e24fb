#pragma once

#include <string>
#include <vector>

// The paged picture viewer as a banner opens it: pictures by address, each
// with its link. The story layer's viewer stands behind it and the app
// installs it (eng::installRole); without one the banner's tap opens nothing.
class BannerPictures {
public:
    virtual ~BannerPictures() = default;

    virtual void showBannerPictures(const std::vector<std::string>& urls, const std::vector<std::string>& links) = 0;
};
