// What the wrappers of outside SDKs have in common: each is a singleton whose scene object takes
// the name `receiver`, by which the Java layer can send it messages.
#pragma once

#include "framework/core/sington_mng.h"

namespace tarvo {

enum class Lives { UntilRestart, AsLongAsTheProcess };

template <class Self, Lives kLifetime>
class SdkWrapper : public Component, public ISington {
public:
    static Self& Instance() {
        return kLifetime == Lives::UntilRestart ? SingtonMng::GetMono<Self>()
                                                : SingtonMng::GetMonoDontDestroy<Self>();
    }

    void SingtonInit() override { GetSceneObject().SetName(Self::receiver); }

protected:
    static Class<Self>& DescribeSingleton(Class<Self>& c) {
        return c.template Base<Component>()
            .StaticProperty("instance", &Instance)
            .Field("receiver", &Self::receiver)
            .Method("SingtonInit", &SdkWrapper::SingtonInit);
    }
};

}  // namespace tarvo
