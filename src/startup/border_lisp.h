/* border_lisp.h - the handlers of the border-node Lisp functions (border_lisp.cpp):
 *   (ov_Border_addNode "name" point)   T when written; other arguments show a usage alert, nil
 *   (ov_Border_getNodes)               ((name point) ...) or nil
 *   (ov_Border_getNode "name")         the point or nil
 *   (ov_Border_showNode "name")        erases the node's markers and inserts one at it
 *   (ov_Border_hideNode "name")        erases the node's markers
 *   (ov_Border_showNodes)              shows every node
 *   (ov_Border_hideNodes)              hides every node
 *        the four answer T when the drawing has border nodes at all, else nil
 *   (ov_Border_editNodes)              the editing dialog; T
 *   (ov_Border_updateDrawingWithBorderNodes path)   T when the nodes were copied, else nil */
#pragma once

int ov_Border_addNode_li(void);
int ov_Border_getNodes_li(void);
int ov_Border_getNode_li(void);
int ov_Border_showNode_li(void);
int ov_Border_hideNode_li(void);
int ov_Border_showNodes_li(void);
int ov_Border_hideNodes_li(void);
int ov_Border_editNodes_li(void);
int ov_Border_updateDrawingWithBorderNodes_li(void);
