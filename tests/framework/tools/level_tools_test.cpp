#include "engine/ports/file_dialogs.h"
#include "framework/tools/scene_helper.h"
#include "framework/tools/tiles.h"
#include "framework/ui/animation/appearance_animations.h"
#include "tests/support/fixture.h"

namespace tarvo {
namespace {

void Refer(ReferGameObjects& references, std::string name, Object* target) {
    references.names.push_back(std::move(name));
    references.monos->emplace_back(target);
}

// A child with references of its own, which its parent lists under its name.
ReferGameObjects& AddEntry(ReferGameObjects& parent, const std::string& name) {
    auto& entry =
        SceneObject::Create(name, &parent.GetTransform()).AddComponent<ReferGameObjects>();
    Refer(parent, name, &entry);
    return entry;
}

struct FakeDialogs : FileDialogs {
    std::string AskOpen(const FileQuestion&) override { return answer; }
    std::string AskSave(const FileQuestion&) override { return answer; }

    std::string answer;
};

using LevelToolsTest = EngineTest;

TEST_F(LevelToolsTest, TheCheckNamesEveryFaultOfALevel) {
    auto& level = SceneObject::Create("Level").AddComponent<ReferGameObjects>();
    SetGlobal("helper", level.GetSceneObject().AddComponent<SceneHelper>());
    auto& clues = AddEntry(level, "clues");
    AddEntry(AddEntry(level, "tips"), "1");
    AddEntry(AddEntry(level, "tiles"), "1");
    auto& statuses = AddEntry(AddEntry(clues, "1"), "icon_status");
    AddEntry(clues, "2");
    AddEntry(clues, "9");

    auto& sound = AddEntry(statuses, "new_status1");
    AddEntry(sound, "new_status1").GetSceneObject().AddComponent<AlphaAnimation>();
    Refer(statuses, "new_status1", &sound);
    Refer(statuses, "new_status", &sound);
    Refer(statuses, "new_status2", nullptr);
    AddEntry(statuses, "new_status3");
    Refer(AddEntry(statuses, "new_status4"), "new_status4", &sound);
    AddEntry(AddEntry(statuses, "new_status5"), "new_status5");

    TakeMessages();
    Lua("helper:check()");
    const std::string start = "[SceneHelper] check => Level : ";
    EXPECT_THAT(TakeErrors(),
                ElementsAre(start + "clue1 status nil", start + "clue1 new_status1 repeat",
                            start + "clue1 status name invalid",
                            start + "clue1 new_status:new_status2 status name invalid",
                            start + "clue1 new_status:new_status3 replace is invalid",
                            start + "clue1 new_status:new_status4 replace name invalid",
                            start + "clue1 new_status:new_status5 no alpha animation",
                            start + "clue2 merge bubble nil", start + "clue2 tiles bubble nil",
                            start + "no clue 3"));
    const std::vector<std::string> messages = TakeMessages();
    EXPECT_THAT(messages, Contains(start + "clue1 new_status1").Times(2));
    EXPECT_THAT(messages, Contains("[SceneHelper] End check => Level"));
}

TEST_F(LevelToolsTest, TilesAreFoundByNameButNeverInTheFirstPlace) {
    const auto tiles = [](std::string name, std::string_view text) {
        auto asset = std::make_shared<TextAsset>();
        asset->name = std::move(name);
        asset->bytes = ToBytes(text);
        return asset;
    };
    SceneObject& level = SceneObject::Create("Level");
    level.SetActive(false);
    level.AddComponent<TilesFileManager>().tilesFile = {tiles("tiles_1", "first"),
                                                        tiles("tiles_7", "seventh"), nullptr};
    level.SetActive(true);
    EXPECT_EQ(Eval("TilesFileManager.GetLenght()"), "3");
    EXPECT_EQ(Eval("TilesFileManager.GetText(7)"), "seventh");
    EXPECT_EQ(Eval("TilesFileManager.GetText(1)"), "nil");
    EXPECT_THAT(TakeErrors(), ElementsAre("有tiles文件未加载", "未找到tiles_1"));
}

TEST_F(LevelToolsTest, TheEditorSavesAndLoadsWhereTheDialogsSay) {
    auto& dialogs = FileDialogs::Install<FakeDialogs>();
    EXPECT_EQ(Eval("TilesEditorManager.SaveTilesFile('cancelled')"), "false");
    dialogs.answer = temp.Write("tiles.txt", "an older and longer text");
    EXPECT_EQ(Eval("TilesEditorManager.SaveTilesFile('草地')"), "true");
    EXPECT_EQ(Eval("TilesEditorManager.ReadTilesFile(TilesEditorManager.LoadTilesFile())"), "草地");
    EXPECT_THROW(TilesEditorManager::SaveTilesFileWithPath("", dialogs.answer + "/below"), Error);
    FileDialogs::Uninstall();
}

}  // namespace
}  // namespace tarvo
