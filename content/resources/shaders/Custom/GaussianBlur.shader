// Pass 0 blurs along _offsets, in pixels. Pass 1 fades from _OrgTex to the blurred picture.
#blend One Zero
#depth Off
#include "shaders/vertex"

#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _OrgTex;
uniform vec4 _offsets;
uniform float fade;

// The row of Pascal's triangle that has seven numbers, from its middle outwards.
const float kWeights[4] = float[](20.0, 15.0, 6.0, 1.0);

void main() {
#if PASS == 0
    vec2 stride = _offsets.xy / uTargetSize;
    vec2 inset = 0.5 / uTargetSize;
    vec4 sum = vec4(0.0);
    for (int i = -3; i <= 3; ++i) {
        sum += kWeights[abs(i)] * texture(_MainTex, clamp(vUv + stride * float(i), inset, 1.0 - inset));
    }
    fragColor = sum / 64.0;
#else
    fragColor = mix(texture(_OrgTex, vUv), texture(_MainTex, vUv), fade);
#endif
}
#endif
