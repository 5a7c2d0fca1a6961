sub f($$) { my $x = $_[0]; do { $x-- } while ($x && 1); }
our @list;
# comment {
s#a#b#; $#list; (?# x )
