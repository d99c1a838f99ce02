/*
 * Checks the life of scene objects, the phases of a frame, routines and transforms. Probe
 * components, routines and frame listeners write into one shared string, and a test compares that
 * string with the exact order it expects. Reading it through Trace also empties it, so a check
 * covers what happened since the last one. Many tests turn on the difference between Destroy,
 * which waits for the end of the frame, and DestroyNow, which runs the last hooks at once.
 */
#include "engine/base/scope_exit.h"
#include "engine/scene/frame.h"
#include "tests/support/fixture.h"

namespace tarvo {
namespace {

std::string trace;

// Writes its hooks into the trace, and runs `on` in each.
struct Probe : Component {
    // The entry is written before `on` runs, so whatever a hook sets off appears after the hook
    // itself.
    void Note(const std::string& hook) {
        trace += Name() + "." + hook + " ";
        on(hook);
    }
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnUpdate() override { Note("update"); }
    void OnLateUpdate() override { Note("late"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }

    Action<const std::string&> on;
};

struct SceneTest : EngineTest {
    static Probe& Make(const char* name, Component* parent = nullptr) {
        return SceneObject::Create(name, parent ? &parent->GetTransform() : nullptr)
            .AddComponent<Probe>();
    }
    static std::string Trace() { return std::exchange(trace, ""); }
};

// Runs up to its first wait within StartRoutine, before any frame. The second EndOfFrame is asked
// for at the end of a frame and therefore waits for the end of the following one.
Routine Steps() {
    trace += "first ";
    co_await NextFrame{};
    trace += "next ";
    co_await EndOfFrame{};
    trace += "end ";
    co_await EndOfFrame{};
    trace += "again ";
}

TEST_F(SceneTest, AFrameRunsItsPhasesInOrder) {
    Probe& a = Make("a");
    const ListenerId input = Frame::Listen(FramePhase::Input, [] { trace += "input "; });
    const ListenerId draw = Frame::Listen(FramePhase::Draw, [] { trace += "draw "; });
    // The listeners belong to Frame and not to the scene, so they would go on writing into the
    // trace of later tests.
    const ScopeExit unlisten([&] {
        Frame::Unlisten(FramePhase::Input, input);
        Frame::Unlisten(FramePhase::Draw, draw);
    });
    a.StartRoutine(Steps());
    EXPECT_EQ(Trace(), "a.create a.enable first ");
    RunFrames();
    EXPECT_EQ(Trace(), "input a.start a.update next a.late draw end ");
    // Destroy only marks the object. It still gets its update and late update, and the last hooks
    // come after the routines that waited for the end of the frame.
    Destroy(a.GetSceneObject());
    RunFrames();
    EXPECT_EQ(Trace(), "input a.update a.late draw again a.disable a.destroy ");
}

TEST_F(SceneTest, AComponentIsCreatedWhenItsObjectIsFirstActive) {
    SceneObject& parent = SceneObject::Create("parent");
    parent.SetActive(false);
    Make("off", &parent.GetTransform()).SetEnabled(false);
    // This probe is gone before its object was ever active, so it gets neither a create nor a
    // destroy hook.
    Destroy(Make("never", &parent.GetTransform()));
    RunFrames();
    EXPECT_EQ(Trace(), "");
    // Going active twice creates the other probe once; being disabled, it gets no enable or start.
    parent.SetActive(true);
    parent.SetActive(false);
    parent.SetActive(true);
    RunFrames();
    EXPECT_EQ(Trace(), "off.create ");
}

TEST_F(SceneTest, ARefNeverComesToMeanAnotherObject) {
    Probe& parent = Make("parent");
    const Ref<Probe> child = Make("child", &parent);
    Destroy(parent.GetSceneObject());
    EXPECT_TRUE(child && child->IsDoomed());
    RunFrames();
    // New objects may be given the room that the child had. The old reference must stay empty all
    // the same.
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(Ref<Probe>(Make("later")));
    EXPECT_FALSE(child);
    EXPECT_THROW(child->Name(), Error);
}

TEST_F(SceneTest, HooksMayDestroyDisableAddAndThrow) {
    Probe& a = Make("a");
    Probe& b = Make("b");
    Probe& c = Make("c");
    Make("d");
    RunFrames();
    Trace();
    a.on = [&](const std::string& hook) {
        // DestroyNow calls this again for "disable" and "destroy", so without the guard it would
        // destroy the object from within its own destruction.
        if (hook != "update") return;
        DestroyNow(a.GetSceneObject());
        b.SetEnabled(false);
        Make("new");
    };
    c.on = [](const std::string& hook) {
        if (hook == "update") throw Error("broken");
    };
    RunFrames();
    // `b` is disabled before its turn and misses the update. The new object is created and enabled
    // at once, but has its start after the updates and so gets only the late update in this frame.
    // The error in `c` costs neither `c` its late update nor `d` its turn.
    EXPECT_EQ(Trace(),
              "a.update a.disable a.destroy b.disable new.create new.enable c.update d.update "
              "new.start c.late d.late new.late ");
    EXPECT_THAT(TakeErrors(), ElementsAre("broken"));
}

TEST_F(SceneTest, ALastHookMayDestroyTheTreeAboveIt) {
    Probe& parent = Make("parent");
    Probe& child = Make("child", &parent);
    child.on = [&](const std::string& hook) {
        // The child is under destruction already when its parent goes, so the parent's destruction
        // must not run the child's hooks again.
        if (hook == "destroy") DestroyNow(parent.GetSceneObject());
    };
    Trace();
    DestroyNow(child.GetSceneObject());
    EXPECT_EQ(Trace(), "child.disable child.destroy parent.disable parent.destroy ");
    EXPECT_TRUE(Scene::Objects().empty());
}

// A destroyed tree leaves the scene at once, keeps its memory for the rest of the frame, and takes
// nothing made meanwhile with it when that memory goes.
TEST_F(SceneTest, ADestroyedTreeGoesAtTheFramesEndAndWhatIsMadeMeanwhileStays) {
    Probe& tree = Make("tree");
    for (const char* name : {"leaf a", "leaf b", "leaf c"}) Make(name, &tree);
    Make("kept");
    RunFrames();
    Trace();
    // Weak pointers, so that the test does not itself keep alive what it watches.
    std::vector<std::weak_ptr<Object>> memory;
    tree.GetSceneObject().ForEachInSubtree([&](SceneObject& object) {
        memory.push_back(object.Share<Object>());
        for (const auto& component : object.Components()) memory.push_back(component);
    });
    const auto names = [] {
        std::vector<std::string> all;
        for (const auto& object : Scene::Objects()) all.push_back(object->Name());
        std::ranges::sort(all);
        return all;
    };
    const auto isHeld = [](const std::weak_ptr<Object>& held) { return !held.expired(); };

    DestroyNow(tree.GetSceneObject());
    SceneObject& late = SceneObject::Create("late");
    // Destroy leaves this object in the scene until EndFrame, hence "short" is in the first list
    // of names and not in the second.
    Destroy(Make("short").GetSceneObject());
    Make("later");
    EXPECT_TRUE(std::ranges::all_of(memory, isHeld));
    EXPECT_THAT(names(), ElementsAre("kept", "late", "later", "short"));

    Scene::EndFrame();
    EXPECT_TRUE(std::ranges::none_of(memory, isHeld));
    EXPECT_THAT(names(), ElementsAre("kept", "late", "later"));
    EXPECT_EQ(SceneObject::Find("late"), &late);
    // The whole tree is disabled before any of it is destroyed, with parents ahead of their
    // children.
    EXPECT_EQ(Trace(),
              "tree.disable leaf a.disable leaf b.disable leaf c.disable tree.destroy "
              "leaf a.destroy leaf b.destroy leaf c.destroy short.create short.enable "
              "later.create later.enable short.disable short.destroy ");
}

// The tree above is disabled and destroyed within the hook. What the first destruction had already
// made inactive is told of it only with its last hooks.
TEST_F(SceneTest, ADisableHookMayDestroyTheTreeAboveIt) {
    Probe& parent = Make("parent");
    Probe& first = Make("first", &parent);
    Make("second", &parent);
    Make("inner", &first);
    first.on = [&](const std::string& hook) {
        if (hook == "disable") DestroyNow(parent.GetSceneObject());
    };
    RunFrames();
    Trace();
    DestroyNow(first.GetSceneObject());
    // "inner" became inactive with "first", but the hook of "first" destroyed everything before
    // "inner" had been told. Its disable therefore comes directly before its destroy.
    EXPECT_EQ(Trace(),
              "first.disable parent.disable second.disable parent.destroy first.destroy "
              "inner.disable inner.destroy second.destroy ");
    EXPECT_EQ(SceneObject::Find("parent"), nullptr);
    EXPECT_EQ(SceneObject::Find("inner"), nullptr);
}

TEST_F(SceneTest, ASceneLoadSparesWhatIsPersistent) {
    Make("old");
    Make("kept").GetSceneObject().MakePersistent();
    Scene::SetBuilder([](int index) { SceneObject::Create("scene " + std::to_string(index)); });
    // The request only takes effect during the next frame, so the old object can still be found
    // after it.
    Scene::RequestLoad(0);
    EXPECT_TRUE(SceneObject::Find("old"));
    RunFrames();
    EXPECT_FALSE(SceneObject::Find("old"));
    EXPECT_TRUE(SceneObject::Find("kept") && SceneObject::Find("scene 0"));
}

// The count goes up after a wait has passed, so it tells the number of waits completed. The
// routine keeps a reference to it, and the caller's variable has to outlive the routine.
Routine Tick(int& count) {
    for (;; ++count) co_await Seconds{0.25};
}

TEST_F(SceneTest, ARoutineFollowsTheGameClockAndEndsWithItsObjectNotItsComponent) {
    Probe& owner = Make("owner");
    int count = 0;
    const RoutineHandle routine = owner.StartRoutine(Tick(count));
    // Disabling the component leaves its routine running; making the object inactive, further
    // down, ends it.
    owner.SetEnabled(false);
    Time::SetTimeScale(0.5f);
    // Two seconds at half speed are one second of game time, which holds four waits of 0.25.
    RunSeconds(2);
    EXPECT_EQ(count, 4);

    owner.GetSceneObject().SetActive(false);
    EXPECT_FALSE(routine.IsRunning());
    EXPECT_FALSE(owner.StartRoutine(Tick(count)).IsRunning());
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("\"owner\" is inactive")));
}

Routine Fail() {
    co_await NextFrame{};
    throw Error("inner");
}

Routine CatchThenStop(Ref<Component> owner) {
    try {
        // The awaited routine throws into this one, where the error can be caught like that of a
        // plain call.
        co_await Fail();
    } catch (const Error& failure) {
        trace = failure.what();
    }
    // Nobody awaits this one, so its error goes to the log. That is the single "inner" that the
    // test finds there.
    owner->StartRoutine(Fail());
    co_await Seconds{1};
    // This stops the running routine as well. It still goes on to its next wait, so " stopped" is
    // written and " never" is not.
    owner->StopAllRoutines();
    trace += " stopped";
    co_await NextFrame{};
    trace += " never";
}

TEST_F(SceneTest, ARoutinesFailureReachesItsCallerOrTheLogAndOneMayStopItself) {
    Transform& owner = SceneObject::Create("owner").GetTransform();
    owner.StartRoutine(CatchThenStop(owner));
    RunSeconds(2);
    EXPECT_EQ(Trace(), "inner stopped");
    EXPECT_THAT(TakeErrors(), ElementsAre("inner"));
}

TEST_F(SceneTest, ARectangleFollowsItsAnchorsAndItsParent) {
    Transform& parent = SceneObject::CreateUi("parent").GetTransform();
    Transform& bar = SceneObject::CreateUi("bar", &parent).GetTransform();
    bar.SetAnchorMin({0, 1});
    bar.SetAnchorMax({1, 1});
    bar.SetOffsetMin({10, -30});
    bar.SetOffsetMax({-10, 0});
    // The parent is 100 by 100 around the origin. The bar hangs from its top edge at y 50 and is
    // 30 high, so it spans y 20 to 50 with its middle at 35.
    EXPECT_EQ(bar.Position(), Vector3(0, 35, 0));

    // Only the parent is touched from here on; the flag must come back by way of the parent.
    bar.SetChanged(false);
    parent.SetPivot({0, 0});
    parent.SetSizeDelta({200, 400});
    parent.SetLocalScale({2, 2, 1});
    EXPECT_TRUE(bar.HasChanged());
    EXPECT_EQ(bar.GetRect(), (Rect{-90, -15, 180, 30}));
    // In the parent the bar spans x 10 to 190 and y 370 to 400, and the scale of 2 doubles that.
    // Corner 0 is the lower left one, corner 2 the upper right.
    EXPECT_EQ(bar.WorldCorners()[0], Vector3(20, 740, 0));
    EXPECT_EQ(bar.WorldCorners()[2], Vector3(380, 800, 0));
}

TEST_F(SceneTest, ReparentingKeepsTheWorldPlacementOrTheLocalOneAndRefusesCycles) {
    Transform& parent = SceneObject::Create("parent").GetTransform();
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalEulerAngles({0, 0, 90});
    parent.SetLocalScale(Vector3(2));
    Transform& child = SceneObject::Create("child").GetTransform();
    child.SetLocalPosition({10, 4, 0});

    // Neither turned nor scaled itself, it still takes its parent's turn and scale.
    Transform& pin = SceneObject::Create("pin").GetTransform();
    pin.SetParent(&parent, false);
    pin.SetLocalPosition({1, 0, 0});
    // (1, 0, 0) is scaled to (2, 0, 0), turned by 90 degrees to (0, 2, 0) and moved by the
    // parent's 10 along x.
    EXPECT_TRUE(Approximately(pin.Position(), Vector3(10, 2, 0)));
    EXPECT_TRUE(Approximately(pin.TransformPoint({0, 1, 0}), Vector3(8, 2, 0)));

    child.SetParent(&parent);
    // The way back from world (10, 4, 0): less the position it is (0, 4, 0), turned back (4, 0,
    // 0), and halved (2, 0, 0).
    EXPECT_TRUE(Approximately(child.LocalPosition(), Vector3(2, 0, 0)));
    EXPECT_TRUE(Approximately(child.LossyScale(), Vector3(1)));
    EXPECT_THROW(parent.SetParent(&child), Error);
    // With false the local position is kept, so (2, 0, 0) becomes the world position.
    child.SetParent(nullptr, false);
    EXPECT_TRUE(Approximately(child.Position(), Vector3(2, 0, 0)));
}

}  // namespace
}  // namespace tarvo
