/*
 * Loads and shows video ads through the mediation SDK and tells the scripts how each unit fares.
 * LoadAd files a unit in videoMap_ under its id and asks the SDK for it; the SDK's events enter
 * through Dispatch, whose handlers find the unit again by that id and post its callbacks to the
 * main thread. Init comes first, as its completion sets the listener and lets LoadAd through.
 * mutex_ guards both the map and the finish functions that wait for Init. A unit leaves the map
 * when it fails, closes or is disposed of, which frees its id.
 */
#include "framework/platform/ad_mediation.h"

#include <fmt/core.h>

#include "engine/reflect/class.h"
#include "framework/platform/main_task_dispatcher.h"

namespace tarvo {
namespace {

using Ads = KorvaneSDK_AppLovinMAX;
using Video = Ads::Video;
using VideoType = Video::VideoType;
using Text = const std::string&;

// Nothing for a type that scripts made up: such a unit is kept, but never loaded or shown.
std::optional<AdFormat> FormatOf(VideoType type) {
    // Indexed by the number of the VideoType, so the order matters: FullScreen is 1 and gives
    // Interstitial.
    constexpr AdFormat kFormats[] = {AdFormat::Rewarded, AdFormat::Interstitial,
                                     AdFormat::RewardedInterstitial};
    // A negative number becomes a huge one when made unsigned, so the one comparison below refuses
    // both -1 and 3.
    const auto index = static_cast<std::size_t>(type);
    return index < std::size(kFormats) ? std::optional(kFormats[index]) : std::nullopt;
}

std::string Tagged(std::string_view text) {
    return fmt::format("[KorvaneSDK_AppLovinMAX] {}", text);
}

std::string TextOf(const AdInfo& ad) {
    return fmt::format("[{}, revenue {}]", ad.network, ad.revenue);
}
std::string TextOf(const AdError& e) { return fmt::format("[{}, code {}]", e.message, e.code); }

// Scripts that raise the SDK's events themselves give its records as tables.
using Record = std::optional<std::map<std::string, Value>>;

// A missing table and a missing key both give the fallback, so scripts may leave out what they do
// not care about.
Value FieldOf(const Record& record, const char* name, Value fallback) {
    return record && record->contains(name) ? record->at(name) : fallback;
}

// Without a record this is a revenue of 0 and an empty network. The string is built while the
// temporary Value that FieldOf returns still lives.
AdInfo AdOf(const Record& record) {
    return {FieldOf(record, "revenue", 0).AsNumber(),
            std::string(FieldOf(record, "network", "").AsText())};
}

AdError ErrorOf(const Record& record) {
    return {std::string(FieldOf(record, "message", "").AsText()),
            static_cast<int>(FieldOf(record, "code", 0).AsInteger())};
}

// The kind is a template argument, so that each script method can be bound to a plain function
// that takes only (id, callback, error).
template <VideoType kType>
void Load(Ads& ads, Text id, Video::Loaded callback, Video::Failed error) {
    ads.LoadAd(id, kType, std::move(callback), std::move(error));
}

// Scripts give the type as a number, and one outside the enumeration is theirs to give.
void LoadAnyType(Ads& ads, Text id, std::int32_t type, Video::Loaded callback,
                 Video::Failed error) {
    ads.LoadAd(id, static_cast<VideoType>(type), std::move(callback), std::move(error));
}

// The unused parameters hold their places: without them the two functions, sixth and seventh in
// the scripts' call, would be read from the wrong positions.
void LoadReward(Ads& ads, Text id, Value /*pid*/, Value /*rewardName*/, Value /*rewardAmount*/,
                Value /*extra*/, Video::Loaded callback, Video::Failed error) {
    ads.LoadAd(id, VideoType::Reward, std::move(callback), std::move(error));
}

}  // namespace

void Describe(Enum<VideoType>& e) {
    e.Summary("The kind of an ad unit: a rewarded ad, an interstitial, or a rewarded interstitial.")
        .Values({"Reward", "FullScreen", "RewardFullScreen"});
}

void Video::Describe(Class<Video>& c) {
    c.Summary(
         "One requested ad unit, from its load to its close; LoadAd makes it and hands it to the "
         "load callback.")
        .Constructor<std::string, VideoType, Loaded, Failed>(
            "a unit (id, type, loadCallback, loadErrorCallback) that is not requested: only "
            "LoadAd asks the ad service to load one")
        .Field("id", &Video::id, "the ad unit's id at the ad service")
        .Field("type", &Video::type, "which kind of ad the unit is")
        .Callback("loadCallback", &Video::loadCallback,
                  "runs on the main thread with this unit when it has loaded")
        .Callback("loadErrorCallback", &Video::loadErrorCallback,
                  "runs on the main thread with (message, code) when loading fails: \"Not "
                  "Init\" -1 before the service is ready, \"Already in progress\" -2 for a unit "
                  "still known, else the service's own")
        .Callback("playCallback", &Video::playCallback,
                  "runs on the main thread with each event of the showing: \"OnShow\", "
                  "\"Revenue,<amount>,<network>\", \"Click\", \"RewardVerify\", \"Paid\", "
                  "and at the end \"Close\" or \"Error\"")
        .Method(
            "Play",
            [](Video& video, Action<std::string> callback, Value /*scene*/) {
                video.Play(std::move(callback));
            },
            "shows the loaded ad (callback, scene) and makes the callback its playCallback; scene "
            "is not used")
        .Method("Dispose", &Video::Dispose,
                "forgets the unit, so that its id may be loaded again; later events of the "
                "service no longer reach it");
}

Video::KorvaneSDK_AppLovinMax_VideoNative(std::string id, VideoType type, Loaded loaded,
                                          Failed failed)
    : id(std::move(id)),
      type(type),
      loadCallback(std::move(loaded)),
      loadErrorCallback(std::move(failed)) {}

void Video::Play(Action<std::string> callback) {
    // Set before Show, so that the first event of the showing finds it. A later Play replaces it.
    playCallback = std::move(callback);
    // For a type without a format the callback is kept, but nothing is shown and so no event of
    // the service follows.
    if (const std::optional<AdFormat> format = FormatOf(type)) AdSdk::Get().Show(*format, id);
}

void Video::Dispose() { Ads::Instance().RemoveAdFromMap(id); }

// The event methods below call the same handlers as Dispatch, so a unit cannot tell an event
// raised by a script from one of the service.
void Ads::Describe(Class<Ads>& c) {
    DescribeSingleton(c)
        .Summary(
            "Full-screen and rewarded video ads through the ad mediation service: one record for "
            "each requested unit, whose callbacks hear the service's events on the main thread.")
        .Property(
            "adSDKInitComplete", [](Ads& ads) { return ads.adSDKInitComplete.load(); },
            [](Ads& ads, bool isComplete) { ads.adSDKInitComplete = isComplete; }, kNotAuthored,
            "whether the ad service has said it is ready; loads are refused until then")
        .Method("Init", &Ads::Init,
                "starts the ad service; the function given runs once, on the main thread, when "
                "it is ready; its start-up asset calls it, waited for by start-up")
        .Method("GetABString", &Ads::GetABString,
                "the ad service's remote setting of a key as text, or the default given "
                "(key, defaultValue)")
        .Method("LoadAd", &LoadAnyType,
                "requests an ad unit (id, type, callback, error): callback gets the unit when it "
                "has loaded, error gets (message, code) when it fails; an id is refused while its "
                "unit is known, until it fails, closes or is disposed; a type other than 0 to 2 "
                "is kept as a unit but never loaded")
        .Method("LoadFullScreenVideo", &Load<VideoType::FullScreen>,
                "LoadAd of an interstitial (id, callback, error)")
        .Method("LoadAwardFullScreenVideo", &Load<VideoType::RewardFullScreen>,
                "LoadAd of a rewarded interstitial (id, callback, error)")
        .Method("LoadAwardVideo", &LoadReward,
                "LoadAd of a rewarded ad (id, pid, rewardName, rewardAmount, extra, callback, "
                "error); the middle four are not used")
        .Method("LoadExpressFullScreenVideo", &Load<VideoType::FullScreen>,
                "the same as LoadFullScreenVideo")
        .Method("LoadExpressAwardVideo", &LoadReward, "the same as LoadAwardVideo")
        .Method("RemoveAdFromMap", &Ads::RemoveAdFromMap,
                "forgets the unit of an id, so that it may be loaded again")
        .Method(
            "OnAdLoadEvent", [](Ads& ads, Text id, Record ad) { ads.OnAdLoadEvent(id, AdOf(ad)); },
            "acts as the service does when the unit of an id has loaded, given (id, ad) with ad "
            "a table {revenue, network}")
        .Method(
            "OnAdLoadFailedEvent",
            [](Ads& ads, Text id, Record error) { ads.OnAdLoadFailedEvent(id, ErrorOf(error)); },
            "acts as the service does when the unit of an id fails to load, given (id, error) "
            "with error a table {message, code}; the unit is forgotten")
        .Method(
            "OnAdFailedToDisplayEvent",
            [](Ads& ads, Text id, Record error, Value) {
                ads.OnAdFailedToDisplayEvent(id, ErrorOf(error));
            },
            "acts as the service does when a unit cannot be shown, given (id, error, ad): the "
            "unit hears \"Error\" and is forgotten")
        .Method(
            "OnAdDisplayedEvent",
            [](Ads& ads, Text id, Record ad) { ads.OnAdDisplayedEvent(id, AdOf(ad)); },
            "acts as the service does when a unit shows, given (id, ad): it hears \"OnShow\" "
            "and then \"Revenue,<amount>,<network>\"")
        .Method(
            "OnAdClickedEvent", [](Ads& ads, Text id, Value) { ads.OnAdClickedEvent(id); },
            "acts as the service does when a unit is clicked, given (id, ad): it hears "
            "\"Click\"")
        .Method(
            "OnAdDismissedEvent", [](Ads& ads, Text id, Value) { ads.OnAdDismissedEvent(id); },
            "acts as the service does when a unit closes, given (id, ad): it hears \"Close\" "
            "and is forgotten")
        .Method(
            "OndAdReceivedRewardEvent",
            [](Ads& ads, Text id, Value, Value) { ads.OndAdReceivedRewardEvent(id); },
            "acts as the service does when a unit earns its reward, given (id, reward, ad): it "
            "hears \"RewardVerify\"")
        .Method(
            "OnAdRevenuePaidEvent", [](Ads& ads, Text id, Value) { ads.OnAdRevenuePaidEvent(id); },
            "acts as the service does when a unit's revenue is paid, given (id, ad): it hears "
            "\"Paid\"");
}

// The SDK's callbacks share the component, so that it outlasts its destruction for a late event.
void Ads::Init(Action<> finish) {
    AdSdk& sdk = AdSdk::Get();
    MainTaskDispatcher::CheckInstance();
    // One listener is enough, however often Init is called. It does not share the component as the
    // SDK's callbacks do, and so tests whether it is still there.
    if (!restartListener_) {
        restartListener_ = SingtonMng::OnSingtonMngDestroy::Add([self = Ref<Ads>(this)] {
            if (self) self->ForgetUnits();
        });
    }
    {
        // Queued before Initialize is called, so that a completion that comes at once finds the
        // function. The lock ends with this block because OnInitialized takes the same mutex.
        const std::lock_guard lock(mutex_);
        awaitingInit_.push_back(std::move(finish));
    }
    sdk.SetVerboseLogging(true);
    sdk.Initialize([self = Share<Ads>(), &sdk] { self->OnInitialized(sdk); });
}

void Ads::OnInitialized(AdSdk& sdk) {
    // The flag and the listener are set before any finish function is posted: one that calls
    // LoadAd straight away is then not refused with "Not Init", and the outcome of its load is
    // heard.
    adSDKInitComplete = true;
    sdk.SetListener([self = Share<Ads>()](const AdEvent& event) { self->Dispatch(event); });
    sdk.ShowMediationDebugger();
    const std::lock_guard lock(mutex_);
    // The list is emptied as it is taken, so that a function runs once even if the SDK reports its
    // completion again after a second Init.
    for (Action<>& finish : std::exchange(awaitingInit_, {})) {
        MainTaskDispatcher::PostTask(std::move(finish));
    }
}

void Ads::OnDestroy() {
    SingtonMng::OnSingtonMngDestroy::Remove(restartListener_);
    // The SDK's listener still holds the component after this. A late event then finds no unit in
    // the empty map and is only logged.
    ForgetUnits();
}

std::string Ads::GetABString(Text key, Text defaultValue) {
    return AdSdk::Get().RemoteVariable(key, defaultValue);
}

void Ads::LoadAd(Text id, VideoType type, Video::Loaded callback, Video::Failed error) {
    if (!adSDKInitComplete) {
        // Refusals call the error function directly, before LoadAd returns, whereas a failure
        // reported by the SDK is posted to the main thread.
        error("Not Init", -1);
        return Log::Error("KorvaneSDK_AppLovinMAX 尚未初始化完成");
    }
    // callback can be moved, but error is copied, as the refusal of a known id below still needs
    // it.
    const auto unit = std::make_shared<Video>(id, type, std::move(callback), error);
    std::unique_lock lock(mutex_);
    // try_emplace leaves an existing entry as it is, so the earlier unit keeps its callbacks and
    // the new one is dropped on return.
    const bool isNew = videoMap_.try_emplace(id, unit).second;
    // Released before the SDK or the error function is called, since either may come back into a
    // method that takes mutex_.
    lock.unlock();
    if (isNew) {
        // A unit without a format is never requested, but its entry stays and keeps the id taken
        // until it is removed.
        if (const std::optional<AdFormat> format = FormatOf(type)) AdSdk::Get().Load(*format, id);
        return;
    }
    error("Already in progress", -2);
    Log::Error("KorvaneSDK_AppLovinMAX Already Exist");
}

// Drops the map's share of the unit only. A task already posted holds its own share and still
// calls the unit. An unknown id does nothing.
void Ads::RemoveAdFromMap(Text id) {
    const std::lock_guard lock(mutex_);
    videoMap_.erase(id);
}

void Ads::ForgetUnits() {
    const std::lock_guard lock(mutex_);
    videoMap_.clear();
}

// Gives the caller a share of the unit, so that it outlives a removal from the map. With `remove`,
// finding and taking out happen under one lock: of two closing events for the same id, only the
// first gets the unit.
std::shared_ptr<Video> Ads::FindUnit(Text id, bool remove) {
    {
        const std::lock_guard lock(mutex_);
        if (const auto known = videoMap_.find(id); known != videoMap_.end()) {
            // The pointer is moved out of the extracted node before that temporary node is
            // destroyed.
            return remove ? std::move(videoMap_.extract(known).mapped()) : known->second;
        }
    }
    // Reached for an id that was never requested, and for an event that comes after its unit was
    // forgotten, for instance after Dispose.
    Log::Error(Tagged("could not find the unit " + id));
    return nullptr;
}

// None of the handlers runs a script callback itself; they post it. So it does not matter on which
// thread the SDK calls.
void Ads::Dispatch(const AdEvent& event) {
    switch (event.kind) {
        case AdEvent::Loaded: return OnAdLoadEvent(event.unitId, event.ad);
        case AdEvent::LoadFailed: return OnAdLoadFailedEvent(event.unitId, event.error);
        case AdEvent::Displayed: return OnAdDisplayedEvent(event.unitId, event.ad);
        case AdEvent::DisplayFailed: return OnAdFailedToDisplayEvent(event.unitId, event.error);
        case AdEvent::Clicked: return OnAdClickedEvent(event.unitId);
        case AdEvent::Hidden: return OnAdDismissedEvent(event.unitId);
        case AdEvent::RevenuePaid: return OnAdRevenuePaidEvent(event.unitId);
        case AdEvent::Reward: return OndAdReceivedRewardEvent(event.unitId);
    }
}

void Ads::OnAdLoadEvent(Text adUnitId, const AdInfo& adInfo) {
    Log::Message(Tagged("OnAdLoadEvent " + TextOf(adInfo)));
    std::shared_ptr<Video> unit = FindUnit(adUnitId);
    if (!unit) return;
    // The unit stays in the map, because the events of its showing look it up there. Its id is
    // therefore refused by LoadAd until the unit closes, fails or is disposed of.
    MainTaskDispatcher::PostTask([unit = std::move(unit)] { unit->loadCallback(unit); });
}

void Ads::OnAdLoadFailedEvent(Text adUnitId, const AdError& errorInfo) {
    Log::Error(Tagged("OnAdLoadFailedEvent " + adUnitId + TextOf(errorInfo)));
    // Found but not yet removed: the id stays taken until the posted task runs.
    std::shared_ptr<Video> unit = FindUnit(adUnitId);
    if (!unit) return;
    MainTaskDispatcher::PostTask([self = Share<Ads>(), unit = std::move(unit), errorInfo] {
        // By identity: the id may have been requested anew meanwhile.
        std::unique_lock lock(self->mutex_);
        // If the scripts dispose of this unit and load the same id again before the task runs, the
        // map holds another unit, which stays. The old unit still hears of its failure.
        std::erase_if(self->videoMap_, [&](const auto& entry) { return entry.second == unit; });
        // Released before the callback, which may well call LoadAd for the same id; the entry is
        // gone by then, so that request is accepted.
        lock.unlock();
        unit->loadErrorCallback(errorInfo.message, errorInfo.code);
    });
}

// The unit hears the bare "Error" and is forgotten at once by PlayEvent; the message and the code
// go to the log alone.
void Ads::OnAdFailedToDisplayEvent(Text adUnitId, const AdError& errorInfo) {
    PlayEvent(adUnitId, "Error");
    Log::Error(Tagged("OnAdFailedToDisplayEvent " + TextOf(errorInfo)));
}

void Ads::OnAdDisplayedEvent(Text adUnitId, const AdInfo& adInfo) {
    PlayEvent(adUnitId, "OnShow");
    // Up to 15 significant digits without trailing zeros: a revenue of 0.0125 is sent as
    // "Revenue,0.0125,<network>", while 0.00001 takes the exponent form 1E-05.
    PlayEvent(adUnitId, fmt::format("Revenue,{:.15G},{}", adInfo.revenue, adInfo.network));
}

void Ads::PlayEvent(Text id, std::string event) {
    // "Error" and "Close" end a showing and take the unit out of the map; after them an event for
    // the same id finds nothing until it is loaded again.
    std::shared_ptr<Video> unit = FindUnit(id, event == "Error" || event == "Close");
    if (!unit) return;
    Log::Message(Tagged("PlayEvent " + event));
    // The task's share keeps a unit alive that the map has just forgotten. playCallback is read
    // when the task runs, so a Play in between decides which function hears the event.
    MainTaskDispatcher::PostTask([unit = std::move(unit), event] { unit->playCallback(event); });
}

}  // namespace tarvo
