namespace eval n {
  # a comment { here
  proc p {a {b 1}} {
    # } in a body
    emit {\b[%#x]}
  }
  if {1} {
    emit {[%#x]}
  }
  ::oo::class create C {
    method m {q} {r}
  }
}
