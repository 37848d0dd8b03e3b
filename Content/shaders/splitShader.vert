// A piece of the jigsaw: its frame's shape, and the point of the picture that each corner carries.
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
attribute vec4 a_extra0;

uniform mat4 u_mvp;

varying vec4 v_color;
varying vec2 v_texCoord;
varying vec2 v_picture;

void main() {
    gl_Position = u_mvp * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
    v_picture = a_extra0.xy;
}
