#include "framework/tools/gm_password_check.h"

#include "build_settings.h"
#include "engine/content/json.h"
#include "engine/reflect/class.h"
#include "engine/scene/app.h"
#include "engine/ui/controls/gui.h"
#include "framework/core/local_table_store.h"

namespace tarvo {
namespace {

Json& AccessTable() { return LocalTableStore::GetTable("check_gm_password"); }

bool HasAccessCode() { return !GMPasswordCheck::GMPassword.value_or("").empty(); }

}  // namespace

std::optional<std::string> GMPasswordCheck::GMPassword{settings::kGmAccessCode};

void GMPasswordCheck::Describe(Class<GMPasswordCheck>& c) {
    c.Base<Component>()
        .Field("GMPassword", &GMPassword)
        .StaticProperty("instance", &Instance)
        .Method("SingtonInit", &GMPasswordCheck::SingtonInit)
        .Method("CheckPassword", &GMPasswordCheck::CheckPassword);
}

void GMPasswordCheck::SingtonInit() {
    GetSceneObject().SetName("GMPasswordCheck");
    Dismiss();
}

void GMPasswordCheck::CheckPassword(Action<> callback) {
    if (App::platform != Platform::Android || AccessTable().value("is_check", Json()) == "true") {
        callback();
        Dismiss();
    } else if (HasAccessCode()) {
        callback_ = std::move(callback);
        GetSceneObject().SetActive(true);
    }
}

void GMPasswordCheck::OnGui() {
    Gui::Space(330);
    Gui::Label("Enter Your Password");
    inputText = Gui::TextField(inputText, {660, 550}, true);
    if (HasAccessCode() && inputText == GMPassword) {
        Guarded(callback_);
        Dismiss();
        AccessTable()["is_check"] = "true";
        LocalTableStore::SaveTable(AccessTable());
    } else if (Gui::Button("Close")) {
        Dismiss();
    }
}

void GMPasswordCheck::Dismiss() {
    inputText.clear();
    callback_ = nullptr;
    GetSceneObject().SetActive(false);
}

}  // namespace tarvo
