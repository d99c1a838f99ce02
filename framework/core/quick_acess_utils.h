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

struct QuickAcessUtils {
    // Without the separators at its end, which name the same folder.
    static std::string Normalised(const std::string& path);

    // Creates the folder. If it exists and `deleteFiles` is set, deletes every file under it and
    // leaves the folders; a link is removed, never followed. A file that cannot be deleted is
    // skipped.
    static bool CheckDirectory(const std::string& path, bool deleteFiles);

    // Copies the files of `from` into `to` in place, replacing those there, folder by folder; what
    // was copied before a failure stays. For content that must change as a whole, see
    // FolderSwitch.
    static bool CopyDirectory(const std::string& from, const std::string& to, bool ignoreMeta);
    // The line that a copy writes for each folder.
    static void LogCopy(const std::string& from, const std::string& to);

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
