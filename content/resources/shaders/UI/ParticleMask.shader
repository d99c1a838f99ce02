// Draws nothing, but hides the renderers that are drawn after it wherever it lies. The UI, which
// does not test depth, is left as it is.
#blend Zero One
#depth Write
#include "shaders/vertex"

#ifdef FRAGMENT
void main() {
    fragColor = vec4(0.0);
    gl_FragDepth = 0.0;
}
#endif
