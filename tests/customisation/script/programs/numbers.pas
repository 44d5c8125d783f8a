// fpc
// Number formatting edge cases: general format, patterns, Format widths, extremes
begin
  WriteLn(FloatToStr(1e20), ' ', FloatToStr(1e-5), ' ', FloatToStr(123456789.125), ' ', FloatToStr(-0.5));
  WriteLn(FormatFloat('0', 2.5), ' ', FormatFloat('0', 3.5), ' ', FormatFloat('0.0', 0.05), ' ', FormatFloat('#.##', 0));
  WriteLn(Format('%.0f|%.1f|%.2f', [2.5, 0.25, 1.005]));
  WriteLn(Format('%8.2f|%-8.2f|%3d|%s', [3.14159, 2.5, 12345, 'x']));
  WriteLn(IntToStr(High(Int64)), ' ', IntToStr(Low(Int64)));
  WriteLn(Round(1e15 + 0.5), ' ', Trunc(-0.9));
  WriteLn(FloatToStr(0.1 + 0.2), ' ', FloatToStr(1/3*3));
end.
