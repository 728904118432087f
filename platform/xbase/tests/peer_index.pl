#!/usr/bin/perl
# Peer check of the engine's compound index files with an outside reader (XBase::Index).
#
#   peer_index.pl FILE NAME:TYPE ...
#
# Prints "tags" and the tag names of the file as the reader lists them, then for each tag
# given (TYPE C for text keys, N for numbers and dates, which it shows as Julian days, X for
# the key bytes in hexadecimal, the trailing bytes the file leaves out as 00)
# "tag NAME key=EXPRESSION for=FILTER" and every entry as "key|record", in file order.
use strict;
use warnings;
use XBase::Index;

my ($file, @tags) = @ARGV;
my $first = XBase::Index->new($file, 'type' => 'C') or die XBase::Index->errstr;
print "tags ", join(" ", $first->tags), "\n";
for my $spec (@tags) {
    my ($name, $type) = split /:/, $spec;
    my $hex = $type eq 'X';
    my $index = XBase::Index->new($file, 'tag' => $name, 'type' => $hex ? 'C' : $type)
        or die XBase::Index->errstr;
    print "tag $name key=$index->{'key_string'} for=$index->{'for_string'}\n";
    $index->prepare_select;
    while (my ($key, $record) = $index->fetch) {
        $key = unpack('H*', $key . "\0" x ($index->{'key_length'} - length $key)) if $hex;
        print "$key|$record\n";
    }
}
