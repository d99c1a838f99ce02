/*
 * Times what moves by itself from frame to frame: scale tweens, posed skeletons and looping music.
 * The tweens are held against a bare loop with the same curve and blend, the skeletons against a
 * tenth as many. For music it is memory that counts: a long track may take little more than a
 * short one.
 */
#include <malloc.h>

#include "bench/goal.h"
#include "engine/audio/audio_source.h"
#include "engine/content/authored_reader.h"
#include "engine/scene/frame.h"
#include "framework/scene/skeleton_graphic.h"
#include "framework/ui/animation/transform_animations.h"
#include "tests/support/sound.h"

namespace tarvo {
namespace {

std::vector<ScaleAnimation*> MakeScaleTweens() {
    std::vector<ScaleAnimation*> tweens;
    for (int i = 0; i < 10'000; ++i) {
        tweens.push_back(&SceneObject::Create("tween").AddComponent<ScaleAnimation>());
        tweens.back()->isLoop = true;
        // Spreads the starts from 0 to 0.99, so that the tweens are not all at the same point of
        // the curve.
        tweens.back()->Play(static_cast<float>(i % 100) / 100);
    }
    return tweens;
}

void ScaleTweens(benchmark::State& state) {
    MakeScaleTweens();
    RunWithoutAllocating(state, Frame::Run);
    Scene::Clear();
}

// Takes the starting times and the curve from real tweens, but never runs a frame, so the loop
// below does all of the timed work.
void ScalesInAPlainLoop(benchmark::State& state) {
    std::vector<std::pair<Transform*, float>> items;
    AnimationCurve curve;
    for (ScaleAnimation* tween : MakeScaleTweens()) {
        items.emplace_back(&tween->GetTransform(), tween->fframe);
        curve = tween->animationCurve;
    }
    RunWithoutAllocating(state, [&] {
        for (auto& [transform, time] : items) {
            // Wraps by subtracting 1, which keeps the fraction: from 63/64 it goes to 1, and then
            // to 0.
            time += time >= 1 ? -1 : 1 / 64.0f;
            transform->SetLocalScale(glm::mix(Vector3(0.5f), Vector3(1), curve.Evaluate(time)));
        }
    });
    Scene::Clear();
}

// A chain of twenty bones that all turn, with a picture on each.
std::shared_ptr<SkeletonData> MakeChain() {
    const Json turn = ParseJson(R"({"keys": [[0, 0, 0, 0], [1, 20, 0, 0]]})");
    Json json = ParseJson(R"({"texture": {"asset": "white"}, "clips": [{"name": "curl"}]})");
    std::string parent;
    for (int i = 0; i < 20; ++i) {
        const std::string name = std::to_string(i);
        // The exchange hands over the previous name and stores this one: bone 0 gets an empty
        // parent, bone 1 gets "0" and bone 19 gets "18".
        json["bones"].push_back({{"name", name}, {"parent", std::exchange(parent, name)}});
        json["slots"].push_back({{"name", name}, {"bone", name}, {"attachment", "link"}});
        json["skins"]["default"].push_back({{"slot", name}, {"name", "link"}});
        json["clips"][0]["curves"].push_back(
            {{"target", name}, {"property", "Rotation"}, {"curve", turn}});
    }
    auto data = std::make_shared<SkeletonData>();
    // Gives the white texture for any reference, so that no asset has to be on disk.
    AuthoredReader([](const AssetReference&) { return Texture::White(); }).Fill(*data, json, "");
    data->OnLoaded();
    return data;
}

template <int kFigures>
void Skeletons(benchmark::State& state) {
    const std::shared_ptr<SkeletonData> data = MakeChain();
    // All figures share one set of skeleton data; each has its own graphic and its own playing
    // state.
    for (int i = 0; i < kFigures; ++i) {
        auto& graphic = SceneObject::CreateUi("figure").AddComponent<SkeletonGraphic>();
        graphic.skeletonData = data;
        graphic.fps = 1000;
        graphic.Initialize(false);
        graphic.State()->Play(0, "curl", true);
    }
    Frame::Run();
    RunWithoutAllocating(state, Frame::Run);
    Scene::Clear();
}

// By the allocator's own count, because the decoder and the mixer do not use operator new.
double KilobytesInUse() {
    const struct mallinfo2 info = mallinfo2();
    // Large blocks are mapped on their own and counted in hblkhd, not in uordblks, so both are
    // needed.
    return static_cast<double>(info.uordblks + info.hblkhd) / 1024;
}

// What loading and playing a track takes, beyond its file.
double KilobytesToPlay(AudioSource& source, double seconds) {
    Bytes file = ToBytes(ToneFile(440, seconds, SoundFormat::Ogg));
    // Read once the encoded file is in memory, so that its size is not part of the difference.
    const double before = KilobytesInUse();
    source.SetClip(std::make_shared<AudioClip>(Sound::FromFile(std::move(file))));
    source.Play();
    // Long enough for playback to get under way, so that what it allocates is counted too.
    for (int frame = 0; frame < 300; ++frame) Frame::Run();
    return KilobytesInUse() - before;
}

void LongMusic(benchmark::State& state) {
    const auto speaker = []() -> AudioSource& {
        auto& source = SceneObject::Create("music").AddComponent<AudioSource>();
        // Keeps the ten-second track going for as long as frames are run.
        source.SetLoop(true);
        return source;
    };
    // The first also opens the device.
    KilobytesToPlay(speaker(), 10);
    const double brief = KilobytesToPlay(speaker(), 10);
    const double lengthy = KilobytesToPlay(speaker(), 300);
    RunWithoutAllocating(state, Frame::Run);
    // The second track is thirty times as long. If the short one takes 500 KiB, this one may take
    // 600.
    LimitCounter(state, "memory against a 10 s track", lengthy / brief, 1.2);
    Scene::Clear();
}

const Goals kGoals{{.name = "10,000 playing scale tweens",
                    .measured = &ScaleTweens,
                    .baseline = &ScalesInAPlainLoop,
                    .against = "a plain loop",
                    .atMost = 3},
                   {.name = "Posing and meshing 500 skeletons",
                    .measured = &Skeletons<500>,
                    .baseline = &Skeletons<50>,
                    .against = "50",
                    .atMost = 15},
                   {.name = "Playing a track of five minutes", .measured = &LongMusic}};

}  // namespace
}  // namespace tarvo
