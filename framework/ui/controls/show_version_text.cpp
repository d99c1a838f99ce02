/*
 * Joins the app's version and a bracketed part of the configuration's version into one label text,
 * leaving the brackets out when no configuration is alive or its version has fewer than three
 * parts.
 */
#include "framework/ui/controls/show_version_text.h"

#include "engine/reflect/class.h"
#include "engine/scene/app.h"
#include "framework/assets/app_config.h"
#include "framework/ui/controls/required_parts.h"

namespace tarvo {
namespace {

// The third dotted part in brackets; nothing if there is none.
std::string BuildSuffix(std::string_view version) {
    for (int skipped = 0; skipped < 2; ++skipped) {
        const std::size_t dot = version.find('.');
        if (dot == std::string_view::npos) return "";
        version.remove_prefix(dot + 1);
    }
    return "(" + std::string(version.substr(0, version.find('.'))) + ")";
}

}  // namespace

void ShowVersionText::Describe(Class<ShowVersionText>& c) {
    c.Base<Component>()
        .Summary(
            "Writes the app's version, and the content's build number, the third part of the "
            "configuration's version, into a label at its first frame, such as v1.4.2(37).")
        .Field("label", &ShowVersionText::label, "the text it writes into");
}

void ShowVersionText::OnStart() {
    // A temporary reporter is enough, as this check is made once.
    if (!RequiredParts().Has(*this, label, "label")) return;
    const std::shared_ptr<AppConfig>& config = AppConfig::instance;
    label->SetText("v" + App::version + (IsAlive(config) ? BuildSuffix(config->version) : ""));
}

}  // namespace tarvo
