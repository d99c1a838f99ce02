/*
 * Signs players in through Facebook and through Google Play Games, and hands the answers to
 * callbacks kept in the wrappers. Facebook's results come back as C++ callbacks and are sorted in
 * HandleResult; the Google plug-in is called through static Java methods and answers with a
 * message to CallBack, so Init must have told it where to send them. In both, a new login replaces
 * the stored callbacks, and signing out leaves them in place. Answers may hold tokens, so the log
 * gets a short outcome and not the answer's text.
 */
#include "framework/platform/sign_in.h"

#include <fmt/core.h>

#include "engine/reflect/class.h"
#include "framework/platform/android_dev_tools.h"
#include "framework/platform/event_json.h"

namespace tarvo {
namespace {

// Spelled with a capital, where fmt would print a bool as "true" or "false".
const char* FlagText(bool flag) { return flag ? "True" : "False"; }

// The reader's own error is of no use here: it quotes the text, which may hold a token.
std::optional<Json> ObjectIn(std::string_view secretText) {
    try {
        // Both callers treat nullopt in their own way: HandleResult counts it as a login without a
        // user, and CallBack throws an error with a fixed text.
        return ParseJsonObject(secretText);
    } catch (const Error&) {
        return std::nullopt;
    }
}

}  // namespace

void KorvaneSDK_Facebook::Describe(Class<KorvaneSDK_Facebook>& c) {
    using Self = KorvaneSDK_Facebook;
    DescribeSingleton(c)
        .Summary("Signing in with Facebook; the wrapper outlives restarts.")
        .Method("Init", &Self::Init,
                "starts the Facebook service; its start-up asset calls it, and start-up does not "
                "wait for the service to be ready")
        .Method("Login", &Self::Login,
                "signs in asking to read the public profile, e-mail and friends (success, "
                "failed): success gets the service's JSON result when it names a user_id, failed "
                "gets that result, the error, \"Null Response\" or \"Empty Response\"; both "
                "serve every result until the next Login")
        .Method("LogOut", &Self::LogOut, "signs out of Facebook")
        .Method("GetFBUserId", &Self::GetFBUserId,
                "the signed-in user's id, or nil while signed out, even with an old token")
        .Method("IsLogin", &Self::IsLogin, "whether a user is signed in")
        .Method("SetAdvertiserTrackingEnabled", &Self::SetAdvertiserTrackingEnabled,
                "allows or forbids the service to track for advertisers; it is allowed once the "
                "service is ready");
}

void KorvaneSDK_Facebook::Init() {
    // The callbacks hold a shared reference, so the wrapper stays alive for as long as the service
    // keeps them.
    const auto self = Share<KorvaneSDK_Facebook>();
    SocialLogin::Get().Initialize([self] { self->OnInitComplete(); },
                                  [self](bool isShown) { self->OnGameShown(isShown); });
}

void KorvaneSDK_Facebook::OnInitComplete() {
    SocialLogin& sdk = SocialLogin::Get();
    lastResponse_ = "Success Response: OnInitComplete Called\n";
    Log::Message(fmt::format("OnInitCompleteCalled IsLoggedIn='{}' IsInitialized='{}'",
                             FlagText(sdk.IsLoggedIn()), FlagText(sdk.IsInitialized())));
    // Only the presence of a token is logged, not the id or the token.
    if (sdk.TokenUserId()) Log::Message("There is an access token");
    // This overrides a choice made before the service was ready, so a caller that wants tracking
    // off has to say so after this point.
    sdk.SetAdvertiserTrackingEnabled(true);
}

void KorvaneSDK_Facebook::OnGameShown(bool isShown) {
    lastResponse_ = fmt::format("Success Response: OnGameShown Called {}\n", FlagText(isShown));
    Log::Message(fmt::format("Is game shown: {}", FlagText(isShown)));
}

void KorvaneSDK_Facebook::Login(Action<std::string> success, Action<std::string> failed) {
    // The callbacks are stored before the request goes out, so that even an immediate answer finds
    // them. A late answer to an earlier request goes to the new pair.
    loginSuccAction_ = std::move(success);
    loginFailAction_ = std::move(failed);
    SocialLogin::Get().LogIn(
        {"public_profile", "email", "user_friends"},
        [self = Share<KorvaneSDK_Facebook>()](const auto& result) { self->HandleResult(result); });
}

std::optional<std::string> KorvaneSDK_Facebook::GetFBUserId() {
    // This is also empty when a user is signed in but the service has no token to take the id
    // from.
    return IsLogin() ? SocialLogin::Get().TokenUserId() : std::nullopt;
}

// Sorts a result by the first case that fits: none at all, an error, a cancellation, an empty
// answer, then an answer with text. An error therefore wins over a cancelled flag. One of the two
// callbacks is called in each case, and lastResponse_ is set before it, so it is up to date while
// the callback runs.
void KorvaneSDK_Facebook::HandleResult(const std::optional<SocialLoginResult>& result) {
    if (!result) {
        lastResponse_ = "Null Response\n";
        Log::Message(lastResponse_);
        return loginFailAction_("Null Response");
    }
    std::string outcome;
    if (!result->error.empty()) {
        lastResponse_ = "Error Response:\n" + result->error;
        outcome = "error: " + result->error;
        loginFailAction_(result->error);
    } else if (result->cancelled) {
        lastResponse_ = "Cancelled Response:\n" + result->raw;
        outcome = "cancelled";
        // The text may be empty here, since cancellation is tested before emptiness; `failed` then
        // gets "".
        loginFailAction_(result->raw);
    } else if (result->raw.empty()) {
        lastResponse_ = "Empty Response\n";
        outcome = "empty";
        loginFailAction_("Empty Response");
    } else {
        lastResponse_ = "Success Response:\n" + result->raw;
        const std::optional<Json> answer = ObjectIn(result->raw);
        // Only the key's presence counts, not its value: {"user_id":"42"} goes to success, while
        // {"code":1} or text that is no JSON object goes to failed, unchanged.
        const bool hasUser = answer && answer->contains("user_id");
        outcome = hasUser ? "signed in" : "no user id";
        (hasUser ? loginSuccAction_ : loginFailAction_)(result->raw);
    }
    // lastResponse_ may hold the raw answer with its token, so the log gets `outcome` instead.
    Log::Message("Login result: " + outcome);
}

void KorvaneSDK_GooglePlay::Describe(Class<KorvaneSDK_GooglePlay>& c) {
    using Self = KorvaneSDK_GooglePlay;
    DescribeSingleton(c)
        .Summary(
            "Signing in with Google Play Games and the in-app review prompt, through the maker's "
            "Java plug-in, which answers in JSON messages; the wrapper outlives restarts.")
        .Field("java_class", &java_class, "the name of the plug-in's Java class")
        .Method("Init", &Self::Init,
                "tells the plug-in to send its answers to this object's CallBack; its start-up "
                "asset calls it")
        .Method("Login", &Self::Login,
                "signs in, showing the prompt if need be; the function given gets every later "
                "login answer as JSON text, until the next Login or LoginSilent")
        .Method("LoginSilent", &Self::LoginSilent,
                "signs in without a prompt; the function given gets every later login answer as "
                "JSON text, until the next Login or LoginSilent")
        .Method("LogOut", &Self::LogOut, "signs out of Google Play Games")
        .Method("ShowAppReview", &Self::ShowAppReview,
                "asks the store to show its prompt to rate the app")
        .Method("CallBack", &Self::CallBack,
                "takes an answer of the plug-in as JSON object text: one whose \"cmd\" is "
                "\"login\" goes whole to the login function, any other is ignored");
}

void KorvaneSDK_GooglePlay::Init() {
    // Java finds the target by these two names, so they must match the scene object's name, set in
    // SingtonInit, and the method name registered in Describe.
    AndroidDevTools::CallJavaStatic(java_class, "InitReceiver", {receiver, "CallBack"});
}

void KorvaneSDK_GooglePlay::Login(Action<std::string> callback) {
    // Login and LoginSilent share this one callback, stored before the call so that the answer
    // cannot arrive ahead of it.
    loginCallback_ = std::move(callback);
    AndroidDevTools::CallJavaStatic(java_class, "Login");
}

void KorvaneSDK_GooglePlay::LoginSilent(Action<std::string> callback) {
    loginCallback_ = std::move(callback);
    AndroidDevTools::CallJavaStatic(java_class, "LoginSilent");
}

void KorvaneSDK_GooglePlay::LogOut() { AndroidDevTools::CallJavaStatic(java_class, "LogOut"); }

void KorvaneSDK_GooglePlay::ShowAppReview() {
    AndroidDevTools::CallJavaStatic(java_class, "ShowAppReview");
}

void KorvaneSDK_GooglePlay::CallBack(const std::string& rst) {
    std::optional<Json> answer = ObjectIn(rst);
    // The message leaves out the text, which may hold a token. Throwing here keeps a malformed
    // answer from the login function.
    if (!answer) throw Error("the Google Play plugin's answer is not a JSON object");
    // The callback gets the text as it arrived, not a rewritten copy of the parsed object, and it
    // stays stored for further answers.
    if ((*answer)["cmd"] == "login") loginCallback_(rst);
}

}  // namespace tarvo
