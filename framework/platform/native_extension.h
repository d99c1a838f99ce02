// The bridge to the phone's Java layer, on the persistent object "Receiver": it turns an
// operation's name and arguments into a call of the maker's Java class, and brings Java's answers
// to the main thread. A name goes through three layers, and the first that knows it answers.
#pragma once

#include <deque>
#include <mutex>

#include "engine/reflect/value.h"
#include "framework/core/prelude.h"

namespace tarvo {

class NativeExtensionBase : public Component {
public:
    using Arguments = std::optional<std::vector<Value>>;

    static void Describe(Class<NativeExtensionBase>& c);

    // Nil for a name that no layer knows.
    virtual Value TryCallNative(const std::string& method, const Arguments& args);
    virtual Value GetValueNative(const std::string& name);
    virtual Value IsFunc(const std::string& /*funcName*/) { return false; }
    virtual bool isFuncNative(const std::string& /*name*/) { return false; }

    // "NULL" if there is none.
    std::string GetMacByNetworkInterface() const;

    // Starts the SDKs the first time, and calls `finish` at once ever after.
    void InitSDKS(Action<> finish);

    void OnUpdate() override;

protected:
    enum { FUNC_TYPE0, FUNC_TYPE1, FUNC_TYPE2 };

    // The login channels.
    enum {
        TYPE_DEFAULT = -1,
        TYPE_DEVICE,
        TYPE_PHONE,
        TYPE_PLATFORM,
        TYPE_SOCIAL_FACEBOOK,
        TYPE_SOCIAL_GOOGLE,
        TYPE_SOCIAL_WECHAT,
        TYPE_SOCIAL_QQ,
        TYPE_SOCIAL_PARTNER_OVERSEA = 9,
        TYPE_SOCIAL_PARTNER,
        TYPE_SOCIAL_PARTNER_GAMEROOM,
        TYPE_SOCIAL_PARTNER2,
        TYPE_SOCIAL_PARTNER3,
        TYPE_SOCIAL_PARTNER4 = 15,
    };

    // What waits for the main thread. Java's threads share it, so it may outlive the bridge.
    class ActionQueue {
    public:
        void addCallbackFunc(Action<> action);
        Action<> TakeOldest();

    private:
        std::mutex mutex_;
        std::deque<Action<>> actions_;
    };

    const std::shared_ptr<ActionQueue> actionQueue = std::make_shared<ActionQueue>();

private:
    bool isInitSDKs = false;
};

class NativeExtension : public NativeExtensionBase {
public:
    static void Describe(Class<NativeExtension>& c);

    static NativeExtension& Instance();

    // As TryCallNative, but the device id is kept in the settings store and the language is the
    // engine's.
    static Value TryCall(const std::string& method, const Arguments& args = {});
    // Empty if Java has none.
    static std::string DeviceId();
    static Value GetValue(const std::string& name) { return Instance().GetValueNative(name); }

    Value TryCallNative(const std::string& method, const Arguments& args) override;

    std::string clz_JavaClazz = "com.korvane.ane.NAPI";

protected:
    static void FinishMovie();

private:
    void PlayMovie(const Arguments& args);

    static inline Ref<NativeExtension> _instance;
};

// The default channel: signing in and out succeeds at once, without Java.
class NativeExtensionPlugin final : public NativeExtension {
public:
    static void Describe(Class<NativeExtensionPlugin>& c);

    Value TryCallNative(const std::string& method, const Arguments& args) override;
    Value GetValueNative(const std::string& name) override;

    // Java sends these to "Receiver" by name.
    void LoginCallback(const std::string& msg);
    void ErrorCallback(const std::string& msg);
    void PlayMovieFinish(const std::string& /*message*/) { FinishMovie(); }

    Action<const std::string&> loginCallback;
    Action<const std::string&> errorCallback;
};

struct JsonBean {
    std::int32_t code = 0;
    std::string data;
};

struct LoginResultData : Object {
    static void Describe(Class<LoginResultData>& c);

    bool isSuc = false;
};

}  // namespace tarvo
