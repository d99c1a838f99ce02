/*
 * Links a pooled view to its list: clicks go to the list through parent, with id naming the row
 * that the view shows at the time, and the start tweens are played or stopped together. Init has
 * to set parent first, as a view without one ignores clicks. A clickable view hands its click to
 * onClickFunc; a selectable one overrides the pointer click and calls ChildSelect instead, and
 * only that path heeds the list's lock.
 */
#include "framework/ui/controls/t_list_item.h"

#include "engine/reflect/class.h"
#include "framework/ui/animation/tween_animation.h"
#include "framework/ui/controls/t_list.h"

namespace tarvo {
namespace {

// By index, because a tween's callback may replace the list.
template <class Step>
void ForEachTween(const TListItem& view, Step step) {
    // The size is read anew on each turn, so a list that a callback shortens is not overrun. Empty
    // entries are skipped.
    for (std::size_t i = 0; i < view.startAnimations.size(); ++i) {
        if (TTweenAnimation* const tween = view.startAnimations[i].Get()) step(*tween);
    }
}

// These handlers ignore the event, so a script may leave it out.
template <auto kHandler>
void WithAnyEvent(TListItemClickable& view, PointerEvent*) {
    // A stand-alone event lives just for this call. The call through a pointer to a virtual member
    // still picks the view's own override, so OnPointerClick on a selectable view selects its row.
    PointerEvent none;
    (view.*kHandler)(none);
}

}  // namespace

void TListItem::Describe(Class<TListItem>& c) {
    c.Base<ReferGameObjects>()
        .Summary(
            "The view of a TList's rows, its parts reached by name; one is the list's template, "
            "the others pooled copies of it, each showing one row at a time.")
        .Field("id", &TListItem::id, kNotAuthored,
               "the id of the row it shows, set before any of the list's callbacks sees it")
        .Field("parent", &TListItem::parent, kNotAuthored, "the list it belongs to, or nil")
        .Field("totalDuration", &TListItem::totalDuration,
               "on the template: how long the list's start animation goes on after the last row, "
               "in seconds; above 0, rows stay hidden until that animation has run")
        .Field("delayWithIndex", &TListItem::delayWithIndex,
               "on the template: the pause between two rows of the start animation, in seconds")
        .Field("startAnimations", &TListItem::startAnimations,
               "the tweens that reveal this view in the start animation")
        .Method("Init", &TListItem::Init, "gives the view to a list; the pool does this")
        .Method("ResetAnim", &TListItem::ResetAnim,
                "stops each start tween with the look it has one second into its pass")
        .Method("PlayStartAnim", &TListItem::PlayStartAnim,
                "plays each start tween from its beginning");
}

// The pool calls this once for each copy, right after making it. The list stays the same while the
// view passes from row to row.
void TListItem::Init(TList* list) { parent = list; }

void TListItem::ResetAnim() {
    ForEachTween(*this, [](TTweenAnimation& tween) { tween.Stop(1); });
}

void TListItem::PlayStartAnim() {
    ForEachTween(*this, [](TTweenAnimation& tween) { tween.Play(); });
}

void TListItemClickable::Describe(Class<TListItemClickable>& c) {
    c.Base<TListItem>()
        .Summary("A list row's view that reports a click on it to its list's onClickFunc.")
        .Method("ClickHandler", &TListItemClickable::ClickHandler,
                "reports a click to the list's onClickFunc, with (view, id); for a button of the "
                "template to call")
        .Method("OnPointerDown", &WithAnyEvent<&TListItemClickable::OnPointerDown>,
                "does nothing; taking the press is what brings the view the click")
        .Method("OnPointerUp", &WithAnyEvent<&TListItemClickable::OnPointerUp>,
                "does nothing, as a release does")
        .Method("OnPointerClick", &WithAnyEvent<&TListItemClickable::OnPointerClick>,
                "clicks the view as the pointer does, the event being of no account: a clickable "
                "view reports it, a selectable one selects its row");
}

void TListItemClickable::ClickHandler() {
    // The lock is not looked at here, so a click is reported even while the list is locked.
    if (parent) parent->onClickFunc(*this, id);
}

void TListItemSelectable::Describe(Class<TListItemSelectable>& c) {
    c.Base<TListItemClickable>()
        .Summary(
            "A list row's view that a click selects, unless the list is locked; the click is not "
            "reported to onClickFunc.")
        .Field("isSelected", &TListItemSelectable::isSelected, kNotAuthored,
               "whether the row it shows is selected; the list keeps it so");
}

void TListItemSelectable::OnPointerClick(PointerEvent&) {
    // isSelected is not touched here, because the list may refuse: preCheckSelectEvent can answer
    // false. When it accepts, ChildSelect sets the flag through MarkSelected.
    if (parent && !parent->isLock) parent->ChildSelect(id);
}

}  // namespace tarvo
