/*
 * Keeps a growing pool of copies of one element and shows the first `count` of them. `SetCount`
 * makes the missing copies through `AddCopy`, sets which ones are active and then has the layout
 * rebuilt. As the pool never shrinks, `GetItem` gives the same copy for an index across calls,
 * until that copy is destroyed elsewhere.
 */
#include "framework/ui/controls/varied_children.h"

#include <fmt/core.h>

#include "engine/content/object_template.h"
#include "engine/reflect/class.h"

namespace tarvo {

void VariedChildren::Describe(Class<VariedChildren>& c) {
    using Self = VariedChildren;
    c.Base<Component>()
        .Summary(
            "Repeats an element as often as a script asks, beside it; copies are kept and shown "
            "again, never destroyed.")
        .Field("cbase", &Self::cbase, "the element to repeat, which stays hidden")
        .Field("count", &Self::count, "how many copies were last asked for")
        .Field("keepShow", &Self::keepShow,
               "whether its own object stays shown at a count of 0; without it, 0 hides the "
               "object and leaves the copies as they are")
        .Property("layout", &Self::Layout, "the layout group on its own object, or nil")
        .Method("SetLayoutEnable", &Self::SetLayoutEnable,
                "switches the layout group on or off; on, it lays out at once")
        .Method("SetCount", &Self::SetCount,
                "shows that many copies, making the ones missing, and hides the rest; more than "
                "10000 is an error")
        .Method("GetItem", &Self::GetItem,
                "the copy at a 0-based place, hidden ones too, or nil beyond them");
}

void VariedChildren::SetLayoutEnable(bool enable) {
    if (!Layout()) return;
    Layout()->SetEnabled(enable);
    if (enable) LayoutGroup::RebuildNow(GetTransform());
}

void VariedChildren::SetCount(int n) {
    // Thrown before anything is stored, so a refused request leaves `count` and the copies
    // unchanged; 10000 itself is accepted.
    if (n > kMostItems) throw Error(fmt::format("{} items are more than {}", n, kMostItems));
    count = n;
    if (!keepShow) {
        GetSceneObject().SetActive(n > 0);
        if (n == 0) return;
    }
    // `count` is already stored here and the object may already be shown, even if the element is
    // missing.
    if (!parts_.Has(*this, cbase, "cbase")) return;
    cbase->GetSceneObject().SetActive(false);
    while (std::ssize(children) < n) AddCopy();
    // With five copies and a count of 3, indices 0 to 2 are shown and 3 and 4 hidden. The test
    // reads the member and not `n`, so if activating a copy leads to another `SetCount`, the rest
    // of this loop follows the newer count.
    for (int i = 0; i < std::ssize(children); ++i) {
        if (children[i]) children[i]->GetSceneObject().SetActive(i < count);
    }
    // Code run by the activations may have destroyed this component, so that is checked before its
    // object is used.
    if (!IsDestroyed() && Layout()) LayoutGroup::RebuildNow(GetTransform());
}

ReferGameObjects* VariedChildren::GetItem(int i) {
    return i >= 0 && i < std::ssize(children) ? children[i].Get() : nullptr;
}

LayoutGroup* VariedChildren::Layout() {
    // A group that is not found is looked for again at the next call, so one added later is picked
    // up.
    if (!layout_) layout_ = GetSceneObject().GetComponent<LayoutGroup>();
    return layout_.Get();
}

void VariedChildren::AddCopy() {
    SceneObject& copy = Instantiate(cbase->GetSceneObject(), cbase->GetTransform().Parent());
    children.push_back(copy.GetComponent<ReferGameObjects>());
}

}  // namespace tarvo
