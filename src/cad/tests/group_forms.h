/* group_forms.h - the test application's forms over the group engine, which has no Lisp
 * forms of its own here. Groups travel by name; "" stands for no text. Each answers nil
 * for arguments it cannot read.
 *
 * (ovt_group_create type name sub-group parent-name master [selection]) -> the new group's
 *   name, or nil when creation answered 0.
 * (ovt_group_add name entity sub-group) -> T / nil: the entity added to the named group.
 * (ovt_group_setmaster name entity) -> T / nil: the entity made the group's master.
 * (ovt_group_delete name with-master with-members) -> the answer of deleting the group.
 * (ovt_group_of entity to-root) -> the name of the entity's group, or nil.
 * (ovt_group_find name) -> the full name of the drawing holding the group found by name,
 *   or nil.
 * (ovt_group_errors) -> T after printing the queued errors and clearing the queue. */
#pragma once

int groupCreate();
int groupAdd();
int groupSetMaster();
int groupDelete();
int groupOf();
int groupFind();
int groupErrors();
