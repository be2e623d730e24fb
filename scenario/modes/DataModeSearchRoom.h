#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

// The fields shared by the room, its screens and its objects.
struct DataModeSearchBase {
    float x = 0;  // items: left edge in the screen picture's pixels
    float y = 0;  // items: top edge, downwards
    float width = 0;   // 0 takes the picture's own width
    float height = 0;  // 0 takes the picture's own height
    float rotation = 0;  // clockwise, in degrees
    std::optional<std::string> img;
    std::optional<std::string> name;  // unique key of the object within the room
    bool visible = true;  // items: shown at the start
    int eventIndex = 0;   // run-time position in the object's event set
    int eventSetID = -1;  // -1: no event set; else its key in eventSetList, in decimal

    template <class V>
    void fields(V& v) {
        v("x", x);
        v("y", y);
        v("width", width);
        v("height", height);
        v("rotation", rotation);
        v("img", img);
        v("name", name);
        v("visible", visible);
        v("eventIndex", eventIndex);
        v("eventSetID", eventSetID);
    }
};

// One step of an event set; normally one field is present.
struct DataSearchRoomEvent {
    std::optional<std::string> note;      // banner key
    std::optional<std::string> showImg;   // picture for the picture view
    std::optional<std::string> showHelp;  // picture for the help view
    std::optional<std::vector<std::string>> moveTo;  // [part name, move type]
    // [speaker name, text, stand name or null]
    std::optional<std::vector<std::optional<std::string>>> talk;
    std::optional<std::vector<std::string>> itemGet;      // [item-get picture, item-bar icon]
    std::optional<std::vector<std::string>> setVisible;   // [object name, "1" show / other hide]
    std::optional<std::vector<std::string>> setCanPress;  // [object name, "1" enable / other disable]

    template <class V>
    void fields(V& v) {
        v("note", note);
        v("showImg", showImg);
        v("showHelp", showHelp);
        v("moveTo", moveTo);
        v("talk", talk);
        v("itemGet", itemGet);
        v("setVisible", setVisible);
        v("setCanPress", setCanPress);
    }
};

// One object on a screen; one with an event set becomes a button.
struct DataSearchRoomItem : DataModeSearchBase {
    bool ignoreCount = false;  // carried, not used

    template <class V>
    void fields(V& v) {
        DataModeSearchBase::fields(v);
        v("ignoreCount", ignoreCount);
    }
};

// One screen of the room.
struct DataSearchRoomPart : DataModeSearchBase {
    std::vector<DataSearchRoomItem> child;  // in drawing order
    // Absent: no way in that direction; else [target part name, move type].
    std::optional<std::vector<std::string>> moveLeft;
    std::optional<std::vector<std::string>> moveRight;
    std::optional<std::vector<std::string>> moveDown;
    std::optional<std::vector<std::string>> moveUp;

    template <class V>
    void fields(V& v) {
        DataModeSearchBase::fields(v);
        v("child", child);
        v("moveLeft", moveLeft);
        v("moveRight", moveRight);
        v("moveDown", moveDown);
        v("moveUp", moveUp);
    }
};

// A room-search file.
struct DataModeSearchRoom : DataModeSearchBase {
    std::string roomName;  // carried, not used
    std::vector<DataSearchRoomPart> child;  // the first is shown at the start
    std::vector<std::string> helpName;      // help pages, in order
    std::map<std::string, std::vector<DataSearchRoomEvent>> eventSetList;

    template <class V>
    void fields(V& v) {
        DataModeSearchBase::fields(v);
        v("roomName", roomName);
        v("child", child);
        v("helpName", helpName);
        v("eventSetList", eventSetList);
    }
};
