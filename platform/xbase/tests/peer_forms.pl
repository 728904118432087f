#!/usr/bin/perl
# Tables written by an outside writer (XBase, libdbd-xbase-perl) for the engine to read.
#
#   peer_forms.pl DIR
#
# Writes DIR/perl_db3.dbf (dBASE III with .dbt memos), DIR/perl_db4.dbf (dBASE IV with
# .dbt memos), DIR/perl_wide.dbf (a character field of 300) and DIR/perl_fox.dbf (Visual
# FoxPro integer, date-time and currency fields), each with a deleted record.
use strict;
use warnings;
use XBase;

my $dir = shift or die "usage: peer_forms.pl DIR\n";

sub table {
    my ($name, $version, $fields, @rows) = @_;
    my (@names, @types, @lengths, @decimals);
    for my $field (@$fields) {
        my ($n, $t, $l, $d) = @$field;
        push @names, $n; push @types, $t; push @lengths, $l; push @decimals, $d;
    }
    my $table = XBase->create('name' => "$dir/$name.dbf", 'version' => $version,
        'field_names' => \@names, 'field_types' => \@types,
        'field_lengths' => \@lengths, 'field_decimals' => \@decimals)
        or die XBase->errstr;
    my $number = 0;
    for my $row (@rows) {
        $table->set_record($number++, @$row) or die $table->errstr;
    }
    $table->delete_record(1) or die $table->errstr;
    $table->close;
}

my @memoFields = (['NAME', 'C', 12, 0], ['QTY', 'N', 9, 3], ['NOTE', 'M', 10, 0]);
my @memoRows = (['first', 1.5, 'short memo'], ['second', -2.25, 'z' x 1500],
                ['third', 0, "two\r\nlines"], ['empty', undef, '']);
table('perl_db3', 3, \@memoFields, @memoRows);
table('perl_db4', 0x8b, \@memoFields, @memoRows);
table('perl_wide', 3, [['NAME', 'C', 300, 0], ['QTY', 'N', 5, 0]],
      ['w' x 300, 5], ['gone', 1], ['narrow', -3]);
table('perl_fox', 0x30, [['ID', 'I', 4, 0], ['STAMP', 'T', 8, 0], ['PRICE', 'Y', 8, 4]],
      [7, 1700000000, 12.5], [-5, 946684799, 0.25], [123456, 0, 99999.9999]);
