// Repeats an element as often as a script asks. Copies are kept and shown again, never destroyed.
#pragma once

#include "engine/ui/layout/layout_group.h"
#include "framework/ui/controls/refer_game_objects.h"
#include "framework/ui/controls/required_parts.h"

namespace tarvo {

class VariedChildren : public Component {
public:
    // More is an Error: that is work for a list.
    static constexpr int kMostItems = 10000;

    static void Describe(Class<VariedChildren>& c);

    virtual void SetLayoutEnable(bool enable);
    virtual void SetCount(int n);
    // From 0, hidden copies included; null beyond them.
    virtual ReferGameObjects* GetItem(int i);

    // The group on its own object, if any.
    LayoutGroup* Layout();

    // The element to repeat, which stays hidden.
    Ref<ReferGameObjects> cbase;
    int count = 0;
    // Without it, a count of 0 hides the component's own object and leaves the copies as they are.
    bool keepShow = false;

private:
    void AddCopy();

    std::vector<Ref<ReferGameObjects>> children;
    Ref<LayoutGroup> layout_;
    RequiredParts parts_;
};

}  // namespace tarvo
