// A texture times the vertex colour, blended over what is behind it.
#depth Off
#include "shaders/vertex"

#ifdef FRAGMENT
uniform sampler2D _MainTex;

void main() {
    fragColor = texture(_MainTex, vUv) * vColor;
}
#endif
