#include "framework/ui/controls/t_list_item.h"

#include "engine/reflect/class.h"
#include "framework/ui/animation/tween_animation.h"
#include "framework/ui/controls/t_list.h"

namespace tarvo {
namespace {

// By index, because a tween's callback may replace the list.
template <class Step>
void ForEachTween(const TListItem& view, Step step) {
    for (std::size_t i = 0; i < view.startAnimations.size(); ++i) {
        if (TTweenAnimation* const tween = view.startAnimations[i].Get()) step(*tween);
    }
}

// These handlers ignore the event, so a script may leave it out.
template <auto kHandler>
void WithAnyEvent(TListItemClickable& view, PointerEvent*) {
    PointerEvent none;
    (view.*kHandler)(none);
}

}  // namespace

void TListItem::Describe(Class<TListItem>& c) {
    c.Base<ReferGameObjects>()
        .Field("id", &TListItem::id, kNotAuthored)
        .Field("parent", &TListItem::parent, kNotAuthored)
        .Field("totalDuration", &TListItem::totalDuration)
        .Field("delayWithIndex", &TListItem::delayWithIndex)
        .Field("startAnimations", &TListItem::startAnimations)
        .Method("Init", &TListItem::Init)
        .Method("ResetAnim", &TListItem::ResetAnim)
        .Method("PlayStartAnim", &TListItem::PlayStartAnim);
}

void TListItem::Init(TList* list) { parent = list; }

void TListItem::ResetAnim() {
    ForEachTween(*this, [](TTweenAnimation& tween) { tween.Stop(1); });
}

void TListItem::PlayStartAnim() {
    ForEachTween(*this, [](TTweenAnimation& tween) { tween.Play(); });
}

void TListItemClickable::Describe(Class<TListItemClickable>& c) {
    c.Base<TListItem>()
        .Method("ClickHandler", &TListItemClickable::ClickHandler)
        .Method("OnPointerDown", &WithAnyEvent<&TListItemClickable::OnPointerDown>)
        .Method("OnPointerUp", &WithAnyEvent<&TListItemClickable::OnPointerUp>)
        .Method("OnPointerClick", &WithAnyEvent<&TListItemClickable::OnPointerClick>);
}

void TListItemClickable::ClickHandler() {
    if (parent) parent->onClickFunc(*this, id);
}

void TListItemSelectable::Describe(Class<TListItemSelectable>& c) {
    c.Base<TListItemClickable>().Field("isSelected", &TListItemSelectable::isSelected,
                                       kNotAuthored);
}

void TListItemSelectable::OnPointerClick(PointerEvent&) {
    if (parent && !parent->isLock) parent->ChildSelect(id);
}

}  // namespace tarvo
