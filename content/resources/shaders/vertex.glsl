// The vertex stage that most shaders share, and what it hands to the fragment stage.
VARYING vec4 vColor;
VARYING vec2 vUv;
VARYING vec2 vUv1;
VARYING vec3 vWorld;
VARYING vec3 vNormal;
VARYING vec4 vTangent;

#ifdef VERTEX
uniform vec4 _Color;
uniform vec4 _MainTexTiling;

void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    gl_Position = uViewProjection * world;
    vColor = aColor * _Color;
    vUv = aUv0.xy * _MainTexTiling.xy + _MainTexTiling.zw;
    vUv1 = aUv1.xy;
    vWorld = world.xyz;
    vNormal = aNormal;
    vTangent = aTangent;
}
#endif
