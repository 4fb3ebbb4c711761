// Laid out against the project's style: one statement split over lines for no reason.
int   Sum(int A,int B){
  return A+
    B;
}
