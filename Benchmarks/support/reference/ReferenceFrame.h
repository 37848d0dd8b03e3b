#pragma once

namespace bench {

/// The unit of the benchmarks: the seconds that this machine takes to draw a 640 x 1136 backdrop and 150 blended
/// 58-pixel sprites in one raw GL call, and to finish. It is measured once, in the current GL view or else in its own.
double referenceFrameSeconds();

/// Draws the reference frame once, untimed: what the reference program does between its launch and its first frame.
void drawReferenceFrameOnce();

}  // namespace bench
