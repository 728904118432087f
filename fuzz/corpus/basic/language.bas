Type Point
    x As Double
    y As Double
End Type

Function Twice(n As Integer) As Integer
    Twice = n * 2
End Function

Sub Main
    Dim p As Point
    Dim a(3) As String
    Dim i As Integer
    p.x = 1.5
    For i = 0 To 3
        a(i) = "item " & Str(Twice(i))
    Next i
    Do While i > 0
        i = i - 1
        If a(i) = "" Then Exit Do Else s = s & Left(a(i), 4)
    Loop
    Select Case Len(s)
        Case 0: x = 1
        Case Is > 10: x = 2
        Case Else: x = 3
    End Select
    ReDim b(2)
    x = Mid("abcdef", 2, 3) & UCase("x") & Chr(65) & Val("12")
End Sub
