// Folder operations that report failure instead of throwing, and small list and component helpers.
#pragma once

#include <algorithm>

#include "engine/content/object_template.h"
#include "framework/core/prelude.h"

namespace tarvo {

template <class T>
concept ICouldEqual = requires(const T& a, const T& b) {
    { a.MEqual(b) } -> std::convertible_to<bool>;
};

// A folder that holds this file was being changed as a set (copied into or emptied), and is whole
// only once the file has gone: it is written before the first file changes and removed after the
// last.
inline constexpr std::string_view kUnfinishedMark = ".unfinished";

struct QuickAcessUtils {
    // Creates the folder. If it exists and `deleteFiles` is set, deletes every file under it and
    // leaves the folders; a link is removed, never followed. A file that cannot be deleted is
    // skipped, and the folder then stays marked unfinished.
    static bool CheckDirectory(const std::string& path, bool deleteFiles);

    // Adds the files of `from` to `to` and replaces those there, all together or none: `to` holds
    // its old files or the new set, whatever fails and wherever a kill comes (FolderSwitch).
    static bool CopyDirectory(const std::string& from, const std::string& to, bool ignoreMeta);
    // The same, keeping what `to` held as FolderSwitch::Previous.
    static bool CopyDirectory(const std::string& from, const std::string& to, bool ignoreMeta,
                              bool keepPrevious);

    // Whether a copy into the folder, or its emptying, was cut off.
    static bool IsUnfinished(const std::string& folder);

    template <class T>
    static T& CheckComponent(SceneObject& object) {
        T* const existing = object.GetComponent<T>();
        return existing ? *existing : object.AddComponent<T>();
    }

    template <class T>
    static T& InstantiateMono(const T& component, Transform* parent = nullptr) {
        return *Ref<T>(Instantiate(component.GetSceneObject(), parent).template GetComponent<T>());
    }

    template <class T>
    static void UnRepeatListAdd(std::vector<T>& list, const T& item) {
        if (std::ranges::find(list, item) == list.end()) list.push_back(item);
    }

    template <class T>
    static void CombineList(std::vector<T>& srcList, const std::vector<T>& targetList) {
        for (const T& item : targetList) UnRepeatListAdd(srcList, item);
    }

    template <ICouldEqual T>
    static int IndexOf(const std::vector<T>& list, const T& item) {
        const auto found = std::ranges::find_if(list, [&](const T& t) { return t.MEqual(item); });
        return found == list.end() ? -1 : static_cast<int>(found - list.begin());
    }

    // Until the callback answers true.
    template <class T>
    static void ForEachAction(const std::vector<T>& items,
                              const std::type_identity_t<Callback<bool(int, const T&)>>& callback) {
        for (int i = 0; callback && i < std::ssize(items); ++i) {
            if (callback(i, items[i])) return;
        }
    }
};

}  // namespace tarvo
