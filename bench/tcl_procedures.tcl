# Lists the procedures of Tcl files as Tcl itself splits their commands, to count how many
# of them the function scan finds: one line a declaration, FILE<TAB>LINE<TAB>NAME<TAB>KIND
# (proc, method, constructor, destructor)<TAB>PARAMETERS, the number of words of its parameter
# list as Tcl reads the list (a bare word is one), for bench/argument_counts.js --listing. Commands are split with `info complete`; every
# braced word of a command that is no declaration is read as a script too (namespace eval,
# class bodies, if and catch bodies), while a declaration's body is not, as the scan reads it.
#
#   tclsh bench/tcl_procedures.tcl FILE... > procs.tsv
#
# Compare the lines with the start lines of the functions of folder_review_bench's RESULTS
# file. A file of tens of thousands of lines in one command takes minutes: bound each run.
proc words_of {cmd} {
    # returns list of {word startoffset braced}
    set res {}
    set i 0
    set n [string length $cmd]
    while {$i < $n} {
        # skip blanks and escaped newlines
        while {$i < $n} {
            set c [string index $cmd $i]
            if {$c eq " " || $c eq "\t"} { incr i; continue }
            if {$c eq "\\" && [string index $cmd [expr {$i+1}]] eq "\n"} { incr i 2; continue }
            break
        }
        if {$i >= $n} break
        set c [string index $cmd $i]
        if {$c eq "\n" || $c eq ";"} break
        set start $i
        if {$c eq "\{"} {
            set depth 0
            while {$i < $n} {
                set c [string index $cmd $i]
                if {$c eq "\\"} { incr i 2; continue }
                if {$c eq "\{"} { incr depth } elseif {$c eq "\}"} { incr depth -1; if {$depth == 0} { incr i; break } }
                incr i
            }
            lappend res [list [string range $cmd [expr {$start+1}] [expr {$i-2}]] $start 1]
        } elseif {$c eq "\""} {
            incr i
            while {$i < $n} {
                set c [string index $cmd $i]
                if {$c eq "\\"} { incr i 2; continue }
                if {$c eq "\""} { incr i; break }
                if {$c eq "\["} { set i [skip_bracket $cmd $i]; continue }
                incr i
            }
            lappend res [list [string range $cmd $start [expr {$i-1}]] $start 0]
        } else {
            while {$i < $n} {
                set c [string index $cmd $i]
                if {$c eq "\\"} { incr i 2; continue }
                if {$c eq " " || $c eq "\t" || $c eq "\n" || $c eq ";"} break
                if {$c eq "\["} { set i [skip_bracket $cmd $i]; continue }
                incr i
            }
            lappend res [list [string range $cmd $start [expr {$i-1}]] $start 0]
        }
    }
    return $res
}
proc skip_bracket {s i} {
    # s[i] == [ ; return index after matching ]
    set depth 0
    set n [string length $s]
    while {$i < $n} {
        set c [string index $s $i]
        if {$c eq "\\"} { incr i 2; continue }
        if {$c eq "\["} { incr depth } elseif {$c eq "\]"} { incr depth -1; if {$depth == 0} { return [expr {$i+1}] } }
        incr i
    }
    return $i
}
proc lines_before {s off} {
    return [regexp -all "\n" [string range $s 0 [expr {$off-1}]]]
}
proc scan_script {file script line0} {
    set lines [split $script "\n"]
    set cmd ""
    set cmdline 0
    set ln $line0
    foreach l $lines {
        if {$cmd eq ""} {
            set t [string trimleft $l " \t"]
            if {$t eq "" || [string index $t 0] eq "#"} {
                # comment: may continue with backslash
                if {[string index $t 0] eq "#"} {
                    set cmd "#"
                    if {[regexp {(\\+)$} $l -> bs] && [string length $bs] % 2 == 1} { set cmd "#cont" ; set cmdline $ln } else { set cmd "" }
                }
                incr ln
                continue
            }
            set cmdline $ln
            set cmd $l
        } elseif {$cmd eq "#cont"} {
            if {!([regexp {(\\+)$} $l -> bs] && [string length $bs] % 2 == 1)} { set cmd "" }
            incr ln
            continue
        } else {
            append cmd "\n" $l
        }
        incr ln
        if {[info complete $cmd\n] && !([regexp {(\\+)$} $cmd -> bs] && [string length $bs] % 2 == 1)} {
            handle_cmd $file $cmd $cmdline
            set cmd ""
        }
    }
    if {$cmd ne "" && $cmd ne "#cont"} { handle_cmd $file $cmd $cmdline }
}
proc handle_cmd {file cmd line} {
    # a line may hold several commands separated by ';' : split at top-level ';'
    set ws [words_of $cmd]
    if {[llength $ws] == 0} return
    set first [lindex $ws 0 0]
    set off [lindex $ws 0 1]
    # handle commands after ';' on the same text
    set rest_off -1
    set last [lindex $ws end]
    set endoff [expr {[lindex $last 1] + [string length [lindex $last 0]] + 2*[lindex $last 2]}]
    set tail [string range $cmd $endoff end]
    if {[regexp -indices {^[ \t]*;} $tail m]} {
        set tailstart [expr {$endoff + [lindex $m 1] + 1}]
        scan_script $file [string range $cmd $tailstart end] [expr {$line + [lines_before $cmd $tailstart]}]
    }
    set n [llength $ws]
    set kind ""
    if {$first in {proc ::proc} && $n == 4} {
        emit $file [expr {$line + [lines_before $cmd $off]}] [lindex $ws 1 0] proc [parameters [lindex $ws 2]]
        return
    }
    if {$first in {method} && $n == 4} {
        emit $file [expr {$line + [lines_before $cmd $off]}] [lindex $ws 1 0] method [parameters [lindex $ws 2]]
        return
    }
    if {$first in {constructor} && $n == 3} {
        emit $file [expr {$line + [lines_before $cmd $off]}] constructor constructor [parameters [lindex $ws 1]]
        return
    }
    if {$first in {destructor} && $n == 2} {
        emit $file [expr {$line + [lines_before $cmd $off]}] destructor destructor 0
        return
    }
    foreach w [lrange $ws 1 end] {
        lassign $w text woff braced
        if {$braced && [string first "\n" $text] >= 0} {
            scan_script $file $text [expr {$line + [lines_before $cmd [expr {$woff+1}]]}]
        }
    }
}
# The number of parameters a parameter-list word declares: the words of a braced list, one
# for a bare word; empty where the list is computed ($args, [list ...]).
proc parameters {w} {
    lassign $w text off braced
    if {$braced} {
        if {[catch {llength $text} n]} { return "" }
        return $n
    }
    if {[string index $text 0] in {$ [}} { return "" }
    if {$text eq "\"\""} { return 0 }
    return 1
}
proc emit {file line name kind parameters} {
    puts "$file\t$line\t$name\t$kind\t$parameters"
}
foreach f $argv {
    set fh [open $f]
    fconfigure $fh -encoding binary -translation lf
    set s [read $fh]
    close $fh
    if {[catch {scan_script $f $s 1} err]} { puts stderr "$f: $err" }
}
