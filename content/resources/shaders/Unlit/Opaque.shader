// For solid meshes. Baked light lies in _Lightmap, by the mesh's second texture coordinates.
#blend One Zero
#depth Write
#default _MainColor 1 1 1 1
#include "shaders/vertex"

#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _Lightmap;
uniform vec4 _LightmapST;
uniform vec4 _MainColor;

void main() {
    vec4 light = texture(_Lightmap, vUv1 * _LightmapST.xy + _LightmapST.zw);
#ifdef LIGHTMAP_ON
    light *= _MainColor;
#endif
    fragColor = vec4((texture(_MainTex, vUv) * vColor * light).rgb, 1.0);
}
#endif
