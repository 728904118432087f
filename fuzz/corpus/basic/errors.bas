Function Down(n)
    Down = Down(n + 1)
End Function
Sub Main
    Dim i As Integer
    x = 0
    y = 1 / x
    i = 40000
    z = Down(1)
End Sub
