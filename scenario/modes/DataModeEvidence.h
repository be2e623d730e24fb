#pragma once

#include <string>
#include <vector>

// One piece of evidence.
struct DataEvidence {
    std::string name;  // caption of the large view
    std::string desc;
    std::string hint;
    int canSelect = 0;
    std::string getName;
    std::string barName;
    std::string boxListName;  // grid thumbnail
    std::string boxViewName;  // large view picture
    std::string boxZoomName;  // zoom page picture
    std::string jumpLabel;    // where the scenario continues when it is presented
    int penaltyScore = 0;

    template <class V>
    void fields(V& v) {
        v("name", name);
        v("desc", desc);
        v("hint", hint);
        v("canSelect", canSelect);
        v("getName", getName);
        v("barName", barName);
        v("boxListName", boxListName);
        v("boxViewName", boxViewName);
        v("boxZoomName", boxZoomName);
        v("jumpLabel", jumpLabel);
        v("penaltyScore", penaltyScore);
    }
};

// An evidence file (".evidence").
struct DataModeEvidence {
    std::string title;
    std::vector<DataEvidence> items;  // in grid order

    template <class V>
    void fields(V& v) {
        v("title", title);
        v("items", items);
    }
};
