/*
 * Keeps a list of texts with one chosen index, and builds a temporary list of rows while the
 * player picks. Show puts a cover under the root canvas and gives it an OpenList, which lays out
 * its rows once and then changes their texts and colours as it scrolls. A click on a row goes
 * through Hide and SetValue to Set, which clamps the index, updates the caption and reports a
 * change. The rows read the options from the dropdown by index, so SetOptions closes the list
 * before it replaces them.
 */
#include "engine/ui/controls/dropdown.h"

#include <algorithm>

#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls/plain_parts.h"
#include "engine/ui/watched_field.h"

namespace tarvo::engine {
namespace {

constexpr int kListSortingOrder = 30000;
constexpr int kMostRows = 12;

// Covers the canvas, so that a click beside the rows closes the list and does nothing else.
class OpenList final : public Component,
                       public IPointerClickHandler,
                       public IDragHandler,
                       public IScrollHandler {
public:
    // `button` is the dropdown's rectangle in this object's space.
    void Open(Dropdown& owner, Rect button) {
        owner_ = owner;
        // At least 1, because the row height is a divisor here and in OnDrag.
        rowHeight_ = std::max(button.height, 1.0f);
        const Rect screen = GetTransform().GetRect();
        const int wanted = std::min(OptionCount(), kMostRows);
        // Whole rows that fit beneath and above the button. With rows of 40, a screen from 0 to
        // 600, a button from 100 to 140 and 20 options, below is 2 and above is 11 while 12 are
        // wanted, so 11 rows open upwards and the first has its top at 580.
        const int below = FloorToInt((button.y - screen.y) / rowHeight_);
        const int above = FloorToInt((screen.YMax() - button.YMax()) / rowHeight_);
        const bool upwards = below < wanted && above > below;
        // One row opens even if none fits. The upper limit is at least 1, as Show refuses an empty
        // list.
        const int count = Clamp(upwards ? above : below, 1, wanted);
        float top = upwards ? button.YMax() + count * rowHeight_ : button.y;
        for (int i = 0; i < count; ++i, top -= rowHeight_) {
            AddRow({button.x, top - rowHeight_, button.width, rowHeight_});
        }
        // Puts the chosen option near the middle: with 20 options, 12 rows and value 10, the first
        // row shows option 4.
        ScrollTo(static_cast<float>(owner.GetValue() - count / 2));
    }

    void OnPointerClick(PointerEvent& event) override {
        if (event.dragging || !owner_) return;
        // The labels take no hits, so the object hovered over a row is its panel.
        const auto row = std::ranges::find_if(rows_, [&](const Row& r) {
            return r.panel && event.hoveredObject == r.panel->GetSceneObject();
        });
        // For a click beside the rows this is one past the last of them, so it is used only after
        // the check against the end.
        const int chosen = RoundToInt(scroll_) + static_cast<int>(row - rows_.begin());
        owner_->Hide();
        if (owner_ && row != rows_.end()) owner_->SetValue(chosen);
    }

    void OnDrag(PointerEvent& event) override {
        const auto at = [&](Vector2 point) {
            return ScreenPointToLocal(GetTransform(), point, event.pressCamera.Get());
        };
        const auto now = at(event.position);
        const auto before = at(event.position - event.delta);
        // Both points are in the list's own units, as the row height is. The fraction is kept in
        // scroll_: at 40 a row, four drags of 10 units upwards add up to one option.
        if (now && before) ScrollTo(scroll_ + (now->y - before->y) / rowHeight_);
    }

    void OnScroll(PointerEvent& event) override { ScrollTo(scroll_ - event.scrollDelta.y); }

private:
    struct Row {
        Ref<Image> panel;
        Ref<Text> label;
    };

    int OptionCount() const { return static_cast<int>(owner_->Options().size()); }

    void AddRow(Rect rect) {
        Image& panel = AddPanel(GetTransform(), "Row", owner_->listColor);
        PlaceAt(panel.GetTransform(), GetTransform().Pivot(), rect);
        Text& label = AddLabel(panel.GetTransform(), owner_->rowTextColor);
        const Text* const caption = owner_->captionText.Get();
        if (caption) label.SetFont(caption->GetFont());
        label.SetFormat(&TextSettings::fontSize,
                        caption ? caption->Format().fontSize : RoundToInt(rowHeight_ / 2));
        rows_.push_back({panel, label});
    }

    void ScrollTo(float rows) {
        if (!owner_ || OptionCount() < std::ssize(rows_)) return;
        // The limit keeps the last row within the options: 20 options in 12 rows scroll from 0 to
        // 8, and 8 + 11 is index 19.
        scroll_ = Clamp(rows, 0.0f, static_cast<float>(OptionCount() - std::ssize(rows_)));
        int option = RoundToInt(scroll_);
        for (const Row& row : rows_) {
            const bool chosen = option == owner_->GetValue();
            if (row.panel) row.panel->SetColor(chosen ? owner_->chosenRowColor : owner_->listColor);
            if (row.label) row.label->SetText(owner_->Options()[option]);
            ++option;
        }
    }

    Ref<Dropdown> owner_;
    std::vector<Row> rows_;
    float rowHeight_ = 1;
    // How many options lie above the first row.
    float scroll_ = 0;
};

}  // namespace

void Dropdown::Describe(Class<Dropdown>& c) {
    // "value" is described twice: the field stores the index as it comes, while the property goes
    // through Set. OnEnable clamps what the field has left.
    c.Base<Selectable>()
        .Summary("One of several texts; a click opens the list of them over everything else.")
        .Property("options", &Dropdown::Options, &Dropdown::SetOptions, "the texts to choose from")
        .Field("value", &Dropdown::value_, kHidden, "the 0-based index of the chosen option")
        .Property("value", &Dropdown::GetValue, &Dropdown::SetValue, kNotAuthored,
                  "the 0-based index of the chosen option; setting it reports a change")
        .Property("isOpen", &Dropdown::IsOpen, "whether its list is showing")
        .Field("listColor", &Dropdown::listColor, "the colour behind the list")
        .Field("chosenRowColor", &Dropdown::chosenRowColor, "the colour of the chosen row")
        .Field("rowTextColor", &Dropdown::rowTextColor, "the colour of the rows' texts")
        .Method("Set", &Dropdown::Set,
                "chooses an option by 0-based index; reports the change only if the flag given is "
                "true")
        .Method("AddOptions", &Dropdown::AddOptions, "adds texts at the end of the options")
        .Method("ClearOptions", &Dropdown::ClearOptions, "removes every option")
        .Method("Show", &Dropdown::Show, "opens the list")
        .Method("Hide", &Dropdown::Hide, "closes the list");
    DescribeWatched<&Dropdown::captionText, &Dropdown::ShowCaption>(
        c, "captionText", "the text that shows the chosen option");
    WiredEvent<int>::Describe<&Dropdown::onValueChanged>(
        c, "onValueChanged", "raised with the new index when another option is chosen");
}

void Dropdown::Set(int index, bool sendCallback) {
    // With three options 7 becomes 2; with none the index is 0.
    index = Clamp(index, 0, std::max(static_cast<int>(options_.size()) - 1, 0));
    const bool isNew = std::exchange(value_, index) != index;
    // Needed for an unchanged index too, since the text at that index may be new.
    ShowCaption();
    if (isNew && sendCallback) onValueChanged(index);
}

void Dropdown::SetOptions(std::vector<std::string> options) {
    Hide();
    options_ = std::move(options);
    // Brings the index back into range without a report: 4 becomes 2 when three options remain.
    Set(value_, false);
}

void Dropdown::AddOptions(const std::vector<std::string>& options) {
    // Gathered in a copy, so the argument may even be this dropdown's own Options().
    std::vector<std::string> all = options_;
    all.insert(all.end(), options.begin(), options.end());
    SetOptions(std::move(all));
}

void Dropdown::Show() {
    if (list_ || options_.empty() || !Reacts()) return;
    Canvas* const canvas = GetSceneObject().GetComponentInParent<Canvas>();
    if (!canvas) return;
    Image& cover = AddPanel(canvas->Root().GetTransform(), "Dropdown List", Color::Clear());
    list_ = cover.GetSceneObject();
    list_->AddComponent<Canvas>().sortingOrder = kListSortingOrder;
    // The cover hangs from the root canvas, so the button's corners go through world space to
    // reach the cover's local space.
    const auto corners = GetTransform().WorldCorners();
    const Rect button = Rect::FromCorners(cover.GetTransform().InverseTransformPoint(corners[0]),
                                          cover.GetTransform().InverseTransformPoint(corners[2]));
    list_->AddComponent<OpenList>().Open(*this, button);
}

void Dropdown::Hide() {
    // With list_ cleared first, IsOpen is false at once and a nested Hide returns early.
    const Ref<SceneObject> list = std::exchange(list_, nullptr);
    if (!list || list->IsBeingDestroyed()) return;
    Destroy(*list);
    list->SetActive(false);
}

void Dropdown::OnEnable() {
    Selectable::OnEnable();
    Set(value_, false);
}

void Dropdown::OnDisable() {
    Hide();
    Selectable::OnDisable();
}

void Dropdown::ShowCaption() {
    if (!captionText || !IsCreated()) return;
    // The index can lie outside the options: with none of them it is 0, and the caption is
    // emptied.
    const bool exists = value_ >= 0 && value_ < std::ssize(options_);
    captionText->SetText(exists ? options_[value_] : "");
}

}  // namespace tarvo::engine
