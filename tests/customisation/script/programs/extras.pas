// Routines outside the oracle's SysUtils: math, Ansi case, dates, Random
var d: TDateTime; y, m, dd: Word; ok: Boolean;
begin
  WriteLn(Max(2, 9), ' ', Min(2, 9), ' ', FloatToStr(Max(1.5, 0.5)), ' ', FloatToStr(Power(2, 10)));
  WriteLn(AnsiUpperCase('ñandú'), ' ', AnsiLowerCase('ÁRBOL'));
  d := EncodeDate(2024, 3, 5) + EncodeTime(14, 30, 0, 0);
  WriteLn(FormatDateTime('yyyy-mm-dd hh:nn', d), ' ', DateToStr(d), ' ', DayOfWeek(d));
  DecodeDate(d, y, m, dd); WriteLn(y, '/', m, '/', dd);
  ok := TryEncodeDate(2023, 2, 29, d); WriteLn(ok);
  WriteLn(DateTimeToUnix(EncodeDate(1970, 1, 2)), ' ', FormatDateTime('dd/mm/yyyy', UnixToDateTime(86400)));
  WriteLn(FormatDateTime('dd/mm/yyyy', StrToDate('01-03-2024')), ' ', IsLeapYear(2024));
  WriteLn(Random(1), ' ', Format('%e', [1234.5]));
  WriteLn(FloatToStr(NaN) = FloatToStr(NaN), ' ', Infinity > 1e308);
end.
