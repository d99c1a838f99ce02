#include "framework/ui/controls/tab_group.h"

#include <fmt/core.h>

#include "engine/reflect/class.h"
#include "framework/ui/text/text_styles.h"

namespace tarvo {

void TabBtn::Describe(Class<TabBtn>& c) {
    c.Base<Component>()
        .Field("selectState", &TabBtn::selectState)
        .Field("unselectState", &TabBtn::unselectState)
        .Field("targetText", &TabBtn::targetText)
        .Field("selectStyle", &TabBtn::selectStyle)
        .Field("unselectStyle", &TabBtn::unselectStyle)
        .Field("selectColor", &TabBtn::selectColor)
        .Field("unselectColor", &TabBtn::unselectColor)
        .Method("SetSelect", &TabBtn::SetSelect);
}

bool TabBtn::HasParts() {
    return parts_.Has(*this, selectState, "selectState") &&
           parts_.Has(*this, unselectState, "unselectState") &&
           parts_.Has(*this, FindButton(), "TButton");
}

void TabBtn::SetSelect(bool on) {
    if (!HasParts()) return;
    const Ref<TButton> button = FindButton();
    selectState->SetActive(on);
    if (unselectState) unselectState->SetActive(!on);
    if (button) button->SetEnabled(!on);
    if (!targetText) return;
    TTextStyleManager::SetStyle(on ? selectStyle : unselectStyle, *targetText);
    TTextStyleManager::SetColor(on ? selectColor : unselectColor, *targetText);
}

void TabGroup::Describe(Class<TabGroup>& c) {
    c.Base<Component>()
        .Field("ctrlPage", &TabGroup::ctrlPage)
        .Field("pages", &TabGroup::pages)
        .Property("curIdx", &TabGroup::CurIdx, &TabGroup::SetCurIdx, kNotAuthored)
        .Callback("onTabBtn", &TabGroup::onTabBtn)
        .Callback("preCheckEvent", &TabGroup::preCheckEvent)
        .Method("Init", &TabGroup::Init)
        .Method("ShowItem", &TabGroup::ShowItem)
        .Method("GetTabBtn", &TabGroup::GetTabBtn);
}

void TabGroup::Init() {
    childRefs.clear();
    for (const Transform* child : GetTransform().Children()) {
        if (!child->GetSceneObject().IsActive()) continue;
        TabBtn* const tab = child->GetSceneObject().GetComponent<TabBtn>();
        if (!parts_.Has(*this, tab, fmt::format("TabBtn on \"{}\"", child->Name())) ||
            !tab->HasParts()) {
            return childRefs.clear();
        }
        childRefs.push_back(tab);
    }
    for (int index = 1; index <= TabCount(); ++index) {
        auto& onClick = GetTabBtn(index)->FindButton()->onClick;
        onClick.Clear();
        onClick.Add([self = Ref(this), index] {
            if (self) self->OnTabClicked(index);
        });
    }
}

TabBtn* TabGroup::GetTabBtn(int index) const {
    if (index < 1 || index > TabCount()) {
        throw Error(fmt::format("there is no tab {} among {}", index, TabCount()));
    }
    return childRefs[index - 1].Get();
}

void TabGroup::SetCurIdx(int index) {
    if (index < 1 || index > TabCount() || (ctrlPage && !HasPages())) return;
    Mark(index, ctrlPage);
    onTabBtn(index);
}

void TabGroup::ShowItem(int index) { Mark(index, false); }

Ref<SceneObject> TabGroup::PageOf(int index) const {
    return index <= std::ssize(pages) ? pages[index - 1] : nullptr;
}

bool TabGroup::HasPages() {
    for (int index = 1; index <= TabCount(); ++index) {
        if (!parts_.Has(*this, PageOf(index), fmt::format("page {}", index))) return false;
    }
    return true;
}

void TabGroup::Mark(int selected, bool withPages) {
    _index = selected;
    // A page that comes to life may select another tab, which has then marked them all.
    for (int index = 1; index <= TabCount() && _index == selected; ++index) {
        const Ref<TabBtn> tab = childRefs[index - 1];
        if (withPages && PageOf(index)) PageOf(index)->SetActive(index == selected);
        if (tab) tab->SetSelect(index == _index);
    }
}

void TabGroup::OnTabClicked(int index) {
    if (!preCheckEvent || preCheckEvent(index)) SetCurIdx(index);
}

}  // namespace tarvo
