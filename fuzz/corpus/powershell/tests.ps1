Context "a" { BeforeEach { $x = 1 } It 'y' { param($n) if ($n -and $x) { } } }
$h = { param([int]$a = 1, $b) do { } while (($a -and $b) -or $c) }
function global:F([Parameter(Mandatory=$true)][string[]]$s) { switch -regex ($s) { 'a' { 1 } } }
${v} += 2; $script:w -= 1; "`"x" 'it''s' <# c #> # d
