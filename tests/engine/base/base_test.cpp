/*
 * Checks the engine's basic parts where they are easily broken: events and callbacks that change
 * while they run, sets that should not allocate, text conversion, rounding, rotations and failed
 * writes.
 */
#include <filesystem>

#include "engine/base/color.h"
#include "engine/base/files.h"
#include "engine/base/seldom_set.h"
#include "engine/base/utf.h"
#include "tests/support/allocations.h"
#include "tests/support/fixture.h"

namespace tarvo {
namespace {

TEST(EventTest, ListenersMayChangeOrDestroyTheEventWhileItIsRaised) {
    auto event = std::make_unique<Event<>>();
    std::string calls;
    ListenerId second = 0;
    // In the first raise this removes the second listener before its turn, and the two it adds
    // must wait. In the next raise calls is already aa, the first added listener destroys the
    // event, and the one after it must not run.
    event->Add([&] {
        calls += "a";
        event->Remove(second);
        if (calls == "a") event->Add([&] { event.reset(); });
        if (calls == "a") event->Add([&] { calls += "never"; });
    });
    second = event->Add([&] { calls += "b"; });

    (*event)();
    EXPECT_EQ(calls, "a");
    (*event)();
    EXPECT_EQ(calls, "aa");
}

TEST(CallbackTest, OneThatReplacesItselfKeepsItsCapturesToTheEnd) {
    Callback<std::size_t()> callback;
    EXPECT_EQ(callback(), 0u);
    callback = [&callback, text = std::string(100, 'x')] {
        // Clearing the callback from inside must not free the running captures. A text of 100
        // characters lies on the heap, so reading it afterwards would show an early release.
        callback = nullptr;
        return text.find_last_of('x');
    };
    EXPECT_EQ(callback(), 99u);
    EXPECT_FALSE(callback);
}

TEST(SeldomSetTest, ACopyHasItsOwnValuesAndAMoveTakesThemWithoutAllocating) {
    struct Values {
        int count = 0;
        std::string name = "plain";
    };
    SeldomSet<Values> written;
    written.Set(&Values::count, 0);
    // A name this short fits in a std::string's own buffer, so the count is of the set's
    // allocations alone.
    EXPECT_EQ(AllocationsOf([&] { written.Set(&Values::name, std::string("plain")); }), 0)
        << "writing what a member starts as makes nothing";
    written.Set(&Values::count, 3);
    SeldomSet<Values> copy = written;
    copy.Edit().count = 4;
    EXPECT_EQ(written.Get().count, 3);

    SeldomSet<Values> moved;
    EXPECT_EQ(AllocationsOf([&] { moved = std::move(copy); }), 0);
    EXPECT_EQ(copy.Get().count, 0) << "what is moved from reads as it started";
    EXPECT_EQ(AllocationsOf([&] {
                  SeldomSet<Values> taken(std::move(moved));
                  moved = std::move(taken);
              }),
              0);
    EXPECT_EQ(moved.Get().count, 4);
}

TEST(UtfTest, LoneSurrogatesSurviveAndInvalidBytesAreReplaced) {
    const std::u16string lone{u'a', 0xD83D, u'b', 0xDE00};
    EXPECT_EQ(ToUtf16(ToUtf8(lone)), lone);
    EXPECT_EQ(ToUtf16("背😀"), u"背😀");
    EXPECT_EQ(ToUtf8(u"背😀"), "背😀");
    // 0xFF gives one replacement, and E8 83, the beginning of a three-byte character, one for each
    // byte.
    EXPECT_EQ(ToUtf16("a\xFF\xE8\x83"), u"a\uFFFD\uFFFD\uFFFD");
}

TEST(MathTest, RoundingGoesToEvenAndIsDefinedForEveryNumber) {
    EXPECT_EQ(RoundToInt(2.5), 2);
    EXPECT_EQ(RoundToInt(-3.5), -4);
    EXPECT_EQ(TruncateToInt(NAN), 0);
    EXPECT_EQ(FloorToInt(1e30), std::numeric_limits<int>::max());
    // 0.5 * 255 is 127.5, a tie that goes to the even 128; the rest is clamped, and NaN becomes 0.
    EXPECT_EQ(ToColor32({0.5f, -1, 2, NAN}), (Color32{128, 0, 255, 0}));
}

TEST(MathTest, EulerAnglesComeBackAsTheyWentIn) {
    // With x at 90 the turns about y and z coincide, so the way back has to put the whole turn
    // into y.
    for (const Vector3& angles :
         {Vector3(0, 0, 0), {0, 0, 270}, {30, 200, 45}, {350, 10, 0}, {90, 40, 0}}) {
        EXPECT_LT(glm::distance(ToEuler(FromEuler(angles)), angles), 0.05f)
            << angles.x << " " << angles.z;
    }
    EXPECT_TRUE(Approximately(FromEuler({0, 0, 90}) * Vector3(1, 0, 0), Vector3(0, 1, 0)));
    EXPECT_TRUE(Approximately(LookRotation({0, 2, 0}) * Vector3(0, 0, 1), Vector3(0, 1, 0)));
}

TEST(FilesTest, AWriteThatFailsLeavesTheOldFileWhole) {
    const TempFolder folder;
    const std::string path = folder.Write("save", "\xEF\xBB\xBFold");
    // WriteFile writes a .part file first; the link leads that to /dev/full, where writes fail for
    // lack of space, so the old file is not touched.
    std::filesystem::create_symlink("/dev/full", path + ".part");
    EXPECT_THROW(WriteFile(path, AsBytes("new")), Error);
    EXPECT_EQ(ReadTextFile(path), "old");
    EXPECT_THROW(ReadFile(folder.Path()), Error);
}

}  // namespace
}  // namespace tarvo
