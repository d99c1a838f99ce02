/*
 * Turns posted input into a picture that holds still for a frame. The Post functions only fill a
 * queue of pointer reports and a set of keys for the coming frame; the first of them to do so
 * registers a listener that, in the Input phase, ages the contacts, applies the queued reports and
 * swaps in the keys. The getters read the result from one shared `devices` and register nothing,
 * so before the first post they give its initial state.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <bitset>
#include <optional>

#include "engine/reflect/class.h"
#include "engine/scene/frame.h"
#include "engine/scene/time.h"

namespace tarvo::engine {
namespace {

// A tap continues a series if it comes this soon after the last one, and this near to it.
constexpr double kTapSeconds = 0.3;
constexpr float kTapPixels = 50;

struct PointerReport {
    int id;
    PointerAction action;
    Vector2 position;
    float pressure;
};

class Pointers {
public:
    // Last frame's contacts are aged before new reports are applied, or a lifted finger would
    // never make room for its next touch. Reports go in order up to the first that must wait, and
    // that one holds back all behind it, those of other pointers too. A down and an up posted
    // together give Began in one frame, Ended in the next and no contact in the third.
    void BeginFrame() {
        down = up = false;
        Age(touches);
        Age(mouse);
        auto next = posted.begin();
        while (next != posted.end() && Apply(*next)) ++next;
        posted.erase(posted.begin(), next);
    }

    std::vector<PointerReport> posted;
    std::vector<Touch> touches;
    // Empty, or the one contact of the mouse.
    std::vector<Touch> mouse;
    std::optional<Vector2> mousePosition;
    // Set by the first report placed that carries a pressure, and kept until the run ends.
    bool hasPressure = false;

    // The id of the contact that leads the pointer, finger or mouse; empty while none does.
    std::optional<int> primary;
    Vector2 position;
    bool down = false;
    bool up = false;

private:
    static void Age(std::vector<Touch>& contacts) {
        // A contact that is over has been seen for one whole frame by now.
        std::erase_if(contacts, [](const Touch& contact) { return contact.IsOver(); });
        for (Touch& contact : contacts) {
            contact.phase = TouchPhase::Stationary;
            contact.deltaPosition = {};
        }
    }

    // False if the report has to wait for the next frame.
    bool Apply(const PointerReport& report) {
        const bool isMouse = report.id == Input::kMouseId;
        std::vector<Touch>& contacts = isMouse ? mouse : touches;
        const auto contact = std::ranges::find(contacts, report.id, &Touch::fingerId);
        if (contact != contacts.end()) {
            // A contact that has just begun must show so for a frame, and one that is over must be
            // gone before its id can begin again.
            if (contact->phase == TouchPhase::Began || contact->IsOver()) return false;
            Continue(*contact, report);
        } else if (report.action == PointerAction::Down) {
            // A move or lift without a contact starts nothing, though from the mouse it still
            // updates the position below.
            Begin(contacts, report);
        }
        if (isMouse) mousePosition = report.position;
        // A hovering mouse leads the pointer, but not while a contact is primary, nor in the frame
        // of a release, whose place must stay readable.
        if (isMouse && !primary && !up) position = report.position;
        return true;
    }

    void Begin(std::vector<Touch>& contacts, const PointerReport& report) {
        // When the first finger lifts while a second stays down, a third does not take over: its
        // device must have no contacts at all, not even one that ended this frame.
        if (!primary && contacts.empty()) {
            primary = report.id;
            down = true;
        }
        // Measured from the last lift, not the last press. After a single tap, a press 0.2 seconds
        // later and 30 pixels away counts as 2, while one after 0.4 seconds starts again at 1.
        const bool continuesSeries = Time::UnscaledNow() - lastTapTime_ <= kTapSeconds &&
                                     glm::distance(report.position, lastTapPlace_) <= kTapPixels;
        Touch& contact = contacts.emplace_back();
        contact.fingerId = report.id;
        contact.tapCount = continuesSeries ? lastTapCount_ + 1 : 1;
        Place(contact, report);
    }

    void Continue(Touch& contact, const PointerReport& report) {
        // This and the delta need the old position, so both come before Place overwrites it.
        // Several moves in one frame add up: x going from 10 to 13 to 18 gives a delta of 8.
        if (report.position != contact.position) contact.phase = TouchPhase::Moved;
        contact.deltaPosition += report.position - contact.position;
        Place(contact, report);
        if (report.action == PointerAction::Up) {
            contact.phase = TouchPhase::Ended;
            // Any lift counts as a tap, however long the press was; a cancel leaves the series as
            // it stood.
            lastTapTime_ = Time::UnscaledNow();
            lastTapPlace_ = contact.position;
            lastTapCount_ = contact.tapCount;
        } else if (report.action == PointerAction::Cancel) {
            contact.phase = TouchPhase::Canceled;
        }
        if (contact.IsOver() && primary == report.id) {
            primary.reset();
            up = true;
        }
    }

    void Place(Touch& contact, const PointerReport& report) {
        contact.position = report.position;
        if (primary == report.id) position = report.position;
        // Without a measurement the contact keeps the pressure it had, which is 1 from the start.
        if (report.pressure < 0) return;
        contact.pressure = Clamp01(report.pressure);
        hasPressure = true;
    }

    double lastTapTime_ = 0;
    Vector2 lastTapPlace_;
    int lastTapCount_ = 0;
};

// What one frame sees of the keyboard and the wheel.
struct Keys {
    std::bitset<kKeyCount> down;
    std::bitset<kKeyCount> held;
    std::bitset<kKeyCount> up;
    std::vector<Keystroke> strokes;
    Vector2 scroll;
};

struct Devices {
    void BeginFrame() {
        pointers.BeginFrame();
        keys = nextKeys;
        // Held keys carry over, while presses, releases, strokes and scroll start empty, so that
        // each is seen for one frame.
        nextKeys = Keys{.held = keys.held};
    }

    Pointers pointers;
    Keys keys;
    Keys nextKeys;
};

Devices devices;

// An app that gets no input spends nothing on it. The end of a run lets go of every contact and
// key, so that a later run in the same process starts with none held.
Devices& ListeningDevices() {
    // The initializer of a static runs once per process, so later posts add no second listener,
    // not even after Shutdown has reset `devices`.
    [[maybe_unused]] static const bool listening = [] {
        Frame::Listen(FramePhase::Input, [] { devices.BeginFrame(); });
        Frame::Listen(FramePhase::Shutdown, [] { devices = Devices(); });
        return true;
    }();
    return devices;
}

// The bitsets do not check an index given in brackets, so the key must be one of the enumerators.
std::size_t IndexOf(Key key) { return static_cast<std::size_t>(key); }

}  // namespace

void Describe(Enum<TouchPhase>& e) {
    e.Summary(
         "Where a finger is in its touch: it came down, moved, held still, lifted, or was "
         "taken away by the system.")
        .Values({"Began", "Moved", "Stationary", "Ended", "Canceled"});
}

void Touch::Describe(Class<Touch>& c) {
    c.Summary(
         "A finger on the screen, from the frame in which it comes down to the one in which "
         "it lifts, both included.")
        .Field("fingerId", &Touch::fingerId, "tells this finger from others while it is down")
        .Field("position", &Touch::position, "where it is, in screen pixels from the bottom left")
        .Field("deltaPosition", &Touch::deltaPosition, "how far it moved since the last frame")
        .Field("phase", &Touch::phase, "where it is in its touch")
        .Field("tapCount", &Touch::tapCount, "1 for a tap, 2 for the second of a double tap, ...")
        .Field("pressure", &Touch::pressure,
               "how hard it presses, up to maximumPossiblePressure; 1 where the device cannot tell")
        .Field("maximumPossiblePressure", &Touch::maximumPossiblePressure,
               "the most pressure the device reports");
}

// `touches` hands out a copy of the list, and both it and `touchCount` still include a finger that
// lifted this frame.
void Input::Describe(Class<Input>& c) {
    c.Summary(
         "What the player does with keys, mouse and fingers, as it stands for the whole of "
         "this frame; positions are screen pixels from the bottom left.")
        .Static("KeyDown", &KeyDown, "whether a key went down this frame")
        .Static("KeyHeld", &KeyHeld, "whether a key is held")
        .Static("KeyUp", &KeyUp, "whether a key came up this frame")
        .StaticProperty("pointerDown", &PointerDown,
                        "whether the primary pointer (the mouse button or the first finger) went "
                        "down this frame")
        .StaticProperty("pointerHeld", &PointerHeld, "whether the primary pointer is down")
        .StaticProperty("pointerUp", &PointerUp, "whether the primary pointer came up this frame")
        .StaticProperty("pointerPosition", &PointerPosition, "where the primary pointer is")
        .StaticProperty("scroll", &Scroll,
                        "notches of the mouse wheel this frame; y is positive away from the player")
        .StaticProperty(
            "touchCount", [] { return Touches().size(); }, "how many fingers are down")
        .StaticProperty(
            "touches", [] { return devices.pointers.touches; },
            "the fingers that are down, in the order they came down")
        .StaticProperty("touchPressureSupported", &TouchPressureSupported,
                        "whether the device measures how hard a finger presses");
}

bool Input::KeyDown(Key key) { return devices.keys.down[IndexOf(key)]; }
bool Input::KeyHeld(Key key) { return devices.keys.held[IndexOf(key)]; }
bool Input::KeyUp(Key key) { return devices.keys.up[IndexOf(key)]; }
std::span<const Keystroke> Input::Keystrokes() { return devices.keys.strokes; }
Vector2 Input::Scroll() { return devices.keys.scroll; }

bool Input::PointerDown() { return devices.pointers.down; }
bool Input::PointerHeld() { return devices.pointers.primary.has_value(); }
bool Input::PointerUp() { return devices.pointers.up; }
Vector2 Input::PointerPosition() { return devices.pointers.position; }

// The view reaches into `devices`, as do the pointers given below, so none of them may be kept
// beyond the current frame.
std::span<const Touch> Input::Touches() { return devices.pointers.touches; }
bool Input::TouchPressureSupported() { return devices.pointers.hasPressure; }

const Touch* Input::MouseContact() {
    return devices.pointers.mouse.empty() ? nullptr : &devices.pointers.mouse.front();
}

const Vector2* Input::MousePosition() {
    return devices.pointers.mousePosition ? &*devices.pointers.mousePosition : nullptr;
}

// Only queues the report; what it means is decided in BeginFrame, against the contacts of that
// moment.
void Input::PostPointer(int id, PointerAction action, Vector2 position, float pressure) {
    ListeningDevices().pointers.posted.push_back({id, action, position, pressure});
}

void Input::PostKey(Key key, bool down) {
    if (key == Key::None) return;
    Keys& next = ListeningDevices().nextKeys;
    // Comes before the check for a change, since the repeat of a held key is a stroke but not a
    // new press.
    if (down) next.strokes.push_back({.key = key});
    if (next.held[IndexOf(key)] == down) return;
    // A press and a release between two frames set both `down` and `up` and leave `held` false, so
    // a quick tap is not lost.
    next.held[IndexOf(key)] = down;
    (down ? next.down : next.up).set(IndexOf(key));
}

void Input::PostText(std::string text) {
    ListeningDevices().nextKeys.strokes.push_back({.text = std::move(text)});
}

void Input::PostScroll(Vector2 notches) { ListeningDevices().nextKeys.scroll += notches; }

}  // namespace tarvo::engine
