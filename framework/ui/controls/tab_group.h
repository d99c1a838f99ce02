// A row of tabs of which one is selected, with optional pages. Tabs count from 1.
#pragma once

#include "framework/ui/controls/required_parts.h"
#include "framework/ui/controls/t_button.h"

namespace tarvo {

class TabBtn final : public Component {
public:
    static void Describe(Class<TabBtn>& c);

    // The first on or under its object.
    TButton* FindButton() const { return GetSceneObject().GetComponentInChildren<TButton>(true); }
    // Logs what is missing.
    bool HasParts();
    // A selected tab's button does not react.
    void SetSelect(bool on);

    Ref<SceneObject> selectState;
    Ref<SceneObject> unselectState;
    // Takes the style presets and then the colour presets below.
    Ref<TText> targetText;
    int selectStyle = 0;
    int unselectStyle = 0;
    int selectColor = 0;
    int unselectColor = 0;

private:
    RequiredParts parts_;
};

class TabGroup final : public Component {
public:
    static void Describe(Class<TabGroup>& c);

    // Takes the active children for its tabs, and their buttons' clicks for itself. If one of them
    // is not a whole tab, the group has none.
    void Init();
    TabBtn* GetTabBtn(int index) const;

    int CurIdx() const { return _index; }
    // Selects, also the tab that is selected already. An index without a tab is ignored.
    void SetCurIdx(int index);
    // Only marks the tabs: no pages, no callback, and any index will do.
    void ShowItem(int index);

    void OnCreate() override { Init(); }

    Action<int> onTabBtn;
    // If set, a click selects only when this gives true.
    Callback<bool(int)> preCheckEvent;
    bool ctrlPage = false;
    std::vector<Ref<SceneObject>> pages;

private:
    int TabCount() const { return static_cast<int>(childRefs.size()); }
    Ref<SceneObject> PageOf(int index) const;
    bool HasPages();
    void Mark(int selected, bool withPages);
    void OnTabClicked(int index);

    std::vector<Ref<TabBtn>> childRefs;
    int _index = 0;
    RequiredParts parts_;
};

}  // namespace tarvo
