// One segment of the aim line: round dots that travel along it and shrink, over a shimmering glow.

uniform sampler2D u_texture0;  // a column of dots, each in a square
uniform sampler2D u_add0;      // the glow
uniform sampler2D u_mask;      // noise
uniform float u_start_factor;  // the width at the segment's start, which is also that of its quad
uniform float u_factor;        // the width at its end
uniform float u_y_repeat;      // its length, in pictures
uniform float u_y_offset;      // the length of the path before it
uniform float u_time;

varying vec4 v_color;
varying vec2 v_beam;

const float kDotsPerPicture = 8.0;
const float kPicturesPerSecond = 0.3;

void main() {
    float width = mix(u_start_factor, u_factor, v_beam.y);
    float across = clamp(v_beam.x * u_start_factor / width, -0.5, 0.5) + 0.5;
    float travelled = u_y_offset + v_beam.y * u_y_repeat;
    float along = travelled - fract(u_time * kPicturesPerSecond);

    // Each dot shrinks about its own centre, so that it stays round and the spacing even.
    float square = along * kDotsPerPicture;
    float inSquare = clamp((fract(square) - 0.5) / width, -0.5, 0.5);
    vec4 dots = texture2D(u_texture0, vec2(across, -(floor(square) + 0.5 + inSquare) / kDotsPerPicture));

    float shimmer = texture2D(u_mask, vec2(across * 0.25, along * 2.0)).r;
    vec4 glow = texture2D(u_add0, vec2(across, -along)) * (0.5 + shimmer);
    gl_FragColor = (dots + glow * (1.0 - dots.a)) * v_color * smoothstep(0.1, 0.22, travelled);
}
