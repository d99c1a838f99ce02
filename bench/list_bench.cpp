/*
 * Times a scroll step and a complete fill, each at two list sizes. Scrolling must also create no
 * scene objects once it is warm, so the rows on screen have to be reused.
 */
#include "bench/goal.h"
#include "framework/ui/controls/t_list.h"

namespace tarvo {
namespace {

TList& MakeList() {
    SceneObject& object = SceneObject::CreateUi("list");
    object.GetTransform().SetSizeDelta({700, 1400});
    TList& list = object.AddComponent<TList>();
    list.itemPrefab =
        SceneObject::CreateUi("row", &object.GetTransform()).AddComponent<TListItem>();
    // The callbacks do nothing, so that only the list's own work is timed.
    list.onRenderFunc = [](TListItem&, int) {};
    list.onMainShow = [](int) {};
    return list;
}

// The scores are in no order.
void Fill(TList& list, int rows) {
    list.Init();
    // The unsigned product wraps, and the shift leaves 24 bits, so a score is never negative as an
    // int. Ids 0, 1 and 2 score 0, 10368889 and 3960563.
    for (int id = 0; id < rows; ++id) list.AddData(id, static_cast<int>(id * 2654435761u >> 8));
    list.InitDone();
}

template <int kRows>
void ScrollStep(benchmark::State& state) {
    TList& list = MakeList();
    Fill(list, kRows);
    const double middle = list.GetPosWithIndex(kRows / 2);
    int step = 0;
    // A triangle wave: the offset runs between 0 and 37,000 before the middle, 37 at a time, and
    // turns without a jump.
    const auto scroll = [&] { list.ScrollToPos(middle - 37 * std::abs(++step % 2000 - 1000), 0); };
    // One whole period, so that every position has been visited before objects are counted.
    for (int i = 0; i < 2000; ++i) scroll();

    const std::size_t objects = Scene::Objects().size();
    RunWithoutAllocating(state, scroll);
    state.counters["new objects"] = static_cast<double>(Scene::Objects().size() - objects);
    Scene::Clear();
}

template <int kRows>
void FillRows(benchmark::State& state) {
    TList& list = MakeList();
    for (auto _ : state) Fill(list, kRows);
    Scene::Clear();
}

// n log n would make ten times the rows cost 12.5 times as much; the rest allows for the caches.
const Goals kGoals{{.name = "A scroll step in a list of 100,000 rows",
                    .measured = &ScrollStep<100'000>,
                    .baseline = &ScrollStep<1'000>,
                    .against = "1,000 rows",
                    .atMost = 2},
                   {.name = "Filling a list with 100,000 rows",
                    .measured = &FillRows<100'000>,
                    .baseline = &FillRows<10'000>,
                    .against = "10,000 rows",
                    .atMost = 25}};

}  // namespace
}  // namespace tarvo
