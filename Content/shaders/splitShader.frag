// The picture, cut to the shape of the piece's own frame.

uniform sampler2D u_texture0;  // the atlas of piece shapes
uniform sampler2D u_texture;   // the whole picture

varying vec4 v_color;
varying vec2 v_texCoord;
varying vec2 v_picture;  // fractions of the picture, y downwards from its top

void main() {
    float shape = texture2D(u_texture0, v_texCoord).a;
    vec3 picture = texture2D(u_texture, clamp(v_picture, 0.0, 1.0)).rgb;
    gl_FragColor = vec4(picture, 1.0) * shape * v_color;
}
