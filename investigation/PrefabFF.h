#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/physics/TriggerListener.h"

namespace eng {
class BoxTrigger2D;
class Button;
class Image;
class Object;
class Text;
}  // namespace eng
class CustomSizeFilter;
class ModeMurkleFindFriend;
struct DataFindFriendChara;
struct DataFindFriendCharaLink;
struct DataFindFriendComment;
struct DataFindFriendPost;
struct DataFindFriendProfile;

// Puts a box trigger over its object's rectangle as the screen shows it: the
// physics steps place a box by its objects' positions, which a layout group
// keeps relative to its corner rather than its centre.
void AlignBoxToRect(eng::BoxTrigger2D& box);

// The base of the timeline's rows; a row with an event list offers it to the
// mode when its trigger meets the mode's zone.
class PrefabFFBase : public eng::Component {
public:
    virtual void StartEvent() {}
};

// The trigger of a row: armed while its box takes part in the physics steps.
// An armed row over the zone named "FindFriendMode" offers its list while the
// mode takes input.
class FFevTrigger final : public eng::Component, public eng::TriggerListener {
public:
    ENG_COMPONENT(FFevTrigger)

    static constexpr const char* kZoneName = "FindFriendMode";

    eng::Handle<PrefabFFBase> ffBase;
    eng::Handle<ModeMurkleFindFriend> mode;
    eng::Handle<eng::BoxTrigger2D> boxcol;

    void Setup(ModeMurkleFindFriend* owner);
    void SwitchTrigger(bool on);
    bool armed() const;

    void onTriggerEnter2D(eng::BoxTrigger2D& other) override { touched(other); }
    void onTriggerStay2D(eng::BoxTrigger2D& other) override { touched(other); }

    void remapReferences(const eng::CloneMap& map) override;

protected:
    void lateUpdate() override;

private:
    void touched(eng::BoxTrigger2D& other);
};

class PrefabFFComment;

// A post: the poster's icon, title, date and text, its photo, the folded
// comments' count.
class PrefabFFPost final : public PrefabFFBase {
public:
    ENG_COMPONENT(PrefabFFPost)

    static constexpr const char* kCommentCount = "{0} 則回應";

    eng::Handle<eng::Image> icon;
    eng::Handle<eng::Text> title, date, msgBox;
    eng::Handle<eng::Object> photoObj;
    eng::Handle<eng::Image> photoImg;
    eng::Handle<eng::Object> commentCountObj;
    eng::Handle<eng::Text> commentCount;
    eng::Handle<CustomSizeFilter> sizeFilter;
    eng::Handle<FFevTrigger> evTrigger;
    eng::Handle<ModeMurkleFindFriend> mode;
    DataFindFriendPost* data = nullptr;
    std::string charaName;
    std::vector<eng::Handle<PrefabFFComment>> allComments;

    void Init(ModeMurkleFindFriend* owner, DataFindFriendPost* post);
    void OpenComment();
    void CloseComment();
    void SetCanEventFlag(bool flag);
    void StartEvent() override;
    void OpenTimeline();
    void OpenPost();
    void OpenPhoto();
    void SizeFix();

    void remapReferences(const eng::CloneMap& map) override;

protected:
    void onEnable() override;

private:
    eng::Routine sizing();
};

class PrefabFFComment final : public PrefabFFBase {
public:
    ENG_COMPONENT(PrefabFFComment)

    eng::Handle<eng::Image> icon;
    eng::Handle<eng::Text> charaName, msgbox;
    eng::Handle<eng::Button> iconBtn, nameBtn;
    DataFindFriendComment* data = nullptr;
    eng::Handle<CustomSizeFilter> sizeFilter;
    eng::Handle<FFevTrigger> evTrigger;
    eng::Handle<ModeMurkleFindFriend> mode;

    void Init(ModeMurkleFindFriend* owner, DataFindFriendComment* comment);
    void Appear();
    void Hide();
    void SetCanEventFlag(bool flag);
    void StartEvent() override;
    void OpenTimeline();

    void remapReferences(const eng::CloneMap& map) override;

private:
    eng::Routine sizing();
};

class PrefabFFProfile final : public PrefabFFBase {
public:
    ENG_COMPONENT(PrefabFFProfile)

    eng::Handle<eng::Image> icon;
    eng::Handle<eng::Text> itemName, itemContent;
    eng::Handle<CustomSizeFilter> sizeFilter;
    DataFindFriendProfile* data = nullptr;
    eng::Handle<FFevTrigger> evTrigger;
    eng::Handle<ModeMurkleFindFriend> mode;

    void Init(ModeMurkleFindFriend* owner, DataFindFriendProfile* entry);
    void Appear();
    void Hide();
    void SetCanEventFlag(bool flag);
    void StartEvent() override;

    void remapReferences(const eng::CloneMap& map) override;

private:
    eng::Routine sizing();
};

class PrefabFFCharaLink final : public PrefabFFBase {
public:
    ENG_COMPONENT(PrefabFFCharaLink)

    static constexpr const char* kCommonFriends = "{0} 位共同朋友";

    eng::Handle<eng::Image> icon;
    eng::Handle<eng::Text> charaName, friendCount;
    DataFindFriendCharaLink* data = nullptr;
    eng::Handle<ModeMurkleFindFriend> mode;

    void Init(ModeMurkleFindFriend* owner, DataFindFriendCharaLink* link);
    void OpenTimeline();

    void remapReferences(const eng::CloneMap& map) override;
};

// The header card of a character's timeline.
class WindowFFTimelineTop final : public PrefabFFBase {
public:
    ENG_COMPONENT(WindowFFTimelineTop)

    eng::Handle<eng::Image> faceImg;
    eng::Handle<eng::Text> charaName;
    eng::Handle<eng::Image> profileBtnImg, friendBtnImg;
    DataFindFriendChara* data = nullptr;
    eng::Handle<ModeMurkleFindFriend> mode;

    void Init(ModeMurkleFindFriend* owner, DataFindFriendChara* chara);
    void OpenProfile();
    void OpenFriendList();

    void remapReferences(const eng::CloneMap& map) override;
};

// One character's rows: its profile entries and its friend list.
class PrefabFFChara {
public:
    DataFindFriendChara* data = nullptr;
    ModeMurkleFindFriend* mode = nullptr;
    std::vector<eng::Handle<PrefabFFProfile>> allprofiles;
    std::vector<eng::Handle<PrefabFFCharaLink>> allfriends;

    void Init(ModeMurkleFindFriend* owner, DataFindFriendChara* chara);
};
