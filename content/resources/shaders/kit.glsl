// What the UI kit's shaders share: split alpha, the gray looks, the self mask and the pixel mask.
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _AlphaTex;
uniform sampler2D _SelfMask;

uniform sampler2D _ClipTex;
// From the world into the mask's own space.
uniform mat4 _clipMatrix;
// Both (x, y, width, height): the mask in its own space, and the masks around it in the world.
uniform vec4 _InnerRect;
uniform vec4 _WorldRect;
// Both (top, bottom, left, right). Distances are fractions of the mask; a power of 0 counts as 1.
uniform vec4 _Fade;
uniform vec4 _FadePower;

// A material that blends from One (_BlendModeSrc 1) gives premultiplied colours.
bool IsPremultiplied() {
#ifdef BLEND_SOURCE_ONE
    return true;
#else
    return false;
#endif
}

// With straight alpha, however the texture is stored.
vec4 MainTexel() {
    vec4 texel = texture(_MainTex, vUv);
#ifdef _ALPHASPLIT
    texel.a = texture(_AlphaTex, vUv).r;
#endif
    if (IsPremultiplied()) texel.rgb /= max(texel.a, 1.0 / 255.0);
    return texel;
}

float Inside(vec2 point, vec4 rect) {
    vec2 inside = step(rect.xy, point) * step(point, rect.xy + rect.zw);
    return inside.x * inside.y;
}

float EdgeFade(vec2 uv) {
    vec4 fromEdge = vec4(1.0 - uv.y, uv.y, uv.x, 1.0 - uv.x);
    vec4 ramp = clamp(fromEdge / max(_Fade, 1e-6), 1e-6, 1.0);
    vec4 faded = pow(ramp, mix(vec4(1.0), _FadePower, greaterThan(_FadePower, vec4(0.0))));
    return faded.x * faded.y * faded.z * faded.w;
}

float Coverage() {
    float coverage = 1.0;
#ifdef _SELF_MASK
    coverage *= texture(_SelfMask, vUv1).a;
#endif
#if defined(_MASK) || defined(_MASK_FADE) || defined(_USE_3DMASK)
    vec2 local = (_clipMatrix * vec4(vWorld, 1.0)).xy;
    vec2 uv = (local - _InnerRect.xy) / max(_InnerRect.zw, 1e-6);
    coverage *= Inside(local, _InnerRect) * Inside(vWorld.xy, _WorldRect);
    coverage *= texture(_ClipTex, uv).a;
#ifdef _MASK_FADE
    coverage *= EdgeFade(uv);
#endif
#endif
    return coverage;
}

// Takes a colour with straight alpha and gives what is to be blended.
vec4 Finish(vec4 color) {
    float luminance = dot(color.rgb, vec3(0.299, 0.587, 0.114));
#if defined(_GRAY2)
    // Dark and flat, so that little more than the outline is left.
    color.rgb = vec3(0.15 + 0.25 * luminance);
#elif defined(_GRAY)
    color.rgb = vec3(luminance);
#endif
    color.a *= Coverage();
    if (IsPremultiplied()) color.rgb *= color.a;
    return color;
}
#endif
