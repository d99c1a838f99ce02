#include "framework/ui/controls/varied_children.h"

#include <fmt/core.h>

#include "engine/content/object_template.h"
#include "engine/reflect/class.h"

namespace tarvo {

void VariedChildren::Describe(Class<VariedChildren>& c) {
    using Self = VariedChildren;
    c.Base<Component>()
        .Field("cbase", &Self::cbase)
        .Field("count", &Self::count)
        .Field("keepShow", &Self::keepShow)
        .Property("layout", &Self::Layout)
        .Method("SetLayoutEnable", &Self::SetLayoutEnable)
        .Method("SetCount", &Self::SetCount)
        .Method("GetItem", &Self::GetItem);
}

void VariedChildren::SetLayoutEnable(bool enable) {
    if (!Layout()) return;
    Layout()->SetEnabled(enable);
    if (enable) LayoutGroup::RebuildNow(GetTransform());
}

void VariedChildren::SetCount(int n) {
    if (n > kMostItems) throw Error(fmt::format("{} items are more than {}", n, kMostItems));
    count = n;
    if (!keepShow) {
        GetSceneObject().SetActive(n > 0);
        if (n == 0) return;
    }
    if (!parts_.Has(*this, cbase, "cbase")) return;
    cbase->GetSceneObject().SetActive(false);
    while (std::ssize(children) < n) AddCopy();
    for (int i = 0; i < std::ssize(children); ++i) {
        if (children[i]) children[i]->GetSceneObject().SetActive(i < count);
    }
    if (!IsDestroyed() && Layout()) LayoutGroup::RebuildNow(GetTransform());
}

ReferGameObjects* VariedChildren::GetItem(int i) {
    return i >= 0 && i < std::ssize(children) ? children[i].Get() : nullptr;
}

LayoutGroup* VariedChildren::Layout() {
    if (!layout_) layout_ = GetSceneObject().GetComponent<LayoutGroup>();
    return layout_.Get();
}

void VariedChildren::AddCopy() {
    SceneObject& copy = Instantiate(cbase->GetSceneObject(), cbase->GetTransform().Parent());
    children.push_back(copy.GetComponent<ReferGameObjects>());
}

}  // namespace tarvo
