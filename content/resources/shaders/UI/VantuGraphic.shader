// The UI kit's images and plain text. With _BlendModeSrc 1 the texture is taken as premultiplied.
#blend _BlendModeSrc OneMinusSrcAlpha
#default _BlendModeSrc 2
#depth Off
#include "shaders/vertex"
#include "shaders/kit"

#ifdef FRAGMENT
void main() {
    fragColor = Finish(MainTexel() * vColor);
}
#endif
