// Text from a distance field, which is in the atlas's alpha: 0.5 on a glyph's edge, more inside.
// A vertex's normal is (1 on the outline layer, outline size / 10, font size / 100), and its
// tangent the outline's colour.
#blend _BlendModeSrc OneMinusSrcAlpha
#default _BlendModeSrc 2
// How much the field falls over a distance of one font size.
#default _FieldSlope 4
#depth Off
#include "shaders/vertex"
#include "shaders/kit"

#ifdef FRAGMENT
uniform float _FieldSlope;

void main() {
    float field = MainTexel().a;
    float isOutline = step(0.5, vNormal.x);
    float outlineInFontSizes = vNormal.y * 10.0 / max(vNormal.z * 100.0, 1.0);
    float edge = max(0.5 - isOutline * outlineInFontSizes * _FieldSlope, 0.05);
    float perPixel = max(length(vec2(dFdx(field), dFdy(field))), 1e-4);

    vec4 color = mix(vColor, vec4(vTangent.rgb, vTangent.a * vColor.a), isOutline);
    color.a *= clamp((field - edge) / perPixel + 0.5, 0.0, 1.0);
    fragColor = Finish(color);
}
#endif
