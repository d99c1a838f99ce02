/*
 * Keeps `_index` and the looks of the tabs in step. `Init` gathers the tabs and points their
 * clicks at `OnTabClicked`, which asks `preCheckEvent` if there is one and then goes the same way
 * as code that sets `curIdx`: `SetCurIdx` checks the index and the pages, `Mark` updates tabs and
 * pages, and `onTabBtn` runs last. `ShowItem` goes to `Mark` directly. All of this works on
 * `childRefs`, so `Init` has to come first.
 */
#include "framework/ui/controls/tab_group.h"

#include <fmt/core.h>

#include "engine/reflect/class.h"
#include "framework/ui/text/text_styles.h"

namespace tarvo {

void TabBtn::Describe(Class<TabBtn>& c) {
    c.Base<Component>()
        .Summary(
            "One tab of a TabGroup: it shows one object or another as it is selected or not, and "
            "needs both and a TButton on or under its object.")
        .Field("selectState", &TabBtn::selectState, "shown while the tab is selected")
        .Field("unselectState", &TabBtn::unselectState, "shown while the tab is not selected")
        .Field("targetText", &TabBtn::targetText,
               "the caption whose presets change with the selection, or nil")
        .Field("selectStyle", &TabBtn::selectStyle, "the caption's style preset id when selected")
        .Field("unselectStyle", &TabBtn::unselectStyle,
               "the caption's style preset id when not selected")
        .Field("selectColor", &TabBtn::selectColor,
               "the caption's colour preset id when selected, applied after the style")
        .Field("unselectColor", &TabBtn::unselectColor,
               "the caption's colour preset id when not selected, applied after the style")
        .Method("SetSelect", &TabBtn::SetSelect,
                "marks the tab selected or not; a selected tab's button is switched off, so it "
                "does not react");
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
    // Switching an object on can run code that destroys others, so the remaining parts are tested
    // again although `HasParts` has just found them.
    if (unselectState) unselectState->SetActive(!on);
    if (button) button->SetEnabled(!on);
    if (!targetText) return;
    TTextStyleManager::SetStyle(on ? selectStyle : unselectStyle, *targetText);
    TTextStyleManager::SetColor(on ? selectColor : unselectColor, *targetText);
}

void TabGroup::Describe(Class<TabGroup>& c) {
    c.Base<Component>()
        .Summary(
            "A row of tabs, its active children at creation, of which one is selected; tabs count "
            "from 1, and each may have a page.")
        .Field("ctrlPage", &TabGroup::ctrlPage,
               "whether selecting shows the selected tab's page and hides the others")
        .Field("pages", &TabGroup::pages, "the pages, the first for tab 1; one for each tab")
        .Property("curIdx", &TabGroup::CurIdx, &TabGroup::SetCurIdx, kNotAuthored,
                  "the selected tab, from 1, 0 before any; setting it selects, the same tab "
                  "again too, and an index without a tab is ignored")
        .Callback("onTabBtn", &TabGroup::onTabBtn,
                  "runs with the tab's index, from 1, after each selection through curIdx or a "
                  "click")
        .Callback("preCheckEvent", &TabGroup::preCheckEvent,
                  "asked with a clicked tab's index, from 1; answering false keeps the selection")
        .Method("Init", &TabGroup::Init,
                "takes the active children again for its tabs, and their buttons' clicks for "
                "itself; runs by itself at creation")
        .Method("ShowItem", &TabGroup::ShowItem,
                "only marks the tab of an index, from 1, selected: no pages, no callback, and "
                "any index will do")
        .Method("GetTabBtn", &TabGroup::GetTabBtn,
                "the tab of an index, from 1; an index without a tab is an error");
}

// Inactive children take no number: of A, an inactive B and C, C is tab 2. Nothing is selected
// here, and `_index` keeps its value.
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
    // Clicks are taken only once all the tabs have passed, so a run that fails has touched no
    // button.
    for (int index = 1; index <= TabCount(); ++index) {
        auto& onClick = GetTabBtn(index)->FindButton()->onClick;
        // Without this, a second `Init` would leave two handlers on a button and one click would
        // select twice.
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
    // The pages are checked before anything changes, so a refused selection leaves the old one
    // whole.
    if (index < 1 || index > TabCount() || (ctrlPage && !HasPages())) return;
    Mark(index, ctrlPage);
    onTabBtn(index);
}

// An index such as 0 matches no tab and unmarks them all; `CurIdx` then gives 0.
void TabGroup::ShowItem(int index) { Mark(index, false); }

// Too short a list of pages gives null, which `HasPages` takes as missing. The index must be 1 or
// more, as it is in both callers.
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
        // Held before the page changes, because code that runs then may call `Init` and refill
        // `childRefs`.
        const Ref<TabBtn> tab = childRefs[index - 1];
        if (withPages && PageOf(index)) PageOf(index)->SetActive(index == selected);
        // Compares with `_index` and not with `selected`: if page 1, on being shown, selects tab
        // 3, tab 1 is marked unselected here and the loop ends. With `selected`, tabs 1 and 3
        // would both look selected.
        if (tab) tab->SetSelect(index == _index);
    }
}

void TabGroup::OnTabClicked(int index) {
    if (!preCheckEvent || preCheckEvent(index)) SetCurIdx(index);
}

}  // namespace tarvo
