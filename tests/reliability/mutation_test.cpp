// Valid input of every kind that comes from outside, damaged in seeded ways and then put to use.

#include <fmt/core.h>
#include <ogg/ogg.h>

#include <numeric>

#include "engine/base/files.h"
#include "engine/content/bundle.h"
#include "engine/content/json.h"
#include "engine/content/object_template.h"
#include "engine/reflect/class.h"
#include "engine/scene/scene.h"
#include "framework/assets/app_config.h"
#include "framework/core/lua_json.h"
#include "framework/core/script_file.h"
#include "framework/net/zub_net.h"
#include "framework/ui/text/t_text.h"
#include "framework/ui/text/typewriter_effect.h"
#include "tests/support/labels.h"
#include "tests/support/rough_use.h"
#include "tests/support/tcp_peer.h"

namespace tarvo {
namespace {

// Takes valid templates, assets, bundles, manifests, script files, JSON, markup and link frames,
// damages them at random and passes them to the code that reads them. The Mutation fixture works
// on two levels: Damaged changes raw bytes, while Bent changes values inside parsed JSON, and
// Mutated chooses between them. A refusal is an accepted outcome, so most uses are wrapped in
// Succeeds, and several tests count what got through, so that they cannot pass by having
// everything refused. TemplateMutation goes further and invents its valid templates from the
// registered types before bending them.
constexpr int kTemplateShards = 4;

// Shows or plays each of AssetsOfEveryKind.
constexpr std::string_view kShowcase = R"({"children": [
  {"components": [{"type": "TImage", "sprite": {"asset": "picture"}}]},
  {"components": [{"type": "Image", "material": {"asset": "paint"}}]},
  {"components": [{"type": "Text", "text": "a a\na", "font": {"asset": "letters"}}]},
  {"components": [{"type": "TText", "text": "a a\na", "sdfFont": {"asset": "baked"}}]},
  {"components": [{"type": "AudioSource", "clip": {"asset": "click"}, "playOnEnable": true, "loop": true}]},
  {"components": [{"type": "AudioSource", "clip": {"asset": "tune"}, "playOnEnable": true, "loop": true}]},
  {"name": "Film", "components": [{"type": "VideoPlayer", "clip": {"asset": "film"}, "loop": true}]},
  {"components": [{"type": "ClipPlayer", "clips": [{"asset": "bob"}]}]},
  {"components": [{"type": "SkeletonGraphic", "skeletonData": {"asset": "hero"},
                   "startingAnimation": "a", "startingLoop": true}]}]})";

// Gives the pages of an Ogg file good checksums again, so that their damage reaches the decoder.
void Reseal(Bytes& file) {
    // An Ogg page header has 27 fixed bytes, the last of which says how many segment sizes follow.
    constexpr std::size_t kFixedHeader = 27;
    for (std::span rest(file); rest.size() >= kFixedHeader;) {
        // The segment sizes belong to the header and their sum is the length of the body: two
        // segments of 255 and 10 bytes give a header of 29 and a body of 265.
        const std::size_t header = kFixedHeader + rest[kFixedHeader - 1];
        // Damage may have cut the file or changed a count, so the walk ends at the first page that
        // would reach past the end. What follows keeps its bytes as they are.
        if (rest.size() < header) return;
        const std::size_t body =
            std::accumulate(rest.begin() + kFixedHeader, rest.begin() + header, 0);
        if (rest.size() < header + body) return;
        ogg_page page{rest.data(), long(header), rest.data() + header, long(body)};
        // Writes the checksum into the header in place, since the page only points into the file.
        ogg_page_checksum_set(&page);
        rest = rest.subspan(header + body);
    }
}

const TestLabel kMutationStartsThreads("Mutation", kStartsThreads);
const TestLabel kTemplateMutationStartsThreads("TemplateMutation", kStartsThreads);

class Mutation : public RoughUseTest {
protected:
    // Works on its own copy, so the caller's bytes stay whole for the next round. At least one
    // change is tried, and each further one follows with even odds. Empty input comes back empty.
    Bytes Damaged(Bytes bytes) {
        constexpr std::uint8_t kEdges[] = {0, 0x7F, 0x80, 0xFF};
        do {
            if (bytes.empty()) break;
            // Headers are where the sizes are.
            const std::size_t at = Below(std::min(bytes.size(), OneIn(2) ? 64 : bytes.size()));
            // From 1 to 16 bytes, and never past the end: with 10 bytes and at = 7, count is 1 to
            // 3.
            const std::size_t count = 1 + Below(std::min<std::size_t>(bytes.size() - at, 16));
            // A copy, because a vector must not be given a range of its own elements to insert.
            const Bytes run(bytes.begin() + at, bytes.begin() + at + count);
            switch (Below(8)) {
                // With at = 0 nothing is left, and the check at the top of the loop then ends any
                // further pass.
                case 0: bytes.resize(at); break;
                case 1: bytes.erase(bytes.begin() + at, bytes.begin() + at + count); break;
                case 2: bytes.insert(bytes.begin() + Below(at + 1), run.begin(), run.end()); break;
                case 3:
                    // Up to four bytes, the width of a 32-bit field: four of 0xFF read as -1 when
                    // signed and as the largest value when unsigned.
                    std::fill_n(&bytes[at], std::min<std::size_t>(count, 4), Pick(kEdges));
                    break;
                // Cases 4 to 7, half of all draws, flip a single bit.
                default: bytes[at] ^= 1 << Below(8);
            }
        } while (OneIn(2));
        return bytes;
    }

    // Still JSON, and mostly of the right types, so that it gets further than the parser.
    Json Bent(Json json) {
        // Values at the edges of the usual types: both ends of a 32-bit integer, 3e38 just inside
        // the range of a float, and 1e300, which only a double can hold.
        static const Json numbers = ParseJson(
            "[0, -1, 1, 2, 300, 1e-6, 1e-30, 3e38, -3e38, 1e300, 2147483647, -2147483648]");
        static const Json texts = ParseJson(R"(["", "a", "hip", "../a", "a/", "\u0000", "row"])");
        static const Json others = ParseJson(R"([null, true, [], {}, [[]], {"ref": ""}, 1, "a"])");
        do {
            // The nodes are gathered anew on each pass, because the change before may have moved
            // or removed those that the old pointers led to.
            Json& node = *Pick(NodesOf(json));
            // One change in ten ignores the type, and may replace the root itself.
            if (OneIn(10)) {
                node = Pick(others);
            } else if (node.is_number()) {
                node = Pick(numbers);
            } else if (node.is_boolean()) {
                node = !node.get<bool>();
            } else if (node.is_string()) {
                node = Pick(texts);
            } else if (node.is_array() && !node.empty() && OneIn(2)) {
                // The element is copied into a temporary first, since growing the array may move
                // the one picked.
                node.push_back(Json(Pick(node)));
            } else if (!node.empty()) {
                // Objects only ever lose members here, while arrays grow or shrink with even odds.
                // Null and empty containers count as empty and stay as they are.
                node.erase(std::next(node.begin(), Below(node.size())));
            }
        } while (OneIn(2));
        return json;
    }

    // Text that begins with a brace has to be valid JSON, as it is parsed here outside any
    // Succeeds. One time in eight it is damaged as bytes all the same, which exercises the parser
    // too.
    Bytes Mutated(const Bytes& file) {
        if (!AsText(file).starts_with('{') || OneIn(8)) return Damaged(file);
        return ToBytes(ToText(Bent(ParseJson(AsText(file)))));
    }

    // Gives whether the template was accepted.
    bool Show(std::string_view json, int frames) {
        // Held until the end of the method, so the object outlives the frames that run below.
        Ref<SceneObject> shown;
        if (!Succeeds([&] { shown = Build(json, &canvas->GetTransform()); })) return false;
        // Bending may have renamed or dropped the film, and most templates never had one.
        if (SceneObject* film = SceneObject::Find("Film")) film->SendMessage("Play", "");
        for (int i = 0; i < frames; ++i) Stir();
        RenewScene();
        return true;
    }

private:
    // Lists the root and everything below it, level by level: {"a": [1, 2]} gives four nodes. The
    // loop goes by index because the vector grows as it is walked. The root is always in it, so
    // there is always something to pick.
    static std::vector<Json*> NodesOf(Json& root) {
        std::vector<Json*> nodes{&root};
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            if (!nodes[i]->is_structured()) continue;
            for (Json& child : *nodes[i]) nodes.push_back(&child);
        }
        return nodes;
    }
};

// Makes up templates from the class descriptions.
class TemplateMutation : public Mutation, public testing::WithParamInterface<int> {
protected:
    // Inventing the component fills parts_ with the objects that its references name, so it has to
    // come before parts_ is read for the children. Clearing parts_ first keeps the last template's
    // parts out.
    Json TemplateWith(const Type& type) {
        parts_ = Json::array();
        Json components = Json::array({Invent(type, 0)});
        components[0]["type"] = type.name;
        // Three times in four a component that is no Graphic gets an image beside it, so it is
        // tried both with and without one.
        if (!type.Is(TypeOf<Graphic>()) && !OneIn(4)) components.push_back({{"type", "TImage"}});
        return {{"rect", {{"sizeDelta", {90, 90}}, {"localScale", {1, 1, 1}}}},
                {"components", components},
                {"children", parts_}};
    }

    // A type without a create function cannot be made from a template, so it is left out.
    static TypeList ConcreteKindsOf(const Type& base) {
        TypeList kinds = RegisteredTypes();
        std::erase_if(kinds, [&](const Type* t) { return !t->Is(base) || !t->create; });
        return kinds;
    }

private:
    Json Invent(const Type& type, int depth) {
        Json members = Json::object();
        for (const Member* member : type.AuthoredMembers()) {
            // Leaves out what every component inherits from Component, and about a third of the
            // rest, so that rounds differ in which settings they combine.
            if (member->owner == &TypeOf<Component>() || OneIn(3)) continue;
            Json value = Invent(*member->set.parameters[0], depth);
            // Null means that no value could be invented, and the member is then not mentioned at
            // all.
            if (!value.is_null()) members[member->name] = std::move(value);
        }
        return members;
    }

    // Gives a value that fits the shape, or null for a kind it cannot make up. The depth is only
    // handed on, as nesting grows in InventObject alone.
    Json Invent(const Shape& shape, int depth) {
        constexpr double kNumbers[] = {0, 0.1, 0.5, 1, 1, 2, 20};
        Json list = Json::array();
        switch (shape.kind) {
            case Kind::Bool: return !OneIn(3);
            case Kind::Integer:
                return shape.type ? Pick(shape.type().enumerators).value : std::int64_t(Below(4));
            case Kind::Number: return Pick(kNumbers);
            case Kind::Text: return "a";
            case Kind::Object: return InventObject(shape.type(), depth);
            case Kind::List:
                for (int i = 0; i < 2; ++i) list.push_back(Invent(*shape.element, depth));
                // If the first element could not be invented, the whole list is given up.
                return list[0].is_null() ? Json() : list;
            default:
                if (!IsFloats(shape.kind)) return {};
                while (std::ssize(list) < FloatCount(shape.kind)) list.push_back(Pick(kNumbers));
                return list;
        }
    }

    // Scene objects, transforms and components become a reference to a new child. Other types take
    // the first test asset that loads as that type, and failing that, an object written out in
    // place.
    Json InventObject(const Type& type, int depth) {
        const bool isPlain = &type == &TypeOf<SceneObject>() || &type == &TypeOf<Transform>();
        if (isPlain && OneIn(12)) return {{"ref", ""}};
        if (isPlain || type.Is(TypeOf<Component>())) {
            const TypeList kinds = ConcreteKindsOf(isPlain ? *FindType("TListItem") : type);
            // The count before the new part is added makes the names unique within a template:
            // Part0, Part1 and so on.
            const std::string name = fmt::format("Part{}", parts_.size());
            const Json component{{"type", Pick(kinds)->name}};
            parts_.push_back({{"name", name}, {"components", Json::array({component})}});
            return {{"ref", name}};
        }
        for (const auto& [file, content] : AssetsOfEveryKind()) {
            if (Resources::Load(AssetNameOf(file), &type)) return {{"asset", AssetNameOf(file)}};
        }
        // The limit ends types that contain themselves: objects at depths 0, 1 and 2 are written
        // out, and the next one down becomes null.
        return type.create && depth < 3 ? Invent(type, depth + 1) : Json();
    }

    Json parts_;
};

TEST_P(TemplateMutation, EveryComponentTakesOddSettings) {
    const TypeList components = ConcreteKindsOf(TypeOf<Component>());
    int tried = 0, accepted = 0;
    // Each shard takes every fourth component from its own number on: shard 1 tries 1, 5, 9 and so
    // on.
    for (std::size_t i = GetParam(); i < components.size(); i += kTemplateShards) {
        for (int round = 0; round < 24; ++round, ++tried) {
            const Json valid = TemplateWith(*components[i]);
            // The first round shows the template unbent.
            const std::string json = ToText(round == 0 ? valid : Bent(valid));
            Announce(json);
            accepted += Show(json, 4);
        }
    }
    // If the invented templates were mostly refused, the components would hardly be reached.
    EXPECT_GT(accepted, tried / 4);
}

// The range has to match the stride in the test, or some components would be tried twice or not at
// all.
INSTANTIATE_TEST_SUITE_P(Shard, TemplateMutation, testing::Range(0, kTemplateShards));

TEST_F(Mutation, OfTheBuiltInTemplates) {
    for (const auto& [name, content] : ReadFolder(SourcePath("content/resources"))) {
        for (int round = 0; round < 40 && name.ends_with(".json"); ++round) {
            Announce(name);
            Show(AsText(Mutated(content)), 2);
        }
    }
}

TEST_F(Mutation, OfEveryAssetFormat) {
    // The whole assets must work first, or a later refusal would say nothing about the damage.
    ASSERT_TRUE(Show(kShowcase, 1));
    for (const auto& [name, content] : AssetsOfEveryKind()) {
        for (int round = 0; round < 25; ++round) {
            // Starts from whole files each time, so that only one asset is damaged in a round.
            Archive::Files files = AssetsOfEveryKind();
            files[name] = Mutated(content);
            if (name.ends_with(".ogv")) Reseal(files[name]);
            Announce(
                fmt::format("{} {}", name, name.ends_with(".json") ? AsText(files[name]) : ""));
            AddResources(files);
            if (Resources::Load(AssetNameOf(name))) Show(kShowcase, 4);
        }
    }
}

TEST_F(Mutation, OfBundles) {
    Archive::Files files = AssetsOfEveryKind();
    // Small files keep the archive short, so that more of the damage falls on its structure than
    // on the content.
    std::erase_if(files, [](const auto& file) { return file.second.size() > 500; });
    const Bytes zip = WriteZip(files);
    int opened = 0;
    for (int round = 0; round < 600; ++round) {
        // An archive's table of contents is at its end.
        const auto cut = zip.begin() + Below(zip.size());
        Bytes damaged = Damaged({cut, zip.end()});
        damaged.insert(damaged.begin(), zip.begin(), cut);
        Announce("bundle");
        opened += Succeeds([&] {
            const auto bundle =
                std::make_shared<Bundle>(Bundle::Index(Archive::OpenZip(damaged, "bundle")));
            for (const std::string& name : bundle->AssetNames()) bundle->Load(name);
            bundle->Close(true);
        });
    }
    // More than 50 of the 600 must get through opening, loading and closing.
    EXPECT_GT(opened, 50);
}

TEST_F(Mutation, OfManifests) {
    // The bundle lists hold two entries each and the script lists one. Bending can leave them with
    // unequal lengths, or put a number such as 300 into "depend".
    const Bytes manifest = ToBytes(R"({"type": "AppConfig", "version": "1.0.1", "depends": {
        "abs": ["a.ab", "b.ab"], "md5": ["1", "2"], "md5ForCheck": ["1", "2"], "sizes": [1, 2],
        "info": [{"depend": [0, 1]}, {"depend": [1]}],
        "luas": ["c.bytes"], "luaMd5s": ["3"], "luaSizes": [3]}})");
    const auto read = [](const Bytes& file) {
        return PrepareJsonAsset({.bytes = file}).finish(nullptr).front();
    };
    const auto whole = std::dynamic_pointer_cast<AppConfig>(read(manifest));
    ASSERT_TRUE(whole);
    for (int round = 0; round < 1000; ++round) {
        const Bytes file = Mutated(manifest);
        Announce(AsText(file));
        Succeeds([&] {
            const auto other = std::dynamic_pointer_cast<AppConfig>(read(file));
            // A bent "type" can make it something other than an AppConfig, which leaves nothing to
            // compare.
            if (!other) return;
            // Compared both ways, so that the damaged manifest takes each side once.
            whole->Compare(*other);
            other->Compare(*whole);
        });
    }
}

TEST_F(Mutation, OfAScriptFileNeverGivesAnotherScript) {
    const Bytes script = ReadFile(SourcePath("tests/reliability/sweep.lua"));
    const Bytes file = EncodeScriptFile(script, "key");
    for (int round = 0; round < 500; ++round) {
        Announce("script file");
        Succeeds([&] {
            const Bytes decoded = DecodeScriptFile(Damaged(file), "key");
            // The damage can leave the file as it was, for instance by writing 0xFF over 0xFF, and
            // then the true script is the right answer.
            EXPECT_TRUE(decoded == script || decoded.empty());
        });
    }
}

TEST_F(Mutation, OfJsonText) {
    const Bytes json =
        ToBytes(R"({"a": [1, -2.5e3, true, null, {"b": "\u4e2d\ud83d\ude00\n\\"}]})");
    for (int round = 0; round < 2000; ++round) {
        // Mutated damages bytes one time in eight, so 9 in 16 texts are damaged as bytes and 7 in
        // 16 are bent but valid JSON.
        const std::string text(AsText(OneIn(2) ? Damaged(json) : Mutated(json)));
        Announce(text);
        Succeeds([&] { LuaJson::encode(LuaJson::decode(text)); });
        // In a Succeeds of its own, so that it still runs when decode refuses the text.
        Succeeds([&] { LuaJson::UnEscape(text); });
    }
}

TEST_F(Mutation, OfTheMarkupOfEveryKindOfText) {
    // clang-format off
    const std::string_view pieces[] = {
        "<b>", "</b>", "<i>", "<size=30>", "<size=-1>", "<size=2147483647>", "</size>", "</color>",
        "<color=#f00>", "<color=red>", "<url=1>", "</url>", "<url=", "<", ">", " ", "\n", "a", "aaaa",
        "≙", "≙picture,2147483647≙", "中文，", "אב", "لا سلام", "\U0001F600"};
    // clang-format on
    for (const Type* type : RegisteredTypes()) {
        if (!type->Is(TypeOf<Text>()) || !type->create) continue;
        for (int round = 0; round < 25; ++round) {
            SceneObject& label = Place({0, 0, 100, 100});
            SetGlobal("label", label.AddComponent(*type));
            if (OneIn(3)) label.AddComponent<TypewriterEffect>();
            TText::isArabic = OneIn(3);
            if (type->Is(TypeOf<TText>()) && OneIn(2)) {
                Lua("label.sdfFont = Engine.Resources.Load('baked')");
            }
            // The same label takes six texts in turn, so each one meets what the last left behind.
            for (int i = 0; i < 6; ++i) {
                std::string markup;
                while (!OneIn(10)) markup += Pick(pieces);
                // Damage works on bytes, so it can also split a character of several bytes.
                if (OneIn(3)) markup = AsText(Damaged(ToBytes(markup)));
                Announce(type->name + " " + markup);
                Succeeds([&] { label.GetComponent<Text>()->SetText(markup); });
                // Sent whether or not the label was given a typewriter effect.
                Succeeds([&] { label.SendMessage("SetFullText", markup); });
                Stir();
            }
            RenewScene();
        }
    }
}

TEST_F(Mutation, OfLinkFramesEndsTheLinkOrReachesTheScript) {
    Packet packet(7);
    packet.WriteString("text");
    packet.WriteBlock(AsBytes("block"));
    packet.WriteInt(1);
    packet.Finish();
    Bytes frames;
    for (int i = 0; i < 3; ++i)
        frames.insert(frames.end(), packet.Frame().begin(), packet.Frame().end());
    // The script makes four reads of a packet that was written with three values, so even a whole
    // one is read past its end. Each read has its own pcall, so that one failing does not keep the
    // next from being tried.
    Lua(R"(
        received = 0
        ZubNet.instance.onNetEvent = function(event) closed = event == NetEventType.CLOSE end
        ZubNet.instance.onReceivePacketEvent = function(packet)
            received = received + 1
            for _, read in ipairs { "ReadString", "ReadBlock", "ReadInt", "ReadString" } do
                pcall(packet[read], packet)
            end
        end)");
    TcpPeer peer;
    for (int round = 0; round < 100; ++round) {
        Announce("link");
        // Reset before connecting, or the close of the last round would end the wait below at
        // once.
        Lua(fmt::format("closed = false ZubNet.instance:Connect('127.0.0.1', {}, false)",
                        peer.Port()));
        peer.Accept();
        peer.Greet(random());
        // The client may hang up first.
        Succeeds([&] {
            // Damaged before it is enciphered, so that the damage is still there once the client
            // has deciphered the stream.
            peer.SendRaw(peer.Encipher(Damaged(frames)));
            // A damaged size may leave the client waiting for more bytes, and the end of the
            // stream tells it that none will come.
            peer.EndSending();
        });
        ASSERT_TRUE(RunUntil([&] { return Eval("closed") == "true"; }));
    }
    // Of the 300 frames sent, more than 30 must reach the script, or the damage would only be
    // testing how links end.
    EXPECT_EQ(Eval("received > 30"), "true");
}

}  // namespace
}  // namespace tarvo
