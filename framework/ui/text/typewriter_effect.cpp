/*
 * Reveals a text by giving a label ever longer beginnings of it. Restart and ResetToBeginning
 * raise the reset flag and run OnUpdate at once, which clears the progress, calls RevealNext until
 * no character is due, and then sets the label with what ShownText builds. mCurrentOffset is how
 * far the text has been read, while shownOffset_ and shownSymbol_ keep the last state to show;
 * they part when the text ends in a tag. After a finished reveal, a new text stays unseen until
 * the reveal is started again.
 */
#include "framework/ui/text/typewriter_effect.h"

#include <algorithm>

#include "engine/base/utf.h"
#include "engine/reflect/class.h"
#include "engine/ui/text/markup.h"

namespace tarvo {
namespace {

// Turns "a<b>c</b>" into "ac". A '<' that ReadTag does not accept is copied like any other
// character.
void AppendWithoutTags(std::u16string_view text, std::u16string& out) {
    while (!text.empty()) {
        const std::optional<MarkupTag> tag = text.front() == u'<' ? ReadTag(text) : std::nullopt;
        if (!tag) out += text.front();
        text.remove_prefix(tag ? tag->length : 1);
    }
}

}  // namespace

void TypewriterEffect::Describe(Class<TypewriterEffect>& c) {
    using Self = TypewriterEffect;
    c.Base<Component>()
        .Summary(
            "Reveals a text in the TText beside it a character at a time, on the unscaled clock, "
            "keeping rich-text tags whole and closed; it starts over whenever it is enabled, and "
            "an empty text never finishes.")
        .Field("charsPerSecond", &Self::charsPerSecond,
               "how many UTF-16 units it reveals a second; below 1 counts as 1")
        .Field("charsPerSecondFast", &Self::charsPerSecondFast, kHidden,
               "the speed that Finish and ResetToBeginning switch to, in units a second")
        .Field("wholeWorld", &Self::wholeWorld,
               "keeps the rest of the text in the layout, unseen, so that the shown part does not "
               "wrap anew as it grows; only where the TText supports rich text")
        .Field("isActive", &Self::mActive, kReadOnly | kNotAuthored,
               "whether a reveal is running or about to start")
        .Callback("onFinish", &Self::onFinish, "runs once when a reveal has shown the whole text")
        .Property("mLabel", &Self::Label, "the TText on the same object, or nil")
        .Method("SetFullText", &Self::SetFullText,
                "gives the text to reveal, without starting the reveal anew")
        .Method("SetFullTextWithTime", &Self::SetFullTextWithTime,
                "gives the text to reveal (text, time) and a speed at which it takes that many "
                "seconds; without a time above 0 it shows all at once")
        .Method("ResetToBeginning", &Self::ResetToBeginning,
                "starts the reveal anew, switching to the fast speed first if one is running")
        .Method("Restart", &Self::Restart,
                "starts the reveal anew; the first character shows at once")
        .Method("Finish", &Self::Finish,
                "hurries a running reveal to the fast speed, which stays for later reveals; it "
                "does not show the rest at once")
        .Method("OnDestroy", &Self::OnDestroy, kOutlivesObject,
                "forgets onFinish; it also runs when the component goes");
}

TText* TypewriterEffect::Label() {
    if (!_mLabel) _mLabel = GetSceneObject().GetComponent<TText>();
    return _mLabel.Get();
}

void TypewriterEffect::SetFullText(std::string_view text) {
    mFullText = ToUtf16(text);
    atOnce_ = false;
}

void TypewriterEffect::SetFullTextWithTime(std::string_view text, float time) {
    // Must come first: it clears atOnce_ and sets the length that the speed is worked out from. 30
    // units in 2 seconds give 15 a second.
    SetFullText(text);
    atOnce_ = !(time > 0);
    if (!atOnce_) charsPerSecond = RoundToInt(static_cast<float>(mFullText.size()) / time);
}

void TypewriterEffect::Restart() {
    if (!Label()) return;
    mReset = mActive = true;
    OnUpdate();
}

void TypewriterEffect::Finish() {
    // A reveal that is reset but has not begun keeps its speed.
    if (mActive && !mReset) charsPerSecond = charsPerSecondFast;
}

// Unlike Restart, it does not look for the label first: a reveal without one is the caller's error.
void TypewriterEffect::ResetToBeginning() {
    // Before the flags are set, since Finish does nothing once mReset is true.
    Finish();
    mReset = mActive = true;
    OnUpdate();
}

void TypewriterEffect::OnUpdate() {
    if (!mActive) return;
    if (std::exchange(mReset, false)) {
        mCurrentOffset = 0;
        tempRichSymbol.clear();
        mNextChar.reset();
    }
    // The reveal stays active, so it begins by itself once a text is given.
    if (mFullText.empty()) return;
    if (!Label()) {
        // Cleared before the throw, so that the error does not come back with every update.
        mActive = false;
        throw Error("the typewriter \"" + Name() + "\" has no TText");
    }

    const bool isRich = Label()->Format().richText;
    bool changed = false;
    while (RevealNext(isRich)) changed = true;
    // Once per update, however many characters came due.
    if (changed) Label()->SetText(ShownText(wholeWorld && isRich));
    if (mCurrentOffset < mFullText.size()) return;
    // Before the callback, which may itself start a new reveal.
    mActive = false;
    onFinish();
}

// Each character is due a fixed time after the one before, so a slow frame does not slow the pace.
bool TypewriterEffect::RevealNext(bool skipsTags) {
    // Absorbs the rounding of the summed intervals, which could put a due character off by a
    // frame.
    constexpr double kTolerance = 1e-6;
    const double now = Time::UnscaledNow();
    // An empty mNextChar compares as less than any time, so the first character is due at once.
    if (mCurrentOffset >= mFullText.size() || (!atOnce_ && mNextChar > now + kTolerance))
        return false;
    charsPerSecond = std::max(charsPerSecond, 1);
    if (skipsTags) SkipTag();
    // In "<b>ab</b>" the last tag takes the offset from 5 to 9 and this step to 10, past the end.
    // Returning here keeps the shown state at 5 with its "</b>", and OnUpdate sees the end.
    if (++mCurrentOffset > mFullText.size()) return false;
    // Counted from the due time, not from now. At 10 a second and a start at 0, a frame at 0.35
    // shows the characters due at 0.1, 0.2 and 0.3, and the next is due at 0.4.
    mNextChar = mNextChar.value_or(now) + 1.0 / charsPerSecond;
    shownOffset_ = mCurrentOffset;
    shownSymbol_ = tempRichSymbol;
    return true;
}

void TypewriterEffect::SkipTag() {
    const std::u16string_view rest = std::u16string_view(mFullText).substr(mCurrentOffset);
    const std::optional<MarkupTag> tag =
        rest.size() >= 4 && rest[0] == u'<' ? ReadTag(rest) : std::nullopt;
    if (!tag) return;
    if (tag->closing) {
        tempRichSymbol.clear();
    } else if (tempRichSymbol.empty()) {
        // Kept ready so that a beginning cut off inside the tag can be closed: "<b>" stores
        // "</b>".
        tempRichSymbol.append(u"</").append(tag->name).append(u">");
    }
    mCurrentOffset += tag->length;
}

// Needs shownOffset_ to be at least 1, which holds after RevealNext has returned true.
std::string TypewriterEffect::ShownText(bool keepsRest) const {
    // Half of a pair would show as a box.
    const std::size_t end =
        std::min(shownOffset_ + IsHighSurrogate(mFullText[shownOffset_ - 1]), mFullText.size());
    std::u16string shown = mFullText.substr(0, end) + shownSymbol_;
    if (keepsRest) {
        shown += u"<color=#00000000>";
        // Without its tags, so that none of them ends or overrides the transparent colour. The
        // text's own passes collapse such glyphs, which keeps outlines and gradients from showing
        // them.
        AppendWithoutTags(std::u16string_view(mFullText).substr(end), shown);
        shown += u"</color>";
    }
    return ToUtf8(shown);
}

}  // namespace tarvo
