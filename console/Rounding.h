// The rounding rules every screen shares: nearest with a half going to the
// even neighbour, the integer part (rounded down), and integer division `\`.
#pragma once

#include <cmath>

namespace divan {

// nearest(4.5) == 4, nearest(17.5) == 18, nearest(-2.5) == -2.
// The fraction is taken as x - floor(x), which is exact, rather than by
// adding 0.5, which rounds 0.49999999999999994 up to 1.
inline int nearest(double x) {
    double whole = std::floor(x);
    double fraction = x - whole;
    // (whole is odd when halving it leaves a fraction; exact, and inline.)
    if (fraction > 0.5 || (fraction == 0.5 && std::floor(whole * 0.5) * 2.0 != whole)) whole += 1.0;
    return static_cast<int>(whole);
}

// The integer part, rounded down: integerPart(-0.5) == -1.
inline int integerPart(double x) { return static_cast<int>(std::floor(x)); }

// a \ b: both rounded to integers first, then divided rounding down.
inline int intDiv(double a, double b) {
    int x = nearest(a), y = nearest(b);
    int q = x / y;
    if ((x % y != 0) && ((x < 0) != (y < 0))) --q;
    return q;
}

}  // namespace divan
