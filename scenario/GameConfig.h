#pragma once

#include <string>

// The settings of the scenario template's sound player: music and sound
// volumes and a message-skip setting, kept as JSON in "Save/Config.txt"
// under the data folder (or in the preferences under "GameConfig"). The
// running game never makes one; one settings object per running engine.
class GameConfig {
public:
    static constexpr const char* kFileName = "Config.txt";
    static constexpr const char* kFolder = "Save";
    static constexpr const char* kPrefsKey = "GameConfig";
    static constexpr const char* kMissingLog = "GameConfig不存在，重新建立";

    float _BGM_volume = 1;
    float _SE_volume = 1;
    int _MSG_skip = 1;

    // The settings object: read from the file, or made with the defaults and
    // saved when there is no file. A file that is not such a JSON object is
    // logged and leaves the defaults.
    static GameConfig& Obj();
    // The same from the preferences instead of the file.
    static GameConfig& ObjEasy();

    float BGM_volume() const { return _BGM_volume; }
    // Clamped to 0..1, then saved.
    void BGM_volume(float value);
    float SE_volume() const { return _SE_volume; }
    void SE_volume(float value);
    int MSG_skip() const { return _MSG_skip; }
    void MSG_skip(int value);

    // Writes the settings, pretty-printed, through a temporary file renamed
    // over the old one, so a crash leaves the old settings or the new ones
    // whole. The "Save" folder must exist; a failed write is logged and the
    // settings stay in memory.
    void Save() const;
    void Save_Easyver() const;

    template <class V>
    void fields(V& v) {
        v("_BGM_volume", _BGM_volume);
        v("_SE_volume", _SE_volume);
        v("_MSG_skip", _MSG_skip);
    }

private:
    // Overwrites the fields the JSON text names; false when it is not such an object.
    bool read(const std::string& json);
};
