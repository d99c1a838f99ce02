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
            .StaticProperty("instance", &Instance,
                            kLifetime == Lives::UntilRestart
                                ? "the singleton, made on first use; a restart makes a new one"
                                : "the singleton, made on first use on an object of its own that "
                                  "restarts keep")
            .Field("receiver", &Self::receiver, "the name that the singleton gives its object")
            .Method("SingtonInit", &SdkWrapper::SingtonInit,
                    "names its object after receiver; the singleton calls it once, when made");
    }
};

}  // namespace tarvo
