/* component.cpp - the component table (see ov_component.h). */
#include "ov_component.h"

#include "ov_mem.h"
#include "ov_str.h"

namespace {

// The name array leaves room for a terminator after OV_COMPONENT_NAME_MAX characters.
struct ComponentNode {
    TCHAR name[OV_COMPONENT_NAME_MAX + 1];
    void* pointer;
    ComponentNode* next;
};

// Head of a singly linked table, newest entry first.
ComponentNode* table = nullptr;

} // namespace

// Only resets the head and frees nothing; TableFinalize releases the nodes.
void TableInitialize(void) {
    table = nullptr;
}

// Frees the nodes but never the pointers they hold, which the table does not own.
void TableFinalize(void) {
    while (table) {
        ComponentNode* next = table->next;
        ov_Free(table);
        table = next;
    }
}

// Pushes at the front with no duplicate check. Since lookups scan from the front, the latest
// pointer added under a name wins. A null name or a failed allocation adds nothing.
void AddComponent(void* pointer, const TCHAR* name) {
    if (!name)
        return;
    auto* node = static_cast<ComponentNode*>(ov_Malloc(sizeof(ComponentNode)));
    if (!node)
        return;
    ov_Str_ncpy(node->name, name, OV_COMPONENT_NAME_MAX);
    node->pointer = pointer;
    node->next = table;
    table = node;
}

// The result is set to OV_COMPONENT_NONE first, so a null name or a miss leaves NONE. Names match
// exactly, case included.
void GetComponent(void** pointer, const TCHAR* name) {
    if (!pointer)
        return;
    *pointer = OV_COMPONENT_NONE;
    if (!name)
        return;
    for (const ComponentNode* node = table; node; node = node->next) {
        if (_tcscmp(node->name, name) == 0) {
            *pointer = node->pointer;
            return;
        }
    }
}
