attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;

uniform mat4 u_mvp;

varying vec4 v_color;
// x runs across the beam from -0.5 to 0.5, and y along it from 0 to 1.
varying vec2 v_beam;

void main() {
    gl_Position = u_mvp * a_position;
    v_color = a_color;
    v_beam = vec2(a_texCoord.x - 0.5, 1.0 - a_texCoord.y);
}
