proc walk {tree} {
  foreach {k v} [dict get $tree kids] [lsort [a ] ]] {
    if {$k} then {
      foreach x $v {puts $x}
    } elseif {$v} {
      switch -- $k {a {b}}
    }
  }
  puts {done}
  foreach y ] [ {z}
}
