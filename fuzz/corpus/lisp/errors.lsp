(defun *error* (msg) (princ (strcat "caught: " msg)))
(+ 0.2 nil)
(/ 1.0 "x")
(read "(a . b) \"s\\n\" 1e3 -7")
(eval (read "(list 'a (quote b) `c)"))
(equal '(1 (2.0 "x")) '(1 (2.0 "x")) 1e-6)
(apply '+ (list 1 2 3))
)) (("unbalanced
