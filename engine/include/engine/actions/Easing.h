#pragma once
// Easing curves: progress t in 0..1 to eased progress. Every curve gives exactly 0 at t = 0 and
// exactly 1 at t = 1; elastic and back curves overshoot in between.

namespace engine::easing {

float sineIn(float t);     // 1 - cos(t pi / 2)
float sineOut(float t);    // sin(t pi / 2)
float sineInOut(float t);  // -(cos(pi t) - 1) / 2

// Period p (0.3 is the classic choice).
// in(t)  = -2^(10 (t - 1)) sin((t - 1 - p/4) 2 pi / p)
// out(t) =  2^(-10 t) sin((t - p/4) 2 pi / p) + 1
// inOut: the in curve over the first half, the out curve over the second, each squeezed to half.
float elasticIn(float t, float period);
float elasticOut(float t, float period);
float elasticInOut(float t, float period);

// Power curves with a rate: in t^rate, out t^(1/rate), inOut in then out, each over one half.
float powerIn(float t, float rate);
float powerOut(float t, float rate);
float powerInOut(float t, float rate);

// Back: pulls back a little before going (in) or overshoots before settling (out).
float backIn(float t);
float backOut(float t);

// Bounce: settles with decreasing bounces (out), or starts with them (in).
float bounceOut(float t);
float bounceIn(float t);

}  // namespace engine::easing
