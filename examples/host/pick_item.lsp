;; pick_item.lsp - shows the dialog of pick_item.dcl: the user chooses one of the items and
;; writes a note. (pick-item items) answers (item note) after OK, nil after Cancel.

(defun pick-item (items / id chosen note status)
  (setq id (load_dialog "pick_item.dcl"))
  (cond
    ((< id 0) (alert "pick_item.dcl cannot be loaded.") nil)
    ((not (new_dialog "pick_item" id)) (unload_dialog id) nil)
    (t
     (start_list "items")
     (mapcar 'add_list items)
     (end_list)
     (set_tile "items" "0")
     (mode_tile "note" 2)
     (action_tile "accept"
                  "(setq chosen (atoi (get_tile \"items\")) note (get_tile \"note\")) (done_dialog 1)")
     (action_tile "cancel" "(done_dialog 0)")
     (setq status (start_dialog))
     (unload_dialog id)
     (if (= status 1) (list (nth chosen items) note)))))

;; PICKITEM: asks for a pipe size and tells what was chosen.
(defun c:pickitem (/ result)
  (setq result (pick-item '("DN50" "DN80" "DN100")))
  (if result
    (princ (strcat "\nChosen: " (car result) ", note: " (cadr result)))
    (princ "\nNothing chosen."))
  (princ))
