/*
 * Exercises the shared services of the core: the registry of singletons, the object pools, and the
 * helpers that empty, copy and switch folders. The folder tests build small trees in the fixture's
 * temporary folder, run one operation and compare what is left on disk, including files reached
 * through links. Refusals are checked both by the returned value and by the errors logged.
 */
#include <filesystem>

#include "engine/base/files.h"
#include "framework/core/bezier.h"
#include "framework/core/folder_switch.h"
#include "framework/core/object_pools.h"
#include "framework/core/quick_acess_utils.h"
#include "framework/core/sington_mng.h"
#include "tests/support/fixture.h"
#include "tests/support/immutable.h"

namespace tarvo {
namespace {

using CoreServicesTest = EngineTest;

struct Clerk : Component, ISington {
    // Counts only if the registry already returns this very object while SingtonInit runs, so an
    // init can look itself up without making a second Clerk.
    void SingtonInit() override { inits += &SingtonMng::GetMono<Clerk>() == this; }
    int inits = 0;
};

struct Keeper : Component, ISington {};

TEST_F(CoreServicesTest, ATeardownTakesRegistrySingletonsAndSparesPersistentOnes) {
    int teardowns = 0;
    const ListenerId listener = SingtonMng::OnSingtonMngDestroy::Add([&] { ++teardowns; });
    const Ref<Clerk> clerk = SingtonMng::GetMono<Clerk>();
    const Ref<Keeper> keeper = SingtonMng::GetMonoDontDestroy<Keeper>();
    EXPECT_EQ(SingtonMng::GetMono<Clerk>().inits, 1);
    EXPECT_EQ(SceneObject::Find("SingtonMng/Clerk"), &clerk->GetSceneObject());
    // A persistent singleton is not entered in the registry, and a teardown passes it by.
    EXPECT_FALSE(SingtonMng::Contains<Keeper>());
    // The type already has its entry, so a push is refused even for the same object.
    EXPECT_THROW(SingtonMng::PushMono(*clerk), Error);

    for (int round = 1; round <= 2; ++round) {
        // The second round finds no Clerk to destroy and must still call the listener.
        SingtonMng::Destroy();
        RunFrames();
        EXPECT_EQ(teardowns, round);
        EXPECT_FALSE(clerk || SingtonMng::Contains<Clerk>());
    }
    EXPECT_EQ(SingtonMng::GetMono<Clerk>().inits, 1);
    EXPECT_EQ(&SingtonMng::GetMonoDontDestroy<Keeper>(), keeper.Get());
    // The event is static and the listener refers to the local `teardowns`, so it has to go before
    // the test returns.
    SingtonMng::OnSingtonMngDestroy::Remove(listener);
}

TEST_F(CoreServicesTest, APoolHandsOutTheOldestFreeObjectAndClearsAllThatItMade) {
    int made = 0;
    std::vector<int> cleared;
    EasyObjectPool<int> pool([&] { return ++made; },
                             [&](int object) { cleared.push_back(object); });
    for (int i = 0; i < 3; ++i) pool.Get();
    pool.PushBack(2);
    pool.PushBack(1);
    EXPECT_EQ(pool.Get(), 2);
    pool.PushBack(3);
    // The free objects are 1 and 3, in that order, so the third Get makes 4. Braces fix the order
    // of the calls from left to right; function arguments could run in another order.
    EXPECT_THAT((std::vector{pool.Get(), pool.Get(), pool.Get()}), ElementsAre(1, 3, 4));
    // No object is free at this point: Clear also reaches those still handed out.
    pool.Clear();
    EXPECT_THAT(cleared, ElementsAre(1, 2, 3, 4));

    SuperObjectPool::Create<BezierGroup>(&Object::Make<BezierGroup>,
                                         [](BezierGroup& g) { g.length = 7; });
    const auto group = SuperObjectPool::Get<BezierGroup>();
    SuperObjectPool::Remove<BezierGroup>();
    // `group` keeps its object usable after the pool is gone. Pushing it back throws, as its class
    // has no pool any more.
    EXPECT_EQ(group->length, 7);
    EXPECT_THROW(SuperObjectPool::Push(group), Error);
}

TEST_F(CoreServicesTest, EmptyingAFolderKeepsItsFoldersAndFollowsNoLink) {
    const std::string inside = temp.Write("cache/deep/file", "");
    const std::string outside = temp.Write("elsewhere/file", "");
    // The target comes first, the link second. Emptying must not enter the link, or the file in
    // `elsewhere` would be deleted.
    std::filesystem::create_directory_symlink(temp.Path("elsewhere"), temp.Path("cache/link"));

    EXPECT_TRUE(QuickAcessUtils::CheckDirectory(temp.Path("cache"), true));
    EXPECT_TRUE(!FileExists(inside) && FolderExists(temp.Path("cache/deep")) &&
                FileExists(outside));
    // The path is a file, which cannot serve as a folder: the answer is false, with one error.
    EXPECT_FALSE(QuickAcessUtils::CheckDirectory(outside, false));
    EXPECT_EQ(TakeErrors().size(), 1u);
}

TEST_F(CoreServicesTest, CopyingAFolderReplacesFilesSkipsMetaFilesAndRefusesItself) {
    for (const char* file : {"from/a", "from/a.meta", "from/sub/b", "from/sub/b.meta"})
        temp.Write(file, "new");
    temp.Write("to/a", "old");

    EXPECT_TRUE(QuickAcessUtils::CopyDirectory(temp.Path("from"), temp.Path("to"), true));
    EXPECT_EQ(ReadFolder(temp.Path("to")),
              (Archive::Files{{"a", ToBytes("new")}, {"sub/b", ToBytes("new")}}));
    // A missing source gives false and logs nothing. The one error below comes from the next call,
    // whose target lies inside its own source.
    EXPECT_FALSE(QuickAcessUtils::CopyDirectory(temp.Path("gone"), temp.Path("to"), true));
    EXPECT_FALSE(QuickAcessUtils::CopyDirectory(temp.Path("from"), temp.Path("from/sub/in"), true));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("into itself")));
}

// Tells whether Overlay went through; a refusal leaves its message among the errors.
bool Overlays(const std::string& from, const std::string& to) {
    return Succeeds([&] { FolderSwitch::Overlay(from, to, false); });
}

TEST_F(CoreServicesTest, ACopyIsSwitchedInWholeOrNotAtAllAndNeverWritesThroughALink) {
    temp.Write("from/a", "new");
    temp.Write("to/a", "old");
    temp.Write("to/c", "kept");
    // `held` is a second name for the file at `to/a`. Writing into that file would change both, so
    // the old text found here later shows that the file was replaced.
    std::filesystem::create_hard_link(temp.Path("to/a"), temp.Path("held"));
    EXPECT_TRUE(Overlays(temp.Path("from"), temp.Path("to")));
    EXPECT_EQ(ReadFolder(temp.Path("to")),
              (Archive::Files{{"a", ToBytes("new")}, {"c", ToBytes("kept")}}));
    EXPECT_EQ(ReadTextFile(temp.Path("held")), "old");

    temp.Write("from/b/in", "a folder where the old content has a file");
    temp.Write("to/b", "old");
    // `b` cannot be both a file and a folder. The overlay fails on it and must leave `to` as it
    // was.
    EXPECT_FALSE(Overlays(temp.Path("from"), temp.Path("to")));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("cannot create directories")));
    EXPECT_EQ(
        ReadFolder(temp.Path("to")),
        (Archive::Files{{"a", ToBytes("new")}, {"b", ToBytes("old")}, {"c", ToBytes("kept")}}));
    // These are siblings of the folder, such as `to.staged`. Neither the switch that succeeded nor
    // the one that failed may leave them.
    for (const char* leftover : {".staged", ".switching", ".previous", ".discarded-0"})
        EXPECT_FALSE(std::filesystem::exists(temp.Path("to") + leftover)) << leftover;
}

// In place, the file that cannot go is skipped; as a switch, the folder is empty all the same.
TEST_F(CoreServicesTest, AnEmptyingSkipsAFileThatCannotBeDeletedAndASwitchLeavesItBehind) {
    temp.Write("to/a", "old");
    const std::string stuck = temp.Write("to/sub/b", "old");
    const Immutable frozen(stuck);
    if (!frozen.Held()) GTEST_SKIP() << "no file can be made immutable here";
    EXPECT_TRUE(QuickAcessUtils::CheckDirectory(temp.Path("to"), true));
    EXPECT_TRUE(FileExists(stuck) && !FileExists(temp.Path("to/a")));

    // Empty exchanges the folder for a new one, so the stuck file cannot keep it from being empty;
    // the file stays behind in the sibling `to.discarded-0`.
    EXPECT_TRUE(Succeeds([&] { FolderSwitch::Empty(temp.Path("to"), false); }));
    EXPECT_TRUE(FolderExists(temp.Path("to")) && std::filesystem::is_empty(temp.Path("to")));
    EXPECT_TRUE(FileExists(temp.Path("to.discarded-0/sub/b")));
}

}  // namespace
}  // namespace tarvo
