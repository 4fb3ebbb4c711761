/*
 * Intersects, joins and shifts rectangles, ignoring an empty operand when joining and holding
 * shifted edges to the range of int.
 */
#include "platform/base/types.h"

#include <algorithm>

TRect IntersectRect(const TRect& A, const TRect& B) {
  TRect R{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right), std::min(A.Bottom, B.Bottom)};
  // Disjoint inputs leave crossed edges, such as Left 10 and Right 5; callers get all zeros
  // instead.
  if (R.IsEmpty()) return TRect{};
  return R;
}

TRect UnionRect(const TRect& A, const TRect& B) {
  if (A.IsEmpty()) return B;
  if (B.IsEmpty()) return A;
  return TRect{std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
               std::max(A.Bottom, B.Bottom)};
}

TRect OffsetRect(const TRect& R, int DX, int DY) {
  auto Add = [](int A, int B) { return SaturatedInt(static_cast<long long>(A) + B); };
  return TRect{Add(R.Left, DX), Add(R.Top, DY), Add(R.Right, DX), Add(R.Bottom, DY)};
}
