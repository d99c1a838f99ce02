// The data assets that start one SDK each, from the resources folder "KorvaneSDKAutoInit". That of
// attribution is with its wrapper, which keeps it for a deferred start.
#pragma once

#include "framework/platform/korvane_sdk_auto_init.h"

namespace tarvo {

// The only one that start-up has to wait for.
class KorvaneSDK_AppLovinMAXAutoInit final : public KorvaneSDKAutoInit {
public:
    static void Describe(Class<KorvaneSDK_AppLovinMAXAutoInit>& c);
    void DoInit(Action<> finish) override;
};

class KorvaneSDK_BuglyAutoInit final : public KorvaneSDKAutoInit {
public:
    static void Describe(Class<KorvaneSDK_BuglyAutoInit>& c);
    void DoInit(Action<> finish) override;

    std::string androidID;
    std::string iOSID;
};

class KorvaneSDK_FaceBookAutoInit final : public KorvaneSDKAutoInit {
public:
    static void Describe(Class<KorvaneSDK_FaceBookAutoInit>& c);
    void DoInit(Action<> finish) override;
};

class KorvaneSDK_FirebaseAutoInit final : public KorvaneSDKAutoInit {
public:
    static void Describe(Class<KorvaneSDK_FirebaseAutoInit>& c);
    void DoInit(Action<> finish) override;
};

class KorvaneSDK_GooglePlayAutoInit final : public KorvaneSDKAutoInit {
public:
    static void Describe(Class<KorvaneSDK_GooglePlayAutoInit>& c);
    void DoInit(Action<> finish) override;
};

}  // namespace tarvo
