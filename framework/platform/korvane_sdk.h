// The most used calls of the maker's Java class, as plain methods.
#pragma once

#include "framework/core/sington_mng.h"

namespace tarvo {

class KorvaneSDK final : public Component, public ISington {
public:
    using Text = const std::string&;

    static void Describe(Class<KorvaneSDK>& c);

    static inline std::string java_class = "com.korvane.ane.NAPI";
    static inline std::string receiver = "KorvaneSDK";

    static KorvaneSDK& Instance() { return SingtonMng::GetMono<KorvaneSDK>(); }

    void FullScreenRequest();
    void JumpToApp(Text androiduri, const std::optional<std::string>& iosuri, Text weburl);
    void CopyTextToClipboard(Text text);
    void RestartApplication();
    void CheckPermission(Text permission, Text failText);
    std::optional<std::string> GetCachePath();
    bool InstallAPK(Text path);
    std::optional<std::string> GetMetaDataValue(Text key);
    void JoinQQGroup(const std::optional<std::string>& groupUin, Text key);
    std::optional<std::string> GetOSVersion();
    void ShareImageWithSystem(Text path, Text title);

    void SingtonInit() override { GetSceneObject().SetName(receiver); }
};

}  // namespace tarvo
