#!/usr/bin/perl
# Peer check of the engine's compound index files with an outside reader (XBase::Index).
#
#   peer_index.pl FILE NAME:TYPE ...
#
# Prints "tags" and the tag names of the file as the reader lists them, then for each tag
# given (TYPE C for text keys, N for numbers and dates, which it shows as Julian days)
# "tag NAME key=EXPRESSION for=FILTER" and every entry as "key|record", in file order.
use strict;
use warnings;
use XBase::Index;

my ($file, @tags) = @ARGV;
my $first = XBase::Index->new($file, 'type' => 'C') or die XBase::Index->errstr;
print "tags ", join(" ", $first->tags), "\n";
for my $spec (@tags) {
    my ($name, $type) = split /:/, $spec;
    my $index = XBase::Index->new($file, 'tag' => $name, 'type' => $type)
        or die XBase::Index->errstr;
    print "tag $name key=$index->{'key_string'} for=$index->{'for_string'}\n";
    $index->prepare_select;
    while (my ($key, $record) = $index->fetch) {
        print "$key|$record\n";
    }
}
