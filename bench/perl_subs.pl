#!/usr/bin/perl
# Lists the named subs of Perl files as PPI reads them, for bench/argument_counts.js --listing:
# one line a sub with a body, FILE<TAB>LINE<TAB>NAME<TAB>sub<TAB>PARAMETERS, LINE the line of
# the `sub` keyword.
#
# PARAMETERS counts what the argument rules count: the distinct texts (blanks left out) of
#   - each comma-separated part of a signature or prototype after the name,
#   - each variable of a list assignment from @_ (my ($self, $x) = @_;),
#   - each variable assigned one element of @_ (my $x = $_[0]; $x = $_[1]->name;),
# anywhere in the body, nested blocks and anonymous subs included. `shift` is not read, and the
# receiver counts as any other variable.
#
#   perl bench/perl_subs.pl FILE... > subs.tsv
#
# A file PPI cannot read is named on standard error.
use strict;
use warnings;
use PPI;

sub squeezed { my ($t) = @_; $t =~ s/\s+//g; return $t }

# The parts of a prototype or signature `( ... )`, split at the commas outside brackets.
sub signature_parts {
    my ($text) = @_;
    $text =~ s/^\s*\(//;
    $text =~ s/\)\s*$//;
    my (@parts, $part, $depth);
    ($part, $depth) = ('', 0);
    for my $c (split //, $text) {
        $depth++ if $c =~ /[\(\[\{]/;
        $depth-- if $c =~ /[\)\]\}]/;
        if ($c eq ',' && $depth == 0) { push @parts, $part; $part = ''; next }
        $part .= $c;
    }
    push @parts, $part;
    return grep { length } map { squeezed($_) } @parts;
}

# The texts the body's unpacking of @_ declares, read from its tokens (strings, comments, POD
# and heredocs are single tokens): `my ($a, @b) = @_` and `$x = $_[N]` wherever they stand.
sub unpacked {
    my ($block) = @_;
    my @t = grep { $_->significant } $block->tokens;
    my $variable = sub { my $k = $t[$_[0]]; $k && $k->isa('PPI::Token::Symbol') && $k->content =~ /^[\$\@%]\w+$/ && $k->content ne '$_' };
    my $is = sub { my ($i, $text) = @_; $t[$i] && $t[$i]->content eq $text };
    my @texts;
    for my $i (0 .. $#t) {
        if ($is->($i, 'my')) {
            my $j = $i + 1;
            my $open = $is->($j, '(') ? ++$j : 0;
            my @names;
            while ($variable->($j)) {
                push @names, $t[$j++]->content;
                last unless $is->($j, ',');
                ++$j;
            }
            ++$j if $open && $is->($j, ')');
            push @texts, @names if @names && $is->($j, '=') && $is->($j + 1, '@_');
        }
        if ($variable->($i) && $is->($i + 1, '=') && $is->($i + 2, '$_') && $is->($i + 3, '[')
            && $t[$i + 4] && $t[$i + 4]->content =~ /^\d+$/ && $is->($i + 5, ']')) {
            push @texts, $t[$i]->content;
        }
    }
    return @texts;
}

for my $file (@ARGV) {
    my $document = PPI::Document->new($file, readonly => 1);
    unless ($document) { warn "$file: " . PPI::Document->errstr . "\n"; next }
    $document->index_locations;
    for my $sub (@{ $document->find('PPI::Statement::Sub') || [] }) {
        next if $sub->forward || !$sub->block;
        my @texts;
        my $prototype = $sub->find_first('PPI::Token::Prototype');
        my $signature = $sub->find_first(sub { $_[1]->isa('PPI::Structure::List') && $_[1]->parent == $_[0] });
        if ($prototype && $prototype->parent == $sub) {
            push @texts, signature_parts($prototype->content);
        } elsif ($signature) {
            push @texts, signature_parts($signature->content);
        }
        push @texts, unpacked($sub->block);
        my %seen;
        my $count = grep { !$seen{$_}++ } @texts;
        print join("\t", $file, $sub->line_number, $sub->name // '', 'sub', $count), "\n";
    }
}
