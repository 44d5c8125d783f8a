// fpc
// Typecasts, Ord/Chr, Low/High of types, integer and real mixing
type TDay = (Mon, Tue, Wed);
var i: Integer; b: Byte; d: TDay; x: Double; c: Currency;
begin
  i := 300; b := Byte(i); WriteLn(b);
  d := TDay(2); WriteLn(Ord(d), ' ', Ord(High(TDay)));
  WriteLn(Integer('A'), ' ', Char(66), ' ', Ord(True), ' ', Boolean(0));
  x := 3; x := x / 2 + 1; WriteLn(FloatToStr(x));
  i := Trunc(x * 10); WriteLn(i);
  c := 10.5; c := c * 3; WriteLn(CurrToStr(c), ' ', FloatToStr(c / 4));
  c := 1.23455; WriteLn(CurrToStr(c));
  WriteLn(FormatCurr('#,##0.00', 1234.5));
end.
