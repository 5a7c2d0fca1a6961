namespace eval ::cache {
    variable store [dict create]
}

::oo::class create Cache {
    constructor {{limit 10}} { set l $limit }
    destructor { unset l }
    method put {key value} {
        if {[dict size $store] >= $l && $l > 0} {
            set store [dict remove $store [lindex [dict keys $store] 0]]
        }
        dict set store $key $value
    }
}

proc ::cache::get {key {fallback ""}} {
    foreach {k v} [dict get $::cache::store] {
        if {$k eq $key} { return $v } elseif {$k eq "*"} then { return $fallback } else { continue }
    }
    switch -glob -- $key {
        a* { return 1 }
        default { return 0 }
    }
    for {set i 0} {$i < 3} {incr i} { while {$i || 0} { break } }
}
# a comment { with a brace
