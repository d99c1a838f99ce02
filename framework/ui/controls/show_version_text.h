// Writes the app's version and the content's build number into a label: "v1.4.2(37)".
#pragma once

#include "framework/ui/text/t_text.h"

namespace tarvo {

class ShowVersionText final : public Component {
public:
    static void Describe(Class<ShowVersionText>& c);

    void OnStart() override;

    Ref<TText> label;
};

}  // namespace tarvo
