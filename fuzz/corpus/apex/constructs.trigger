trigger T on Account (before insert) {
  if (a && b) { x(); } else if (c) { y(); }
  switch on v { when 1 { } when else { } }
  System.assertEquals(1, x); System.assert(y);
}
