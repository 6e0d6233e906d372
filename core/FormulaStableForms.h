#pragma once

// Textbook forms that lose their digits in floating point on near-degenerate shapes, written
// for evaluation in equivalent forms that keep them; the steps still show the textbook form.
//
// - The side of two sides and an angle not between them, \sqrt{X^{2} - (Y \cdot \sin(W))^{2}}, as
//   \sqrt{(X - Y) \cdot (X + Y) + (Y \cdot \cos(W))^{2}}: near a right angle the sine is 1 to
//   every digit a number holds, the cosine keeps its own.
// - \sqrt{A^{2} - B^{2}} as \sqrt{(A - B) \cdot (A + B)}, and \sqrt{A^{2} - \frac{B^{2}}{4}}
//   alike: a flat cone's height or a needle's short leg keeps its digits.
// - The law of cosines for a side, \sqrt{X^{2} + Y^{2} - 2 \cdot X \cdot Y \cdot \cos(W)}, as
//   \sqrt{(X - Y)^{2} + 4 \cdot X \cdot Y \cdot (\sin(\frac{W}{2}))^{2}}.
// - The law of cosines for an angle, \arccos(\frac{X^{2} + Y^{2} - Z^{2}}{2 \cdot X \cdot Y}),
//   as \angleopposite{X}{Y}{Z}, which the evaluator works out with sorted sides (Kahan's
//   form), so that the angles of a needle triangle keep their size.
// - 90^{\circ} - \arctan(\frac{X}{Y}) as \arccotangle{X}{Y}, the angle of the point (X, Y): a
//   frustum whose sides differ by far more than its height keeps its angle near 0° or 180°.
// - Any other \arccos(\frac{X}{Y}) as the half angle, 2 \cdot \arctan(\sqrt{\frac{Y - (X)}{Y +
//   (X)}}): an angle near 0 keeps its digits.

#include <string>
#include <string_view>

namespace quarvel {

std::string stableEvaluationForm(std::string_view latex);

} // namespace quarvel
