Class A
  Sub F(x As Integer)
    If x > 1 AndAlso x < 3 Then x = 2 Else x = 3
  End Sub
End Class
