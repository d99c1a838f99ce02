/*
 * Keeps scene objects for a GUI that its caller describes again in each frame. Each call for an
 * item takes the next one on the Board, making it if need be, then places it, sets its text and
 * reads the input for it. After the frame's GUI, EndFrame hides the items that were not used and
 * starts the count and the depth again. Items are known by their number alone, so the press and
 * the focus belong to a place in the order, not to a caption.
 */
#include "engine/ui/controls/gui.h"

#include "engine/base/utf.h"
#include "engine/scene/frame.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls/plain_parts.h"
#include "engine/ui/controls/text_editor.h"

namespace tarvo::engine {
namespace {

// Above the 30000 of an open dropdown list.
constexpr int kSortingOrder = 32000;
constexpr int kFontSize = 32;
constexpr float kMargin = 12;
constexpr Vector2 kRowSize{660, 64};
constexpr Color kLabelColor{0, 0, 0, 0.6f};
constexpr Color kFieldColor{0.1f, 0.1f, 0.1f, 0.9f};
constexpr Color kButtonColor{0.3f, 0.3f, 0.3f, 1};
constexpr int kNoItem = -1;

// The objects that show the items, which are known by their order within a frame.
class Board {
public:
    struct Item {
        Ref<Image> panel;
        Ref<Text> label;
    };

    static Board& Get() {
        static Board board;
        // Registered once, at the first use. Without it the count would go on growing, and each
        // frame's items would land below those of the last.
        [[maybe_unused]] static const ListenerId listener =
            Frame::Listen(FramePhase::AfterGui, [] { board.EndFrame(); });
        return board;
    }

    void Skip(float height) { depth_ += height; }

    // Gives the item's number.
    int Add(Vector2 size, Color color, Alignment alignment) {
        if (used_ == std::ssize(items_)) items_.emplace_back();
        Item& item = items_[used_];
        // Items are reused from frame to frame, and made again if either part is gone.
        if (!item.panel || !item.label) item = MakeItem();
        item.panel->GetSceneObject().SetActive(true);
        item.panel->SetColor(color);
        item.label->SetFormat(&TextSettings::alignment, alignment);
        // The rectangle's y is its lower edge, measured from the top left corner: two rows of 64
        // get -76 and -152.
        depth_ += kMargin + size.y;
        PlaceAt(item.panel->GetTransform(), {0, 1}, {kMargin, -depth_, size.x, size.y});
        // Comes after the placing, so that a reused item is hit where it is in this frame.
        if (Input::PointerDown() && IsUnderPointer(used_)) pressed_ = used_;
        return used_++;
    }

    void SetText(int item, std::string_view text) { items_[item].label->SetText(text); }

    bool IsClicked(int item) const {
        // A click needs press and release on the same item. EndFrame forgets the press only after
        // the frame of the release, so it is still known here.
        return Input::PointerUp() && pressed_ == item && IsUnderPointer(item);
    }

    bool TakesTyping(int item) {
        // A number beyond the last frame's count is a new item, which takes the focus; of two new
        // fields the later one keeps it.
        if (item >= usedBefore_) focused_ = item;
        if (Input::PointerDown() && IsUnderPointer(item)) {
            focused_ = item;
        } else if (Input::PointerDown() && focused_ == item) {
            focused_ = kNoItem;
        }
        typing_ |= focused_ == item;
        return focused_ == item;
    }

private:
    Item MakeItem() {
        if (!root_) {
            root_ = SceneObject::CreateUi("Gui");
            root_->MakePersistent();
            root_->AddComponent<Canvas>().sortingOrder = kSortingOrder;
        }
        Image& panel = AddPanel(root_->GetTransform(), "Item", kLabelColor);
        Text& label = AddLabel(panel.GetTransform(), Color::White());
        label.SetFormat(&TextSettings::fontSize, kFontSize);
        return {panel, label};
    }

    bool IsUnderPointer(int item) const {
        return RectContainsScreenPoint(items_[item].panel->GetTransform(), Input::PointerPosition(),
                                       nullptr);
    }

    void EndFrame() {
        for (const Item& item : std::span(items_).subspan(used_)) {
            if (item.panel) item.panel->GetSceneObject().SetActive(false);
        }
        if (!Input::PointerHeld()) pressed_ = kNoItem;
        // Written only on a change, so that an InputField's own setting is not overwritten in
        // every frame.
        if (typing_ != wasTyping_) Input::wantsText = typing_;
        wasTyping_ = std::exchange(typing_, false);
        usedBefore_ = std::exchange(used_, 0);
        depth_ = 0;
    }

    Ref<SceneObject> root_;
    std::vector<Item> items_;
    int used_ = 0;
    int usedBefore_ = 0;
    float depth_ = 0;
    int pressed_ = kNoItem;
    int focused_ = kNoItem;
    bool typing_ = false;
    bool wasTyping_ = false;
};

}  // namespace

void Gui::Space(float height) { Board::Get().Skip(height); }

void Gui::Label(std::string_view text) {
    Board& board = Board::Get();
    board.SetText(board.Add(kRowSize, kLabelColor, Alignment::MiddleLeft), text);
}

std::string Gui::TextField(std::string_view text, Vector2 size, bool masked) {
    Board& board = Board::Get();
    const int item = board.Add(size, kFieldColor, Alignment::UpperLeft);
    // The editor lasts for this call only: the caller has to pass the returned text in again in
    // the next frame, or the typing is lost.
    TextEditor editor;
    editor.content = masked ? InputContent::Password : InputContent::Any;
    editor.SetText(text);
    const bool focused = board.TakesTyping(item);
    for (const Keystroke& stroke : Input::Keystrokes()) {
        // The caret is always at the end.
        if (focused && (stroke.key == Key::None || stroke.key == Key::Backspace))
            editor.Apply(stroke);
    }
    board.SetText(item, ToUtf8(editor.Shown()) + (focused ? "|" : ""));
    return editor.Text();
}

bool Gui::Button(std::string_view caption) {
    Board& board = Board::Get();
    const int item = board.Add(kRowSize, kButtonColor, Alignment::MiddleCenter);
    board.SetText(item, caption);
    return board.IsClicked(item);
}

}  // namespace tarvo::engine
