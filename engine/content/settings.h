// The settings store: a few values by key that are kept between runs, in a file of the data folder.
// Changes are saved when the frame in which they were made ends.
#pragma once

#include <string>

#include "engine/reflect/object.h"

namespace tarvo::engine {

class Settings {
public:
    static void Describe(Class<Settings>& c);

    // A key that is missing, or holds another kind of value, gives the fallback.
    static std::string GetString(const std::string& key, const std::string& fallback = "");
    static float GetFloat(const std::string& key, float fallback = 0);
    static int GetInt(const std::string& key, int fallback = 0);

    static void SetString(const std::string& key, const std::string& value);
    static void SetFloat(const std::string& key, float value);
    static void SetInt(const std::string& key, int value);

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);

    // Saves now. A failure is logged, and leaves the old file whole.
    static void Save();
};

}  // namespace tarvo::engine
