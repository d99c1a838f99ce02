/*
 * Holds back a function until an access code has been typed, and records in a local table that
 * this was done. CheckPassword either runs the function at once or parks it in callback_ and shows
 * the object. OnGui then draws the prompt and compares the text, and Dismiss clears the text and
 * the function and hides the object again.
 */
#include "framework/tools/gm_password_check.h"

#include "build_settings.h"
#include "engine/content/json.h"
#include "engine/reflect/class.h"
#include "engine/scene/app.h"
#include "engine/ui/controls/gui.h"
#include "framework/core/local_table_store.h"

namespace tarvo {
namespace {

// Given by reference, so that what OnGui writes lands in the table that it then saves.
Json& AccessTable() { return LocalTableStore::GetTable("check_gm_password"); }

// An unset code and an empty one both count as none.
bool HasAccessCode() { return !GMPasswordCheck::GMPassword.value_or("").empty(); }

}  // namespace

std::optional<std::string> GMPasswordCheck::GMPassword{settings::kGmAccessCode};

void GMPasswordCheck::Describe(Class<GMPasswordCheck>& c) {
    c.Base<Component>()
        .Summary(
            "The access prompt in front of the GM console on a phone; once the code has been "
            "typed, it stays away for good on that installation.")
        .Field("GMPassword", &GMPassword,
               "the access code, from the build's settings; without one the prompt never opens")
        .StaticProperty("instance", &Instance,
                        "the prompt, made on first use on a persistent object of its own, which a "
                        "restart keeps")
        .Method("SingtonInit", &GMPasswordCheck::SingtonInit,
                "names its object \"GMPasswordCheck\" and hides it")
        .Method("CheckPassword", &GMPasswordCheck::CheckPassword,
                "runs a function once access is granted: at once off Android or if the code was "
                "given before, else when the code is typed into the prompt that it shows; "
                "\"Close\" drops the function");
}

void GMPasswordCheck::SingtonInit() {
    GetSceneObject().SetName("GMPasswordCheck");
    Dismiss();
}

void GMPasswordCheck::CheckPassword(Action<> callback) {
    // The mark is the string "true", not a JSON boolean. A missing key gives a null, which does
    // not equal it.
    if (App::platform != Platform::Android || AccessTable().value("is_check", Json()) == "true") {
        callback();
        Dismiss();
    } else if (HasAccessCode()) {
        // A function still waiting from an earlier call is replaced, so only the latest one runs.
        callback_ = std::move(callback);
        GetSceneObject().SetActive(true);
    }
}

void GMPasswordCheck::OnGui() {
    Gui::Space(330);
    Gui::Label("Enter Your Password");
    inputText = Gui::TextField(inputText, {660, 550}, true);
    // HasAccessCode is needed here because the text starts out empty and would equal an empty
    // code.
    if (HasAccessCode() && inputText == GMPassword) {
        // This has to come before Dismiss, which empties callback_.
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
