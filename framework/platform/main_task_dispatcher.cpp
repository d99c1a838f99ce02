#include "framework/platform/main_task_dispatcher.h"

#include <mutex>

#include "engine/reflect/class.h"

namespace tarvo {
namespace {

struct PostedTasks {
    std::vector<Action<>> TakeAll() {
        const std::lock_guard lock(mutex);
        return std::exchange(tasks, {});
    }

    std::mutex mutex;
    std::vector<Action<>> tasks;
};

// Never destroyed: an SDK's thread may post while the process exits.
PostedTasks& Posted() {
    static auto* const posted = new PostedTasks;
    return *posted;
}

}  // namespace

void MainTaskDispatcher::Describe(Class<MainTaskDispatcher>& c) {
    c.Base<Component>().Summary(
        "Runs the tasks that other threads post on the main thread, once a frame in posting "
        "order; it is made when the app loads and lives as long as the app.");
}

void MainTaskDispatcher::CheckInstance() {
    if (instance) return;
    instance = SceneObject::Create("MainTaskDispatcher").AddComponent<MainTaskDispatcher>();
}

void MainTaskDispatcher::PostTask(Action<> task) {
    const std::lock_guard lock(Posted().mutex);
    Posted().tasks.push_back(std::move(task));
}

void MainTaskDispatcher::OnUpdate() {
    for (const Action<>& task : Posted().TakeAll()) {
        try {
            task();
        } catch (const std::exception& failure) {
            Log::Error(failure.what());
        }
    }
}

void MainTaskDispatcher::OnDestroy() { Posted().TakeAll(); }

}  // namespace tarvo
