// Dims the screen by the vertex alpha, except for a round hole with a rim of the vertex colour.
// All in pixels: the hole is `width` across around (posX, posY), and its edge fades over `blur`.
#depth Off
#default blur 3
#default width 100
#include "shaders/vertex"

#ifdef FRAGMENT
uniform float posX;
uniform float posY;
uniform float width;
uniform float blur;

void main() {
    float soft = max(blur, 0.001);
    float beyond = distance(gl_FragCoord.xy, vec2(posX, posY)) - 0.5 * width;
    float outside = smoothstep(0.0, soft, beyond);
    float rim = 1.0 - smoothstep(soft, 3.0 * soft, beyond);
    fragColor = vec4(vColor.rgb * rim, outside * min(vColor.a * (1.0 + rim), 1.0));
}
#endif
