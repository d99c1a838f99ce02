// For solid meshes.
#blend One Zero
#depth Write
#include "shaders/vertex"

#ifdef FRAGMENT
uniform sampler2D _MainTex;

void main() {
    fragColor = vec4((texture(_MainTex, vUv) * vColor).rgb, 1.0);
}
#endif
