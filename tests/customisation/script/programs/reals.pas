// fpc
// Rounding ties to even, truncation, real division and the Spanish formats
var x: Double;
begin
  WriteLn(Round(2.5), ' ', Round(3.5), ' ', Round(-2.5), ' ', Round(0.5), ' ', Round(1.5), ' ', Round(2.6));
  WriteLn(Trunc(-2.7), ' ', Trunc(2.7), ' ', Trunc(1e10));
  x := 7 / 2;
  WriteLn(FloatToStr(x), ' ', FloatToStr(1 / 3), ' ', FloatToStr(-0.25), ' ', FloatToStr(100));
  WriteLn(FormatFloat('#,##0.00', 1234567.891), ' ', FormatFloat('0.000', 2.5), ' ', FormatFloat('#,##0.00;(#,##0.00)', -12.5));
  WriteLn(Format('%d-%s-%.2f-%5d|%-5d|%.3d|%x', [1, 'a', 2.5, 42, 42, 7, 255]));
  WriteLn(Format('%n|%8.1f|%s', [1234567.891, 3.14159, 'fin']));
  WriteLn(FloatToStr(Int(3.7)), ' ', FloatToStr(Frac(3.5)), ' ', FloatToStr(Sqrt(16)));
  WriteLn(StrToFloat('3,5') * 2 = 7);
end.
