d : dialog {
 : dialog { } }