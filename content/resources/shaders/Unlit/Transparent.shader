// For meshes and sprites: blended, and hidden by what is solid in front of it.
#include "shaders/vertex"

#ifdef FRAGMENT
uniform sampler2D _MainTex;

void main() {
    fragColor = texture(_MainTex, vUv) * vColor;
}
#endif
