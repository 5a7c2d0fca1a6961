Sub G()
  Dim f = Function(a As Integer) a + 1
  Do
  Loop Until f(1) > 2
End Sub
